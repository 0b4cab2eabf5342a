// A Win32 test program at another display scale: Wine reads the scale once, at a
// program's start, from HKCU\Control Panel\Desktop\LogPixels. The program sets the
// value, runs itself again with a marker on its command line, and puts the value back.
#pragma once

#include <windows.h>

#include <string>

namespace velmora::test {

inline constexpr wchar_t kScaledRun[] = L"--scaled-run";

// Whether this is the run made by RunAgainAtDpi.
inline bool IsScaledRun() {
  return std::wstring(GetCommandLineW()).find(kScaledRun) != std::wstring::npos;
}

// Runs this program again with the display at `dpi`; its exit status.
inline int RunAgainAtDpi(DWORD dpi) {
  constexpr wchar_t kDesktopKey[] = L"Control Panel\\Desktop";
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kDesktopKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return 1;
  }
  DWORD previous = 0;
  DWORD size = sizeof(previous);
  const bool hadValue =
      RegQueryValueExW(key, L"LogPixels", nullptr, nullptr, reinterpret_cast<BYTE*>(&previous),
                       &size) == ERROR_SUCCESS;
  RegSetValueExW(key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof(dpi));
  std::wstring command = GetCommandLineW();
  command += L" ";
  command += kScaledRun;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  DWORD status = 1;
  if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                     &startup, &process)) {
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  if (hadValue) {
    RegSetValueExW(key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&previous),
                   sizeof(previous));
  } else {
    RegDeleteValueW(key, L"LogPixels");
  }
  RegCloseKey(key);
  return static_cast<int>(status);
}

// The display's DPI, as this program sees it.
inline int ScreenDpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

}  // namespace velmora::test
