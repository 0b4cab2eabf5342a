// Fuzz target: arbitrary bytes as a capture file (velmora-report --desde-captura). The
// reader either names what is wrong or yields a capture, which is then replayed whole:
// the report, the Windows 11 check and the JSON, through the same decoding as a live run.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/report/json_report.h"
#include "app/requirements_report.h"
#include "capture/document.h"
#include "capture/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velmora::capture::TCapture capture;
  try {
    capture = velmora::capture::ReadCapture(std::vector<std::uint8_t>(data, data + size));
  } catch (const velmora::capture::ECaptureError&) {
    return 0;
  }
  const velmora::capture::TReplayedMachine machine = velmora::capture::ReplayedMachine(capture);
  (void)velmora::CollectRequirementsReport(machine.probes, machine.windows11);
  (void)velmora::MakeJsonReport(machine.probes, machine.windows11);
  (void)velmora::capture::CaptureText(capture);
  return 0;
}
