#include "platform/command_line.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h>

#include <cstdio>

#include "platform/windows/text_encoding.h"

namespace velmora::platform {

std::vector<std::string> CommandLineArguments(int, char**) {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> result;
  for (int i = 1; arguments && i < count; ++i) {
    result.push_back(WideToUtf8(arguments[i]));
  }
  LocalFree(arguments);
  return result;
}

void UseUtf8StandardStreams() {
  SetConsoleOutputCP(CP_UTF8);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace velmora::platform
