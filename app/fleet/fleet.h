// A fleet's answers at a glance (velmora-report --resumen): the JSON documents of many
// machines (--json's, Ansible's fact cache, captures replayed) read into one row each,
// the newest of each host, and counted for the summary in the terminal, the CSV and the
// page.
#pragma once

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
  // Makers and models, the largest first: "maker model" and its verdicts.
  struct TModel {
    std::string name;
    std::size_t machines = 0;
    std::map<std::string, std::size_t> verdicts;
  };
  std::vector<TModel> models;
};
TCounts Count(const TFleet& fleet);

// The machine's verdict group: its verdict key, "windows11" when it already runs it,
// "none" without a Windows 11 check.
std::string VerdictGroup(const TMachine& machine);

}  // namespace velmora::fleet
