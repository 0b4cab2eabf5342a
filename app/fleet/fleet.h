// A fleet's answers at a glance (velmora-report --resumen): the JSON documents of many
// machines (--json's, Ansible's fact cache, captures replayed) read into one row each,
// the newest of each host, and counted for the summary in the terminal, the CSV and the
// page.
#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace velmora::fleet {

// One machine as its newest document describes it. Keys are the JSON's own (verdict
// "capable", requirement "tpm", action "firmware_setup"); labels come from labels.h.
struct TMachine {
  std::string file;     // the file it was read from
  std::string host;     // its host name; empty when the document has none
  std::string madeUtc;  // when it was made; empty when the document does not say
  std::string maker, model;
  std::string runningSystem;                 // "Windows 10", "Windows 11", "Linux"
  std::string verdict;                       // empty when the document has no Windows 11 check
  bool onWindows11 = false;                  // it already runs Windows 11
  std::vector<std::string> notMet, unknown;  // requirement keys, in the report's order
  std::vector<std::string> actions;          // who acts, once each
  std::string certificates;                  // the 2023 certificates' state key
  std::vector<std::string> advice;           // each advice's text
  // The running Windows as its users know it ("Windows 11 Pro 24H2"), empty where none
  // runs; the last day of its updates and of its extended security updates
  // ("2026-10-13"), empty where Microsoft has published none.
  std::string windowsRelease, updatesUntil, esuUntil;
};

// A file left out, and why (Spanish).
struct TProblem {
  std::string file;
  std::string reason;
};

struct TFleet {
  std::vector<TMachine> machines;  // one per host (or per file without one), by host
  std::vector<TProblem> problems;
  std::size_t olderDuplicates = 0;  // documents of a host that a newer one replaced
  std::string oldestUtc;            // the oldest answer kept; empty when none says
};

// Reads every file under `paths` (folders walked to every depth). Nothing is written.
TFleet ReadFleet(const std::vector<std::string>& paths);

// The machine in one document's bytes, read from `file`; throws std::runtime_error with
// the Spanish reason when it is not a Velmora document this version reads.
std::vector<TMachine> MachinesFromBytes(const std::string& bytes, const std::string& file);

// The counts every view shows, made once.
struct TCounts {
  std::size_t machines = 0;
  std::map<std::string, std::size_t> verdicts;  // verdict key, or "windows11" (already on it)
  std::map<std::string, std::size_t> notMet, unknown;  // by requirement key
  std::map<std::string, std::size_t> actions;
  std::map<std::string, std::size_t> certificates;
  // The running Windows: how many machines get updates on the day counted (by
  // UpdatesState), and each release, the most machines first.
  std::map<std::string, std::size_t> updates;
  struct TRelease {
    std::string name, state, until, esuUntil;
    std::size_t machines = 0;
  };
  std::vector<TRelease> releases;
  // Makers and models, the largest first: "maker model" and its verdicts.
  struct TModel {
    std::string name;
    std::size_t machines = 0;
    std::map<std::string, std::size_t> verdicts;
  };
  std::vector<TModel> models;
};
// `today` ("2027-01-04", UTC) decides which Windows still get updates.
TCounts Count(const TFleet& fleet, const std::string& today);

// Whether the machine's Windows gets updates on `today`: "updated", "esu" (only with the
// extended security updates, where bought), "ended", "no_date"; empty where none runs.
std::string UpdatesState(const TMachine& machine, const std::string& today);

// `now`'s day in UTC, "2027-01-04".
std::string IsoDay(std::chrono::system_clock::time_point now);

// The machine's verdict group: its verdict key, "windows11" when it already runs it,
// "none" without a Windows 11 check.
std::string VerdictGroup(const TMachine& machine);

}  // namespace velmora::fleet
