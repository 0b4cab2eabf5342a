// The report's hardware section: the processors and the baseboards from the SMBIOS
// table, or as the running system names them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "probe/line_sink.h"
#include "smbios/table_source.h"

namespace velmora {

// The processors as the running system names them without a firmware table (one name
// per physical package), and where the names come from ("cpuinfo", "cpuid").
struct TSystemProcessors {
  std::string origin;
  std::function<std::vector<std::string>()> names;
};

// The hardware section: heading, rule, one line per processor structure and one per
// baseboard structure (or the "Desconocido" lines), each from its own reader. A source
// that fails gets the "Desconocido" lines of what it could not give, then its error
// is passed on. Where the source has no table at all, or fails, the processors are
// the ones `system` names (when it names any): a processor the system knows is never
// "Desconocido". A table without processor structures keeps its word.
void AppendHardwareLines(TLineSink& report, const TableSource& source,
                         const TSystemProcessors& system = {});

// A firmware string as a report line holds it: each CR or LF byte shows as ".", so that
// one line stays one line; other bytes stay.
std::string OnOneLine(std::string text);

}  // namespace velmora
