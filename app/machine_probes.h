// What the report asks of the running machine: its SMBIOS table, its processor, its
// operating system.
#pragma once

#include "probe/results_report.h"

namespace velmora {

TReportProbes MachineProbes();

}  // namespace velmora
