// The results report: a hardware section from the SMBIOS table, then whether the
// processor and the operating system are 64-bit, then the footer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "probe/line_sink.h"
#include "probe/readiness.h"
#include "smbios/table_source.h"

namespace velmora {

// The processors as the running system names them without a firmware table (one name
// per physical package), and where the names come from ("cpuinfo", "cpuid").
struct TSystemProcessors {
  std::string origin;
  std::function<std::vector<std::string>()> names;
};

// What the report asks of the machine. Tests replace any of them.
struct TReportProbes {
  TableSource tableSource;  // asked once by each of the report's two readers
  std::function<bool()> hasLongMode;
  std::function<bool()> operatingSystemIs64Bit;
  // Only for the requirements section and the JSON report.
  std::function<TReadiness()> assessProcessor = [] { return AssessProcessor(); };
  // Names the processors where this machine has no table, or its table could not be
  // read; none (no `names`) for a table from a file, which describes another machine.
  TSystemProcessors systemProcessors = {};
};

// Empties `report` and writes the whole report into it, line by line. An error of the
// table source is passed on unchanged once the whole report is written, its hardware
// lines then saying "Desconocido" where the table could not be read.
void CollectData(TLineSink& report, const TReportProbes& probes);

// The hardware section: heading, rule, one line per processor structure and one per
// baseboard structure (or the "Desconocido" lines), each from its own reader. A source
// that fails gets the "Desconocido" lines of what it could not give, then its error
// is passed on. Where the source has no table at all, or fails, the processors are
// the ones `system` names (when it names any): a processor the system knows is never
// "Desconocido". A table without processor structures keeps its word.
void AppendHardwareLines(TLineSink& report, const TableSource& source,
                         const TSystemProcessors& system = {});

// The requirements section, after the report: heading, rule, the x86-64 level, the
// Windows verdicts with what is missing, virtualization, rule.
void AppendRequirementLines(TLineSink& report, const TReadiness& readiness);

// `label` and `value` as report lines no wider than the report: a value too long goes
// on at a space on the next line, aligned under where it began.
void AddLabelledLines(TLineSink& report, const std::string& label, const std::string& value);

// A firmware string as a report line holds it: each CR or LF byte shows as ".", so that
// one line stays one line; other bytes stay.
std::string OnOneLine(std::string text);

}  // namespace velmora
