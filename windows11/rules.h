// Windows 11's minimum hardware requirements, judged on measured facts, as one table
// (kRequirements in rules.cpp): each row its stable key (the JSON's and the CSV's name),
// its report line's label, the noun the verdict names, and its rule. A rule's outcome is
// a state (met, not met, can be switched on in the firmware setup, not to be known from
// here), its line's text and its advice (advice.h: the fix text and who acts). The
// verdict on them all is Microsoft's readiness script's (capable, not capable,
// undetermined), with "capable after setup" where only switches in the firmware setup
// stand in the way. Adding a requirement: a row, its rule and its fact (facts.h, read
// on each system); the report's section, the JSON, the CSV and the docs' list follow.
// Not checked: DirectX 12 / WDDM 2 graphics and the display, which only Windows' driver
// stack can answer.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "windows11/advice.h"
#include "windows11/check_state.h"
#include "windows11/facts.h"
#include "windows11/running_windows.h"

namespace velmora::windows11 {

enum class TVerdict { kCapable, kCapableAfterSetup, kNotCapable, kUndetermined };

// What a rule says of one requirement.
struct TOutcome {
  TCheckState state = TCheckState::kUnknown;
  std::string text;  // the line's value: "Sí (8 GB instalados)", "No (…)", …
  TAdvice advice = TAdvice::kNone;
  TAction tell = TAction::kNone;  // when unknown: who could tell; when not met: who acts
};

struct TRequirementRow {
  const char* key;    // its name in the JSON and the CSV
  const char* label;  // its report line's label
  const char* noun;   // what the verdict names when it fails ("memoria")
  TOutcome (*rule)(const TFacts&);
};

// The requirements, in the report's order.
std::span<const TRequirementRow> RequirementRows();

// One requirement judged: its row's names, its outcome, its advice's text and who acts:
// the advice's actor; for a "no" without advice, new hardware; for an unknown, who
// could tell.
struct TRequirementResult {
  const char* key = "";
  const char* label = "";
  const char* noun = "";
  TCheckState state = TCheckState::kUnknown;
  std::string text;
  std::string advice;  // the fix text; empty when nothing to do
  TAction action = TAction::kNone;
};

struct TResult {
  TVerdict verdict = TVerdict::kUndetermined;
  std::string verdictText;  // "Sí", "Sí, tras activar … en el firmware", "No (…)", …
  std::vector<TRequirementResult> requirements;  // in the rows' order
  // Whether the firmware holds Microsoft's 2023 Secure Boot certificates: no
  // requirement (the verdict does not follow it), the administrator's question.
  TRequirementResult certificates;
  // The running system is 32-bit: Windows 11 comes only as 64-bit, by a clean install.
  bool cleanInstallOnly = false;
  // What the running Windows means for the answer: Windows 10's extended security
  // updates after a "No", the clean install from Windows 7 or 8.1, Windows 11's next
  // versions; empty elsewhere.
  std::string runningWindowsNote;
  // The running Windows as its users know it, and whether it still gets updates
  // ("Windows 11 Pro 24H2 (26100.2605, x64); sin actualizaciones desde …"); empty on
  // other systems. Its parts, for the JSON.
  std::string runningWindowsLine;
  std::optional<TRunningWindows> runningWindowsNamed;
  std::optional<TServicing> servicing;
  // The window's question: whether this machine can move to Windows 11, or, on Windows
  // 11 itself, whether it meets the requirements of its next versions.
  std::string question = "\u00bfPuede este equipo pasar a Windows 11?";
};

// Microsoft's Secure Boot certificates by their subjects' common names: the 2011 ones
// that expire during 2026, and the 2023 ones that replace them (Microsoft's "Windows
// Secure Boot certificate expiration" guidance).
inline constexpr const char* kKek2011 = "Microsoft Corporation KEK CA 2011";
inline constexpr const char* kWindowsPca2011 = "Microsoft Windows Production PCA 2011";
inline constexpr const char* kUefiCa2011 = "Microsoft Corporation UEFI CA 2011";
inline constexpr const char* kKek2023 = "Microsoft Corporation KEK 2K CA 2023";
inline constexpr const char* kWindowsCa2023 = "Windows UEFI CA 2023";
inline constexpr const char* kUefiCa2023 = "Microsoft UEFI CA 2023";
inline constexpr const char* kOptionRomCa2023 = "Microsoft Option ROM UEFI CA 2023";

// "Windows 10", "Windows 8.1", ... for a running Windows; empty for one not named here.
std::string WindowsName(const TWindowsRelease& release);

// The end of Windows 10's consumer Extended Security Updates (Microsoft's ESU page).
inline constexpr const char* kWindows10EsuEnd = "12 de octubre de 2027";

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
