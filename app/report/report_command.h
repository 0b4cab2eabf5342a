// velmora-report: the results report on standard output, without a window.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "probe/results_report.h"

namespace velmora {

enum TExitStatus { kExitOk = 0, kExitTableError = 1, kExitUsage = 2 };

// Runs the command with its arguments (without the program name), writing the report
// to `out` and messages to `err`. `probes` stands for the machine; --from-dump
// replaces its table source.
int RunReportCommand(const std::vector<std::string>& args, TReportProbes probes, std::FILE* out,
                     std::FILE* err);

}  // namespace velmora
