// What the report asks of the running machine: its SMBIOS table, its processor, its
// operating system.
#pragma once

#include <functional>

#include "probe/cpuid_snapshot.h"
#include "probe/results_report.h"
#include "windows11/facts.h"

namespace velmora {

// `processor`: the one reading of the processor that the report's answers derive from.
TReportProbes MachineProbes(const TCpuidSnapshot& processor = ReadCpuidSnapshot());

// What the Windows 11 check measures of this machine. It always describes the running
// machine, also when the report reads a dump file's table.
using TWindows11Probe = std::function<windows11::TFacts()>;
windows11::TFacts MachineWindows11Facts(const TCpuidSnapshot& processor = ReadCpuidSnapshot());

}  // namespace velmora
