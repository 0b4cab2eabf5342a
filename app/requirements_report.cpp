#include "app/requirements_report.h"

#include <memory>

#include "probe/requirements_section.h"
#include "windows11/section.h"

namespace velmora {

TRequirementsReport CollectRequirementsReport(TReportProbes probes,
                                              const TWindows11Probe& windows11) {
  auto lastTable = std::make_shared<std::optional<TRawSMBiosTable>>();
  if (probes.tableSource) {
    probes.tableSource = [source = probes.tableSource, lastTable] {
      *lastTable = std::nullopt;
      *lastTable = source();
      return *lastTable;
    };
  }
  TRequirementsReport result;
  TStringListSink report;
  try {
    CollectData(report, probes);
  } catch (const std::exception& error) {
    result.failure = error.what();  // the whole report is written first
  }
  // Without a measure of this machine (a dump stands for another), the instruction set,
  // which is this processor's, is left out with the Windows 11 check.
  if (windows11) {
    AppendRequirementLines(report,
                           probes.assessProcessor ? probes.assessProcessor() : TReadiness{});
  }
  if (windows11) {
    result.windows11 = windows11::Judge(windows11(*lastTable));
    windows11::AppendSectionLines(report, *result.windows11);
  } else {
    windows11::AppendSectionLeftOut(report);
  }
  result.lines = report.Lines();
  return result;
}

}  // namespace velmora
