#include "probe/requirements_section.h"

#include <string>
#include <vector>

#include "probe/report_texts.h"
#include "probe/text_layout.h"

namespace velmora {

namespace {

// A feature as the user finds it named in the firmware setup.
std::string SetupName(const std::string& feature) {
  return feature == "NX" ? texts::kNxSetupName : feature;
}

std::string Verdict(const TInstructionRequirement& requirement) {
  if (requirement.met) {
    return texts::kYes;
  }
  std::vector<std::string> named;
  for (const std::string& feature : requirement.missing) {
    named.push_back(SetupName(feature));
  }
  return (named.size() == 1 ? texts::kMissingOne : texts::kMissingMany) + JoinedList(named) + ")";
}

bool Lacks(const TInstructionRequirement& requirement, const std::string& feature) {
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
  report.Add(std::string(texts::kLevelLine) +
             (r.x86_64Level > 0 ? texts::kLevelName + std::to_string(r.x86_64Level)
                                : std::string(texts::kLevelNone)));
  AddLabelledLines(report, texts::kWindows64Line, Verdict(r.windows64Bit));
  AddLabelledLines(report, texts::kWindows24H2Line, Verdict(r.windows11_24H2));
  // A processor with long mode whose CPUID hides NX: the firmware setup has it off.
  if (r.longMode && Lacks(r.windows64Bit, "NX")) {
    report.Add(texts::kNxHint1);
    report.Add(texts::kNxHint2);
  }
  std::string virtualization = texts::kNo;
  if (r.vtx || r.amdv) {
    virtualization = std::string(texts::kYes) + (r.vtx ? " (VT-x)" : " (AMD-V)");
  } else if (r.hypervisor) {
    // Hypervisors usually hide VT-x and AMD-V from their guests: the processor below
    // may well have it.
    virtualization = texts::kHiddenByHypervisor;
  }
  report.Add(texts::kVirtualizationLine + virtualization);
  report.Add(std::string(texts::kHypervisorLine) + (r.hypervisor ? texts::kYes : texts::kNo));
  report.Add(texts::kRule);
}

}  // namespace velmora
