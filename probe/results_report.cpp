#include "probe/results_report.h"

#include "probe/report_texts.h"

namespace velmora {

void CollectData(TLineSink& memo, const TReportProbes& probes) {
  memo.Clear();
  memo.Add("");
  AppendHardwareLines(memo, probes.tableSource);
  memo.Add(texts::kRule);
  memo.Add("");
  memo.Add(texts::kResultsHeading);
  memo.Add(texts::kRule);
  memo.Add(probes.hasLongMode() ? texts::kProcessor64 : texts::kProcessor32);
  memo.Add(probes.operatingSystemIs64Bit() ? texts::kSystem64 : texts::kSystem32);
  memo.Add(texts::kRule);
  memo.Add("");
  memo.Add(texts::kFooter);
}

}  // namespace velmora
