#include "app/report/json_report.h"

#include <nlohmann/json.hpp>

#include "smbios/uSMBIOS.h"

namespace velmora {

namespace {

using nlohmann::json;

json Requirement(const TRequirement& requirement) {
  return json{{"met", requirement.met}, {"missing", requirement.missing}};
}

}  // namespace

TJsonReport MakeJsonReport(const TReportProbes& probes) {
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
  report.text = document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
  return report;
}

}  // namespace velmora
