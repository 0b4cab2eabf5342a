#include "probe/results_report.h"

#include <exception>

#include "probe/report_texts.h"

namespace velmora {

void CollectData(TLineSink& report, const TReportProbes& probes) {
  report.Clear();
  report.Add("");
  // The answer does not depend on the firmware's table: a table that cannot be read
  // still gets the whole report, and its error is passed on after the footer.
  std::exception_ptr tableError;
  try {
    AppendHardwareLines(report, probes.tableSource, probes.systemProcessors);
  } catch (...) {
    tableError = std::current_exception();
  }
  report.Add(texts::kRule);
  report.Add("");
  report.Add(texts::kResultsHeading);
  report.Add(texts::kRule);
  report.Add(probes.hasLongMode() ? texts::kProcessor64 : texts::kProcessor32);
  const bool wide = probes.operatingSystemIs64Bit();
  if (probes.system == TSystemKind::kWindows) {
    report.Add(wide ? texts::kWindows64 : texts::kWindows32);
  } else {
    report.Add(wide ? texts::kLinux64 : texts::kLinux32);
  }
  report.Add(texts::kRule);
  report.Add("");
  report.Add(texts::kFooter);
  if (tableError) {
    std::rethrow_exception(tableError);
  }
}

}  // namespace velmora
