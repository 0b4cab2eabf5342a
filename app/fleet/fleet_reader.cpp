#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/fleet/fleet.h"
#include "app/fleet/labels.h"
#include "app/report/json_report.h"
#include "capture/capture.h"
#include "capture/document.h"
#include "capture/replay.h"
#include "platform/file_reader.h"

namespace velmora::fleet {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string TextOf(const json& value) {
  return value.is_string() ? value.get<std::string>() : std::string();
}

std::string TextAt(const json& object, const char* key) {
  return object.is_object() && object.contains(key) ? TextOf(object[key]) : std::string();
}

[[noreturn]] void Refuse(const std::string& why) {
  throw std::runtime_error(why);
}

void AddOnce(std::vector<std::string>& list, const std::string& item) {
  if (!item.empty() && std::find(list.begin(), list.end(), item) == list.end()) {
    list.push_back(item);
  }
}

// One of --json's documents as a machine: what the summary needs present and of its type.
TMachine FromDocument(const json& d, const std::string& file) {
  if (!d.contains("version") || !d.contains("x86_64_level")) {
    Refuse("no es un documento de Velmora (le faltan «version» y «x86_64_level»)");
  }
  if (d.contains("format_version")) {
    const json& version = d["format_version"];
    if (!version.is_number_integer()) {
      Refuse("«format_version» no es un número");
    }
    if (version.get<long long>() > kJsonFormatVersion) {
      Refuse("es de la versión " + std::to_string(version.get<long long>()) +
             " del formato; esta versión de Velmora lee hasta la " +
             std::to_string(kJsonFormatVersion) + ": hace falta una más nueva");
    }
  }
  for (const char* key : {"hostname", "system", "windows11"}) {
    if (!d.contains(key)) {
      Refuse(std::string("le falta «") + key + "»");
    }
  }
  TMachine m;
  m.file = file;
  m.host = TextOf(d["hostname"]);
  m.madeUtc = TextAt(d, "made_utc");
  m.maker = TextAt(d["system"], "manufacturer");
  m.model = TextAt(d["system"], "product");
  const json& w = d["windows11"];
  if (w.is_null()) {
    return m;  // a dump's document: no check of its machine
  }
  if (!w.is_object() || !w.contains("verdict") || !w["verdict"].is_string()) {
    Refuse("«windows11» no tiene «verdict»");
  }
  m.verdict = w["verdict"].get<std::string>();
  if (w.contains("running_windows") && w["running_windows"].is_object()) {
    const json& r = w["running_windows"];
    m.runningSystem = TextAt(r, "name");
    m.onWindows11 = m.runningSystem == "Windows 11";
    // Documents made before the releases were named give the name alone.
    for (const char* part : {"product", "edition", "display_version"}) {
      if (const std::string text = TextAt(r, part); !text.empty()) {
        m.windowsRelease += (m.windowsRelease.empty() ? "" : " ") + text;
      }
    }
    if (m.windowsRelease.empty()) {
      m.windowsRelease = m.runningSystem;
    }
    m.updatesUntil = TextAt(r, "updates_until");
    m.esuUntil = TextAt(r, "esu_until");
  } else if (w.contains("system_disk") && TextAt(w["system_disk"], "measured") == "disk") {
    m.runningSystem = "Linux";
  }
  for (const std::string& key : RequirementKeys()) {
    if (!w.contains(key) || !w[key].is_object()) {
      Refuse("«windows11." + key + "» falta");
    }
    const json& r = w[key];
    const std::string state = TextAt(r, "state");
    if (state == "not_met") {
      m.notMet.push_back(key);
    } else if (state == "unknown") {
      m.unknown.push_back(key);
    }
    if (state != "met") {
      AddOnce(m.actions, TextAt(r, "action"));
      AddOnce(m.advice, TextAt(r, "advice"));
    }
  }
  m.certificates = TextAt(w.value("secure_boot_certificates", json()), "state");
  return m;
}

// The machines in a parsed document: --json's; Ansible's fact cache of one host (its
// facts, Velmora's under ansible_local.velmora); a capture, replayed.
std::vector<TMachine> FromJson(const json& d, const std::string& file) {
  if (!d.is_object()) {
    Refuse("no es un documento de Velmora (no es un objeto JSON)");
  }
  if (d.contains("format") && d["format"] == "velmora-captura") {
    const std::string text = d.dump();
    const capture::TReplayedMachine machine = capture::ReplayedMachine(
        capture::ReadCapture(std::vector<std::uint8_t>(text.begin(), text.end())));
    return {
        FromDocument(json::parse(MakeJsonReport(machine.probes, machine.windows11).text), file)};
  }
  if (d.contains("ansible_local")) {
    const json& local = d["ansible_local"];
    if (!local.is_object() || !local.contains("velmora")) {
      Refuse("es una caché de Ansible sin «ansible_local.velmora»: falta el script de hechos");
    }
    const json& velmora = local["velmora"];
    if (velmora.is_object() && velmora.size() == 1 && velmora.contains("error")) {
      Refuse("el script de hechos dice: " + TextOf(velmora["error"]));
    }
    return {FromDocument(velmora, file)};
  }
  return {FromDocument(d, file)};
}

// The machines read so far, the newest document of each host (one without a host counts
// as its own): as each file is read, so that memory follows the machines, not the files.
struct TNewest {
  std::map<std::string, TMachine> byHost;
  std::size_t older = 0;

  void Keep(TMachine machine) {
    const std::string key = machine.host.empty() ? "\x01" + machine.file : machine.host;
    const auto [at, added] = byHost.try_emplace(key, machine);
    if (!added) {
      ++older;
      if (machine.madeUtc > at->second.madeUtc) {
        at->second = std::move(machine);
      }
    }
  }
};

void ReadFile(const fs::path& path, TNewest& into, std::vector<TProblem>& problems) {
  const std::string file = path.string();
  try {
    const platform::TFileContents contents =
        platform::ReadSmallFile(file, capture::kMaxCaptureBytes);
    const std::string bytes(contents.Bytes.begin(), contents.Bytes.end());
    for (TMachine& machine : MachinesFromBytes(bytes, file)) {
      into.Keep(std::move(machine));
    }
  } catch (const std::exception& error) {
    problems.push_back({file, error.what()});
  }
}

}  // namespace

std::vector<TMachine> MachinesFromBytes(const std::string& bytes, const std::string& file) {
  if (bytes.empty()) {
    Refuse("está vacío");
  }
  json document;
  try {
    document = json::parse(bytes);
  } catch (const json::parse_error& error) {
    Refuse("no es JSON válido (byte " + std::to_string(error.byte) + "): cortado o de otro tipo");
  } catch (const json::exception&) {
    Refuse("no es JSON válido: tiene un número fuera de rango");
  }
  return FromJson(document, file);
}

TFleet ReadFleet(const std::vector<std::string>& paths) {
  TFleet fleet;
  TNewest read;
  for (const std::string& path : paths) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error || !fs::exists(status)) {
      fleet.problems.push_back({path, "no existe"});
    } else if (fs::is_directory(status)) {
      fs::recursive_directory_iterator walk(path, error), end;
      if (error) {
        fleet.problems.push_back({path, "no se puede leer la carpeta: " + error.message()});
      }
      for (; !error && walk != end; walk.increment(error)) {
        std::error_code kind;
        if (walk->is_regular_file(kind)) {
          ReadFile(walk->path(), read, fleet.problems);
        } else if (walk->is_directory(kind)) {
          std::error_code open;
          fs::directory_iterator probe(walk->path(), open);
          if (open) {
            fleet.problems.push_back(
                {walk->path().string(), "no se puede leer la carpeta: " + open.message()});
            walk.disable_recursion_pending();
          }
        }
      }
      if (error) {
        fleet.problems.push_back({path, "no se pudo recorrer la carpeta: " + error.message()});
      }
    } else {
      ReadFile(path, read, fleet.problems);
    }
  }
  fleet.olderDuplicates = read.older;
  for (auto& [key, machine] : read.byHost) {
    if (!machine.madeUtc.empty() &&
        (fleet.oldestUtc.empty() || machine.madeUtc < fleet.oldestUtc)) {
      fleet.oldestUtc = machine.madeUtc;
    }
    fleet.machines.push_back(std::move(machine));
  }
  std::sort(fleet.problems.begin(), fleet.problems.end(),
            [](const TProblem& a, const TProblem& b) { return a.file < b.file; });
  return fleet;
}

std::string VerdictGroup(const TMachine& machine) {
  if (machine.verdict.empty()) {
    return "none";
  }
  return machine.onWindows11 ? "windows11" : machine.verdict;
}

std::string UpdatesState(const TMachine& m, const std::string& today) {
  if (m.windowsRelease.empty()) {
    return "";
  }
  if (m.updatesUntil.empty()) {
    return "no_date";
  }
  // ISO dates compare as their text does.
  if (today <= m.updatesUntil) {
    return "updated";
  }
  return !m.esuUntil.empty() && today <= m.esuUntil ? "esu" : "ended";
}

std::string IsoDay(std::chrono::system_clock::time_point now) {
  const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(now)};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
  return text;
}

TCounts Count(const TFleet& fleet, const std::string& today) {
  TCounts counts;
  counts.machines = fleet.machines.size();
  std::map<std::string, TCounts::TModel> models;
  std::map<std::string, TCounts::TRelease> releases;
  for (const TMachine& m : fleet.machines) {
    const std::string group = VerdictGroup(m);
    ++counts.verdicts[group];
    for (const std::string& key : m.notMet)
      ++counts.notMet[key];
    for (const std::string& key : m.unknown)
      ++counts.unknown[key];
    for (const std::string& key : m.actions)
      ++counts.actions[key];
    if (!m.certificates.empty())
      ++counts.certificates[m.certificates];
    if (const std::string state = UpdatesState(m, today); !state.empty()) {
      ++counts.updates[state];
      TCounts::TRelease& release = releases[m.windowsRelease];
      release = {m.windowsRelease, state, m.updatesUntil, m.esuUntil, release.machines + 1};
    }
    std::string name =
        m.maker.empty() && m.model.empty() ? "(sin tabla del firmware)" : m.maker + " " + m.model;
    TCounts::TModel& model = models[name];
    model.name = name;
    ++model.machines;
    ++model.verdicts[group];
  }
  for (auto& [name, model] : models) {
    counts.models.push_back(std::move(model));
  }
  std::stable_sort(
      counts.models.begin(), counts.models.end(),
      [](const TCounts::TModel& a, const TCounts::TModel& b) { return a.machines > b.machines; });
  for (auto& [name, release] : releases) {
    counts.releases.push_back(std::move(release));
  }
  std::stable_sort(counts.releases.begin(), counts.releases.end(),
                   [](const TCounts::TRelease& a, const TCounts::TRelease& b) {
                     return a.machines > b.machines;
                   });
  return counts;
}

}  // namespace velmora::fleet
