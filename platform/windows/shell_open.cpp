/*
 * Opens a file or address with the shell's default action, wrapping a target with blanks in quotes
 * first.
 */
#include "platform/shell_open.h"

#include <windows.h>

#include <shellapi.h>

#include "platform/windows/text_encoding.h"

namespace velmora::platform {

std::wstring ShellExecuteFile(const std::string& target) {
  const std::wstring wide = Utf8ToWide(target);
  const bool fileUrl = wide.size() >= 7 && _wcsnicmp(wide.c_str(), L"file://", 7) == 0;
  if (wide.find(L' ') != std::wstring::npos && !fileUrl) {
    return L"\"" + wide + L"\"";
  }
  return wide;
}

bool ShellOpen(const std::string& target) {
  const std::wstring file = ShellExecuteFile(target);
  const HINSTANCE result =
      ShellExecuteW(nullptr, nullptr, file.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  // ShellExecuteW returns a number in the guise of a handle: values up to 32 are error codes.
  return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace velmora::platform
