#include "app/fleet/labels.h"

#include <map>

#include "windows11/rules.h"

namespace velmora::fleet {

namespace {

std::string Lookup(const std::map<std::string, std::string>& map, const std::string& key) {
  const auto found = map.find(key);
  return found == map.end() ? key : found->second;
}

// A row's report label without its padding and colon ("Procesador compatible").
std::string Trimmed(std::string label) {
  label = label.substr(0, label.find(':'));
  const auto first = label.find_first_not_of(' ');
  const auto last = label.find_last_not_of(' ');
  return first == std::string::npos ? "" : label.substr(first, last - first + 1);
}

}  // namespace

const std::vector<std::string>& VerdictGroups() {
  static const std::vector<std::string> groups = {
      "capable", "capable_after_setup", "not_capable", "undetermined", "windows11", "none"};
  return groups;
}

std::string VerdictLabel(const std::string& group) {
  static const std::map<std::string, std::string> labels = {
      {"capable", "S\u00ed"},
      {"capable_after_setup", "S\u00ed, tras un ajuste (firmware o m\u00e1quina virtual)"},
      {"not_capable", "No"},
      {"undetermined", "No se sabe"},
      {"windows11", "Ya tiene Windows 11"},
      {"none", "Sin comprobaci\u00f3n (volcados)"}};
  return Lookup(labels, group);
}

const std::vector<std::string>& RequirementKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k;
    for (const windows11::TRequirementRow& row : windows11::RequirementRows()) {
      k.push_back(row.key);
    }
    return k;
  }();
  return keys;
}

std::string RequirementLabel(const std::string& key) {
  for (const windows11::TRequirementRow& row : windows11::RequirementRows()) {
    if (key == row.key) {
      return Trimmed(row.label);
    }
  }
  return key;
}

std::string MicrosoftCode(const std::string& key) {
  // ReadinessReason (Windows Update for Business reports, UCClientReadinessStatus): "CPU"
  // and "TPM"; HardwareReadiness.ps1 (aka.ms/HWReadinessScript): "Memory", "Storage",
  // "SecureBoot" (its Secure Boot check is what fails without UEFI), and the processor's
  // cores and speed under the processor's reason.
  static const std::map<std::string, std::string> codes = {
      {"processor", "CPU"},   {"cores_and_speed", "CPU"},
      {"memory", "Memory"},   {"system_disk", "Storage"},
      {"uefi", "SecureBoot"}, {"secure_boot", "SecureBoot"},
      {"tpm", "TPM"}};
  return Lookup(codes, key);
}

const std::vector<std::string>& ActionKeys() {
  static const std::vector<std::string> keys = {"firmware_setup", "firmware_update",
                                                "windows_tool",   "virtual_machine",
                                                "new_hardware",   "more_rights"};
  return keys;
}

std::string ActionLabel(const std::string& key) {
  static const std::map<std::string, std::string> labels = {
      {"firmware_setup", "Un ajuste del firmware"},
      {"firmware_update", "Una actualizaci\u00f3n del firmware"},
      {"windows_tool", "Una herramienta de Windows"},
      {"virtual_machine", "La configuraci\u00f3n de la m\u00e1quina virtual"},
      {"new_hardware", "Hardware nuevo"},
      {"more_rights", "Repetir como administrador (root)"}};
  return Lookup(labels, key);
}

const std::vector<std::string>& UpdatesStates() {
  static const std::vector<std::string> states = {"ended", "esu", "updated", "no_date"};
  return states;
}

std::string UpdatesLabel(const std::string& state) {
  static const std::map<std::string, std::string> labels = {
      {"ended", "Sin actualizaciones"},
      {"esu", "Solo con las de seguridad ampliadas (ESU)"},
      {"updated", "Recibe actualizaciones"},
      {"no_date", "Sin fecha publicada"}};
  return Lookup(labels, state);
}

const std::vector<std::string>& CertificateStates() {
  static const std::vector<std::string> states = {"met", "not_met", "unknown", "not_applicable"};
  return states;
}

std::string CertificateLabel(const std::string& state) {
  static const std::map<std::string, std::string> labels = {
      {"met", "Los tiene"},
      {"not_met", "Le faltan"},
      {"unknown", "No se sabe"},
      {"not_applicable", "No aplica (sin arranque seguro)"}};
  return Lookup(labels, state);
}

}  // namespace velmora::fleet
