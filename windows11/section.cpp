#include "windows11/section.h"

#include "probe/report_texts.h"
#include "probe/text_layout.h"

#include <algorithm>
#include <string_view>

namespace velmora::windows11 {

namespace {

void AddHeading(TLineSink& report) {
  report.Add("");
  report.Add("  Windows 11");
  report.Add(texts::kRule);
}

}  // namespace

std::vector<TRequirementResult> SectionLines(const TResult& result) {
  std::vector<TRequirementResult> lines;
  for (const TRequirementResult& requirement : result.requirements) {
    lines.push_back(requirement);
    if (std::string_view(requirement.key) == "secure_boot") {
      lines.push_back(result.certificates);
    }
  }
  return lines;
}

std::vector<TRequirementResult> SectionAdvice(const TResult& result) {
  std::vector<TRequirementResult> advice;
  for (const TRequirementResult& line : SectionLines(result)) {
    if (!line.advice.empty() &&
        std::none_of(advice.begin(), advice.end(), [&](const TRequirementResult& shown) {
          return shown.advice == line.advice;
        })) {
      advice.push_back(line);
    }
  }
  return advice;
}

void AppendSectionLines(TLineSink& report, const TResult& result) {
  AddHeading(report);
  AddLabelledLines(report, kVerdictLabel, result.verdictText);
  if (!result.runningWindowsLine.empty()) {
    AddLabelledLines(report, kRunningWindowsLabel, result.runningWindowsLine);
  }
  if (result.cleanInstallOnly) {
    AddLabelledLines(report, "  ", kCleanInstallText);
  }
  for (const TRequirementResult& line : SectionLines(result)) {
    AddLabelledLines(report, line.label, line.text);
  }
  for (const TRequirementResult& line : SectionAdvice(result)) {
    AddLabelledLines(report, "  ", line.advice);
  }
  if (!result.runningWindowsNote.empty()) {
    AddLabelledLines(report, "  ", result.runningWindowsNote);
  }
  report.Add(texts::kRule);
}

void AppendSectionLeftOut(TLineSink& report) {
  AddHeading(report);
  AddLabelledLines(report, "  ",
                   "Sin comprobar: --from-dump describe otro equipo, y el juego de "
                   "instrucciones y los requisitos de Windows 11 se miden en el equipo "
                   "mismo.");
  report.Add(texts::kRule);
}

}  // namespace velmora::windows11
