/*
 * Rebuilds a machine's probes and Windows 11 fact sources from stored answers, so the decoding
 * code runs on kept data instead of the computer underneath. ReplayedMachine copies the capture
 * once, and its closures answer from that shared copy whenever they are called. The Windows 11
 * closure chooses the Linux or the Windows gatherer by which answers were kept, feeds it replayed
 * sources, then sets the system's width and, where the date parses, the day. Most absent answers
 * become a fallback value, while a kept table error is thrown.
 */
#include "capture/replay.h"

#include <cstdio>
#include <memory>

#include "probe/long_mode.h"
#include "probe/readiness.h"
#include "windows11/linux/linux_facts.h"

namespace velmora::capture {

namespace {

// Answer is deduced from `otherwise` alone, so the fallback sets the return type and a found value
// is converted to it.
template <class Map, class Answer>
Answer Lookup(const Map& map, const std::string& key, Answer otherwise) {
  const auto found = map.find(key);
  return found == map.end() ? otherwise : Answer(found->second);
}

// The answer kept, or what a source that says nothing gives.
template <class T>
std::function<T()> Replayed(const std::optional<T>& kept, T otherwise = T{}) {
  // value_or runs once, here: the closure holds its own value and no reference to `kept`, which
  // may be gone when the source is asked.
  return [answer = kept.value_or(otherwise)] { return answer; };
}

}  // namespace

windows11::TLinuxFiles ReplayedLinuxFiles(const TLinuxAnswers& answers) {
  const auto kept = std::make_shared<const TLinuxAnswers>(answers);
  windows11::TLinuxFiles files;
  files.read = [kept](const std::string& path, std::size_t maxBytes) {
    windows11::TFileAnswer answer = Lookup(kept->files, path, windows11::TFileAnswer::Missing());
    // Kept bytes are measured against this call's limit: with maxBytes 100, a file of 100 bytes is
    // returned and one of 101 becomes Unreadable.
    if (answer.kind == windows11::TFileAnswer::TKind::kRead && answer.bytes.size() > maxBytes) {
      return windows11::TFileAnswer::Unreadable("\"" + path + "\": es demasiado grande");
    }
    return answer;
  };
  files.exists = [kept](const std::string& path) { return Lookup(kept->exists, path, false); };
  files.canonical = [kept](const std::string& path) {
    return Lookup(kept->canonical, path, std::optional<std::string>());
  };
  files.hasEntries = [kept](const std::string& path) {
    return Lookup(kept->hasEntries, path, false);
  };
  files.readStart = [kept](const std::string& path, std::size_t count) {
    auto start = Lookup(kept->diskStarts, path, std::optional<std::vector<std::uint8_t>>());
    // Too few kept bytes count as no answer, not as a short read: 512 kept and 1024 asked gives
    // nullopt, while 1024 kept and 512 asked gives the first 512.
    if (start && start->size() < count) {
      return std::optional<std::vector<std::uint8_t>>();
    }
    if (start) {
      start->resize(count);
    }
    return start;
  };
  return files;
}

windows11::TWindowsSources ReplayedWindowsSources(const TWindowsAnswers& a, int programBits) {
  windows11::TWindowsSources sources;
  sources.logicalProcessors = Replayed(a.logicalProcessors);
  sources.registryMhz = Replayed(a.registryMhz);
  sources.platformMask = Replayed(a.platformMask);
  sources.installedKib = Replayed(a.installedKib);
  sources.usableBytes = Replayed(a.usableBytes);
  sources.systemVolume = Replayed(a.systemVolume);
  sources.firmware = Replayed(a.firmware, windows11::TFirmwareAnswer::kUnknown);
  sources.secureBoot = Replayed(a.secureBoot);
  sources.tpm = Replayed(a.tpm, windows11::TTpmAnswer::kUnknown);
  sources.secureBootKeys =
      Replayed(a.secureBootKeys, windows11::TMeasured<windows11::TSecureBootKeys>::Unknown(
                                     "la captura no tiene las claves del firmware"));
  sources.certificateServicing = Replayed(a.certificateServicing);
  sources.release = Replayed(a.release);
  sources.identity = Replayed(a.identity);
  sources.programIs64Bit = programBits == 64;
  return sources;
}

TReplayedMachine ReplayedMachine(const TCapture& capture) {
  const auto c = std::make_shared<const TCapture>(capture);
  TReplayedMachine machine;
  TReportProbes& probes = machine.probes;
  // The error takes precedence over a table kept beside it, and is thrown at each call, not while
  // the machine is being built.
  probes.tableSource = [c]() -> std::optional<TRawSMBiosTable> {
    if (c->table.error) {
      throw ETableSourceError(*c->table.error);
    }
    return c->table.table;
  };
  probes.hasLongMode = [c] { return HasLongMode(c->processor); };
  probes.operatingSystemIs64Bit = [c] { return c->operatingSystemIs64Bit; };
  probes.assessProcessor = [c] { return AssessProcessor(c->processor); };
  probes.hostName = [c] { return c->hostName; };
  probes.madeUtc = [c] { return c->madeUtc; };
  probes.runningSystem = [c] { return c->runningSystem; };
  // Without an origin the probe keeps its default, even if the capture holds names.
  if (c->systemProcessorsOrigin) {
    probes.systemProcessors = {*c->systemProcessorsOrigin, [c] { return c->systemProcessorNames; }};
  }
  probes.system = c->system;
  machine.windows11 = [c](const std::optional<TRawSMBiosTable>& table) {
    // Linux answers win if both kinds are present; with neither, the Windows gatherer runs on
    // empty answers and gets the fallbacks.
    windows11::TFacts facts =
        c->linuxAnswers ? windows11::GatherLinuxFacts({}, table, c->processor,
                                                      ReplayedLinuxFiles(*c->linuxAnswers))
                        : windows11::GatherWindowsFacts(
                              ReplayedWindowsSources(c->windowsAnswers.value_or(TWindowsAnswers{}),
                                                     c->programBits),
                              table, c->processor);
    facts.system64Bit = c->operatingSystemIs64Bit;
    // The day the capture was made: what was up to date then is what it said.
    int y = 0;
    unsigned m = 0, d = 0;
    // Only the leading date is read: "2026-12-18T11:40:00Z" gives 2026, 12 and 18. Text that does
    // not parse, or an impossible day such as 2026-02-30, leaves `today` as the gatherer set it.
    if (std::sscanf(c->madeUtc.c_str(), "%4d-%2u-%2u", &y, &m, &d) == 3) {
      const std::chrono::year_month_day made{std::chrono::year(y), std::chrono::month(m),
                                             std::chrono::day(d)};
      if (made.ok()) {
        facts.today = std::chrono::sys_days(made);
      }
    }
    return facts;
  };
  return machine;
}

}  // namespace velmora::capture
