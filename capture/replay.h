// Replaying a capture: the seams answered from it, so that the report, --requisitos, the
// JSON and the Windows 11 check run the same decoding on any machine as on the captured
// one, and print the same bytes.
#pragma once

#include <functional>
#include <optional>

#include "capture/capture.h"
#include "probe/results_report.h"
#include "windows11/facts.h"

namespace velmora::capture {

// A question the capture holds no answer for gets the answer of a machine without that
// thing: a missing file, a source that says nothing.
windows11::TLinuxFiles ReplayedLinuxFiles(const TLinuxAnswers& answers);
windows11::TWindowsSources ReplayedWindowsSources(const TWindowsAnswers& answers, int programBits);

struct TReplayedMachine {
  TReportProbes probes;
  std::function<windows11::TFacts(const std::optional<TRawSMBiosTable>&)> windows11;
};

// The captured machine; it keeps a copy of what it needs, so `capture` may go.
TReplayedMachine ReplayedMachine(const TCapture& capture);

}  // namespace velmora::capture
