// velmora-report: the report on standard output, the same bytes on every system.
#include "app/machine_probes.h"
#include "app/report/report_command.h"
#include "platform/command_line.h"
#include "platform/dll_search.h"

int main(int argc, char** argv) {
  velmora::platform::RestrictDllSearch();  // before any DLL is loaded on demand
  velmora::platform::UseUtf8StandardStreams();
  // Started by a double-click or a shortcut, the console window would close with the
  // report in it before anyone could read it: it waits for Enter. Decided first, before
  // anything else can join the console; the window then carries Velmora's name.
  const bool ownConsole = velmora::platform::HasConsoleOfItsOwn();
  if (ownConsole) {
    velmora::platform::SetConsoleTitleText("Velmora");
  }
  // One reading of the processor for the whole report, the Windows 11 section included.
  const velmora::TCpuidSnapshot processor = velmora::ReadCpuidSnapshot();
  const int status = velmora::RunReportCommand(
      velmora::platform::CommandLineArguments(argc, argv), velmora::MachineProbes(processor),
      stdout, stderr,
      [&processor](const std::optional<velmora::TRawSMBiosTable>& table) {
        return velmora::MachineWindows11Facts(processor, table);
      },
      [&processor] { return velmora::CaptureThisMachine(processor); });
  if (ownConsole) {
    velmora::platform::WaitForEnter("\nPulsa Intro para cerrar.");
  }
  return status;
}
