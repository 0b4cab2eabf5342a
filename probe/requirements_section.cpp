#include "probe/requirements_section.h"

#include <string>
#include <vector>

#include "probe/report_texts.h"

namespace velmora {

namespace {

// Characters, not bytes: "í" is one.
std::size_t Width(const std::string& text) {
  std::size_t width = 0;
  for (const char c : text) {
    width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }
  return width;
}

// A feature as the user finds it named in the firmware setup.
std::string SetupName(const std::string& feature) {
  return feature == "NX" ? texts::kNxSetupName : feature;
}

std::string Verdict(const TRequirement& requirement) {
  if (requirement.met) {
    return texts::kYes;
  }
  const std::vector<std::string>& missing = requirement.missing;
  std::string text = missing.size() == 1 ? texts::kMissingOne : texts::kMissingMany;
  for (std::size_t i = 0; i < missing.size(); ++i) {
    if (i > 0) {
      text += i + 1 == missing.size() ? texts::kAnd : ", ";
    }
    text += SetupName(missing[i]);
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

void AddLabelledLines(TLineSink& report, const std::string& label, const std::string& value) {
  const std::size_t room = texts::kReportWidth - Width(label);
  std::string line = label;
  std::string rest = value;
  while (Width(rest) > room) {
    // The last space that leaves the part before it within the room, and not right
    // after "y", which goes with the word it joins.
    std::size_t cut = std::string::npos;
    std::size_t width = 0;
    for (std::size_t i = 0; i < rest.size() && width <= room; ++i) {
      if (rest[i] == ' ' && !(i >= 2 && rest.compare(i - 2, 2, " y") == 0)) {
        cut = i;
      }
      width += (static_cast<unsigned char>(rest[i]) & 0xC0) != 0x80;
    }
    if (cut == std::string::npos || cut == 0) {
      break;  // one word wider than the room: it stays whole
    }
    report.Add(line + rest.substr(0, cut));
    rest.erase(0, cut + 1);
    line = std::string(Width(label), ' ');
  }
  report.Add(line + rest);
}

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
