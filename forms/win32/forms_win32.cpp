// The form layer on the Win32 API: Unicode window functions, UTF-8 inside the program.
#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <cstdlib>

#include "forms/forms.h"
#include "forms/painter.h"
#include "forms/toolkit.h"
#include "forms/win32/native_widget.h"
#include "forms/win32/pictures.h"
#include "forms/win32/wide_text.h"

namespace velmora::forms {

namespace {

using win32::Utf8;
using win32::Wide;
using toolkit::RaiseEvent;

// Forms, panels and edit boxes are created with these window classes, so RegisterClasses has to
// run before the first CreateWindowExW that names one. RunUntilClosed also compares a window's
// class name with kFormClass to decide whether dialog keys apply.
constexpr wchar_t kFormClass[] = L"VelmoraForm";
constexpr wchar_t kPanelClass[] = L"VelmoraPanel";
constexpr wchar_t kEditClass[] = L"VelmoraEdit";
constexpr COLORREF kWhite = RGB(255, 255, 255);

// RegisterClasses fills this before any kEditClass window exists. EditProc forwards to it, and
// calls it directly where a message should not pass through EditProc again.
WNDPROC g_editProc = nullptr;  // the system EDIT class's procedure

// The pointer sits in the window's user data. It is null while CreateWindowExW is still sending
// its first messages, because the slot is filled only afterwards, and null again once the
// destructor has cleared it; the window procedures therefore test it.
TNativeWidget* NativeOf(HWND hwnd) {
  return reinterpret_cast<TNativeWidget*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// The default user-interface font: the system's message font.
HFONT DefaultFont() {
  // Made once and shared by every control without a font of its own. It lives until the program
  // ends, so nobody may delete it.
  static const HFONT font = [] {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
      return CreateFontIndirectW(&metrics.lfMessageFont);
    }
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  }();
  return font;
}

std::wstring DefaultFace() {
  LOGFONTW font{};
  GetObjectW(DefaultFont(), sizeof(font), &font);
  return font.lfFaceName;
}

// The handle is borrowed: it is either the widget's own font, which SetOwnedFont and the
// destructor delete, or the shared default.
HFONT FontOf(const TNativeWidget& native) {
  return native.font ? native.font : DefaultFont();
}

// Starts from the message font's description and overrides parts of it. A Height of 0 keeps the
// default height; a negative one asks GDI for a character height, a positive one for a cell
// height. The caller owns the result, usually by handing it to SetOwnedFont.
HFONT MakeFont(const TFontSpec& style, BYTE charset = DEFAULT_CHARSET,
               BYTE quality = DEFAULT_QUALITY) {
  LOGFONTW font{};
  GetObjectW(DefaultFont(), sizeof(font), &font);
  if (style.Height != 0) {
    font.lfHeight = style.Height;
    // Width 0 lets GDI choose the width that suits the new height; the default font's own width
    // would stretch or squeeze the letters.
    font.lfWidth = 0;
  }
  font.lfWeight = style.Bold ? FW_BOLD : FW_NORMAL;
  font.lfItalic = style.Italic ? TRUE : FALSE;
  font.lfCharSet = charset;
  font.lfQuality = quality;
  if (style.FixedPitch) {
    font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  }
  const std::wstring face = style.Name.empty() ? DefaultFace() : Wide(style.Name);
  // Copies at most LF_FACESIZE - 1 characters and ends them with a NUL, so a longer face name is
  // cut to 31 characters instead of overrunning the array.
  lstrcpynW(font.lfFaceName, face.c_str(), LF_FACESIZE);
  return CreateFontIndirectW(&font);
}

// Takes ownership of `font`. A null font returns the control to the shared default, through
// FontOf. Graphic controls have no window to notify; they pick the font up at their next painting.
void SetOwnedFont(TNativeWidget& native, HFONT font) {
  if (native.font) {
    DeleteObject(native.font);
  }
  native.font = font;
  if (native.hwnd) {
    SendMessageW(native.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(native)), TRUE);
  }
}

// A top-down 32-bit DIB section holding `pixels`, selected into a memory DC.
class TBackBuffer {
 public:
  TBackBuffer(HDC like, const painter::TPixelBuffer& pixels) : dc_(CreateCompatibleDC(like)) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = pixels.Width;
    // A negative height makes the bitmap top-down, so its first row in memory is the top row, as
    // in `pixels`. At 32 bits a pixel the rows have no padding, which lets the whole buffer be
    // copied in one run.
    info.bmiHeader.biHeight = -pixels.Height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    bitmap_ = CreateDIBSection(like, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    if (bitmap_ && bits_) {
      std::copy(pixels.Pixels.begin(), pixels.Pixels.end(), static_cast<std::uint32_t*>(bits_));
      // old_ is set only when the bitmap was created and selected, so ok() tells whether both the
      // DC and the bits can be used.
      old_ = SelectObject(dc_, bitmap_);
    }
  }
  ~TBackBuffer() {
    // A bitmap cannot be deleted while it is selected into a DC, so the former one goes back
    // first. Deleting the section also frees the memory behind bits_.
    if (old_) {
      SelectObject(dc_, old_);
    }
    if (bitmap_) {
      DeleteObject(bitmap_);
    }
    DeleteDC(dc_);
  }
  // Copying would make two owners of the same DC and bitmap, each deleting them.
  TBackBuffer(const TBackBuffer&) = delete;
  TBackBuffer& operator=(const TBackBuffer&) = delete;
  HDC dc() const { return dc_; }
  const std::uint32_t* bits() const { return static_cast<const std::uint32_t*>(bits_); }
  bool ok() const { return old_ != nullptr; }

 private:
  HDC dc_;
  HBITMAP bitmap_ = nullptr;
  void* bits_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// The flat button's caption as coverage: drawn white on black by GDI with antialiasing.
painter::TCoverage CaptionCoverage(const TNativeWidget& button, int width, int height) {
  // The caption is drawn on an opaque black buffer of the button's size, and each pixel's
  // brightness is then read back as how much of it the letters cover. If the bitmap cannot be
  // made, the coverage is returned as constructed.
  painter::TCoverage coverage(width, height);
  painter::TPixelBuffer black(width, height);
  std::fill(black.Pixels.begin(), black.Pixels.end(), 0xFF000000u);
  const HDC screen = GetDC(nullptr);
  {
    const TBackBuffer target(screen, black);
    if (target.ok()) {
      LOGFONTW logical{};
      GetObjectW(DefaultFont(), sizeof(logical), &logical);
      // A negative height is the character height without internal leading, so textSize is in
      // pixels of letter height.
      logical.lfHeight = -button.textSize;
      logical.lfWidth = 0;
      // Greyscale antialiasing gives a pixel the same value in red, green and blue. ClearType
      // would give the channels different values, and a single channel would no longer stand for
      // the coverage.
      logical.lfQuality = ANTIALIASED_QUALITY;
      const HFONT font = CreateFontIndirectW(&logical);
      const HGDIOBJ old = SelectObject(target.dc(), font);
      SetBkMode(target.dc(), TRANSPARENT);
      SetTextColor(target.dc(), kWhite);
      RECT area{0, 0, width, height};
      const std::wstring text = Wide(button.caption);
      DrawTextW(target.dc(), text.c_str(), static_cast<int>(text.size()), &area,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      SelectObject(target.dc(), old);
      DeleteObject(font);
      // GDI may batch drawing calls; the flush makes sure the text has reached the bitmap before
      // its memory is read directly.
      GdiFlush();
      for (std::size_t i = 0; i < coverage.Values.size(); ++i) {
        // Takes the green byte, though any channel would do for white on black: a half-covered
        // pixel 0x00808080 gives 0x80, that is 128 of 255.
        coverage.Values[i] = static_cast<std::uint8_t>((target.bits()[i] >> 8) & 0xFF);
      }
    }
  }
  ReleaseDC(nullptr, screen);
  return coverage;
}

// ---- Painting and mouse of windows that hold graphic controls -----------------------

void PaintContainer(TNativeWidget& native, HDC dc) {
  RECT client{};
  GetClientRect(native.hwnd, &client);
  const int width = client.right;
  const int height = client.bottom;
  if (width <= 0 || height <= 0) {
    return;
  }
  // Painting goes in two passes. Background, pictures and flat buttons are composed in this pixel
  // buffer; then the buffer becomes a GDI bitmap, on which labels and speed buttons are drawn.
  // Text therefore lies above the pictures, whatever their order in `graphics`.
  painter::TPixelBuffer pixels;
  if (native.kind == TNativeKind::kPanel) {
    // The panel's background is kept between paintings and made again only when the size differs.
    // SetBackground and SetBorder put an empty buffer here to force that; a new panel property
    // that affects the look must do the same.
    if (native.panelPixels.Width != width || native.panelPixels.Height != height) {
      native.panelPixels = painter::TPixelBuffer(width, height);
      painter::PaintPanel(native.panelPixels, native.panel);
    }
    // A copy, so that the controls drawn next do not end up in the kept background.
    pixels = native.panelPixels;
  } else {
    pixels = painter::TPixelBuffer(width, height);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // A COLORREF holds blue in its high byte and red in its low one, while the buffer wants alpha,
    // red, green, blue. RGB(0x10, 0x20, 0x30) is the COLORREF 0x00302010 and becomes 0xFF102030
    // here.
    std::fill(pixels.Pixels.begin(), pixels.Pixels.end(),
              0xFF000000u | (std::uint32_t{GetRValue(face)} << 16) |
                  (std::uint32_t{GetGValue(face)} << 8) | GetBValue(face));
  }
  for (const TNativeWidget* g : native.graphics) {
    if (g->kind == TNativeKind::kImage) {
      painter::DrawPicture(pixels, g->bounds.left, g->bounds.top, g->picture);
    } else if (g->kind == TNativeKind::kMaterialButton) {
      const int w = g->bounds.right - g->bounds.left;
      const int h = g->bounds.bottom - g->bounds.top;
      // The button is painted in a buffer of its own, with coordinates from 0, and then laid onto
      // the container at its place like any other picture.
      painter::TPixelBuffer face(w, h);
      painter::PaintMaterialButton(face, g->material, g->pressed, CaptionCoverage(*g, w, h));
      painter::DrawPicture(pixels, g->bounds.left, g->bounds.top, face);
    }
  }
  const TBackBuffer back(dc, pixels);
  if (!back.ok()) {
    return;
  }
  SetBkMode(back.dc(), TRANSPARENT);
  for (const TNativeWidget* g : native.graphics) {
    if (g->kind != TNativeKind::kLabel && g->kind != TNativeKind::kSpeedButton) {
      continue;
    }
    RECT area = g->bounds;
    // Pressed wins over hovered: a held button shows the sunken edge, one merely under the mouse
    // the raised edge, and otherwise only the caption is drawn.
    if (g->kind == TNativeKind::kSpeedButton && (g->pressed || g->hovered)) {
      DrawEdge(back.dc(), &area, g->pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    }
    const HGDIOBJ old = SelectObject(back.dc(), FontOf(*g));
    SetTextColor(back.dc(), g->textColor);
    const std::wstring text = Wide(g->caption);
    const UINT format = g->kind == TNativeKind::kLabel
                            ? DT_LEFT | DT_TOP | DT_NOPREFIX
                            : DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    DrawTextW(back.dc(), text.c_str(), static_cast<int>(text.size()), &area, format);
    SelectObject(back.dc(), old);
  }
  // The finished picture reaches the window in a single copy. BeginPaint has clipped the DC to the
  // invalid region, so only that part changes on the screen.
  BitBlt(dc, 0, 0, width, height, back.dc(), 0, 0, SRCCOPY);
}

// The topmost graphic control under the point, or null.
TNativeWidget* GraphicAt(TNativeWidget& native, POINT point) {
  // Later controls are drawn over earlier ones of the same pass, so the search runs backwards.
  // Every graphic kind counts: a label or picture added after a button and covering it takes the
  // mouse in its place. PtInRect leaves out the right and bottom edges.
  for (auto it = native.graphics.rbegin(); it != native.graphics.rend(); ++it) {
    if (PtInRect(&(*it)->bounds, point)) {
      return *it;
    }
  }
  return nullptr;
}

// One pointer serves all windows, as there is one mouse. The widget's destructor clears it, so a
// control destroyed while held down is not touched when the button comes up.
TNativeWidget* g_captured = nullptr;  // the graphic control the mouse went down on

// Shared by forms and panels. A case that returns has dealt with the message; one that breaks
// reaches the end, where `handled` turns false and the caller goes on to DefWindowProcW.
LRESULT ContainerMessage(TNativeWidget& native, UINT message, WPARAM wParam, LPARAM lParam,
                         bool* handled) {
  *handled = true;
  // The coordinates are signed 16-bit values: while the mouse is captured it may be left of or
  // above the window, and a low word of 0xFFFB must read as -5, not 65531. The point has a meaning
  // only for the mouse messages below.
  const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT covers everything: no flicker
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC dc = BeginPaint(native.hwnd, &paint);
      PaintContainer(native, dc);
      EndPaint(native.hwnd, &paint);
      return 0;
    }
    case WM_LBUTTONDOWN:
      if (TNativeWidget* g = GraphicAt(native, point)) {
        g_captured = g;
        g->pressed = true;
        g->Repaint();
        // With the capture this window receives the button-up even when the mouse has left it, so
        // a pressed control does not stay pressed.
        SetCapture(native.hwnd);
      }
      return 0;
    case WM_LBUTTONUP:
      if (TNativeWidget* g = g_captured) {
        // Cleared before Click, which may open another form with its own message loop or destroy
        // this control. For the same reason `g` is not used after the click.
        g_captured = nullptr;
        ReleaseCapture();
        g->pressed = false;
        g->Repaint();
        // A click counts only if the button comes up over the control it went down on; dragging
        // off it cancels the click.
        if (PtInRect(&g->bounds, point) && g->control) {
          g->control->Click();
        }
      }
      return 0;
    case WM_MOUSEMOVE: {
      TNativeWidget* over = GraphicAt(native, point);
      // Visits every control, so the one the mouse has just left loses its flag in the same move
      // that sets the new one. Only speed buttons look different when hovered, hence the narrower
      // repaint.
      for (TNativeWidget* g : native.graphics) {
        const bool hovered = g == over;
        if (g->hovered != hovered) {
          g->hovered = hovered;
          if (g->kind == TNativeKind::kSpeedButton) {
            g->Repaint();
          }
        }
      }
      // TME_LEAVE asks for a single WM_MOUSELEAVE and is used up when that arrives, so it is
      // requested again on each move. Without it a speed button would stay raised after the mouse
      // left the window.
      TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, native.hwnd, 0};
      TrackMouseEvent(&track);
      return 0;
    }
    case WM_MOUSELEAVE:
      for (TNativeWidget* g : native.graphics) {
        if (g->hovered) {
          g->hovered = false;
          g->Repaint();
        }
      }
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT) {
        // Here lParam carries a hit-test code and the mouse message instead of a position, so the
        // cursor's place is asked for and turned into client coordinates.
        POINT cursor{};
        GetCursorPos(&cursor);
        ScreenToClient(native.hwnd, &cursor);
        if (const TNativeWidget* g = GraphicAt(native, cursor); g && g->handCursor) {
          SetCursor(LoadCursorW(nullptr, IDC_HAND));
          // TRUE ends the cursor processing; otherwise DefWindowProcW would put the class's arrow
          // back.
          return TRUE;
        }
      }
      break;
    case WM_COMMAND:
      // BN_CLICKED is 0, the same high word that a menu command has. The non-null window handle in
      // lParam is what shows that a control sent it.
      if (HIWORD(wParam) == BN_CLICKED && lParam) {
        if (TNativeWidget* child = NativeOf(reinterpret_cast<HWND>(lParam));
            child && child->control) {
          child->control->Click();
        }
        return 0;
      }
      break;
    case WM_CTLCOLORSTATIC:
    // A read-only edit control asks for its colours with WM_CTLCOLORSTATIC, an editable one with
    // WM_CTLCOLOREDIT, so both lead here. The returned brushes belong to the system and are not
    // deleted.
    case WM_CTLCOLOREDIT: {
      // The memo has a white page; the About window's address boxes the form's colour.
      const TNativeWidget* child = NativeOf(reinterpret_cast<HWND>(lParam));
      const HDC dc = reinterpret_cast<HDC>(wParam);
      if (child && child->kind == TNativeKind::kMemo) {
        SetBkColor(dc, kWhite);
        SetTextColor(dc, RGB(0, 0, 0));
        return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
      }
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    default:
      break;
  }
  *handled = false;
  return 0;
}

LRESULT CALLBACK PanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (TNativeWidget* native = NativeOf(hwnd)) {
    if (message == WM_NCDESTROY) {
      // A window that goes down with its parent is destroyed without the widget's destructor.
      // Clearing the handle keeps that destructor from destroying it a second time.
      native->hwnd = nullptr;
    } else {
      bool handled = false;
      const LRESULT result = ContainerMessage(*native, message, wParam, lParam, &handled);
      if (handled) {
        return result;
      }
    }
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  TNativeWidget* native = NativeOf(hwnd);
  if (!native) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  switch (message) {
    case WM_CLOSE:  // the close box or Alt+F4: the form closes, the window stays
      if (native->control) {
        // The cast holds because only FormWindow creates windows of this class, and TForm's
        // constructor is what uses it. Returning 0 keeps DefWindowProcW from destroying the
        // window, so the form can be shown again.
        static_cast<TForm*>(native->control)->Close();
      }
      return 0;
    case WM_NCDESTROY:
      native->hwnd = nullptr;
      break;
    default: {
      bool handled = false;
      const LRESULT result = ContainerMessage(*native, message, wParam, lParam, &handled);
      if (handled) {
        return result;
      }
    }
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void UpdateMemoScrollBars(HWND memo);

// Edit boxes: the system EDIT class without CS_PARENTDC (so that the memo's window region
// takes), which leaves Tab to the dialog navigation (a read-only memo does not take
// tabs) and does not select its whole text when the focus comes by Tab.
LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  TNativeWidget* native = NativeOf(hwnd);
  if (message == WM_GETDLGCODE) {
    LRESULT code = CallWindowProcW(g_editProc, hwnd, message, wParam, lParam);
    code &= ~(DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_HASSETSEL);
    // lParam is null when the dialog manager only asks for the general code, and otherwise points
    // to the key message being decided.
    const MSG* pending = reinterpret_cast<const MSG*>(lParam);
    if (pending && pending->message == WM_KEYDOWN && pending->wParam == VK_TAB) {
      code &= ~DLGC_WANTMESSAGE;
    }
    return code;
  }
  if (message == WM_NCDESTROY && native) {
    native->hwnd = nullptr;
  }
  // The system procedure runs first, because it is what resets the formatting rectangle on
  // WM_SIZE; setting ours before it would be lost.
  const LRESULT result = CallWindowProcW(g_editProc, hwnd, message, wParam, lParam);
  if (message == WM_SIZE && native && native->hasTextMargins) {
    // The edit control resets its formatting rectangle when its size changes (a scroll
    // bar that appears): keep the text's distance from the edges.
    RECT client{};
    GetClientRect(hwnd, &client);
    // Rebuilds the rectangle from the stored distances. With 8 on each side, a client area
    // narrowed from 200 to 183 by a scroll bar gives a text area from 8 to 175.
    RECT text{client.left + native->textMargins.left, client.top + native->textMargins.top,
              client.right - native->textMargins.right, client.bottom - native->textMargins.bottom};
    CallWindowProcW(g_editProc, hwnd, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&text));
  }
  // Comes after the margins are restored, since the bars are decided from the formatting
  // rectangle.
  if (message == WM_SIZE && native && native->kind == TNativeKind::kMemo) {
    UpdateMemoScrollBars(hwnd);
  }
  return result;
}

void RegisterClasses() {
  // The static initializer runs once, however often the function is called, so each place that
  // creates a window may call it first.
  static const bool registered = [] {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW form{};
    form.cbSize = sizeof(form);
    form.style = CS_DBLCLKS;
    form.lpfnWndProc = FormProc;
    form.hInstance = instance;
    form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    form.lpszClassName = kFormClass;
    RegisterClassExW(&form);
    // The panel class takes over the form's style, cursor and instance. Neither class has a
    // background brush; PaintContainer fills the whole client area.
    WNDCLASSEXW panel = form;
    panel.lpfnWndProc = PanelProc;
    panel.lpszClassName = kPanelClass;
    RegisterClassExW(&panel);
    WNDCLASSEXW edit{};
    edit.cbSize = sizeof(edit);
    // Copying the system class keeps its extra window bytes, which the system procedure relies on.
    // Its procedure must be saved before lpfnWndProc is replaced just below, or EditProc would
    // have nothing to forward to.
    GetClassInfoExW(nullptr, L"EDIT", &edit);
    g_editProc = edit.lpfnWndProc;
    edit.style &= ~static_cast<UINT>(CS_PARENTDC);
    edit.lpfnWndProc = EditProc;
    edit.hInstance = instance;
    edit.lpszClassName = kEditClass;
    RegisterClassExW(&edit);
    return true;
  }();
  (void)registered;
}

// A graphic control has no window: the widget's constructor enters it in the parent's `graphics`,
// and the parent paints it and passes it the mouse.
std::unique_ptr<TNativeWidget> Graphic(TNativeKind kind, TWinControl* parent) {
  return std::make_unique<TNativeWidget>(kind, parent->Native());
}

std::unique_ptr<TNativeWidget> Windowed(TNativeKind kind, TWinControl* parent,
                                        const wchar_t* windowClass, DWORD style, DWORD exStyle) {
  // The window starts with no size and gets its place from SetBounds. The pointer stored as user
  // data stays valid when the unique_ptr is moved into the control, because the widget itself does
  // not move.
  RegisterClasses();
  auto native = std::make_unique<TNativeWidget>(kind, parent->Native());
  native->hwnd =
      CreateWindowExW(exStyle, windowClass, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                      parent->Native()->hwnd, nullptr, GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(native->hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(native.get()));
  SendMessageW(native->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(DefaultFont()), FALSE);
  return native;
}

// Measures the caption and moves only the right and bottom edges: with left at 10 and a text 45
// wide, right becomes 55. The font must be set before the call.
void AutoSizeToText(TNativeWidget& native) {
  const HDC dc = GetDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, FontOf(native));
  RECT area{0, 0, 0, 0};
  const std::wstring text = Wide(native.caption);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, DT_CALCRECT | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // Invalidates the old area and, after the change, the new one; with only the second, a shorter
  // caption would leave the rest of the longer one on the screen.
  native.Repaint();
  native.bounds.right = native.bounds.left + area.right;
  native.bounds.bottom = native.bounds.top + area.bottom;
  native.Repaint();
}

}  // namespace

// ---- TNativeWidget -----------------------------------------------------------------

TNativeWidget::TNativeWidget(TNativeKind k, TNativeWidget* p) : kind(k), parent(p) {
  // This range test relies on the order of the enumeration: every windowless kind must lie between
  // kLabel and kMaterialButton, and no windowed kind may.
  if (parent && k >= TNativeKind::kLabel && k <= TNativeKind::kMaterialButton) {
    parent->graphics.push_back(this);
  }
}

TNativeWidget::~TNativeWidget() {
  // Graphic controls may outlive the container. Without a parent, their own destructors and
  // Repaint leave the freed container alone.
  for (TNativeWidget* g : graphics) {
    g->parent = nullptr;
  }
  if (parent) {
    auto& siblings = parent->graphics;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent->Repaint();
  }
  if (g_captured == this) {
    g_captured = nullptr;
  }
  if (tooltip) {
    DestroyWindow(tooltip);
  }
  if (hwnd) {
    // The slot is emptied before DestroyWindow, so the messages sent during destruction no longer
    // reach this half-destroyed object. The font, icon and menu go after the window that used
    // them.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    DestroyWindow(hwnd);
  }
  if (font) {
    DeleteObject(font);
  }
  if (glyph) {
    DestroyIcon(glyph);
  }
  if (menu) {
    DestroyMenu(menu);
  }
}

// Gives a child's place in its parent's client area, as SetBounds takes it, and a form's place on
// the screen.
RECT TNativeWidget::Bounds() const {
  if (!hwnd) {
    return bounds;
  }
  RECT r{};
  GetWindowRect(hwnd, &r);
  // GetParent returns the owner for a popup window, so the WS_CHILD test is needed to keep an
  // owned form in screen coordinates. The rectangle is mapped as two points.
  if (const HWND holder = GetParent(hwnd); holder && (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD)) {
    MapWindowPoints(nullptr, holder, reinterpret_cast<POINT*>(&r), 2);
  }
  return r;
}

void TNativeWidget::Repaint() {
  if (hwnd) {
    // No background erase is asked for, as the painting covers everything. A graphic control
    // invalidates its rectangle in the parent's window instead, so the parent redraws it.
    InvalidateRect(hwnd, nullptr, FALSE);
  } else if (parent && parent->hwnd) {
    InvalidateRect(parent->hwnd, &bounds, FALSE);
  }
}

// ---- TControl -------------------------------------------------------------------------

TControl::TControl(TComponent* owner, std::unique_ptr<TNativeWidget> native)
    : TComponent(owner), native_(std::move(native)) {
  // The way back from a window or a graphic control to its object: ContainerMessage calls Click
  // through this pointer.
  native_->control = this;
}

TControl::~TControl() = default;

void TControl::SetBounds(int left, int top, int width, int height) {
  TNativeWidget& native = *Native();
  if (native.hwnd) {
    MoveWindow(native.hwnd, left, top, width, height, TRUE);
  } else {
    // Both the old and the new rectangle have to be redrawn by the parent; MoveWindow sees to this
    // for real windows.
    native.Repaint();
    native.bounds = RECT{left, top, left + width, top + height};
    native.Repaint();
  }
}
int TControl::Left() const {
  return Native()->Bounds().left;
}
int TControl::Top() const {
  return Native()->Bounds().top;
}
int TControl::Width() const {
  const RECT r = Native()->Bounds();
  return r.right - r.left;
}
int TControl::Height() const {
  const RECT r = Native()->Bounds();
  return r.bottom - r.top;
}
TPoint TControl::ClientToScreen(TPoint point) const {
  const TNativeWidget& native = *Native();
  POINT p{point.X, point.Y};
  // A graphic control's bounds are relative to its parent's client area, so its origin is added
  // before the conversion: point (3, 4) in a control at (10, 20) becomes (13, 24).
  if (!native.hwnd) {
    p.x += native.bounds.left;
    p.y += native.bounds.top;
  }
  ::ClientToScreen(native.Window(), &p);
  return {p.x, p.y};
}
void TControl::SetHint(const std::string& hint) {
  TNativeWidget& native = *Native();
  // The tooltip is tied to a window handle, so graphic controls get no hint, and neither does a
  // form, which has no parent.
  if (!native.hwnd || !native.parent) {
    return;
  }
  if (!native.tooltip) {
    native.tooltip = CreateWindowExW(
        WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
        GetAncestor(native.hwnd, GA_ROOT), nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  std::wstring text = Wide(hint);
  TOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  // TTF_IDISHWND says that uId is a window handle, so the whole control is the hint's area.
  // TTF_SUBCLASS lets the tooltip watch the control's mouse messages itself, without any relaying
  // here.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = native.parent->hwnd;
  tool.uId = reinterpret_cast<UINT_PTR>(native.hwnd);
  tool.lpszText = text.data();
  // The tool is recognised by hwnd and uId. Removing it first makes a second SetHint replace the
  // text; on the first call there is nothing to remove.
  SendMessageW(native.tooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  SendMessageW(native.tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}
void TControl::SetHandPointCursor() {
  Native()->handCursor = true;
}
bool TControl::Focused() const {
  return Native()->hwnd && GetFocus() == Native()->hwnd;
}
void TControl::Invalidate() {
  Native()->Repaint();
}

// ---- TForm ----------------------------------------------------------------------------

namespace {

DWORD FormStyle(TBorderStyle style, bool minimize) {
  DWORD flags = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  flags |= style == TBorderStyle::bsDialog ? WS_POPUP : WS_OVERLAPPED;
  if (minimize) {
    flags |= WS_MINIMIZEBOX;
  }
  return flags;
}

DWORD FormExStyle(TBorderStyle style) {
  // WS_EX_CONTROLPARENT lets Tab enter the children of a container; the panels carry it too, so
  // the controls on them stay within reach.
  return WS_EX_CONTROLPARENT | (style == TBorderStyle::bsDialog ? WS_EX_DLGMODALFRAME : 0);
}

void ApplyClientSize(TNativeWidget& native) {
  // Grows a client rectangle at (0, 0) by the frame that the window's current styles need. Left
  // and top come out negative, which is why the size is a difference: -8 to 408 gives 416 for a
  // client width of 400.
  RECT frame{0, 0, native.clientWidth, native.clientHeight};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(native.hwnd, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(native.hwnd, GWL_EXSTYLE)));
  // SWP_FRAMECHANGED makes Windows work the frame out again, without which the styles changed by
  // SetBorder would not fully take effect.
  SetWindowPos(native.hwnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

std::unique_ptr<TNativeWidget> FormWindow(TComponent* owner) {
  RegisterClasses();
  auto native = std::make_unique<TNativeWidget>(TNativeKind::kForm, nullptr);
  // An owned form stays above its owner, as the About window above the main window.
  auto* ownerForm = dynamic_cast<TForm*>(owner);
  native->owner = ownerForm ? ownerForm->Native()->hwnd : nullptr;
  native->hwnd =
      CreateWindowExW(FormExStyle(TBorderStyle::bsSingle), kFormClass, L"",
                      FormStyle(TBorderStyle::bsSingle, true), CW_USEDEFAULT, CW_USEDEFAULT, 100,
                      100, native->owner, nullptr, GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(native->hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(native.get()));
  return native;
}

}  // namespace

TForm::TForm(TComponent* owner) : TWinControl(owner, FormWindow(owner)) {}

void TForm::SetCaption(const std::string& caption) {
  Native()->caption = caption;
  SetWindowTextW(Native()->hwnd, Wide(caption).c_str());
}
std::string TForm::Caption() const {
  return Native()->caption;
}
void TForm::SetClientSize(int width, int height) {
  // The wanted size is kept so that SetBorder can fit the window around the same client area after
  // the frame has changed.
  Native()->clientWidth = width;
  Native()->clientHeight = height;
  ApplyClientSize(*Native());
}
int TForm::ClientWidth() const {
  RECT r{};
  GetClientRect(Native()->hwnd, &r);
  return r.right;
}
int TForm::ClientHeight() const {
  RECT r{};
  GetClientRect(Native()->hwnd, &r);
  return r.bottom;
}
void TForm::SetBorder(TBorderStyle style, bool minimize) {
  const HWND hwnd = Native()->hwnd;
  // Replaces the whole style, and FormStyle does not include WS_VISIBLE, so this belongs before
  // Show.
  SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(FormStyle(style, minimize)));
  SetWindowLongW(hwnd, GWL_EXSTYLE, static_cast<LONG>(FormExStyle(style)));
  ApplyClientSize(*Native());
}
void TForm::SetProgramIcon() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  for (const auto& [which, metric] : {std::pair{ICON_BIG, SM_CXICON}, {ICON_SMALL, SM_CXSMICON}}) {
    const int size = GetSystemMetrics(metric);
    // LR_SHARED leaves the icon with the system, so it must not be destroyed. If the resource is
    // not found, the window keeps the icon it has.
    if (const HANDLE icon = LoadImageW(instance, L"MAINICON", IMAGE_ICON, size, size, LR_SHARED)) {
      SendMessageW(Native()->hwnd, WM_SETICON, static_cast<WPARAM>(which),
                   reinterpret_cast<LPARAM>(icon));
    }
  }
}

void TForm::Show() {
  const HWND hwnd = Native()->hwnd;
  // Centred on the desktop's work area, whatever the designed place.
  RECT desk{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &desk, 0);
  RECT frame{};
  GetWindowRect(hwnd, &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  // Half of the free space goes on each side: on a work area of 1920 by 1040 at (0, 0), a window
  // of 400 by 300 is put at (760, 370).
  SetWindowPos(hwnd, nullptr, desk.left + (desk.right - desk.left - width) / 2,
               desk.top + (desk.bottom - desk.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // Has to be reset before RunUntilClosed starts, or a form shown for the second time would end
  // its loop at once.
  Native()->closed = false;
  ShowWindow(hwnd, SW_SHOW);
  UpdateWindow(hwnd);
  if (const HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE)) {
    SetFocus(first);
  }
}

bool TForm::Visible() const {
  return IsWindowVisible(Native()->hwnd) != FALSE;
}

namespace {

// Runs the message loop until `form` is closed; a WM_QUIT is passed on.
void RunUntilClosed(TNativeWidget& form) {
  MSG message;
  // The flag is looked at only between messages, so whoever sets it must also make sure that one
  // more message arrives, as Close does. The loop serves all windows of the thread, and a modal
  // form runs it nested inside the main form's loop.
  while (!form.closed) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      // GetMessageW has taken WM_QUIT off the queue, so it is posted again for the loop outside
      // this one; otherwise only the innermost loop would end.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    if (got < 0) {
      return;
    }
    // Tab and the arrow keys move the focus within our forms.
    const HWND root = GetAncestor(message.hwnd, GA_ROOT);
    wchar_t name[32] = {};
    // Limited to the program's own forms, so windows of other classes get their keys unchanged.
    // When IsDialogMessageW returns true it has already dispatched the message, and going on would
    // deliver it twice.
    if (root && GetClassNameW(root, name, 32) && lstrcmpW(name, kFormClass) == 0 &&
        IsDialogMessageW(root, &message)) {
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace

int TForm::ShowModalNative() {
  TNativeWidget& native = *Native();
  const HWND owner = native.owner;
  if (owner) {
    EnableWindow(owner, FALSE);
  }
  Show();
  RunUntilClosed(native);
  if (owner) {
    // Close has done this already in the usual case; it matters here when the loop ended through
    // WM_QUIT with the form still open.
    EnableWindow(owner, TRUE);  // before hiding, so that the owner becomes active again
  }
  ShowWindow(native.hwnd, SW_HIDE);
  if (owner) {
    SetActiveWindow(owner);
  }
  return 2;  // mrCancel: these forms close without another result
}

void TForm::Close() {
  TNativeWidget& native = *Native();
  // A second call does nothing, so DoClose runs once for each showing.
  if (native.closed) {
    return;
  }
  DoClose();
  native.closed = true;
  if (native.owner) {
    // The owner must be enabled before this form is hidden: Windows does not activate a disabled
    // window, and would turn to another program's instead.
    EnableWindow(native.owner, TRUE);
  }
  ShowWindow(native.hwnd, SW_HIDE);
  PostMessageW(native.hwnd, WM_NULL, 0, 0);  // wakes the loop that waits for the form
}

// ---- Graphic controls -------------------------------------------------------------------

TLabel::TLabel(TComponent* owner, TWinControl* parent)
    : TControl(owner, Graphic(TNativeKind::kLabel, parent)) {}
void TLabel::SetCaption(const std::string& caption) {
  Native()->caption = caption;
  AutoSizeToText(*Native());  // labels size themselves to their text
}
std::string TLabel::Caption() const {
  return Native()->caption;
}
void TLabel::SetFont(const TFontSpec& font) {
  // The font comes before the measuring, because AutoSizeToText reads it through FontOf.
  SetOwnedFont(*Native(), MakeFont(font));
  Native()->textColor = RGB(font.Color.R, font.Color.G, font.Color.B);
  AutoSizeToText(*Native());
}

TImage::TImage(TComponent* owner, TWinControl* parent)
    : TControl(owner, Graphic(TNativeKind::kImage, parent)) {}
void TImage::LoadPicture(const std::string& name) {
  TNativeWidget& native = *Native();
  native.picture = win32::LoadPictureResource(name);
  // A picture that could not be loaded has no width, and the control then keeps its bounds.
  if (native.picture.Width > 0) {
    SetBounds(native.bounds.left, native.bounds.top, native.picture.Width, native.picture.Height);
  }
}

TSpeedButton::TSpeedButton(TComponent* owner, TWinControl* parent)
    : TControl(owner, Graphic(TNativeKind::kSpeedButton, parent)) {}
void TSpeedButton::SetCaption(const std::string& caption) {
  Native()->caption = caption;
  Native()->Repaint();
}
void TSpeedButton::SetFont(const TFontSpec& font) {
  SetOwnedFont(*Native(), MakeFont(font));
  Native()->textColor = RGB(font.Color.R, font.Color.G, font.Color.B);
  Native()->Repaint();
}

TBCMaterialDesignButton::TBCMaterialDesignButton(TComponent* owner, TWinControl* parent)
    : TControl(owner, Graphic(TNativeKind::kMaterialButton, parent)) {}
void TBCMaterialDesignButton::SetCaption(const std::string& caption) {
  Native()->caption = caption;
  Native()->Repaint();
}
void TBCMaterialDesignButton::SetTextSize(int pixels) {
  Native()->textSize = pixels;
  Native()->Repaint();
}
void TBCMaterialDesignButton::SetRoundBorders(int radius) {
  Native()->material.RoundBorders = radius;
  Native()->Repaint();
}

// ---- Windowed controls ----------------------------------------------------------------

TBitBtn::TBitBtn(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, Windowed(TNativeKind::kBitBtn, parent, L"BUTTON",
                                  WS_TABSTOP | BS_PUSHBUTTON | BS_ICON, 0)) {}
void TBitBtn::SetGlyph(const std::string& pictureName) {
  TNativeWidget& native = *Native();
  if (native.glyph) {
    DestroyIcon(native.glyph);
  }
  // The button only displays the icon; the widget owns it and destroys it with itself.
  native.glyph = win32::IconFromPicture(win32::LoadPictureResource(pictureName));
  SendMessageW(native.hwnd, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(native.glyph));
}

TBCPanel::TBCPanel(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, Windowed(TNativeKind::kPanel, parent, kPanelClass, WS_CLIPCHILDREN,
                                  WS_EX_CONTROLPARENT)) {}
void TBCPanel::SetBackground(const TGradient& gradient1, const TGradient& gradient2,
                             double gradient1EndPercent) {
  TNativeWidget& native = *Native();
  native.panel.Gradient1 = gradient1;
  native.panel.Gradient2 = gradient2;
  native.panel.Gradient1EndPercent = gradient1EndPercent;
  // Empties the kept background so that PaintContainer builds it with the new gradients.
  native.panelPixels = {};
  native.Repaint();
}
void TBCPanel::SetBorder(int width, TColor color) {
  TNativeWidget& native = *Native();
  native.panel.BorderWidth = width;
  native.panel.BorderColor = color;
  native.panelPixels = {};
  native.Repaint();
}
void TBCPanel::AlignClient() {
  RECT client{};
  // Takes the parent's client area as it is now. The panel does not follow later changes of size,
  // so this is called after the form has its client size.
  GetClientRect(GetParent(Native()->hwnd), &client);
  SetBounds(0, 0, client.right, client.bottom);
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
  // Reads the window, not `caption`, which does not follow what the user types. The extra
  // character is for the NUL: "abc" needs 4, GetWindowTextW returns 3, and the resize drops the
  // NUL again.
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
  // Nothing is moved or resized; the call is there for SWP_FRAMECHANGED, which applies the new
  // border styles.
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}
void TEdit::SetFont(const TFontSpec& font) {
  SetOwnedFont(*Native(), MakeFont(font));
}

// ---- TMemo ----------------------------------------------------------------------------

namespace {

// Shows each scroll bar only while the text needs it.
void UpdateMemoScrollBars(HWND memo) {
  static bool updating = false;  // showing a bar resizes the client area: once is enough
  // ShowScrollBar changes the client area and so sends WM_SIZE, on which EditProc calls this
  // function again. The flag ends that inner call at once.
  if (updating || !memo) {
    return;
  }
  updating = true;
  const HDC dc = GetDC(memo);
  const HGDIOBJ old =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(memo, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const int lines = static_cast<int>(SendMessageW(memo, EM_GETLINECOUNT, 0, 0));
  int widest = 0;
  for (int line = 0; line < lines; ++line) {
    // EM_LINELENGTH expects the index of a character, not the number of a line, so the line's
    // first character is looked up first.
    const int start =
        static_cast<int>(SendMessageW(memo, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
    const int length =
        static_cast<int>(SendMessageW(memo, EM_LINELENGTH, static_cast<WPARAM>(start), 0));
    // EM_GETLINE reads the buffer's capacity from its first WORD, so even an empty line needs room
    // for it. A line of 5 characters gets a buffer of 7 with 7 written in front. The copied text
    // has no NUL at its end, hence the use of `got`.
    std::wstring text(static_cast<std::size_t>(length) + 2, L'\0');
    *reinterpret_cast<WORD*>(text.data()) = static_cast<WORD>(text.size());
    const int got = static_cast<int>(SendMessageW(memo, EM_GETLINE, static_cast<WPARAM>(line),
                                                  reinterpret_cast<LPARAM>(text.data())));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), got, &size);
    widest = std::max<int>(widest, size.cx);
  }
  SelectObject(dc, old);
  ReleaseDC(memo, dc);
  // The rectangle is read afresh in each round. Six lines of 16 need 96 and fit a height of 100;
  // if a wide line then brings a horizontal bar 17 high, 83 remain, and the second round shows the
  // vertical bar as well.
  for (int round = 0; round < 2; ++round) {  // one bar may make room for the other
    RECT text{};
    SendMessageW(memo, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
    ShowScrollBar(memo, SB_VERT, lines * metrics.tmHeight > text.bottom - text.top);
    ShowScrollBar(memo, SB_HORZ, widest > text.right - text.left);
  }
  updating = false;
}

}  // namespace

void TStrings::Clear() {
  lines_.clear();
  SetWindowTextW(memo_->hwnd, L"");
  UpdateMemoScrollBars(memo_->hwnd);
}

void TStrings::Add(const std::string& line) {
  lines_.push_back(line);
  // The memo's whole text is built again from lines_ at each call. The separator stands between
  // lines and not after the last, so "a" and "b" give "a\r\nb" and the memo counts two lines, not
  // three.
  std::string text;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    text += (i ? "\r\n" : "") + lines_[i];
  }
  SetWindowTextW(memo_->hwnd, Wide(text).c_str());
  UpdateMemoScrollBars(memo_->hwnd);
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
  SetOwnedFont(*Native(), MakeFont(font, ANSI_CHARSET, DRAFT_QUALITY));
  // Another font changes line height and widths, so the need for the bars is judged anew.
  UpdateMemoScrollBars(Native()->hwnd);
}
void TMemo::SetBorderNone() {
  const HWND hwnd = Native()->hwnd;
  SetWindowLongW(hwnd, GWL_EXSTYLE, GetWindowLongW(hwnd, GWL_EXSTYLE) & ~WS_EX_CLIENTEDGE);
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}
TRect TMemo::ClientRect() const {
  RECT r{};
  GetClientRect(Native()->hwnd, &r);
  return {r.left, r.top, r.right, r.bottom};
}
void TMemo::SetRoundRectShape(const TRect& rect, int ellipseWidth, int ellipseHeight) {
  // After SetWindowRgn the system owns the region.
  const HRGN region =
      CreateRoundRectRgn(rect.Left, rect.Top, rect.Right, rect.Bottom, ellipseWidth, ellipseHeight);
  SetWindowRgn(Native()->hwnd, region, TRUE);
}
TRect TMemo::FormattingRect() const {
  RECT r{};
  // This is the area in which the memo lays its text out, inside the client area and often smaller
  // than it.
  SendMessageW(Native()->hwnd, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  return {r.left, r.top, r.right, r.bottom};
}
void TMemo::SetFormattingRect(const TRect& rect) {
  TNativeWidget& native = *Native();
  RECT r{rect.Left, rect.Top, rect.Right, rect.Bottom};
  SendMessageW(native.hwnd, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&r));
  RECT client{};
  GetClientRect(native.hwnd, &client);
  // Keeps the distances from the edges instead of the rectangle, so that EditProc can rebuild it
  // for any size. In a client area of 200 by 100, the rectangle (8, 8, 192, 92) is stored as 8 on
  // every side.
  native.textMargins = RECT{r.left - client.left, r.top - client.top, client.right - r.right,
                            client.bottom - r.bottom};
  // Until this is set, EditProc leaves the rectangle to the system procedure.
  native.hasTextMargins = true;
}

// ---- Menus and dialogs --------------------------------------------------------------

TPopupMenu::TPopupMenu(TComponent* owner)
    : TComponent(owner), native_(std::make_unique<TNativeWidget>(TNativeKind::kMenu, nullptr)) {
  native_->menu = CreatePopupMenu();
}
TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::AddNative(TMenuItem* item) {
  // The number of items serves as the command id, and PopUpNative reads it as a position counted
  // from 1. The item must therefore already be in items_: the first gets id 1, as 0 would look
  // like a menu closed without a choice.
  AppendMenuW(native_->menu, MF_STRING, items_.size(), Wide(item->Caption()).c_str());
}

void TPopupMenu::PopUpNative(int x, int y) {
  auto* form = dynamic_cast<TForm*>(Owner());
  const HWND owner = form ? form->Native()->hwnd : GetActiveWindow();
  // TrackPopupMenu needs its owner in the foreground, or a click outside the menu may fail to
  // close it.
  SetForegroundWindow(owner);
  // TPM_RETURNCMD makes the call wait and return the chosen id, and TPM_NONOTIFY keeps menu
  // messages from the owner, so the choice is handled right here and not through WM_COMMAND.
  const UINT chosen = static_cast<UINT>(TrackPopupMenu(
      native_->menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTBUTTON,
      x, y, 0, owner, nullptr));
  // 0 means that nothing was chosen. Of three items the ids are 1 to 3, and id 2 calls items_[1].
  if (chosen >= 1 && chosen <= items_.size()) {
    items_[chosen - 1]->Click();
  }
}

bool TSaveDialog::ExecuteNative() {
  // "description|pattern" as the dialog takes it: NUL-separated, ended by two NULs.
  std::wstring filter = Wide(Filter);
  // "Text|*.txt" becomes "Text", NUL, "*.txt", and the two NULs appended next end the pattern and
  // then the list.
  std::replace(filter.begin(), filter.end(), L'|', L'\0');
  filter.append(2, L'\0');
  std::wstring file = Wide(FileName);
  // The dialog writes the chosen path into this same buffer, so it is made at least 32768
  // characters long. The proposed name stays at its start, followed by NULs.
  file.resize(std::max<std::size_t>(file.size() + 1, 32768), L'\0');
  const std::wstring title = Wide(Title);
  const std::wstring folder = Wide(InitialDir);
  const std::wstring extension = Wide(DefaultExt);
  auto* form = dynamic_cast<TForm*>(Owner());
  // The structure only points at the strings above, so these must live until GetSaveFileNameW has
  // returned.
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = form ? form->Native()->hwnd : GetActiveWindow();
  dialog.lpstrFilter = filter.c_str();
  // The dialog counts its filters from 1.
  dialog.nFilterIndex = static_cast<DWORD>(FilterIndex);
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.lpstrTitle = title.c_str();
  dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  // Resizable, no question before overwriting.
  dialog.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY;
  // Cancelling and a failure of the dialog both end here, with FileName as it was.
  if (!GetSaveFileNameW(&dialog)) {
    return false;
  }
  // Going through c_str() stops at the first NUL and leaves the unused rest of the buffer behind.
  FileName = Utf8(file.c_str());
  return true;
}

void toolkit::InformationBox(const std::string& text) {
  MessageBoxW(GetActiveWindow(), Wide(text).c_str(), L"Information", MB_OK | MB_ICONINFORMATION);
}

bool toolkit::ExceptionBox(const std::string& title, const std::string& text) {
  // True only for OK. Cancel, Esc and a box that could not be shown all give false.
  return MessageBoxW(GetActiveWindow(), Wide(text).c_str(), Wide(title).c_str(),
                     MB_OKCANCEL | MB_ICONERROR) == IDOK;
}

// ---- TApplication ---------------------------------------------------------------------

struct TApplication::TImpl {};

TApplication::TApplication(int&, char**) : impl_(std::make_unique<TImpl>()) {
  RegisterClasses();
  toolkit::SetApplication(this);
}

TApplication::~TApplication() {
  // The forms are destroyed while the toolkit still knows the application, so code run by their
  // destructors can reach it.
  forms_.clear();
  toolkit::SetApplication(nullptr);
}

std::string TApplication::Title() const {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // When the buffer is too small the function returns its full size, so only a smaller value
    // means a complete path. Otherwise the buffer doubles, from 260 to 520 and so on.
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  // Without a separator find_last_of gives npos, and adding 1 wraps it to 0, which keeps the whole
  // string.
  std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);
  // Only the last extension goes: "tool.exe" gives "tool", and "a.b.exe" gives "a.b".
  if (const auto dot = name.rfind(L'.'); dot != std::wstring::npos) {
    name.resize(dot);
  }
  return Utf8(name);
}

void TApplication::Run() {
  // Without a main form there is nothing to wait for, and Run returns at once. Otherwise it
  // returns when that form is closed or WM_QUIT arrives, whatever other forms are still open.
  if (!mainForm_) {
    return;
  }
  mainForm_->Show();
  RunUntilClosed(*mainForm_->Native());
}

}  // namespace velmora::forms
