#include <string>

#include "probe/report_texts.h"
#include "probe/results_report.h"

namespace velmora {

namespace {

std::string Verdict(const TRequirement& requirement) {
  if (requirement.met) {
    return texts::kYes;
  }
  std::string text = texts::kMissing;
  for (std::size_t i = 0; i < requirement.missing.size(); ++i) {
    text += (i ? ", " : "") + requirement.missing[i];
  }
  return text + ")";
}

bool Lacks(const TRequirement& requirement, const std::string& feature) {
  for (const std::string& missing : requirement.missing) {
    if (missing == feature) {
      return true;
    }
  }
  return false;
}

}  // namespace

void AppendRequirementLines(TLineSink& report, const TReadiness& r) {
  report.Add("");
  report.Add(texts::kRequirementsHeading);
  report.Add(texts::kRule);
  report.Add(std::string(texts::kLevelLine) + (r.x86_64Level > 0
                                                 ? texts::kLevelName + std::to_string(r.x86_64Level)
                                                 : std::string(texts::kLevelNone)));
  report.Add(texts::kWindows64Line + Verdict(r.windows64Bit));
  report.Add(texts::kWindows24H2Line + Verdict(r.windows11_24H2));
  // A processor with long mode whose CPUID hides NX: the firmware setup has it off.
  if (r.longMode && Lacks(r.windows64Bit, "NX")) {
    report.Add(texts::kNxHint);
  }
  std::string virtualization = texts::kNo;
  if (r.vtx || r.amdv) {
    virtualization = std::string(texts::kYes) + (r.vtx ? " (VT-x)" : " (AMD-V)");
  }
  report.Add(texts::kVirtualizationLine + virtualization);
  report.Add(std::string(texts::kHypervisorLine) + (r.hypervisor ? texts::kYes : texts::kNo));
  report.Add(texts::kRule);
}

}  // namespace velmora
