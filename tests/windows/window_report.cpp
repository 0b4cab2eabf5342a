// Starts a window program as a user would (velmora.exe, by default the one beside this
// tool's build), waits for its main window and prints the report in its memo as UTF-8,
// one line per line, then closes the window. For the end-to-end checks that compare what
// the window says with what the machine is. Exit status 1 when no report shows.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>

#include "user_session.h"

using namespace velmora::test;

int wmain(int argc, wchar_t** argv) {
  const std::wstring program = argc > 1 ? argv[1] : L"" VELMORA_PROGRAM;
  const TStartedProgram started(program);
  if (!started.Started()) {
    std::fprintf(stderr, "window_report: the program did not start\n");
    return 1;
  }
  const HWND window =
      WaitForWindow([&] { return FindTopWindow(started.Id(), L"VelmoraForm"); }, 120000);
  const HWND memo = window ? FindChild(window, L"VelmoraEdit") : nullptr;
  if (!memo) {
    std::fprintf(stderr, "window_report: no main window with its memo\n");
    return 1;
  }
  if (FindTopWindow(started.Id(), L"#32770")) {
    std::fprintf(stderr, "window_report: a box shows beside the window\n");
  }
  const std::wstring text = WindowText(memo);
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size,
                      nullptr, nullptr);
  _setmode(_fileno(stdout), _O_BINARY);
  std::string lines;
  for (const char c : utf8) {
    if (c != '\r') {
      lines += c;
    }
  }
  std::fwrite(lines.data(), 1, lines.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  PostMessageW(window, WM_CLOSE, 0, 0);
  return started.WaitForExit(60000) == 0 ? 0 : 1;
}
