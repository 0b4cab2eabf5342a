// The fleet summary's words: each key of the JSON with its Spanish label and, for the
// requirements, the reason code that Microsoft's readiness reports use for it.
#pragma once

#include <string>
#include <vector>

namespace velmora::fleet {

// The verdict groups in the order they are shown, and each one's label.
const std::vector<std::string>& VerdictGroups();
std::string VerdictLabel(const std::string& group);

// The requirements' keys in the report's order, their labels and Microsoft's codes:
// Windows Update for Business reports' ReadinessReason ("CPU;TPM"), and Microsoft's
// HardwareReadiness.ps1 for what that page names by example only.
const std::vector<std::string>& RequirementKeys();
std::string RequirementLabel(const std::string& key);
std::string MicrosoftCode(const std::string& key);

// Who acts (advice.h's action keys), in the order shown.
const std::vector<std::string>& ActionKeys();
std::string ActionLabel(const std::string& key);

// Whether a machine's Windows gets updates today (UpdatesState in fleet.h), in the order
// shown, and each one's label.
const std::vector<std::string>& UpdatesStates();
std::string UpdatesLabel(const std::string& state);

// The 2023 certificates' states, in the order shown.
const std::vector<std::string>& CertificateStates();
std::string CertificateLabel(const std::string& state);

}  // namespace velmora::fleet
