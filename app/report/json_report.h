// velmora-report --json: everything the report knows, as one JSON document for fleet
// tools. The fields (documented in docs/report.md and the manual page):
//   version, source, smbios_version, processors, baseboards, long_mode, os_64bit,
//   x86_64_level, requirements {windows_64bit, windows_11_24h2: {met, missing}},
//   virtualization {hardware, hypervisor}, error,
//   windows11 {verdict, processor, cores_and_speed, memory, system_disk, uefi, secure_boot,
//   tpm: {state, and the measured values}}
#pragma once

#include <optional>
#include <string>

#include "app/machine_probes.h"
#include "probe/results_report.h"

namespace velmora {

// The document for the machine that `probes` stand for, and whether the table could be
// read (the error is in the document too). Firmware strings that are not valid UTF-8
// have each bad byte replaced by U+FFFD; the text report keeps their bytes.
struct TJsonReport {
  std::string text;
  bool tableRead = true;
};
TJsonReport MakeJsonReport(
    const TReportProbes& probes,
    const TWindows11Probe& windows11 = [] { return MachineWindows11Facts(); });

}  // namespace velmora
