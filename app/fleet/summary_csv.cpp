#include <algorithm>

#include "app/csv_field.h"
#include "app/fleet/labels.h"
#include "app/fleet/summary.h"

namespace velmora::fleet {

namespace {

template <class Name>
std::string Joined(const std::vector<std::string>& keys, const char* separator, Name name) {
  std::string text;
  for (const std::string& key : keys) {
    text += (text.empty() ? "" : separator) + name(key);
  }
  return text;
}

}  // namespace

std::string SummaryCsv(const TFleet& fleet, std::chrono::system_clock::time_point now) {
  // Columns are added at the end: a sheet that reads them by place keeps working.
  std::string out =
      "hostname,made_utc,manufacturer,product,running_system,verdict,verdict_key,reasons,"
      "reason_codes,unknown,actions,secure_boot_certificates,advice,file,windows_release,"
      "windows_updates,windows_updates_key,updates_until,esu_until\n";
  const std::string today = IsoDay(now);
  for (const TMachine& m : fleet.machines) {
    const std::string updates = UpdatesState(m, today);
    const std::string group = VerdictGroup(m);
    // Microsoft's codes as its readiness reports list them, "CPU;TPM", each once.
    std::vector<std::string> codes;
    for (const std::string& key : m.notMet) {
      if (std::find(codes.begin(), codes.end(), MicrosoftCode(key)) == codes.end()) {
        codes.push_back(MicrosoftCode(key));
      }
    }
    const std::vector<std::string> fields = {
        m.host,
        m.madeUtc,
        m.maker,
        m.model,
        m.runningSystem,
        VerdictLabel(group),
        group,
        Joined(m.notMet, "; ", [](const std::string& k) { return RequirementLabel(k); }),
        Joined(codes, ";", [](const std::string& k) { return k; }),
        Joined(m.unknown, "; ", [](const std::string& k) { return RequirementLabel(k); }),
        Joined(m.actions, "; ", [](const std::string& k) { return ActionLabel(k); }),
        m.certificates.empty() ? "" : CertificateLabel(m.certificates),
        Joined(m.advice, " | ", [](const std::string& k) { return k; }),
        m.file,
        m.windowsRelease,
        updates.empty() ? "" : UpdatesLabel(updates),
        updates,
        m.updatesUntil,
        m.esuUntil};
    std::string line;
    for (const std::string& field : fields) {
      line += (line.empty() ? "" : ",") + CsvField(field);
    }
    out += line + "\n";
  }
  return out;
}

}  // namespace velmora::fleet
