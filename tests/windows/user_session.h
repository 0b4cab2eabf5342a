// Starting a Windows program and finding its windows from outside, as a user sees them:
// for the test that runs velmora.exe as a user would and for the start-up benchmark.
#pragma once

#include <windows.h>

#include <string>

namespace velmora::test {

// A started program, ended (if still running) and released with the object.
class TStartedProgram {
 public:
  explicit TStartedProgram(const std::wstring& path) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    std::wstring command = L"\"" + path + L"\"";
    ok_ = CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                         &startup, &process_) != FALSE;
  }
  ~TStartedProgram() {
    if (ok_) {
      if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.hProcess, 99);
      }
      CloseHandle(process_.hThread);
      CloseHandle(process_.hProcess);
    }
  }
  TStartedProgram(const TStartedProgram&) = delete;
  TStartedProgram& operator=(const TStartedProgram&) = delete;

  bool Started() const { return ok_; }
  DWORD Id() const { return process_.dwProcessId; }
  // The exit code once the program has ended within `milliseconds`, else -1.
  long WaitForExit(DWORD milliseconds) const {
    DWORD code = 0;
    if (WaitForSingleObject(process_.hProcess, milliseconds) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(process_.hProcess, &code)) {
      return -1;
    }
    return static_cast<long>(code);
  }

 private:
  bool ok_ = false;
  PROCESS_INFORMATION process_{};
};

inline std::wstring WindowText(HWND hwnd) {
  const int length = static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0));
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  SendMessageW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

inline std::wstring ClassOf(HWND hwnd) {
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, 64);
  return name;
}

namespace detail {

struct TTopSearch {
  DWORD process;
  const std::wstring* windowClass;
  HWND found;
};

inline BOOL CALLBACK MatchTopWindow(HWND hwnd, LPARAM data) {
  auto* s = reinterpret_cast<TTopSearch*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  if (owner == s->process && IsWindowVisible(hwnd) && ClassOf(hwnd) == *s->windowClass) {
    s->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

struct TChildSearch {
  const std::wstring* windowClass;
  HWND found;
};

inline BOOL CALLBACK MatchChild(HWND hwnd, LPARAM data) {
  auto* s = reinterpret_cast<TChildSearch*>(data);
  if (ClassOf(hwnd) == *s->windowClass) {
    s->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

}  // namespace detail

// A visible top-level window of the process with the class, or null.
inline HWND FindTopWindow(DWORD process, const std::wstring& windowClass) {
  detail::TTopSearch search{process, &windowClass, nullptr};
  EnumWindows(detail::MatchTopWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The first child window (at any depth) of the class, or null.
inline HWND FindChild(HWND parent, const std::wstring& windowClass) {
  detail::TChildSearch search{&windowClass, nullptr};
  EnumChildWindows(parent, detail::MatchChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Polls every millisecond until `done` answers true, or `milliseconds` have passed (a
// guard against a hang, never a wait that the result depends on).
template <class Condition>
bool WaitUntil(Condition done, DWORD milliseconds) {
  const ULONGLONG end = GetTickCount64() + milliseconds;
  do {
    if (done()) {
      return true;
    }
    Sleep(1);
  } while (GetTickCount64() < end);
  return false;
}

// Waits until `find` answers a window, and gives it; null when none came in time.
template <class Find>
HWND WaitForWindow(Find find, DWORD milliseconds) {
  HWND hwnd = nullptr;
  WaitUntil([&] { return (hwnd = find()) != nullptr; }, milliseconds);
  return hwnd;
}

}  // namespace velmora::test
