#include "windows11/section.h"

#include "probe/report_texts.h"
#include "probe/requirements_section.h"

namespace velmora::windows11 {

void AppendSectionLines(TLineSink& report, const TResult& result) {
  report.Add("");
  report.Add("  Windows 11");
  report.Add(texts::kRule);
  AddLabelledLines(report, "  \u00bfWindows 11?          :  ", result.verdictText);
  for (const TRequirement& requirement : result.requirements) {
    AddLabelledLines(report, requirement.label, requirement.text);
  }
  for (const TRequirement& requirement : result.requirements) {
    if (!requirement.advice.empty()) {
      AddLabelledLines(report, "  ", requirement.advice);
    }
  }
  report.Add(texts::kRule);
}

}  // namespace velmora::windows11
