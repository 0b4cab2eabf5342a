// The results report: a hardware section from the SMBIOS table
// (probe/hardware_section.h), then whether the processor and the operating system are
// 64-bit, then the footer. The requirements section that may follow it is
// probe/requirements_section.h.
#pragma once

#include <functional>

#include "probe/hardware_section.h"
#include "probe/line_sink.h"
#include "probe/readiness.h"
#include "probe/system_kind.h"
#include "smbios/table_source.h"

namespace velmora {

// What the report asks of the machine. Tests replace any of them.
struct TReportProbes {
  TableSource tableSource;  // asked once by each of the report's two readers
  std::function<bool()> hasLongMode;
  std::function<bool()> operatingSystemIs64Bit;
  // Only for the requirements section and the JSON report.
  std::function<TReadiness()> assessProcessor = {};
  std::function<std::string()> hostName = {};  // only for the JSON report; none: null
  // When the answers were read, UTC ("2026-12-18T11:40:00Z"): now, or when a capture was
  // made. Only for the JSON report; none: null.
  std::function<std::string()> madeUtc = {};
  // The running system's name and version, only for the JSON report; none: null.
  std::function<TRunningSystem()> runningSystem = {};
  // Names the processors where this machine has no table, or its table could not be
  // read; none (no `names`) for a table from a file, which describes another machine.
  TSystemProcessors systemProcessors = {};
  // The system the probes describe: this one, or a capture's.
  TSystemKind system = kThisSystem;
  // False for a table from a dump file, which describes another machine: the JSON report
  // then says nothing of this one (its processor, system, width or host name). The
  // report's own lines keep the answer of the machine that runs it.
  bool describesThisMachine = true;
};

// Empties `report` and writes the whole report into it, line by line. An error of the
// table source is passed on unchanged once the whole report is written, its hardware
// lines then saying "Desconocido" where the table could not be read.
void CollectData(TLineSink& report, const TReportProbes& probes);

}  // namespace velmora
