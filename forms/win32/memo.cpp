// The memo: a multi-line edit box of our edit class, read-only, with scroll bars only
// while the text needs them.
#include <algorithm>

#include "forms/forms.h"
#include "forms/toolkit.h"
#include "forms/win32/dpi.h"
#include "forms/win32/gdi.h"
#include "forms/win32/native_widget.h"
#include "forms/win32/wide_text.h"
#include "forms/win32/window_classes.h"

namespace velmora::forms {

using namespace win32;

// ---- TMemo ----------------------------------------------------------------------------

namespace win32 {

namespace {

HFONT MemoFont(HWND memo) {
  return reinterpret_cast<HFONT>(SendMessageW(memo, WM_GETFONT, 0, 0));
}

// Shows each scroll bar only while the text (`widest` pixels, its lines) needs it.
void ShowScrollBarsFor(TNativeWidget& native, int widest) {
  bool& showing = native.Data<TMemoData>().showingBars;
  if (showing) {
    return;
  }
  showing = true;
  const HWND memo = native.hwnd;
  const int lines = static_cast<int>(SendMessageW(memo, EM_GETLINECOUNT, 0, 0));
  const int height = TTextMetrics(memo, MemoFont(memo)).LineHeight();
  for (int round = 0; round < 2; ++round) {  // one bar may make room for the other
    RECT text{};
    SendMessageW(memo, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
    ShowScrollBar(memo, SB_VERT, lines * height > text.bottom - text.top);
    ShowScrollBar(memo, SB_HORZ, widest > text.right - text.left);
  }
  showing = false;
}

}  // namespace

void UpdateMemoScrollBars(HWND memo) {
  TNativeWidget* native = NativeOf(memo);
  if (!memo || !native) {
    return;
  }
  // Every line measured again: the font or the size changed.
  const int lines = static_cast<int>(SendMessageW(memo, EM_GETLINECOUNT, 0, 0));
  int widest = 0;
  const TTextMetrics metrics(memo, MemoFont(memo));
  for (int line = 0; line < lines; ++line) {
    const int start =
        static_cast<int>(SendMessageW(memo, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
    const int length =
        static_cast<int>(SendMessageW(memo, EM_LINELENGTH, static_cast<WPARAM>(start), 0));
    std::wstring text(static_cast<std::size_t>(length) + 2, L'\0');
    *reinterpret_cast<WORD*>(text.data()) = static_cast<WORD>(text.size());
    const int got = static_cast<int>(SendMessageW(memo, EM_GETLINE, static_cast<WPARAM>(line),
                                                  reinterpret_cast<LPARAM>(text.data())));
    widest = std::max(widest, metrics.Width(text.c_str(), got));
  }
  native->Data<TMemoData>().widestLine = widest;
  ShowScrollBarsFor(*native, widest);
}

}  // namespace win32

void toolkit::MemoCleared(TNativeWidget& memo) {
  SetWindowTextW(memo.hwnd, L"");
  memo.Data<TMemoData>().widestLine = 0;
  ShowScrollBarsFor(memo, 0);
}

void toolkit::MemoLineAdded(TNativeWidget& memo, const std::string& line, bool first) {
  // Appended at the end, the text before it untouched; then the caret and the view go
  // back to the start, as after setting the whole text.
  const std::wstring text = Wide(line);
  const std::wstring added = first ? text : L"\r\n" + text;
  const LPARAM end = GetWindowTextLengthW(memo.hwnd);
  SendMessageW(memo.hwnd, EM_SETSEL, static_cast<WPARAM>(end), end);
  SendMessageW(memo.hwnd, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(added.c_str()));
  SendMessageW(memo.hwnd, EM_SETSEL, 0, 0);
  SendMessageW(memo.hwnd, EM_SCROLLCARET, 0, 0);
  int& widest = memo.Data<TMemoData>().widestLine;
  widest = std::max(widest, TTextMetrics(memo.hwnd, MemoFont(memo.hwnd))
                                .Width(text.c_str(), static_cast<int>(text.size())));
  ShowScrollBarsFor(memo, widest);
}

TMemo::TMemo(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, Windowed(TNativeKind::kMemo, parent, kEditClass,
                                  WS_TABSTOP | ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL,
                                  WS_EX_CLIENTEDGE)),
      lines_(std::make_unique<TStrings>(Native())) {}
TMemo::~TMemo() = default;

void TMemo::SetReadOnly(bool readOnly) {
  // Read-only, but the text can still be selected and copied.
  SendMessageW(Native()->hwnd, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}
void TMemo::SetWordWrap(bool wrap) {
  // A multi-line edit control wraps unless it scrolls horizontally (ES_AUTOHSCROLL, set
  // when it is created); the report is never wrapped.
  (void)wrap;
}
void TMemo::SetScrollBarsAuto() {
  UpdateMemoScrollBars(Native()->hwnd);
}
void TMemo::SetFont(const TFontSpec& font) {
  SetFontSpec(*Native(), font, ANSI_CHARSET, DRAFT_QUALITY);
  UpdateMemoScrollBars(Native()->hwnd);
}
void TMemo::SetBorderNone() {
  const HWND hwnd = Native()->hwnd;
  SetWindowLongW(hwnd, GWL_EXSTYLE, GetWindowLongW(hwnd, GWL_EXSTYLE) & ~WS_EX_CLIENTEDGE);
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}
// The memo's rectangles are designed at 96 DPI and shown at the form's DPI.
namespace {

TRect Unscaled(const RECT& r, int dpi) {
  return {forms::Unscaled(r.left, dpi), forms::Unscaled(r.top, dpi), forms::Unscaled(r.right, dpi),
          forms::Unscaled(r.bottom, dpi)};
}
RECT Scaled(const TRect& r, int dpi) {
  return {forms::Scaled(r.Left, dpi), forms::Scaled(r.Top, dpi), forms::Scaled(r.Right, dpi),
          forms::Scaled(r.Bottom, dpi)};
}

}  // namespace

TRect TMemo::ClientRect() const {
  RECT r{};
  GetClientRect(Native()->hwnd, &r);
  return Unscaled(r, DpiOf(*Native()));
}
void TMemo::SetRoundRectShape(const TRect& rect, int ellipseWidth, int ellipseHeight) {
  TMemoData& memo = Native()->Data<TMemoData>();
  memo.designShape = rect;
  memo.ellipseWidth = ellipseWidth;
  memo.ellipseHeight = ellipseHeight;
  ApplyMemoShape(*Native());
}
TRect TMemo::FormattingRect() const {
  RECT r{};
  SendMessageW(Native()->hwnd, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  return Unscaled(r, DpiOf(*Native()));
}
void TMemo::SetFormattingRect(const TRect& rect) {
  TMemoData& memo = Native()->Data<TMemoData>();
  memo.designText = rect;
  memo.hasTextMargins = true;
  ApplyMemoShape(*Native());
}

void win32::ApplyMemoShape(TNativeWidget& native) {
  TMemoData& memo = native.Data<TMemoData>();
  const int dpi = DpiOf(native);
  if (memo.designShape) {
    // After SetWindowRgn the system owns the region.
    const RECT r = Scaled(*memo.designShape, dpi);
    const HRGN region =
        CreateRoundRectRgn(r.left, r.top, r.right, r.bottom, forms::Scaled(memo.ellipseWidth, dpi),
                           forms::Scaled(memo.ellipseHeight, dpi));
    SetWindowRgn(native.hwnd, region, TRUE);
  }
  if (memo.hasTextMargins) {
    RECT r = Scaled(memo.designText, dpi);
    SendMessageW(native.hwnd, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&r));
    RECT client{};
    GetClientRect(native.hwnd, &client);
    memo.textMargins = RECT{r.left - client.left, r.top - client.top, client.right - r.right,
                            client.bottom - r.bottom};
  }
  UpdateMemoScrollBars(native.hwnd);
}

}  // namespace velmora::forms
