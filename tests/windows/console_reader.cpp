// The installer check's reader of a console program started as a user starts it: opens
// what it is given (a shortcut, resolved as the shell resolves it: its target, its
// arguments and its working folder), in a console of its own as a double-click does,
// joins that console once the program has given its window TITLE (which it does once it
// has seen the console is its own), and once PROMPT shows writes every row of it to
// standard output as UTF-8, presses Enter and ends with the program's status; 100 with
// what went wrong on standard error.
//   console_reader.exe SHORTCUT.lnk TITLE PROMPT
#include <windows.h>

#include <objbase.h>
#include <shlobj.h>

#include <cstdio>
#include <string>

#include "own_console.h"
#include "platform/windows/text_encoding.h"

namespace {

struct TShortcut {
  std::wstring target, arguments, folder;
};

// The shortcut's target, arguments and working folder, read through the shell's own
// IShellLink; empty target when it cannot be read.
TShortcut ReadShortcut(const wchar_t* path) {
  TShortcut shortcut;
  IShellLinkW* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&link)))) {
    return shortcut;
  }
  IPersistFile* file = nullptr;
  if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
    if (SUCCEEDED(file->Load(path, STGM_READ))) {
      wchar_t text[MAX_PATH * 2] = {};
      if (SUCCEEDED(link->GetPath(text, MAX_PATH * 2, nullptr, 0))) {
        shortcut.target = text;
      }
      text[0] = L'\0';
      if (SUCCEEDED(link->GetArguments(text, MAX_PATH * 2))) {
        shortcut.arguments = text;
      }
      text[0] = L'\0';
      if (SUCCEEDED(link->GetWorkingDirectory(text, MAX_PATH * 2))) {
        shortcut.folder = text;
      }
    }
    file->Release();
  }
  link->Release();
  return shortcut;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) {
    std::fputs("usage: console_reader.exe SHORTCUT.lnk TITLE PROMPT\n", stderr);
    return 100;
  }
  CoInitialize(nullptr);
  const TShortcut shortcut = ReadShortcut(argv[1]);
  CoUninitialize();
  if (shortcut.target.empty()) {
    std::fputs("cannot read the shortcut\n", stderr);
    return 100;
  }
  std::wstring commandLine = L"\"" + shortcut.target + L"\" " + shortcut.arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE,
                      nullptr, shortcut.folder.empty() ? nullptr : shortcut.folder.c_str(),
                      &startup, &started)) {
    std::fprintf(stderr, "cannot start the shortcut's target (%lu)\n", GetLastError());
    return 100;
  }
  CloseHandle(started.hThread);
  const velmora::test::TOwnConsoleRun run =
      velmora::test::ReadOwnConsole(started.hProcess, started.dwProcessId, argv[2], argv[3]);
  CloseHandle(started.hProcess);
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
