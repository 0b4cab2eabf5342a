#include "app/report/json_report.h"

#include <nlohmann/json.hpp>

#include "probe/hardware_section.h"
#include "smbios/uSMBIOS.h"
#include "windows11/rules.h"

namespace velmora {

namespace {

using nlohmann::json;

json Requirement(const TRequirement& requirement) {
  return json{{"met", requirement.met}, {"missing", requirement.missing}};
}

template <class T>
json Value(const std::optional<T>& value) {
  return value ? json(*value) : json(nullptr);
}

json Megabytes(const std::optional<std::uint64_t>& bytes) {
  return bytes ? json(*bytes / (1024 * 1024)) : json(nullptr);
}

// The Windows 11 check: the verdict, and for each requirement its state, its report
// line's text and what was measured for it (null where nothing could be).
json Windows11(const windows11::TFacts& f) {
  const windows11::TResult result = windows11::Judge(f);
  json w = {{"verdict", windows11::VerdictKey(result.verdict)}};
  for (const windows11::TRequirement& r : result.requirements) {
    w[r.key] = {{"state", windows11::StateKey(r.state)}, {"text", r.text}};
  }
  const bool signature = !f.processor.vendor.empty();
  w["processor"]["vendor"] = signature ? json(f.processor.vendor) : json(nullptr);
  w["processor"]["family"] = signature ? json(f.processor.family) : json(nullptr);
  w["processor"]["model"] = signature ? json(f.processor.model) : json(nullptr);
  w["processor"]["stepping"] = signature ? json(f.processor.stepping) : json(nullptr);
  w["cores_and_speed"]["logical_processors"] = Value(f.logicalProcessors.value);
  w["cores_and_speed"]["max_mhz"] = Value(f.maxMhz.value);
  w["memory"]["memory_installed_mb"] = Megabytes(f.installedBytes.value);
  w["memory"]["memory_usable_mb"] = Megabytes(f.usableBytes.value);
  w["system_disk"]["system_disk_bytes"] = Value(f.systemDiskBytes.value);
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
  w["tpm"]["visible"] = Value(f.tpmFound.value);
  w["tpm"]["version"] = f.tpmVersion == 2   ? json("2.0")
                        : f.tpmVersion == 1 ? json("1.2")
                                            : json(nullptr);
  return w;
}

}  // namespace

TJsonReport MakeJsonReport(const TReportProbes& probes, const TWindows11Probe& windows11) {
  json document;
  document["version"] = VELMORA_VERSION;
  document["source"] = "none";
  document["smbios_version"] = nullptr;
  document["processors"] = json::array();
  document["baseboards"] = json::array();
  document["error"] = nullptr;

  // One reader; what the source said of the table is noted as it hands it over.
  std::optional<TRawSMBiosTable> seen;
  const TableSource noting = [&]() -> std::optional<TRawSMBiosTable> {
    std::optional<TRawSMBiosTable> raw = probes.tableSource ? probes.tableSource() : std::nullopt;
    if (raw) {
      seen =
          TRawSMBiosTable{raw->MajorVersion, raw->MinorVersion, raw->DmiRevision, {}, raw->Origin};
    }
    return raw;
  };
  TJsonReport report;
  try {
    const TSMBios reader(noting);
    for (const auto& processor : reader.ProcessorRecords()) {
      document["processors"].push_back(OnOneLine(processor->ProcessorVersionText()));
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

  const TReadiness readiness = probes.assessProcessor();
  document["long_mode"] = probes.hasLongMode();
  document["os_64bit"] = probes.operatingSystemIs64Bit();
  document["x86_64_level"] = readiness.x86_64Level;
  document["requirements"] = {{"windows_64bit", Requirement(readiness.windows64Bit)},
                              {"windows_11_24h2", Requirement(readiness.windows11_24H2)}};
  document["virtualization"] = {{"hardware", readiness.vtx || readiness.amdv},
                                {"hypervisor", readiness.hypervisor}};
  document["windows11"] = windows11 ? Windows11(windows11()) : json(nullptr);
  report.text = document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
  return report;
}

}  // namespace velmora
