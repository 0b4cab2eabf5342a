// A console program as a double-click runs it: in a console of its own, which this
// process joins to read its screen and press Enter there. Shared by the console test and
// the installer check's reader (console_reader.cpp).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace velmora::test {

struct TOwnConsoleRun {
  std::string failure;              // what went wrong; empty when nothing did
  std::vector<std::wstring> shown;  // the console's rows once the prompt showed
  bool waited = false;              // still running with the prompt shown
  DWORD status = 255;               // the exit status after Enter
  SMALL_RECT window{};              // the rows the console window showed at the prompt
  SHORT promptRow = -1;             // the row of the prompt
  SHORT largestRows = 0;            // the most rows the screen holds
};

namespace own_console {

// Every row of a console's screen buffer, each without the blanks that pad it.
inline std::vector<std::wstring> AllRows(HANDLE output) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(output, &info);
  std::vector<std::wstring> rows;
  for (SHORT y = 0; y < info.dwSize.Y; ++y) {
    std::wstring row(info.dwSize.X, L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(output, row.data(), info.dwSize.X, {0, y}, &read);
    row.resize(read);
    row.erase(row.find_last_not_of(L' ') + 1);
    rows.push_back(row);
  }
  return rows;
}

inline bool Shows(const std::vector<std::wstring>& rows, const std::wstring& row) {
  for (const std::wstring& each : rows) {
    if (each == row) {
      return true;
    }
  }
  return false;
}

// Enter, pressed and let go, in a console's input.
inline bool PressEnter(HANDLE input) {
  INPUT_RECORD keys[2] = {};
  for (int i = 0; i < 2; ++i) {
    keys[i].EventType = KEY_EVENT;
    keys[i].Event.KeyEvent.bKeyDown = i == 0;
    keys[i].Event.KeyEvent.wRepeatCount = 1;
    keys[i].Event.KeyEvent.wVirtualKeyCode = VK_RETURN;
    keys[i].Event.KeyEvent.uChar.UnicodeChar = L'\r';
  }
  DWORD written = 0;
  return WriteConsoleInputW(input, keys, 2, &written) && written == 2;
}

struct TTitleSearch {
  const std::wstring* title;
  bool found;
};

inline BOOL CALLBACK MatchTitle(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<TTitleSearch*>(data);
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  search->found = *search->title == text;
  return !search->found;
}

// Whether a top-level window has this title (a console window belongs to its host, so
// another process finds it without joining the console).
inline bool WindowTitled(const std::wstring& title) {
  TTitleSearch search{&title, false};
  EnumWindows(MatchTitle, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

inline HANDLE OpenConsole(const wchar_t* name) {
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

}  // namespace own_console

// Waits until the console of `process` (started with a console of its own) has the
// window title the program gives it once it has seen the console is its own (joining it
// earlier would make it shared), joins it, waits until it shows `prompt` while the
// program keeps running, presses Enter and waits for its end. Every wait is on the
// program's end, which must not come before Enter; none is longer than a minute.
inline TOwnConsoleRun ReadOwnConsole(HANDLE process, DWORD processId, const std::wstring& title,
                                     const std::wstring& prompt) {
  using namespace own_console;
  TOwnConsoleRun run;
  for (int tries = 0; tries < 600 && !WindowTitled(title); ++tries) {
    if (WaitForSingleObject(process, 100) != WAIT_TIMEOUT) {
      run.failure = "the program ended before its console window had its title";
      return run;
    }
  }
  FreeConsole();
  bool attached = false;
  for (int tries = 0; tries < 600 && !attached; ++tries) {
    attached = AttachConsole(processId);
    if (!attached && WaitForSingleObject(process, 100) != WAIT_TIMEOUT) {
      run.failure = "the program ended before its console could be joined";
      return run;
    }
  }
  if (!attached) {
    run.failure = "cannot join the program's console (" + std::to_string(GetLastError()) + ")";
    return run;
  }
  const HANDLE output = OpenConsole(L"CONOUT$");
  const HANDLE input = OpenConsole(L"CONIN$");
  for (int tries = 0; tries < 600; ++tries) {
    run.shown = AllRows(output);
    if (Shows(run.shown, prompt)) {
      break;
    }
    if (WaitForSingleObject(process, 100) != WAIT_TIMEOUT) {
      run.failure = "the program ended without showing the prompt";
      break;
    }
  }
  if (run.failure.empty() && !Shows(run.shown, prompt)) {
    run.failure = "no prompt within a minute";
  }
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(output, &info);
  run.window = info.srWindow;
  run.largestRows = GetLargestConsoleWindowSize(output).Y;
  for (SHORT row = 0; row < static_cast<SHORT>(run.shown.size()); ++row) {
    if (run.shown[row] == prompt) {
      run.promptRow = row;
    }
  }
  if (run.failure.empty()) {
    run.waited = WaitForSingleObject(process, 500) == WAIT_TIMEOUT;
    if (!PressEnter(input)) {
      run.failure = "cannot press Enter (" + std::to_string(GetLastError()) + ")";
    } else if (WaitForSingleObject(process, 60000) != WAIT_OBJECT_0) {
      run.failure = "Enter did not end the program";
    } else {
      GetExitCodeProcess(process, &run.status);
    }
  }
  CloseHandle(input);
  CloseHandle(output);
  FreeConsole();
  return run;
}

}  // namespace velmora::test
