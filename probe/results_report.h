// The results report: a hardware section from the SMBIOS table, then whether the
// processor and the operating system are 64-bit, then the footer.
#pragma once

#include <functional>

#include "probe/line_sink.h"
#include "smbios/table_source.h"

namespace velmora {

// What the report asks of the machine. Tests replace any of them.
struct TReportProbes {
  TableSource tableSource;  // asked once by each of the report's two readers
  std::function<bool()> hasLongMode;
  std::function<bool()> operatingSystemIs64Bit;
};

// Empties `memo` and writes the whole report into it, line by line. An error of the
// table source leaves the lines written so far and passes on unchanged.
void CollectData(TLineSink& memo, const TReportProbes& probes);

// The hardware section: heading, rule, one line per processor structure and one per
// baseboard structure (or the "Desconocido" lines), each from its own reader.
void AppendHardwareLines(TLineSink& memo, const TableSource& source);

}  // namespace velmora
