#include "probe/results_report.h"

#include <exception>

#include "probe/report_texts.h"

namespace velmora {

void CollectData(TLineSink& memo, const TReportProbes& probes) {
  memo.Clear();
  memo.Add("");
  // The answer does not depend on the firmware's table: a table that cannot be read
  // still gets the whole report, and its error is passed on after the footer.
  std::exception_ptr tableError;
  try {
    AppendHardwareLines(memo, probes.tableSource);
  } catch (...) {
    tableError = std::current_exception();
  }
  memo.Add(texts::kRule);
  memo.Add("");
  memo.Add(texts::kResultsHeading);
  memo.Add(texts::kRule);
  memo.Add(probes.hasLongMode() ? texts::kProcessor64 : texts::kProcessor32);
  memo.Add(probes.operatingSystemIs64Bit() ? texts::kSystem64 : texts::kSystem32);
  memo.Add(texts::kRule);
  memo.Add("");
  memo.Add(texts::kFooter);
  if (tableError) {
    std::rethrow_exception(tableError);
  }
}

}  // namespace velmora
