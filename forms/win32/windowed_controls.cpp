// Controls that are windows of their own: the picture button, the panel, the edit box.
#include <algorithm>
#include <memory>

#include "forms/forms.h"
#include "forms/win32/dpi.h"
#include "forms/win32/gdi.h"
#include "forms/win32/native_widget.h"
#include "forms/win32/pictures.h"
#include "forms/win32/wide_text.h"
#include "forms/win32/window_classes.h"

namespace velmora::forms {

using namespace win32;

// ---- Windowed controls ----------------------------------------------------------------

TBitBtn::TBitBtn(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, Windowed(TNativeKind::kBitBtn, parent, L"BUTTON",
                                  WS_TABSTOP | BS_PUSHBUTTON | BS_ICON, 0)) {}
void TBitBtn::SetGlyph(const std::string& pictureName) {
  Native()->pictureName = pictureName;
  SetButtonGlyph(*Native());
}

TButton::TButton(TComponent* owner, TWinControl* parent)
    : TWinControl(
          owner, Windowed(TNativeKind::kButton, parent, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0)) {
}
void TButton::SetCaption(const std::string& caption) {
  Native()->caption = caption;
  SetWindowTextW(Native()->hwnd, Wide(caption).c_str());
}
std::string TButton::Caption() const {
  return Native()->caption;
}
void TButton::SetDefault() {
  Native()->defaultButton = true;
  SendMessageW(Native()->hwnd, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}
void TButton::SetCancel() {
  Native()->cancelButton = true;
}

void win32::SetButtonGlyph(TNativeWidget& native) {
  HICON& glyph = native.Data<TBitBtnData>().glyph;
  const HICON old = glyph;
  glyph = IconFromPicture(LoadPictureResource(native.pictureName, DpiOf(native)));
  SendMessageW(native.hwnd, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(glyph));
  if (old) {
    DestroyIcon(old);
  }
}

TBCPanel::TBCPanel(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, Windowed(TNativeKind::kPanel, parent, kPanelClass, WS_CLIPCHILDREN,
                                  WS_EX_CONTROLPARENT)) {}
void TBCPanel::AlignClient() {
  Native()->alignClient = true;
  Place(*Native());
}

TScrollBox::TScrollBox(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, Windowed(TNativeKind::kScrollBox, parent, kScrollBoxClass,
                                  WS_VSCROLL | WS_CLIPCHILDREN, 0)) {
  // No WS_EX_CONTROLPARENT: the box itself is the tab stop (its controls take no focus),
  // where the dialog navigation would pass into it and find none.
  TNativeWidget& box = *Native();
  auto content = std::make_unique<TNativeWidget>(TNativeKind::kScrollContent, &box);
  content->hwnd = CreateWindowExW(0, kPanelClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0,
                                  0, 0, 0, box.hwnd, nullptr, GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(content->hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(content.get()));
  box.Data<TScrollBoxData>().content = std::move(content);
  LayOutScrollBox(box);
}
void TScrollBox::SetContentHeight(int height) {
  contentHeight_ = std::max(height, 0);
  Native()->Data<TScrollBoxData>().contentHeight = contentHeight_;
  LayOutScrollBox(*Native());
}
int TScrollBox::ScrollPosition() const {
  return Native()->Data<TScrollBoxData>().position;
}
void TScrollBox::SetScrollPosition(int position) {
  win32::SetScrollPosition(*Native(), position);
}

void win32::LayOutScrollBox(TNativeWidget& box) {
  TScrollBoxData& data = box.Data<TScrollBoxData>();
  if (!box.hwnd || !data.content || !data.content->hwnd || data.layingOut) {
    return;
  }
  data.layingOut = true;
  const int dpi = DpiOf(box);
  const int height = Scaled(data.contentHeight, dpi);
  RECT client{};
  GetClientRect(box.hwnd, &client);
  const int most = std::max(height - static_cast<int>(client.bottom), 0);
  const int position = std::clamp(Scaled(data.position, dpi), 0, most);
  data.position = Unscaled(position, dpi);
  // Showing or hiding the bar resizes the box (WM_SIZE, kept out by `layingOut`).
  SCROLLINFO info{sizeof(info),
                  SIF_RANGE | SIF_PAGE | SIF_POS,
                  0,
                  std::max(height - 1, 0),
                  static_cast<UINT>(client.bottom),
                  position,
                  0};
  SetScrollInfo(box.hwnd, SB_VERT, &info, TRUE);
  GetClientRect(box.hwnd, &client);
  MoveWindow(data.content->hwnd, 0, -position, client.right, height, TRUE);
  const LONG style = GetWindowLongW(box.hwnd, GWL_STYLE);
  SetWindowLongW(box.hwnd, GWL_STYLE, most > 0 ? style | WS_TABSTOP : style & ~WS_TABSTOP);
  data.layingOut = false;
}

void win32::SetScrollPosition(TNativeWidget& box, int position) {
  box.Data<TScrollBoxData>().position = std::max(position, 0);
  LayOutScrollBox(box);
}

TEdit::TEdit(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, Windowed(TNativeKind::kEdit, parent, kEditClass,
                                  WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE)) {}
void TEdit::SetText(const std::string& text) {
  Native()->caption = text;
  SetWindowTextW(Native()->hwnd, Wide(text).c_str());
}
std::string TEdit::Text() const {
  const HWND hwnd = Native()->hwnd;
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return Utf8(text);
}
void TEdit::SetReadOnly(bool readOnly) {
  SendMessageW(Native()->hwnd, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}
void TEdit::SetBorderNone() {
  const HWND hwnd = Native()->hwnd;
  SetWindowLongW(hwnd, GWL_EXSTYLE, GetWindowLongW(hwnd, GWL_EXSTYLE) & ~WS_EX_CLIENTEDGE);
  SetWindowLongW(hwnd, GWL_STYLE, GetWindowLongW(hwnd, GWL_STYLE) & ~WS_BORDER);
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}
void TEdit::SetFont(const TFontSpec& font) {
  SetFontSpec(*Native(), font);
}

}  // namespace velmora::forms
