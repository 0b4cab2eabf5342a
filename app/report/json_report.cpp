#include "app/report/json_report.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "app/csv_field.h"
#include "probe/hardware_section.h"
#include "smbios/uSMBIOS.h"
#include "windows11/certificate_update.h"
#include "windows11/rules.h"

namespace velmora {

namespace {

using nlohmann::json;

json Requirement(const TInstructionRequirement& requirement) {
  return json{{"met", requirement.met}, {"missing", requirement.missing}};
}

template <class T>
json Value(const std::optional<T>& value) {
  return value ? json(*value) : json(nullptr);
}

json Text(const std::string& text) {
  return text.empty() ? json(nullptr) : json(text);
}

// "2026-10-13"; null for no date.
json IsoDate(const std::optional<std::chrono::year_month_day>& date) {
  if (!date) {
    return nullptr;
  }
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date->year()),
                static_cast<unsigned>(date->month()), static_cast<unsigned>(date->day()));
  return text;
}

// The Windows 11 check: the verdict, the keys of the requirements not met in the
// report's order, and for each requirement its state, its report line's text, its advice
// and who acts (null when nothing is to do), and what was measured for it (null where
// nothing could be). Sizes are bytes.
json Windows11(const windows11::TFacts& f, TSystemKind system) {
  const windows11::TResult result = windows11::Judge(f);
  json w = {{"verdict", windows11::VerdictKey(result.verdict)}, {"reasons", json::array()}};
  for (const windows11::TRequirementResult& r : result.requirements) {
    const char* action = windows11::ActionKey(r.action);
    w[r.key] = {{"state", windows11::StateKey(r.state)},
                {"text", r.text},
                {"advice", Text(r.advice)},
                {"action", action ? json(action) : json(nullptr)}};
    if (r.state == windows11::TCheckState::kNotMet) {
      w["reasons"].push_back(r.key);
    }
  }
  w["clean_install_only"] = result.cleanInstallOnly;
  // The question the answer is to: on Windows 11, its next versions'.
  w["question"] = result.question;
  // The 2023 Secure Boot certificates: no requirement, no reason for the verdict.
  const windows11::TRequirementResult& certificates = result.certificates;
  const char* certificatesAction = windows11::ActionKey(certificates.action);
  json& c = w[certificates.key];
  c = {{"state", windows11::StateKey(certificates.state)},
       {"text", certificates.text},
       {"advice", Text(certificates.advice)},
       {"action", certificatesAction ? json(certificatesAction) : json(nullptr)},
       {"source", Text(f.secureBootKeysSource)},
       {"kek", nullptr},
       {"db", nullptr},
       {"kek_2023", nullptr},
       {"windows_uefi_ca_2023", nullptr},
       {"microsoft_uefi_ca_2023", nullptr},
       {"option_rom_uefi_ca_2023", nullptr},
       {"servicing", nullptr}};
  if (const auto& keys = f.secureBootKeys.value) {
    c["kek"] = keys->kek;
    c["db"] = keys->db;
    const auto holds = [](const std::vector<std::string>& names, const char* name) {
      return std::find(names.begin(), names.end(), name) != names.end();
    };
    c["kek_2023"] = holds(keys->kek, windows11::kKek2023);
    c["windows_uefi_ca_2023"] = holds(keys->db, windows11::kWindowsCa2023);
    c["microsoft_uefi_ca_2023"] = holds(keys->db, windows11::kUefiCa2023);
    c["option_rom_uefi_ca_2023"] = holds(keys->db, windows11::kOptionRomCa2023);
  }
  if (const auto& servicing = f.certificateServicing) {
    // Windows' record and log as it keeps them, and the state they tell.
    json event = nullptr;
    if (const auto& e = servicing->event) {
      event = {{"id", e->id}, {"time_utc", Text(e->timeUtc)}, {"skip_reason", Text(e->skipReason)}};
    }
    const auto number = [](const std::optional<std::uint32_t>& v) {
      return v ? json(*v) : json(nullptr);
    };
    const auto update = windows11::CertificateUpdateOf(*servicing);
    c["servicing"] = {
        {"status", Text(servicing->status)},
        {"windows_uefi_ca_2023_capable", number(servicing->windowsCaCapable)},
        {"available_updates", number(servicing->availableUpdates)},
        {"error", number(servicing->error)},
        {"event", event},
        {"event_unknown", Text(servicing->eventUnknown)},
        {"state", update ? json(windows11::CertificateUpdateKey(update->state)) : json(nullptr)},
        {"windows_security_badge",
         update && update->badge ? json(windows11::BadgeKey(*update->badge)) : json(nullptr)}};
    // Without the keys, what the record tells of two certificates: its update ends with
    // both in place; WindowsUEFICA2023Capable says whether db holds one.
    if (!f.secureBootKeys.value) {
      const bool updated = update && update->state == windows11::TCertificateUpdateState::kDone;
      if (updated) {
        c["kek_2023"] = true;
      }
      if (updated || servicing->windowsCaCapable) {
        c["windows_uefi_ca_2023"] = updated || *servicing->windowsCaCapable != 0;
      }
    }
  }
  // The Windows that runs (null on other systems), and what it means for the answer.
  w["running_windows"] = nullptr;
  if (const auto& release = f.runningWindows) {
    w["running_windows"] = {
        {"version", std::to_string(release->major) + "." + std::to_string(release->minor) + "." +
                        std::to_string(release->build)},
        {"name", Text(windows11::WindowsName(*release))}};
    if (const auto& named = result.runningWindowsNamed) {
      json& r = w["running_windows"];
      r["product"] = Text(named->product);
      r["edition"] = Text(named->edition);
      r["display_version"] = Text(named->version);
      r["build"] = Text(named->build);
      r["architecture"] = Text(named->architecture);
      r["updates"] = nullptr;
      r["updates_until"] = nullptr;
      r["esu_until"] = nullptr;
      r["servicing_source"] = nullptr;
      if (const auto& servicing = result.servicing) {
        r["updates"] = Value(servicing->updated);
        r["updates_until"] = IsoDate(servicing->until);
        r["esu_until"] = IsoDate(servicing->esuUntil);
        r["servicing_source"] = Text(servicing->source);
      }
    }
  }
  w["running_windows_note"] = Text(result.runningWindowsNote);
  const bool signature = !f.processor.vendor.empty();
  w["processor"]["vendor"] = signature ? json(f.processor.vendor) : json(nullptr);
  w["processor"]["family"] = signature ? json(f.processor.family) : json(nullptr);
  w["processor"]["model"] = signature ? json(f.processor.model) : json(nullptr);
  w["processor"]["stepping"] = signature ? json(f.processor.stepping) : json(nullptr);
  w["processor"]["platform_id_mask"] = Value(f.platformMask);
  w["cores_and_speed"]["logical_processors"] = Value(f.logicalProcessors.value);
  w["cores_and_speed"]["max_mhz"] = Value(f.maxMhz.value);
  w["memory"]["memory_installed_bytes"] = Value(f.installedBytes.value);
  w["memory"]["memory_usable_bytes"] = Value(f.usableBytes.value);
  w["system_disk"]["system_disk_bytes"] = Value(f.systemDiskBytes.value);
  // Windows' check measures the Windows volume; Linux has none, and measures the disk.
  w["system_disk"]["measured"] = system == TSystemKind::kWindows ? "volume" : "disk";
  const auto& style = f.partitionStyle.value;
  w["system_disk"]["partition_style"] =
      style ? json(*style == windows11::TPartitionStyle::kGpt ? "gpt" : "mbr") : json(nullptr);
  const auto& firmware = f.firmware.value;
  w["uefi"]["firmware"] =
      firmware ? json(*firmware == windows11::TFirmware::kUefi ? "uefi" : "bios") : json(nullptr);
  w["uefi"]["uefi_bits"] = Value(f.uefiBits);
  w["secure_boot"]["enabled"] = Value(f.secureBoot.value);
  w["secure_boot"]["setup_mode"] = Value(f.setupMode);
  w["secure_boot"]["capable"] = Value(f.secureBootCapable);
  w["tpm"]["found"] = Value(f.tpmFound.value);
  w["tpm"]["version"] = f.tpmVersion == 2   ? json("2.0")
                        : f.tpmVersion == 1 ? json("1.2")
                                            : json(nullptr);
  return w;
}

// A CSV field (RFC 4180): quoted when it holds a comma, a quote or a line break.
std::string JsonCsvField(const json& value) {
  std::string text;
  if (value.is_string()) {
    text = value.get<std::string>();
  } else if (value.is_array()) {
    for (const json& item : value) {
      text +=
          (text.empty() ? "" : " ") + (item.is_string() ? item.get<std::string>() : item.dump());
    }
  } else if (!value.is_null()) {
    text = value.dump();
  }
  return CsvField(text);
}

// The document as a header and one line, each column named by its JSON path, so that
// the lines of many machines append into one sheet.
std::string CsvText(const json& document) {
  // What tells machines apart and sorts them (the first processor's name, the measures
  // behind the requirements), then the verdict and each requirement's state.
  std::vector<std::string> paths = {"/hostname",
                                    "/system/manufacturer",
                                    "/system/product",
                                    "/processors/0",
                                    "/version",
                                    "/operating_system/name",
                                    "/operating_system/version",
                                    "/serial_number",
                                    "/firmware/version",
                                    "/firmware/date",
                                    "/source",
                                    "/long_mode",
                                    "/os_64bit",
                                    "/x86_64_level",
                                    "/windows11/cores_and_speed/logical_processors",
                                    "/windows11/cores_and_speed/max_mhz",
                                    "/windows11/memory/memory_installed_bytes",
                                    "/windows11/memory/memory_usable_bytes",
                                    "/windows11/system_disk/system_disk_bytes",
                                    "/windows11/system_disk/partition_style",
                                    "/windows11/tpm/version",
                                    "/virtualization/hypervisor",
                                    "/windows11/uefi/firmware",
                                    "/windows11/verdict",
                                    "/windows11/reasons"};
  for (const windows11::TRequirementRow& row : windows11::RequirementRows()) {
    paths.push_back(std::string("/windows11/") + row.key + "/state");
  }
  for (const windows11::TRequirementRow& row : windows11::RequirementRows()) {
    paths.push_back(std::string("/windows11/") + row.key + "/action");
  }
  paths.push_back("/windows11/secure_boot_certificates/state");
  paths.push_back("/windows11/secure_boot_certificates/servicing/state");
  paths.push_back("/windows11/secure_boot_certificates/servicing/windows_security_badge");
  // The running Windows as its users know it, and how long it gets updates (empty on
  // other systems).
  for (const char* key : {"product", "edition", "display_version", "build", "architecture",
                          "updates", "updates_until", "esu_until"}) {
    paths.push_back(std::string("/windows11/running_windows/") + key);
  }
  paths.push_back("/error");
  std::string header, line;
  for (const std::string& path : paths) {
    const json::json_pointer pointer(path);
    std::string name = path.substr(1);
    std::replace(name.begin(), name.end(), '/', '.');
    header += (header.empty() ? "" : ",") + name;
    line += (&path == &paths.front() ? "" : ",") +
            JsonCsvField(document.contains(pointer) ? document[pointer] : json(nullptr));
  }
  return header + "\n" + line + "\n";
}

}  // namespace

TJsonReport MakeJsonReport(const TReportProbes& probes, const TWindows11Probe& windows11) {
  json document;
  document["format_version"] = kJsonFormatVersion;
  document["version"] = VELMORA_VERSION;
  document["made_utc"] = Text(probes.madeUtc ? probes.madeUtc() : std::string());
  document["hostname"] = Text(probes.hostName ? probes.hostName() : std::string());
  const TRunningSystem running = probes.runningSystem && probes.describesThisMachine
                                     ? probes.runningSystem()
                                     : TRunningSystem{};
  document["operating_system"] = {{"name", Text(running.name)}, {"version", Text(running.version)}};
  document["serial_number"] = nullptr;
  document["firmware"] = nullptr;
  document["system"] = {{"manufacturer", nullptr}, {"product", nullptr}};
  document["source"] = "none";
  document["smbios_version"] = nullptr;
  document["processors"] = json::array();
  document["baseboards"] = json::array();
  document["error"] = nullptr;

  // One reader; the table the source hands over is kept for the Windows 11 check, which
  // reads no table of its own.
  std::optional<TRawSMBiosTable> seen;
  const TableSource noting = [&]() -> std::optional<TRawSMBiosTable> {
    seen = probes.tableSource ? probes.tableSource() : std::nullopt;
    return seen;
  };
  TJsonReport report;
  try {
    const TSMBios reader(noting);
    for (const auto& processor : reader.ProcessorRecords()) {
      document["processors"].push_back(OnOneLine(processor->ProcessorVersionText()));
    }
    const TSystemInformation& system = *reader.SystemRecord();
    if (system.HasStructure()) {
      document["system"] = {{"manufacturer", Text(OnOneLine(system.ManufacturerText()))},
                            {"product", Text(OnOneLine(system.ProductNameText()))}};
      // For the administrator's own inventory; a capture holds a placeholder instead.
      document["serial_number"] = Text(OnOneLine(system.SerialNumberText()));
    }
    if (const TBiosInformation& bios = *reader.BiosRecord(); bios.HasStructure()) {
      document["firmware"] = {{"vendor", Text(OnOneLine(bios.VendorText()))},
                              {"version", Text(OnOneLine(bios.VersionText()))},
                              {"date", Text(OnOneLine(bios.ReleaseDateText()))}};
    }
    for (const auto& board : reader.BoardRecords()) {
      document["baseboards"].push_back({{"manufacturer", OnOneLine(board->BoardManufacturerText())},
                                        {"product", OnOneLine(board->BoardProductText())}});
    }
  } catch (const std::exception& error) {
    document["error"] = error.what();
    report.tableRead = false;
  }
  if (!seen && probes.systemProcessors.names) {
    // No table from this machine: the processors as its system names them.
    const std::vector<std::string> names = probes.systemProcessors.names();
    for (const std::string& name : names) {
      document["processors"].push_back(OnOneLine(name));
    }
    if (!names.empty()) {
      document["source"] = probes.systemProcessors.origin;
    }
  }
  if (seen) {
    document["source"] = seen->Origin.empty() ? "unknown" : seen->Origin;
    if (seen->MajorVersion != 0) {
      document["smbios_version"] =
          std::to_string(seen->MajorVersion) + "." + std::to_string(seen->MinorVersion);
    }
  }

  if (probes.describesThisMachine) {
    const TReadiness readiness = probes.assessProcessor ? probes.assessProcessor() : TReadiness{};
    document["long_mode"] = probes.hasLongMode();
    document["os_64bit"] = probes.operatingSystemIs64Bit();
    document["x86_64_level"] = readiness.x86_64Level;
    document["requirements"] = {{"windows_64bit", Requirement(readiness.windows64Bit)},
                                {"windows_11_24h2", Requirement(readiness.windows11_24H2)}};
    document["virtualization"] = {{"hardware", readiness.vtx || readiness.amdv},
                                  {"hypervisor", readiness.hypervisor}};
  } else {
    // A dump: what only the machine that read it could say is unknown, never this one's.
    for (const char* key :
         {"long_mode", "os_64bit", "x86_64_level", "requirements", "virtualization"}) {
      document[key] = nullptr;
    }
  }
  document["windows11"] = windows11 ? Windows11(windows11(seen), probes.system) : json(nullptr);
  // ASCII throughout (\u escapes): Windows PowerShell decodes a program's output with
  // the console's code page, which would garble every accent.
  report.text = document.dump(2, ' ', true, json::error_handler_t::replace) + "\n";
  report.csv = CsvText(document);
  return report;
}

}  // namespace velmora
