// The pop-up menu, the save dialog and the message boxes.
#include <windows.h>

#include <commdlg.h>

#include <algorithm>

#include "forms/forms.h"
#include "forms/toolkit.h"
#include "forms/win32/native_widget.h"
#include "forms/win32/wide_text.h"
#include "forms/win32/window_classes.h"

namespace velmora::forms {

using namespace win32;

// ---- Menus and dialogs --------------------------------------------------------------

TPopupMenu::TPopupMenu(TComponent* owner)
    : TComponent(owner), native_(std::make_unique<TNativeWidget>(TNativeKind::kMenu, nullptr)) {
  native_->Data<TMenuData>().menu = CreatePopupMenu();
}
TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::AddNative(TMenuItem* item) {
  // The command id is the item count, so the item must already be in items_ when this runs. The
  // first item then gets 1, which leaves 0 free to mean that nothing was chosen.
  AppendMenuW(native_->Data<TMenuData>().menu, MF_STRING, items_.size(),
              Wide(item->Caption()).c_str());
}

void TPopupMenu::PopUpNative(int x, int y) {
  auto* form = dynamic_cast<TForm*>(Owner());
  const HWND owner = form ? form->Native()->hwnd : GetActiveWindow();
  // Without a foreground owner, the menu may stay open when the user clicks outside it.
  SetForegroundWindow(owner);
  // TPM_RETURNCMD makes the call wait and return the chosen id instead of posting WM_COMMAND.
  // Choosing the second item returns 2, which is items_[1]; dismissing the menu returns 0.
  const UINT chosen = static_cast<UINT>(
      TrackPopupMenu(native_->Data<TMenuData>().menu,
                     TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTBUTTON,
                     x, y, 0, owner, nullptr));
  if (chosen >= 1 && chosen <= items_.size()) {
    items_[chosen - 1]->Click();
  }
}

bool TSaveDialog::ExecuteNative() {
  // "description|pattern" as the dialog takes it: NUL-separated, ended by two NULs.
  std::wstring filter = Wide(Filter);
  // "Text|*.txt" becomes Text, NUL, *.txt, and the two NULs added next end the list.
  std::replace(filter.begin(), filter.end(), L'|', L'\0');
  filter.append(2, L'\0');
  std::wstring file = Wide(FileName);
  // The dialog reads the suggested name from this buffer and writes the chosen path back into it,
  // so it is enlarged to at least 32768 characters. nMaxFile counts characters, not bytes.
  file.resize(std::max<std::size_t>(file.size() + 1, 32768), L'\0');
  const std::wstring title = Wide(Title);
  const std::wstring folder = Wide(InitialDir);
  const std::wstring extension = Wide(DefaultExt);
  auto* form = dynamic_cast<TForm*>(Owner());
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = form ? form->Native()->hwnd : GetActiveWindow();
  // The structure holds bare pointers, so the strings above must live until the dialog returns.
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = static_cast<DWORD>(FilterIndex);
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.lpstrTitle = title.c_str();
  dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  // Resizable, no question before overwriting.
  dialog.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY;
  const TFocusKeeper focus;
  // False means cancelled or failed, and FileName keeps its old value.
  if (!GetSaveFileNameW(&dialog)) {
    return false;
  }
  // Taken through c_str, so that the text ends at the first NUL and not at the end of the large
  // buffer.
  FileName = Utf8(file.c_str());
  return true;
}

void toolkit::InformationBox(const std::string& text) {
  const TFocusKeeper focus;
  MessageBoxW(GetActiveWindow(), Wide(text).c_str(), L"Information", MB_OK | MB_ICONINFORMATION);
}

bool SetClipboardText(const std::string& text) {
  // Windows' plain text has CR LF between lines already; the clipboard owns the memory
  // once SetClipboardData has taken it.
  const std::wstring wide = Wide(text);
  // Counts the closing NUL: "abc" needs 4 characters, or 8 bytes.
  const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  // Fails while another window has the clipboard open; nothing has been allocated yet.
  if (!OpenClipboard(GetActiveWindow())) {
    return false;
  }
  bool done = false;
  if (EmptyClipboard()) {
    if (const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
      if (void* target = GlobalLock(memory)) {
        std::copy_n(wide.c_str(), wide.size() + 1, static_cast<wchar_t*>(target));
        GlobalUnlock(memory);
        done = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
      }
      // Still ours if the lock or SetClipboardData failed, so it is freed here. After success it
      // must not be touched.
      if (!done) {
        GlobalFree(memory);
      }
    }
  }
  CloseClipboard();
  return done;
}

// True only for OK. Cancel, closing the box and a box that could not be shown give false.
bool toolkit::ExceptionBox(const std::string& title, const std::string& text) {
  const TFocusKeeper focus;
  return MessageBoxW(GetActiveWindow(), Wide(text).c_str(), Wide(title).c_str(),
                     MB_OKCANCEL | MB_ICONERROR) == IDOK;
}

}  // namespace velmora::forms
