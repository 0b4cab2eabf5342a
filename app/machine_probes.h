// What the report asks of the running machine: its SMBIOS table, its processor, its
// operating system.
#pragma once

#include <functional>
#include <optional>

#include "capture/capture.h"
#include "probe/cpuid_snapshot.h"
#include "probe/results_report.h"
#include "windows11/facts.h"

namespace velmora {

// `processor`: the one reading of the processor that the report's answers derive from.
TReportProbes MachineProbes(const TCpuidSnapshot& processor);

// What the Windows 11 check measures of this machine, given the firmware table the
// report read (none when it read none), so that no reading is added for it.
using TWindows11Probe = std::function<windows11::TFacts(const std::optional<TRawSMBiosTable>&)>;
windows11::TFacts MachineWindows11Facts(const TCpuidSnapshot& processor,
                                        const std::optional<TRawSMBiosTable>& table);

// This machine captured (capture/capture.h): every answer the report, --requisitos and
// the Windows 11 check get from it, read once, nothing private kept.
capture::TCapture CaptureThisMachine(const TCpuidSnapshot& processor);

}  // namespace velmora
