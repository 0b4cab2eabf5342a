// The Windows 11 check's facts as Windows gives them. Each of Windows' answers comes
// through one function of TWindowsSources, so that tests replay recorded answers; the
// system's own (windows11/windows_sources.cpp, Windows only) look every function up at
// run time, so that the programs still start on Vista and 7 and a function that is
// missing there, or a stub that answers nothing (Wine), leaves its fact unknown. Nothing
// here needs an administrator.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "probe/cpuid_snapshot.h"
#include "smbios/table_source.h"
#include "windows11/facts.h"

namespace velmora::windows11 {

// The volume that holds the Windows folder: its size, and its disk's partition style.
struct TSystemVolume {
  std::optional<std::uint64_t> bytes;    // GetDiskFreeSpaceExW's total
  std::optional<TPartitionStyle> style;  // IOCTL_DISK_GET_PARTITION_INFO_EX
  bool raw = false;                      // a disk without a partition table
  std::string unknown;                   // why the size is missing
};

// GetFirmwareType, or before Windows 8 how GetFirmwareEnvironmentVariableW fails.
enum class TFirmwareAnswer { kUnknown, kBios, kUefi };

// NtQuerySystemInformation's SystemSecureBootInformation, else the registry's
// UEFISecureBootEnabled (which says nothing of capable).
struct TSecureBootAnswer {
  std::optional<bool> enabled;
  std::optional<bool> capable;
};

// Tbsi_GetDeviceInfo: a TPM's version, none found, or no answer (tbs.dll or the
// function missing, another error).
enum class TTpmAnswer { kUnknown, kNotFound, kVersion12, kVersion20 };

struct TWindowsSources {
  std::function<std::optional<unsigned>()> logicalProcessors;
  std::function<std::optional<unsigned>()> registryMhz;  // CentralProcessor\0 "~MHz"
  // CentralProcessor\0 "Platform Specific Field 1": the platform ID as a one-bit mask;
  // none where Windows leaves it out (virtual machines, other vendors).
  std::function<std::optional<unsigned>()> platformMask;
  // GetPhysicallyInstalledSystemMemory in KB: none when it fails or is missing (virtual
  // machines whose firmware table describes no memory).
  std::function<std::optional<std::uint64_t>()> installedKib;
  std::function<std::optional<std::uint64_t>()> usableBytes;  // GlobalMemoryStatusEx
  std::function<TSystemVolume()> systemVolume;
  std::function<TFirmwareAnswer()> firmware;
  std::function<TSecureBootAnswer()> secureBoot;
  std::function<TTpmAnswer()> tpm;
  // The Secure Boot key databases from the firmware's variables (an administrator's
  // process only), with why they could not be read.
  std::function<TMeasured<TSecureBootKeys>()> secureBootKeys;
  // The servicing record of the 2023 certificates, which any user may read; none when
  // Windows keeps neither value (before its updates of October 2025).
  std::function<std::optional<TCertificateServicing>()> certificateServicing;
  // RtlGetVersion: the Windows that runs, whatever the compatibility layer says.
  std::function<std::optional<TWindowsRelease>()> release;
  // The registry's names of the running Windows and the machine it runs on.
  std::function<std::optional<TWindowsIdentity>()> identity;
  // The asking program is 64-bit, so Windows is, and boots through 64-bit UEFI only.
  bool programIs64Bit = sizeof(void*) == 8;
};

// Windows' raw answers decoded, the same on every system so that they can be checked
// anywhere: SYSTEM_SECUREBOOT_INFORMATION's two BOOLEANs (enabled, then capable); the
// registry's UEFISecureBootEnabled (on means capable; off says nothing of capable);
// Tbsi_GetDeviceInfo's result and TPM_DEVICE_INFO's tpmVersion.
TSecureBootAnswer SecureBootFromSystemInformation(const std::array<std::uint8_t, 2>& raw);
TSecureBootAnswer SecureBootFromRegistry(const std::optional<std::uint32_t>& enabled);
TTpmAnswer TpmFromDeviceInfo(std::uint32_t result, std::uint32_t tpmVersion);
// GetFirmwareType's FIRMWARE_TYPE (winnt.h): 1 FirmwareTypeBios, 2 FirmwareTypeUefi;
// anything else is unknown.
TFirmwareAnswer FirmwareFromType(int firmwareType);
// PARTITION_INFORMATION_EX's PartitionStyle into the volume's style; anything but MBR
// and GPT is a disk without a partition table (`raw`).
void PartitionStyleFromIoctl(std::uint32_t partitionStyle, TSystemVolume& volume);

// One event of Windows' log as EvtRender's EvtRenderEventXml gives it (UTF-8), decoded:
// its EventID, its TimeCreated SystemTime and, where its data holds one, a SkipReason
// "KI_<n>" (Microsoft KB5083344); none without an EventID.
std::optional<TSecureBootEvent> SecureBootEventFromXml(std::string_view xml);

// The facts from Windows' answers, the firmware's table (none when it could not be read)
// and the processor.
TFacts GatherWindowsFacts(const TWindowsSources& sources,
                          const std::optional<TRawSMBiosTable>& table,
                          const TCpuidSnapshot& processor);

#if defined(_WIN32)
// Where Windows keeps the first processor's description, and the platform ID's value
// under it.
inline constexpr wchar_t kCentralProcessorKey[] =
    L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";
inline constexpr wchar_t kPlatformIdValue[] = L"Platform Specific Field 1";
// Where Windows names itself: EditionID, DisplayVersion, ReleaseId, InstallationType, UBR.
inline constexpr wchar_t kCurrentVersionKey[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
// Where Windows records its update to the 2023 Secure Boot certificates.
inline constexpr wchar_t kSecureBootServicingKey[] =
    L"SYSTEM\\CurrentControlSet\\Control\\SecureBoot\\Servicing";

// This system's answers.
TWindowsSources SystemWindowsSources();
#endif

}  // namespace velmora::windows11
