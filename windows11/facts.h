// What the Windows 11 check measures of a machine. Each fact may be missing: then its
// `unknown` says why, in Spanish, for the report's line ("sin permiso de root", ...).
// The systems fill it in (windows11/linux/linux_facts.h, windows/windows_facts.h); the
// rules (windows11/rules.h) judge it and know no platform.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "probe/processor_signature.h"
#include "windows11/advice.h"

namespace velmora::windows11 {

// A measured value, or why it could not be measured and who could tell.
template <class T>
struct TMeasured {
  std::optional<T> value;
  std::string unknown;  // why there is no value, and what would tell; empty with one
  TAction tell = TAction::kNone;

  static TMeasured Of(T v) { return {std::move(v), {}, TAction::kNone}; }
  static TMeasured Unknown(std::string why, TAction tell = TAction::kNone) {
    return {std::nullopt, std::move(why), tell};
  }
};

enum class TFirmware { kUefi, kBios };

// The certificates of the Secure Boot key databases, each named by its subject's common
// name (empty for a subject without one): the Key Exchange Keys and the allowed
// signatures (db). Both empty: the firmware has no keys (setup mode, or no Secure Boot).
struct TSecureBootKeys {
  std::vector<std::string> kek;
  std::vector<std::string> db;
};
inline constexpr const char* kMalformedKeys =
    "una lista de claves del firmware est\u00e1 da\u00f1ada";

// The newest of the events Windows writes to its System log (source TPM-WMI) about the
// 2023 certificates (Microsoft KB5016061, KB5083344): 1801 the update is needed, 1802 a
// known firmware problem blocked it (its SkipReason "KI_<n>"), 1803 no KEK signed by the
// maker's platform key was found, 1808 the update is done.
struct TSecureBootEvent {
  unsigned id = 0;
  std::string timeUtc;     // the event's SystemTime, "2026-03-06T10:15:00.123Z"
  std::string skipReason;  // 1802's "KI_3"; empty otherwise
};

// Windows' own record of its update to the 2023 certificates, which any user may read
// (Microsoft KB5068202), under HKLM\SYSTEM\CurrentControlSet\Control\SecureBoot\Servicing:
// UEFICA2023Status ("NotStarted", "InProgress", "Updated"), UEFICA2023Error (non-zero:
// the last step failed), WindowsUEFICA2023Capable (0: Windows UEFI CA 2023 is not in db;
// 1: it is; 2: it is, and the boot manager it signs starts) and AvailableUpdates (the
// steps still to do: 0x5944 all of them, 0x4004 only the KEK, which needs one signed by
// the maker); and the System log's newest event about it.
struct TCertificateServicing {
  std::string status;  // empty when Windows keeps none
  std::optional<std::uint32_t> windowsCaCapable;
  std::optional<std::uint32_t> availableUpdates;
  std::optional<std::uint32_t> error;
  std::optional<TSecureBootEvent> event;
  // Why no event could be read ("el registro de eventos no responde", ...); empty when
  // the log answered, with or without such an event.
  std::string eventUnknown;
};

// The Windows that runs, as the kernel reports it (not what the compatibility layer
// tells an old program): 6.1 is Windows 7, 6.3 Windows 8.1, 10.0 Windows 10 and, from
// build 22000, Windows 11.
struct TWindowsRelease {
  unsigned major = 0;
  unsigned minor = 0;
  unsigned build = 0;
};
// What Windows says of itself in HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion, and
// the machine it runs on: EditionID ("Professional", "Core", "EnterpriseS", …),
// DisplayVersion ("24H2"; before 20H2, ReleaseId: "2004"), InstallationType ("Client",
// "Server"), UBR (the build's revision); IsWow64Process2's native machine
// (IMAGE_FILE_MACHINE_I386 0x14C, _AMD64 0x8664, _ARM64 0xAA64), none before Windows 10
// 1511.
struct TWindowsIdentity {
  std::string editionId;
  std::string displayVersion;
  std::string installationType;
  std::optional<unsigned> revision;
  std::optional<unsigned> nativeMachine;
};
inline constexpr unsigned kMachineI386 = 0x14C;
inline constexpr unsigned kMachineAmd64 = 0x8664;
inline constexpr unsigned kMachineArm64 = 0xAA64;
enum class TPartitionStyle { kGpt, kMbr };

struct TFacts {
  TProcessorSignature processor;
  std::string brand;  // CPUID's brand string, for the one case the signature leaves open
  // The platform ID as a one-bit mask ("Platform Specific Field 1" on Windows,
  // microcode/processor_flags on Linux); most virtual machines have none.
  std::optional<unsigned> platformMask;
  bool hypervisor = false;  // CPUID says the system runs in a virtual machine
  // The instructions Windows 11 24H2 and later need beyond 64-bit Windows 10's (POPCNT,
  // SSE4.2) that CPUID does not show, named as Intel and AMD write them.
  std::vector<std::string> missing24H2Instructions;
  // Whether the running system is 64-bit (Windows 11 is an upgrade only from one).
  std::optional<bool> system64Bit;
  std::optional<TWindowsRelease> runningWindows;    // none on other systems
  std::optional<TWindowsIdentity> windowsIdentity;  // none where the registry says nothing
  // The day the facts were read (UTC): whether the running Windows still gets updates
  // depends on it. A capture's replay gives the day it was made.
  std::optional<std::chrono::sys_days> today;
  // SMBIOS type 1: who made the machine and its model; empty without the table.
  std::string systemManufacturer;
  std::string systemProduct;

  TMeasured<unsigned> logicalProcessors;
  TMeasured<unsigned> maxMhz;  // the firmware's Max Speed, else the kernel's cpufreq maximum

  // Installed memory from the firmware's memory devices; without the table, what the
  // system can use (less than installed: the firmware and graphics keep some).
  TMeasured<std::uint64_t> installedBytes;
  TMeasured<std::uint64_t> usableBytes;

  TMeasured<std::uint64_t> systemDiskBytes;  // the whole disk that holds the system
  TMeasured<TPartitionStyle> partitionStyle;

  TMeasured<TFirmware> firmware;
  std::optional<int> uefiBits;  // 32 or 64, when booted through UEFI
  // The firmware's table says whether it supports UEFI: only tables of SMBIOS 2.7 or
  // later define the bit.
  std::optional<bool> firmwareHasUefi;

  TMeasured<bool> secureBoot;             // on
  std::optional<bool> secureBootCapable;  // the firmware has it (Windows tells, Linux not)
  std::optional<bool> setupMode;          // no keys enrolled: Secure Boot cannot be on yet
  // The key databases' certificates, and where they were read ("efivars", Windows'
  // "firmware_variables"); without them, Windows' servicing record may answer
  // ("servicing_registry").
  TMeasured<TSecureBootKeys> secureBootKeys;
  std::optional<TCertificateServicing> certificateServicing;
  std::string secureBootKeysSource;

  // The TPM the system sees: its major version (1 for 1.2, 2 for 2.0), or none found.
  // `tpmFound` false with a known answer: no TPM visible.
  TMeasured<bool> tpmFound;
  std::optional<int> tpmVersion;
  // Whether the firmware's table could be read (as root): only then does its lack of a
  // TPM device or of UEFI support say anything.
  bool tableRead = false;
  // The TPM the firmware's table describes, seen even when switched off.
  std::optional<int> tableTpmVersion;
  bool tableTpmUpgradable = false;  // a firmware update changes its family to 2.0
};

}  // namespace velmora::windows11
