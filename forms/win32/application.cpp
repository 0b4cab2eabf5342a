// Forms and the message loop: the windows, their frames, showing and closing them,
// modal showing, and the application object.
#include <objbase.h>

#include "forms/forms.h"
#include "forms/toolkit.h"
#include "forms/win32/dpi.h"
#include "forms/win32/native_widget.h"
#include "forms/win32/wide_text.h"
#include "forms/win32/window_classes.h"

namespace velmora::forms {

using namespace win32;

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
  return WS_EX_CONTROLPARENT | (style == TBorderStyle::bsDialog ? WS_EX_DLGMODALFRAME : 0);
}

std::unique_ptr<TNativeWidget> FormWindow(TComponent* owner) {
  RegisterClasses();
  auto native = std::make_unique<TNativeWidget>(TNativeKind::kForm, nullptr);
  // An owned form stays above its owner, as the About window above the main window.
  auto* ownerForm = dynamic_cast<TForm*>(owner);
  native->Data<TFormData>().owner = ownerForm ? ownerForm->Native()->hwnd : nullptr;
  native->hwnd = CreateWindowExW(FormExStyle(TBorderStyle::bsSingle), kFormClass, L"",
                                 FormStyle(TBorderStyle::bsSingle, true), CW_USEDEFAULT,
                                 CW_USEDEFAULT, 100, 100, native->Data<TFormData>().owner, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(native->hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(native.get()));
  native->Data<TFormData>().dpi = WindowDpi(native->hwnd);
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
  Native()->Data<TFormData>().clientWidth = width;
  Native()->Data<TFormData>().clientHeight = height;
  ApplyClientSize(*Native());
}
int TForm::ClientWidth() const {
  RECT r{};
  GetClientRect(Native()->hwnd, &r);
  return Unscaled(r.right, DpiOf(*Native()));
}
int TForm::ClientHeight() const {
  RECT r{};
  GetClientRect(Native()->hwnd, &r);
  return Unscaled(r.bottom, DpiOf(*Native()));
}
TPoint TForm::LargestClientSize() const {
  // The work area Show centres the form in, less the frame around a client area at the
  // form's DPI.
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  RECT frame{0, 0, 0, 0};
  const HWND hwnd = Native()->hwnd;
  const int dpi = DpiOf(*Native());
  AdjustFrame(frame, static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)),
              static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE)), dpi);
  return {Unscaled(work.right - work.left - (frame.right - frame.left), dpi),
          Unscaled(work.bottom - work.top - (frame.bottom - frame.top), dpi)};
}
void TForm::SetBorder(TBorderStyle style, bool minimize) {
  const HWND hwnd = Native()->hwnd;
  SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(FormStyle(style, minimize)));
  SetWindowLongW(hwnd, GWL_EXSTYLE, static_cast<LONG>(FormExStyle(style)));
  ApplyClientSize(*Native());
}
void TForm::SetProgramIcon() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  for (const auto& [which, metric] : {std::pair{ICON_BIG, SM_CXICON}, {ICON_SMALL, SM_CXSMICON}}) {
    const int size = GetSystemMetrics(metric);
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
  SetWindowPos(hwnd, nullptr, desk.left + (desk.right - desk.left - width) / 2,
               desk.top + (desk.bottom - desk.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  Native()->Data<TFormData>().closed = false;
  ShowWindow(hwnd, SW_SHOW);
  UpdateWindow(hwnd);
  // The default button has the focus first (Enter presses it, as in a dialog), or else
  // the first control in the tab order.
  const TNativeWidget* button = ButtonOf(hwnd, false);
  if (const HWND first = button ? button->hwnd : GetNextDlgTabItem(hwnd, nullptr, FALSE)) {
    SetFocus(first);
  }
  // The focus mark shows from the start, not only after the first key.
  SendMessageW(hwnd, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
}

bool TForm::Visible() const {
  return IsWindowVisible(Native()->hwnd) != FALSE;
}

namespace {

// Runs the message loop until `form` is closed; a WM_QUIT is passed on.
void RunUntilClosed(TNativeWidget& form) {
  MSG message;
  while (!form.Data<TFormData>().closed) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    if (got < 0) {
      return;
    }
    // Tab and the arrow keys move the focus within our forms.
    const HWND root = GetAncestor(message.hwnd, GA_ROOT);
    wchar_t name[32] = {};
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
  TFormData& form = native.Data<TFormData>();
  const HWND owner = form.owner;
  const TFocusKeeper focus;  // the control that had the focus gets it back
  if (owner) {
    EnableWindow(owner, FALSE);
  }
  form.modal = true;
  Show();
  RunUntilClosed(native);
  form.modal = false;
  if (owner) {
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
  TFormData& form = native.Data<TFormData>();
  if (form.closed) {
    return;
  }
  DoClose();
  form.closed = true;
  if (form.owner) {
    EnableWindow(form.owner, TRUE);
  }
  ShowWindow(native.hwnd, SW_HIDE);
  PostMessageW(native.hwnd, WM_NULL, 0, 0);  // wakes the loop that waits for the form
}

// ---- TApplication ---------------------------------------------------------------------

// The user-interface thread is a COM single-threaded apartment: the pictures' decoder
// and the accessible objects that screen readers are handed live in it.
struct TApplication::TImpl {
  TImpl() : com(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~TImpl() {
    if (com) {
      CoUninitialize();
    }
  }
  TImpl(const TImpl&) = delete;
  TImpl& operator=(const TImpl&) = delete;
  bool com;
};

void TApplication::TImplDeleter::operator()(TImpl* impl) const {
  delete impl;
}

TApplication::TApplication(int&, char**) : impl_(new TImpl) {
  RegisterClasses();
  toolkit::SetApplication(this);
}

std::string toolkit::ProgramFilePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      return Utf8(path);
    }
    path.resize(path.size() * 2);
  }
}

void TApplication::RunNative() {
  mainForm_->Show();
  RunUntilClosed(*mainForm_->Native());
}

}  // namespace velmora::forms
