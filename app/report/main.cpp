#include "app/report/report_command.h"

#include "app/machine_probes.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h>

#include "platform/windows/text_encoding.h"

// On Windows the arguments are taken in UTF-16 and the report goes out as UTF-8 bytes,
// unchanged: the same bytes as on Linux.
int main() {
  SetConsoleOutputCP(CP_UTF8);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    args.push_back(velmora::platform::WideToUtf8(argv[i]));
  }
  LocalFree(argv);
  return velmora::RunReportCommand(args, velmora::MachineProbes(), stdout, stderr);
}
#else
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return velmora::RunReportCommand(args, velmora::MachineProbes(), stdout, stderr);
}
#endif
