// velmora-report: the results report on standard output, without a window.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/machine_probes.h"
#include "probe/results_report.h"

namespace velmora {

// The command's exit statuses, as --help and the manual page give them.
enum TExitStatus {
  kExitOk = 0,
  kExitFailure = 1,      // the SMBIOS table could not be read, or the report not written
  kExitUsage = 2,        // the options are not valid
  kExitSomeLeftOut = 3,  // --resumen: some files could not be read; the rest is summarised
  // With --veredicto, Windows 11's verdict.
  kExitCapable = 0,
  kExitCapableAfterSetup = 10,
  kExitNotCapable = 11,
  kExitUndetermined = 12,
};

// Runs the command with its arguments (without the program name), writing the report
// to `out` and messages to `err`. `probes` stands for the machine; --from-dump
// replaces its table source. `windows11` measures the machine for --requisitos, --json,
// --csv and --veredicto, on the table the report read: always this machine.
// Without `windows11` the check is left out.
// `captureMachine` captures this machine for --capturar; --desde-captura replaces
// `probes` and `windows11` with a capture's.
int RunReportCommand(const std::vector<std::string>& args, TReportProbes probes, std::FILE* out,
                     std::FILE* err, TWindows11Probe windows11 = {},
                     const std::function<capture::TCapture()>& captureMachine = {});

}  // namespace velmora
