#include "windows11/section.h"

#include "probe/report_texts.h"
#include "probe/text_layout.h"

namespace velmora::windows11 {

namespace {

void AddHeading(TLineSink& report) {
  report.Add("");
  report.Add("  Windows 11");
  report.Add(texts::kRule);
}

}  // namespace

void AppendSectionLines(TLineSink& report, const TResult& result) {
  AddHeading(report);
  AddLabelledLines(report, kVerdictLabel, result.verdictText);
  if (result.cleanInstallOnly) {
    AddLabelledLines(report, "  ", kCleanInstallText);
  }
  for (const TRequirementResult& requirement : result.requirements) {
    AddLabelledLines(report, requirement.label, requirement.text);
  }
  for (const TRequirementResult& requirement : result.requirements) {
    if (!requirement.advice.empty()) {
      AddLabelledLines(report, "  ", requirement.advice);
    }
  }
  if (!result.runningWindowsNote.empty()) {
    AddLabelledLines(report, "  ", result.runningWindowsNote);
  }
  report.Add(texts::kRule);
}

void AppendSectionLeftOut(TLineSink& report) {
  AddHeading(report);
  AddLabelledLines(report, "  ",
                   "Sin comprobar: --from-dump describe otro equipo, y los requisitos de "
                   "Windows 11 se miden en el equipo mismo.");
  report.Add(texts::kRule);
}

}  // namespace velmora::windows11
