// velmora-report --json and --csv: everything the report knows, for fleet tools, as one
// JSON document (ASCII, every other character as \uXXXX) or as a CSV header and line.
// The fields (each documented once, in docs/report.md):
//   format_version, version, made_utc, hostname, system {manufacturer, product}, source,
//   smbios_version, processors, baseboards, long_mode, os_64bit, x86_64_level, requirements
//   {windows_64bit, windows_11_24h2: {met, missing}}, virtualization {hardware, hypervisor}, error,
//   windows11 {verdict, reasons, clean_install_only, and per requirement (rules.h's
//   rows) {state, text, advice, action, and the measured values}}: null with a dump.
#pragma once

#include <optional>
#include <string>

#include "app/machine_probes.h"
#include "probe/results_report.h"

namespace velmora {

// The document for the machine that `probes` stand for, and whether the table could be
// read (the error is in the document too). Firmware strings that are not valid UTF-8
// have each bad byte replaced by U+FFFD; the text report keeps their bytes. `windows11`
// measures the machine on the table the report read; none leaves "windows11" null.
// The document's format version: a reader (velmora-report --resumen) takes every
// version up to its own. Fields are added, never renamed, within a version.
inline constexpr int kJsonFormatVersion = 1;

struct TJsonReport {
  std::string text;  // the JSON document
  std::string csv;   // the same as a CSV header and one line
  bool tableRead = true;
};
TJsonReport MakeJsonReport(const TReportProbes& probes, const TWindows11Probe& windows11 = {});

}  // namespace velmora
