#include "platform/user_folders.h"

#include <windows.h>

#include <lmcons.h>
#include <shlobj.h>

#include <vector>

#include "platform/windows/text_encoding.h"

namespace velmora::platform {

namespace {

class TWindowsUserFolders final : public TUserFolders {
 public:
  std::string ProfileFolder() const override {
    wchar_t path[MAX_PATH] = {};
    if (SHGetFolderPathW(nullptr, CSIDL_PROFILE | CSIDL_FLAG_CREATE, nullptr, 0, path) != S_OK) {
      return {};
    }
    return WideToUtf8(path);
  }
  // Both through the wide functions: a desktop or a name with letters outside the ANSI
  // code page (a desktop redirected to "Рабочий стол" on a Spanish system) stays whole.
  std::string DesktopFolder() const override {
    wchar_t path[MAX_PATH] = {};
    if (SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, 0, path) != S_OK) {
      return {};
    }
    return WideToUtf8(path);
  }
  std::string UserName() const override {
    wchar_t name[UNLEN + 1];
    DWORD size = UNLEN + 1;
    if (!GetUserNameW(name, &size) || size <= 1) {
      return "Desconocido";
    }
    return WideToUtf8(std::wstring(name, size - 1));  // size counts the closing NUL
  }
  std::string ProgramFolder() const override {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
      const DWORD length =
          GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
      if (length == 0) {
        return {};
      }
      if (length < path.size()) {
        const std::wstring file(path.data(), length);
        const std::size_t slash = file.find_last_of(L"\\/");
        // "C:\\" for a program in a drive's root, else no separator at the end.
        return WideToUtf8(file.substr(0, slash > 0 && file[slash - 1] == L':' ? slash + 1 : slash));
      }
      path.resize(path.size() * 2);
    }
  }
  std::string CurrentFolder() const override {
    const DWORD length = GetCurrentDirectoryW(0, nullptr);
    std::wstring path(length, L'\0');
    const DWORD written = GetCurrentDirectoryW(length, path.data());
    path.resize(written);
    return WideToUtf8(path);
  }
};

}  // namespace

const TUserFolders& SystemUserFolders() {
  static const TWindowsUserFolders folders;
  return folders;
}

}  // namespace velmora::platform
