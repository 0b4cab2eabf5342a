// A capture: every answer the report, its requirements and the Windows 11 check got from
// one machine, kept so that any machine replays them (capture/replay.h) through the same
// decoding as the live run. Nothing private is in it (capture/privacy.h).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "probe/cpuid_snapshot.h"
#include "probe/system_kind.h"
#include "smbios/table_source.h"
#include "windows11/linux/linux_files.h"
#include "windows11/windows/windows_facts.h"

namespace velmora::capture {

// The document's format version; readers take every version up to theirs.
inline constexpr int kFormatVersion = 1;
// A capture file larger than this is refused before it is read.
inline constexpr std::size_t kMaxCaptureBytes = 16 * 1024 * 1024;

// A capture that cannot be replayed: the Spanish message names what is wrong.
class ECaptureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The firmware table as the table source answered: a table, none, or its error.
struct TTableAnswer {
  std::optional<TRawSMBiosTable> table;
  std::optional<std::string> error;
};

// The answers of the Linux files seam (windows11/linux/linux_files.h), by path.
struct TLinuxAnswers {
  std::map<std::string, windows11::TFileAnswer> files;
  std::map<std::string, bool> exists;
  std::map<std::string, std::optional<std::string>> canonical;
  std::map<std::string, bool> hasEntries;
  std::map<std::string, std::optional<std::vector<std::uint8_t>>> diskStarts;
};

// The answers of Windows' sources (windows11/windows/windows_facts.h): each is missing
// when it was not asked.
struct TWindowsAnswers {
  std::optional<std::optional<unsigned>> logicalProcessors;
  std::optional<std::optional<unsigned>> registryMhz;
  std::optional<std::optional<unsigned>> platformMask;
  std::optional<std::optional<std::uint64_t>> installedKib;
  std::optional<std::optional<std::uint64_t>> usableBytes;
  std::optional<windows11::TSystemVolume> systemVolume;
  std::optional<windows11::TFirmwareAnswer> firmware;
  std::optional<windows11::TSecureBootAnswer> secureBoot;
  std::optional<windows11::TTpmAnswer> tpm;
  std::optional<windows11::TMeasured<windows11::TSecureBootKeys>> secureBootKeys;
  std::optional<std::optional<windows11::TCertificateServicing>> certificateServicing;
  std::optional<std::optional<windows11::TWindowsRelease>> release;
  std::optional<std::optional<windows11::TWindowsIdentity>> identity;
};

struct TCapture {
  int formatVersion = kFormatVersion;
  std::string velmoraVersion;
  std::string madeUtc;  // "2026-12-18T11:40:00Z"
  TSystemKind system = kThisSystem;
  int programBits = 64;  // the width of the program that made it
  std::string hostName;  // a placeholder, never the machine's name
  bool operatingSystemIs64Bit = true;
  TRunningSystem runningSystem;  // empty in captures made before it was kept
  TCpuidSnapshot processor;
  TTableAnswer table;
  // The processors as the system names them: "cpuinfo" or "cpuid", or none asked.
  std::optional<std::string> systemProcessorsOrigin;
  std::vector<std::string> systemProcessorNames;
  std::optional<TLinuxAnswers> linuxAnswers;      // a capture made on Linux
  std::optional<TWindowsAnswers> windowsAnswers;  // one made on Windows
};

}  // namespace velmora::capture
