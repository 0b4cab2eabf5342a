// What the report asks of the running machine: its SMBIOS table, its processor, its
// operating system.
#pragma once

#include <functional>

#include "probe/results_report.h"
#include "windows11/facts.h"

namespace velmora {

TReportProbes MachineProbes();

// What the Windows 11 check measures of this machine. It always describes the running
// machine, also when the report reads a dump file's table.
using TWindows11Probe = std::function<windows11::TFacts()>;
windows11::TFacts MachineWindows11Facts();

}  // namespace velmora
