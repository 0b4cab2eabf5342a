/*
 * Turns a live machine into a capture by keeping a copy of what its sources answer. The two
 * Recording functions wrap each source in a function that asks the live one, stores the answer and
 * hands it on, so the record fills only as the facts are gathered. File contents and disk starts
 * are scrubbed before they are either stored or returned, so the caller works from what the
 * capture holds. CaptureMachine asks the remaining probes itself, then calls the gatherer last,
 * with the scrubbed firmware table.
 */
#include "capture/recording.h"

#include <chrono>
#include <ctime>

#include "capture/privacy.h"

namespace velmora::capture {

// The returned functions own copies of `live` but refer to `into`, which must outlive them.
windows11::TLinuxFiles RecordingLinuxFiles(windows11::TLinuxFiles live, TLinuxAnswers& into) {
  windows11::TLinuxFiles files;
  files.read = [live, &into](const std::string& path, std::size_t maxBytes) {
    windows11::TFileAnswer answer = live.read(path, maxBytes);
    if (answer.kind == windows11::TFileAnswer::TKind::kRead) {
      answer.bytes = ScrubFile(path, std::move(answer.bytes));
    }
    // Keyed by path alone: a second read with another `maxBytes` replaces the first answer.
    // Answers other than kRead are kept too.
    into.files[path] = answer;
    return answer;
  };
  files.exists = [live, &into](const std::string& path) {
    return into.exists[path] = live.exists(path);
  };
  files.canonical = [live, &into](const std::string& path) {
    return into.canonical[path] = live.canonical(path);
  };
  files.hasEntries = [live, &into](const std::string& path) {
    return into.hasEntries[path] = live.hasEntries(path);
  };
  files.readStart = [live, &into](const std::string& path, std::size_t count) {
    std::optional<std::vector<std::uint8_t>> start = live.readStart(path, count);
    if (start) {
      start = ScrubDiskStart(std::move(*start));
    }
    // A start that could not be had is stored as an empty optional, so the path still shows as
    // asked.
    return into.diskStarts[path] = start;
  };
  return files;
}

windows11::TWindowsSources RecordingWindowsSources(windows11::TWindowsSources live,
                                                   TWindowsAnswers& into) {
  windows11::TWindowsSources sources = live;
  // Each source asked through the live one, its answer kept in its field of `into`.
  const auto record = [&into](auto& source, auto field) {
    // `asked` copies the live source before `source` is overwritten; a reference would make the
    // wrapper call itself. If the source throws, nothing is stored and the exception reaches the
    // caller.
    source = [asked = source, field, &into] {
      auto answer = asked();
      (into.*field).emplace(answer);
      return answer;
    };
  };
  record(sources.logicalProcessors, &TWindowsAnswers::logicalProcessors);
  record(sources.registryMhz, &TWindowsAnswers::registryMhz);
  record(sources.platformMask, &TWindowsAnswers::platformMask);
  record(sources.installedKib, &TWindowsAnswers::installedKib);
  record(sources.usableBytes, &TWindowsAnswers::usableBytes);
  record(sources.systemVolume, &TWindowsAnswers::systemVolume);
  record(sources.firmware, &TWindowsAnswers::firmware);
  record(sources.secureBoot, &TWindowsAnswers::secureBoot);
  record(sources.tpm, &TWindowsAnswers::tpm);
  record(sources.secureBootKeys, &TWindowsAnswers::secureBootKeys);
  record(sources.certificateServicing, &TWindowsAnswers::certificateServicing);
  record(sources.release, &TWindowsAnswers::release);
  // Wrapping an absent identity source would make it look present.
  if (sources.identity) {
    record(sources.identity, &TWindowsAnswers::identity);
  }
  return sources;
}

TCapture CaptureMachine(const TReportProbes& probes, const TCpuidSnapshot& processor,
                        const TFactsGatherer& gatherFacts, std::string madeUtc) {
  TCapture capture;
  capture.velmoraVersion = VELMORA_VERSION;
  capture.madeUtc = std::move(madeUtc);
  capture.system = probes.system;
  capture.programBits = sizeof(void*) == 8 ? 64 : 32;
  capture.hostName = PlaceholderHostName();
  capture.operatingSystemIs64Bit = probes.operatingSystemIs64Bit();
  if (probes.runningSystem) {
    capture.runningSystem = probes.runningSystem();
  }
  capture.processor = processor;
  // A table source that throws does not end the capture: its message is kept and the table stays
  // empty.
  try {
    capture.table.table = probes.tableSource ? probes.tableSource() : std::nullopt;
  } catch (const std::exception& error) {
    capture.table.error = error.what();
  }
  if (capture.table.table) {
    ScrubTable(capture.table.table->Data);
  }
  if (probes.systemProcessors.names) {
    capture.systemProcessorsOrigin = probes.systemProcessors.origin;
    capture.systemProcessorNames = probes.systemProcessors.names();
  }
  // The facts see the table the capture keeps, as a replay will.
  gatherFacts(capture, capture.table.table);
  return capture;
}

std::string UtcNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
#if defined(_WIN32)
  // The two calls take their arguments in opposite order.
  gmtime_s(&utc, &now);
#else
  gmtime_r(&now, &utc);
#endif
  // The format yields 20 characters and a terminating zero, so 32 bytes suffice.
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace velmora::capture
