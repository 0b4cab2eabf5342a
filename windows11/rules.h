// Windows 11's minimum hardware requirements, judged on measured facts: one result per
// requirement (met, not met, can be switched on in the firmware setup, not to be known
// from here) with the text of its report line, and the verdict on them all, as
// Microsoft's own readiness script gives it (capable, not capable, undetermined), with
// "capable after setup" where only switches in the firmware setup stand in the way.
// Not checked: DirectX 12 / WDDM 2 graphics and the display, which only Windows' driver
// stack can answer.
#pragma once

#include <string>
#include <vector>

#include "windows11/check_state.h"
#include "windows11/facts.h"

namespace velmora::windows11 {

enum class TVerdict { kCapable, kCapableAfterSetup, kNotCapable, kUndetermined };

struct TRequirement {
  const char* key = "";    // its name in the JSON
  const char* label = "";  // its report line's label
  const char* noun = "";   // what the verdict names when it fails ("memoria")
  TCheckState state = TCheckState::kUnknown;
  std::string text;    // the line's value: "Sí (8 GB instalados)", "No (…)", …
  std::string advice;  // what to do about it, as a sentence; empty when nothing
};

struct TResult {
  TVerdict verdict = TVerdict::kUndetermined;
  std::string verdictText;  // "Sí", "Sí, tras activar … en el firmware", "No (…)", …
  std::vector<TRequirement> requirements;  // processor, cores and speed, memory, disk,
                                           // UEFI, Secure Boot, TPM
  // The running system is 32-bit: Windows 11 comes only as 64-bit, by a clean install.
  bool cleanInstallOnly = false;
};

// The thresholds, as Windows 11's requirements and Microsoft's script state them.
inline constexpr unsigned kMinLogicalProcessors = 2;
inline constexpr unsigned kMinMhz = 1000;
inline constexpr std::uint64_t kGiB = 1024ull * 1024 * 1024;
inline constexpr std::uint64_t kMinMemoryBytes = 4 * kGiB;
inline constexpr std::uint64_t kMinDiskBytes = 64 * kGiB;
// What the system can use of 4 GB installed at the least: the firmware and integrated
// graphics keep some, rarely more than half a gigabyte. Below 3 GB usable, less than 4
// is installed for sure.
inline constexpr std::uint64_t kUsableMeaningFourInstalled = 7 * kGiB / 2;
inline constexpr std::uint64_t kUsableSurelyShort = 3 * kGiB;

TResult Judge(const TFacts& facts);

// "8 GB", "3,5 GB", "800 MB": a size as the report shows it (powers of 1024, a decimal
// comma, one decimal where it is not whole).
std::string SizeText(std::uint64_t bytes);

// The state's name in the JSON: "met", "not_met", "can_enable", "unknown".
const char* StateKey(TCheckState state);
// The verdict's name in the JSON: "capable", "capable_after_setup", "not_capable",
// "undetermined".
const char* VerdictKey(TVerdict verdict);

}  // namespace velmora::windows11
