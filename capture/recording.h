// Making a capture: the live seams wrapped so that each answer is kept as it is given,
// then the whole machine asked once, as the report, --requisitos and the Windows 11 check
// ask it.
#pragma once

#include "capture/capture.h"
#include "probe/results_report.h"

namespace velmora::capture {

// The Linux files seam, keeping every answer in `into` (scrubbed as privacy.h says).
windows11::TLinuxFiles RecordingLinuxFiles(windows11::TLinuxFiles live, TLinuxAnswers& into);
// Windows' sources, keeping every answer in `into`.
windows11::TWindowsSources RecordingWindowsSources(windows11::TWindowsSources live,
                                                   TWindowsAnswers& into);

// The machine behind `probes` captured: its table (scrubbed), its processor, width and
// system's processor names, and whatever `gatherFacts` asks of the facts' seams, which
// it records into the capture it is given. The host name is a placeholder; `madeUtc`
// is when.
using TFactsGatherer =
    std::function<void(TCapture& capture, const std::optional<TRawSMBiosTable>& table)>;
TCapture CaptureMachine(const TReportProbes& probes, const TCpuidSnapshot& processor,
                        const TFactsGatherer& gatherFacts, std::string madeUtc);

// The time now, UTC, as a capture writes it ("2026-12-18T11:40:00Z").
std::string UtcNow();

}  // namespace velmora::capture
