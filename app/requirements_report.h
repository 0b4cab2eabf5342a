// The report that `velmora-report --requisitos` prints: the results report, what the
// processor can run and the Windows 11 section, with the Windows 11 answer it holds.
// The command and the Windows 11 window both make it here, so that they say the same
// words for the same machine.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/machine_probes.h"
#include "probe/results_report.h"
#include "windows11/rules.h"

namespace velmora {

struct TRequirementsReport {
  std::vector<std::string> lines;
  // The Windows 11 answer the section shows; none when it was left out (no `windows11`).
  std::optional<windows11::TResult> windows11;
  // The table source's error, which the report's hardware lines show as "Desconocido".
  std::optional<std::string> failure;
};

// Writes the report, measuring the machine once for the Windows 11 check, on the table
// the report's last reader got (no reading of its own). Without `windows11` the
// section says why it is left out.
TRequirementsReport CollectRequirementsReport(TReportProbes probes,
                                              const TWindows11Probe& windows11);

}  // namespace velmora
