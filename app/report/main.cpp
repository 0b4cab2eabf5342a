#include "app/report/report_command.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return velmora::RunReportCommand(args, velmora::MachineProbes(), stdout, stderr);
}
