// The Win32 form layer's window classes: forms and panels, which hold graphic controls
// and take their mouse, and the edit boxes; registered once.
#include "forms/win32/window_classes.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <optional>

#include "forms/win32/accessibility.h"
#include "forms/win32/dpi.h"
#include "forms/win32/gdi.h"
#include "forms/win32/graphic_controls.h"
#include "platform/windows/system_library.h"

namespace velmora::forms::win32 {

namespace {

WNDPROC g_editProc = nullptr;  // the system EDIT class's procedure
constexpr COLORREF kWhite = RGB(255, 255, 255);

}  // namespace

TNativeWidget* NativeOf(HWND hwnd) {
  return reinterpret_cast<TNativeWidget*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

namespace {

LRESULT ContainerMessage(TNativeWidget& native, UINT message, WPARAM wParam, LPARAM lParam,
                         bool* handled) {
  *handled = true;
  const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT covers everything: no flicker
    case WM_GETOBJECT:
      if (const LRESULT object = AnswerGetObject(native, wParam, lParam)) {
        return object;
      }
      break;
    case kDefaultActionMessage:
      DoPostedDefaultAction(native, wParam);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC dc = BeginPaint(native.hwnd, &paint);
      PaintContainer(native, dc);
      EndPaint(native.hwnd, &paint);
      return 0;
    }
    case WM_LBUTTONDOWN:
      if (TNativeWidget* g = GraphicAt(native, point)) {
        CapturedGraphic() = g;
        g->pressed = true;
        g->Repaint();
        SetCapture(native.hwnd);
      }
      return 0;
    case WM_LBUTTONUP:
      if (TNativeWidget* g = CapturedGraphic()) {
        CapturedGraphic() = nullptr;
        ReleaseCapture();
        g->pressed = false;
        g->Repaint();
        if (PtInRect(&g->bounds, point) && g->control) {
          g->control->Click();
        }
      }
      return 0;
    case WM_MOUSEMOVE: {
      TNativeWidget* over = GraphicAt(native, point);
      for (TNativeWidget* g : native.graphics) {
        const bool hovered = g == over;
        if (g->hovered != hovered) {
          g->hovered = hovered;
          if (g->kind == TNativeKind::kSpeedButton) {
            g->Repaint();
          }
        }
      }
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
        POINT cursor{};
        GetCursorPos(&cursor);
        ScreenToClient(native.hwnd, &cursor);
        if (const TNativeWidget* g = GraphicAt(native, cursor); g && g->handCursor) {
          SetCursor(LoadCursorW(nullptr, IDC_HAND));
          return TRUE;
        }
      }
      break;
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED && lParam) {
        if (TNativeWidget* child = NativeOf(reinterpret_cast<HWND>(lParam));
            child && child->control) {
          // The hint goes with the press, and one still waiting for its delay never comes
          // while the click lasts (else it shows over the menu the button opens, whose loop
          // keeps the mouse from the tooltip).
          ShowHintOnHover(*child, false);
          child->control->Click();
          if (TNativeWidget* still = NativeOf(reinterpret_cast<HWND>(lParam))) {
            ShowHintOnHover(*still, true);
          }
        }
        return 0;
      }
      break;
    case WM_CTLCOLORSTATIC:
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

// The scroll box: its scroll bar, the wheel and the keys move its content window.
constexpr int kScrollLine = 20;  // designed pixels per arrow press, per wheel notch's third

// A scroll bar's request (SB_LINEUP, …, SB_BOTTOM) carried out; `page` designed.
void Scroll(TNativeWidget& box, WORD request, int page) {
  const int position = box.Data<TScrollBoxData>().position;
  switch (request) {
    case SB_LINEUP:
      SetScrollPosition(box, position - kScrollLine);
      break;
    case SB_LINEDOWN:
      SetScrollPosition(box, position + kScrollLine);
      break;
    case SB_PAGEUP:
      SetScrollPosition(box, position - page);
      break;
    case SB_PAGEDOWN:
      SetScrollPosition(box, position + page);
      break;
    case SB_TOP:
      SetScrollPosition(box, 0);
      break;
    case SB_BOTTOM:
      SetScrollPosition(box, box.Data<TScrollBoxData>().contentHeight);
      break;
    default:
      break;
  }
}

// The request a key makes of the scroll bar, as the system's list boxes take them; none
// for other keys.
std::optional<WORD> ScrollRequestOf(WPARAM key) {
  switch (key) {
    case VK_UP:
      return SB_LINEUP;
    case VK_DOWN:
      return SB_LINEDOWN;
    case VK_PRIOR:
      return SB_PAGEUP;
    case VK_NEXT:
      return SB_PAGEDOWN;
    case VK_HOME:
      return SB_TOP;
    case VK_END:
      return SB_BOTTOM;
    default:
      return std::nullopt;
  }
}

LRESULT CALLBACK ScrollBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  TNativeWidget* native = NativeOf(hwnd);
  if (!native) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  RECT client{};
  GetClientRect(hwnd, &client);
  const int page = std::max(Unscaled(static_cast<int>(client.bottom), DpiOf(*native)) - kScrollLine,
                            kScrollLine);
  switch (message) {
    case WM_NCDESTROY:
      native->hwnd = nullptr;
      break;
    case WM_SIZE:
      LayOutScrollBox(*native);
      return 0;
    case WM_GETOBJECT:
      if (const LRESULT object = AnswerGetObject(*native, wParam, lParam)) {
        return object;
      }
      break;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (TNativeWidget* content = native->Container(); content != native) {
        content->Repaint();
      }
      return 0;
    case WM_LBUTTONDOWN:
      if (GetWindowLongW(hwnd, GWL_STYLE) & WS_TABSTOP) {
        SetFocus(hwnd);
      }
      return 0;
    case WM_MOUSEWHEEL:
      SetScrollPosition(*native,
                        native->Data<TScrollBoxData>().position -
                            GET_WHEEL_DELTA_WPARAM(wParam) * 3 * kScrollLine / WHEEL_DELTA);
      return 0;
    case WM_KEYDOWN:
      if (const auto request = ScrollRequestOf(wParam)) {
        Scroll(*native, *request, page);
        return 0;
      }
      break;
    case WM_VSCROLL:
      if (LOWORD(wParam) == SB_THUMBTRACK || LOWORD(wParam) == SB_THUMBPOSITION) {
        SCROLLINFO info{sizeof(info), SIF_TRACKPOS, 0, 0, 0, 0, 0};
        GetScrollInfo(hwnd, SB_VERT, &info);
        SetScrollPosition(*native, Unscaled(info.nTrackPos, DpiOf(*native)));
      } else {
        Scroll(*native, LOWORD(wParam), page);
      }
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

struct TButtonSearch {
  bool cancel;
  TNativeWidget* found;
};
BOOL CALLBACK FindButton(HWND child, LPARAM search) {
  auto* s = reinterpret_cast<TButtonSearch*>(search);
  TNativeWidget* native = NativeOf(child);
  if (native && native->kind == TNativeKind::kButton && IsWindowVisible(child) &&
      IsWindowEnabled(child) && (s->cancel ? native->cancelButton : native->defaultButton)) {
    s->found = native;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

TNativeWidget* ButtonOf(HWND form, bool cancel) {
  TButtonSearch search{cancel, nullptr};
  EnumChildWindows(form, FindButton, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

namespace {
LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  TNativeWidget* native = NativeOf(hwnd);
  if (!native) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  // Escape and Enter, as the dialog navigation reports them: Escape presses the cancel
  // button, or else closes a modal form; Enter presses the button that has the focus, or
  // else the default button.
  if (message == WM_COMMAND && (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK) &&
      lParam == 0 && native->control) {
    const bool escape = LOWORD(wParam) == IDCANCEL;
    const HWND focus = GetFocus();
    TNativeWidget* focused =
        focus && GetAncestor(focus, GA_ROOT) == hwnd ? NativeOf(focus) : nullptr;
    if (!escape && focused && focused->kind == TNativeKind::kButton) {
      SendMessageW(focused->hwnd, BM_CLICK, 0, 0);
      return 0;
    }
    if (TNativeWidget* button = ButtonOf(hwnd, escape)) {
      SendMessageW(button->hwnd, BM_CLICK, 0, 0);
      return 0;
    }
    if (escape && native->Data<TFormData>().modal) {
      static_cast<TForm*>(native->control)->Close();
      return 0;
    }
  }
  switch (message) {
    case WM_CLOSE:  // the close box or Alt+F4: the form closes, the window stays
      if (native->control) {
        static_cast<TForm*>(native->control)->Close();
      }
      return 0;

    case WM_NCDESTROY:
      native->hwnd = nullptr;
      break;
    case WM_DPICHANGED: {
      // Moved to a display of another scale: laid out again at its DPI, in the place
      // Windows suggests.
      RescaleForm(*native, HIWORD(wParam));
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(hwnd, nullptr, suggested->left, suggested->top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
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

// Edit boxes: the system EDIT class without CS_PARENTDC (so that the memo's window region
// takes), which leaves Tab to the dialog navigation (a read-only memo does not take
// tabs) and does not select its whole text when the focus comes by Tab.
LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  TNativeWidget* native = NativeOf(hwnd);
  if (message == WM_GETDLGCODE) {
    LRESULT code = CallWindowProcW(g_editProc, hwnd, message, wParam, lParam);
    code &= ~(DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_HASSETSEL);
    const MSG* pending = reinterpret_cast<const MSG*>(lParam);
    if (pending && pending->message == WM_KEYDOWN && pending->wParam == VK_TAB) {
      code &= ~DLGC_WANTMESSAGE;
    }
    return code;
  }
  if (message == WM_NCDESTROY && native) {
    native->hwnd = nullptr;
  }
  if (message == WM_GETOBJECT && native) {
    if (const LRESULT object = AnswerGetObject(*native, wParam, lParam)) {
      return object;
    }
  }
  const LRESULT result = CallWindowProcW(g_editProc, hwnd, message, wParam, lParam);
  if (const TMemoData* memo = native ? std::get_if<TMemoData>(&native->data) : nullptr;
      message == WM_SIZE && memo && memo->hasTextMargins) {
    // The edit control resets its formatting rectangle when its size changes (a scroll
    // bar that appears): keep the text's distance from the edges.
    RECT client{};
    GetClientRect(hwnd, &client);
    const RECT& margins = memo->textMargins;
    RECT text{client.left + margins.left, client.top + margins.top, client.right - margins.right,
              client.bottom - margins.bottom};
    CallWindowProcW(g_editProc, hwnd, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&text));
  }
  if (message == WM_SIZE && native && native->kind == TNativeKind::kMemo) {
    UpdateMemoScrollBars(hwnd);
  }
  return result;
}

}  // namespace

void ShowHintOnHover(TNativeWidget& control, bool show) {
  if (!control.tooltip || !control.parent) {
    return;
  }
  TOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = control.parent->hwnd;
  tool.uId = reinterpret_cast<UINT_PTR>(control.hwnd);
  tool.lpszText = control.hint.data();
  if (show) {
    SendMessageW(control.tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  } else {
    SendMessageW(control.tooltip, TTM_POP, 0, 0);
    SendMessageW(control.tooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    ShowWindow(control.tooltip, SW_HIDE);
  }
}

void RegisterClasses() {
  static const bool registered = [] {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    using TInit = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    if (const auto init =
            platform::SystemFunction<TInit>(L"comctl32.dll", "InitCommonControlsEx")) {
      init(&controls);
    }
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW form{};
    form.cbSize = sizeof(form);
    form.style = CS_DBLCLKS;
    form.lpfnWndProc = FormProc;
    form.hInstance = instance;
    form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    form.lpszClassName = kFormClass;
    RegisterClassExW(&form);
    WNDCLASSEXW panel = form;
    panel.lpfnWndProc = PanelProc;
    panel.lpszClassName = kPanelClass;
    RegisterClassExW(&panel);
    WNDCLASSEXW scrollBox = form;
    scrollBox.style = 0;
    scrollBox.lpfnWndProc = ScrollBoxProc;
    scrollBox.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    scrollBox.lpszClassName = kScrollBoxClass;
    RegisterClassExW(&scrollBox);
    WNDCLASSEXW edit{};
    edit.cbSize = sizeof(edit);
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

std::unique_ptr<TNativeWidget> Windowed(TNativeKind kind, TWinControl* parent,
                                        const wchar_t* windowClass, DWORD style, DWORD exStyle) {
  RegisterClasses();
  TNativeWidget* holder = parent->Native()->Container();
  auto native = std::make_unique<TNativeWidget>(kind, holder);
  native->hwnd = CreateWindowExW(exStyle, windowClass, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0,
                                 0, holder->hwnd, nullptr, GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(native->hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(native.get()));
  SendMessageW(native->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(DefaultFont(DpiOf(*native))),
               FALSE);
  return native;
}

}  // namespace velmora::forms::win32
