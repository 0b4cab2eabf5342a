// Where Windows' own update to the 2023 Secure Boot certificates stands, as its
// servicing record and its System log tell it (facts.h, TCertificateServicing), and the
// colour Windows Security's Secure Boot badge gives that state (Microsoft KB5087130:
// green, nothing to do; yellow, a recommendation; red, needs attention now).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "windows11/advice.h"
#include "windows11/facts.h"

namespace velmora::windows11 {

enum class TCertificateUpdateState {
  kDone,                 // UEFICA2023Status "Updated", or event 1808
  kInProgress,           // "InProgress", or steps left in AvailableUpdates
  kWaitingForUpdate,     // event 1801: needed, Windows Update has not begun
  kBlockedByFirmware,    // event 1802: a known firmware problem (SkipReason)
  kWaitingForMakersKek,  // event 1803, or AvailableUpdates left at the KEK alone
  kFailed,               // UEFICA2023Error non-zero
  kWindowsCaMissing,     // WindowsUEFICA2023Capable 0
  kWindowsCaPresent      // WindowsUEFICA2023Capable 1 or 2: the KEK is not told
};

enum class TSecurityBadge { kGreen, kYellow, kRed };

struct TCertificateUpdate {
  TCertificateUpdateState state;
  std::optional<TSecurityBadge> badge;  // none where Windows Security shows no state either
  std::string text;  // the reason, for the report's line ("Windows Update los está …")
};

// AvailableUpdates' bits (KB5068202: 0x5944 while every step is pending, 0x4004 when the
// KEK's alone is left): 0x4000 asks that the boot manager be replaced only once the new
// one is in db, and stays; 0x0004 is the KEK's step.
inline constexpr std::uint32_t kAvailableUpdatesBootManagerCondition = 0x4000;
inline constexpr std::uint32_t kAvailableUpdatesKek = 0x0004;

// The state the record and the event tell, the newest evidence first; none when they
// tell nothing (no record, or "NotStarted" alone, which an updated machine may show too).
std::optional<TCertificateUpdate> CertificateUpdateOf(const TCertificateServicing& servicing);

// The state's name in the JSON ("done", "blocked_by_firmware", ...) and the badge's
// ("green", ...); the badge's colour in words ("verde", ...).
const char* CertificateUpdateKey(TCertificateUpdateState state);
const char* BadgeKey(TSecurityBadge badge);
const char* BadgeText(TSecurityBadge badge);

}  // namespace velmora::windows11
