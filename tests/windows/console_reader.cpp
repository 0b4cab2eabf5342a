// The installer check's reader of a console program started as a user starts it: opens
// what it is given (a shortcut or a program, through the shell, as a double-click does),
// joins the console of its own that the program gets, and once PROMPT shows writes every
// row of it to standard output as UTF-8, presses Enter and ends with the program's
// status; 100 with what went wrong on standard error. TITLE: the console window's title
// that the program gives it once it has seen the console is its own.
//   console_reader.exe TARGET TITLE PROMPT
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>

#include "own_console.h"
#include "platform/windows/text_encoding.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) {
    std::fputs("usage: console_reader.exe TARGET TITLE PROMPT\n", stderr);
    return 100;
  }
  SHELLEXECUTEINFOW open{};
  open.cbSize = sizeof open;
  open.fMask = SEE_MASK_NOCLOSEPROCESS;
  open.lpFile = argv[1];
  open.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExW(&open) || !open.hProcess) {
    std::fprintf(stderr, "cannot open the target (%lu)\n", GetLastError());
    return 100;
  }
  const velmora::test::TOwnConsoleRun run =
      velmora::test::ReadOwnConsole(open.hProcess, GetProcessId(open.hProcess), argv[2], argv[3]);
  CloseHandle(open.hProcess);
  for (const std::wstring& row : run.shown) {
    const std::string line = velmora::platform::WideToUtf8(row) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  if (!run.failure.empty() || !run.waited) {
    std::fprintf(stderr, "%s\n", run.failure.empty() ? "it did not wait" : run.failure.c_str());
    return 100;
  }
  return static_cast<int>(run.status);
}
