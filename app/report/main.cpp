// velmora-report: the report on standard output, the same bytes on every system.
#include "app/machine_probes.h"
#include "app/report/report_command.h"
#include "platform/command_line.h"

int main(int argc, char** argv) {
  velmora::platform::UseUtf8StandardStreams();
  return velmora::RunReportCommand(velmora::platform::CommandLineArguments(argc, argv),
                                   velmora::MachineProbes(), stdout, stderr);
}
