// Laying the Win32 forms out at their window's DPI.
#include "forms/win32/dpi.h"

#include <vector>

#include "forms/win32/gdi.h"
#include "forms/win32/graphic_controls.h"
#include "forms/win32/pictures.h"
#include "forms/win32/window_classes.h"

namespace velmora::forms::win32 {

namespace {

// A function of user32 that older Windows lack, looked up at run time.
template <class F>
F User32Function(const char* name) {
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  return user32 ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
                : nullptr;
}

}  // namespace

int WindowDpi(HWND hwnd) {
  using TGetDpiForWindow = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = User32Function<TGetDpiForWindow>("GetDpiForWindow");
  if (getDpiForWindow && hwnd) {
    if (const UINT dpi = getDpiForWindow(hwnd); dpi > 0) {
      return static_cast<int>(dpi);
    }
  }
  const TWindowDC screen;
  const int dpi = GetDeviceCaps(screen.get(), LOGPIXELSY);
  return dpi > 0 ? dpi : kDesignDpi;
}

int DpiOf(const TNativeWidget& native) {
  const TNativeWidget* holder = &native;
  while (holder->parent) {
    holder = holder->parent;
  }
  const auto* form = std::get_if<TFormData>(&holder->data);
  return form ? form->dpi : kDesignDpi;
}

void AdjustFrame(RECT& frame, DWORD style, DWORD exStyle, int dpi) {
  using TAdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const auto adjustForDpi = User32Function<TAdjustForDpi>("AdjustWindowRectExForDpi");
  if (!adjustForDpi || !adjustForDpi(&frame, style, FALSE, exStyle, static_cast<UINT>(dpi))) {
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  }
}

void ApplyClientSize(TNativeWidget& native) {
  const TFormData& form = native.Data<TFormData>();
  RECT frame{0, 0, Scaled(form.clientWidth, form.dpi), Scaled(form.clientHeight, form.dpi)};
  AdjustFrame(frame, static_cast<DWORD>(GetWindowLongW(native.hwnd, GWL_STYLE)),
              static_cast<DWORD>(GetWindowLongW(native.hwnd, GWL_EXSTYLE)), form.dpi);
  SetWindowPos(native.hwnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  // The frame the window really has may differ from the one computed for the DPI (while
  // Windows still changes the window's scale): the client area decides.
  RECT client{};
  GetClientRect(native.hwnd, &client);
  const int wrongWidth = client.right - Scaled(form.clientWidth, form.dpi);
  const int wrongHeight = client.bottom - Scaled(form.clientHeight, form.dpi);
  if (wrongWidth != 0 || wrongHeight != 0) {
    RECT window{};
    GetWindowRect(native.hwnd, &window);
    SetWindowPos(native.hwnd, nullptr, 0, 0, window.right - window.left - wrongWidth,
                 window.bottom - window.top - wrongHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void Place(TNativeWidget& native) {
  RECT r{};
  if (native.alignClient && native.hwnd && GetParent(native.hwnd)) {
    GetClientRect(GetParent(native.hwnd), &r);
  } else if (native.placed) {
    const int dpi = DpiOf(native);
    const RECT& d = native.design;
    const int left = Scaled(d.left, dpi);
    const int top = Scaled(d.top, dpi);
    r = RECT{left, top, left + Scaled(d.right - d.left, dpi), top + Scaled(d.bottom - d.top, dpi)};
  } else {
    return;
  }
  if (native.hwnd) {
    MoveWindow(native.hwnd, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  } else {
    native.Repaint();
    native.bounds = r;
    native.Repaint();
  }
}

namespace {

// Everything that depends on the DPI, for one control of the form.
void Rescale(TNativeWidget& native) {
  if (native.fontSpec || native.hwnd) {
    RefreshFont(native);
  }
  Place(native);
  switch (native.kind) {
    case TNativeKind::kLabel:
      AutoSizeToText(native);
      break;
    case TNativeKind::kImage:
      native.Data<TImageData>().picture = LoadPictureResource(native.pictureName, DpiOf(native));
      native.Repaint();
      break;
    case TNativeKind::kBitBtn:
      SetButtonGlyph(native);
      break;
    case TNativeKind::kPanel:
      native.Data<TPanelData>().background = {};
      native.Repaint();
      break;
    case TNativeKind::kMemo:
      ApplyMemoShape(native);
      break;
    case TNativeKind::kScrollBox:
      LayOutScrollBox(native);
      break;
    default:
      native.Repaint();
      break;
  }
}

BOOL CALLBACK CollectChild(HWND hwnd, LPARAM list) {
  if (TNativeWidget* native = NativeOf(hwnd)) {
    reinterpret_cast<std::vector<TNativeWidget*>*>(list)->push_back(native);
  }
  return TRUE;
}

}  // namespace

void RescaleForm(TNativeWidget& form, int dpi) {
  form.Data<TFormData>().dpi = dpi;
  ApplyClientSize(form);
  // Every window of ours inside the form, parents before their children, and the
  // controls each of them draws.
  std::vector<TNativeWidget*> windows{&form};
  EnumChildWindows(form.hwnd, CollectChild, reinterpret_cast<LPARAM>(&windows));
  for (TNativeWidget* window : windows) {
    if (window != &form) {
      Rescale(*window);
    }
    for (TNativeWidget* graphic : window->graphics) {
      Rescale(*graphic);
    }
  }
  InvalidateRect(form.hwnd, nullptr, FALSE);
}

}  // namespace velmora::forms::win32
