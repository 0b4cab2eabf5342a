// Windows' answers for the Windows 11 check. Every function newer than Windows Vista, or
// in a DLL that is not a KnownDLL, is looked up at run time; none needs an administrator.
#include <windows.h>

#include <winioctl.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/windows/system_library.h"
#include "platform/windows/unique_handle.h"
#include "windows11/signature_lists.h"
#include "windows11/windows/event_log.h"
#include "windows11/windows/windows_facts.h"

namespace velmora::windows11 {

namespace {

constexpr WORD kAllProcessorGroups = 0xFFFF;
constexpr ULONG kSystemSecureBootInformation = 0x91;

// A DWORD value under HKEY_LOCAL_MACHINE; none when the key or the value is missing.
std::optional<DWORD> MachineDword(const wchar_t* key, const wchar_t* name) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  DWORD value = 0;
  DWORD type = 0;
  DWORD size = sizeof value;
  const LONG read =
      RegQueryValueExW(opened, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(opened);
  if (read != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value) {
    return std::nullopt;
  }
  return value;
}

// A short text value (REG_SZ) under HKEY_LOCAL_MACHINE, its characters outside ASCII
// as '?'; none when the key or the value is missing, of another type or too long.
std::optional<std::string> MachineText(const wchar_t* key, const wchar_t* name) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::array<wchar_t, 64> value{};
  DWORD type = 0;
  DWORD size = sizeof value;
  const LONG read =
      RegQueryValueExW(opened, name, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &size);
  RegCloseKey(opened);
  if (read != ERROR_SUCCESS || type != REG_SZ) {
    return std::nullopt;
  }
  // The stored bytes need not end with a null character.
  std::string text;
  for (std::size_t i = 0; i < size / sizeof(wchar_t) && value[i] != L'\0'; ++i) {
    text.push_back(value[i] < 0x80 ? static_cast<char>(value[i]) : '?');
  }
  return text;
}

std::optional<unsigned> LogicalProcessors() {
  using TCount = DWORD(WINAPI*)(WORD);
  if (const auto count =
          platform::SystemFunction<TCount>(L"kernel32.dll", "GetActiveProcessorCount")) {
    if (const DWORD n = count(kAllProcessorGroups); n > 0) {
      return n;
    }
  }
  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  return system.dwNumberOfProcessors > 0 ? std::optional<unsigned>(system.dwNumberOfProcessors)
                                         : std::nullopt;
}

std::optional<unsigned> RegistryMhz() {
  const auto mhz = MachineDword(kCentralProcessorKey, L"~MHz");
  return mhz ? std::optional<unsigned>(*mhz) : std::nullopt;
}

std::optional<unsigned> PlatformMask() {
  const auto mask = MachineDword(kCentralProcessorKey, kPlatformIdValue);
  return mask ? std::optional<unsigned>(*mask) : std::nullopt;
}

std::optional<std::uint64_t> InstalledKib() {
  using TInstalled = BOOL(WINAPI*)(PULONGLONG);
  const auto installed =
      platform::SystemFunction<TInstalled>(L"kernel32.dll", "GetPhysicallyInstalledSystemMemory");
  ULONGLONG kib = 0;
  if (!installed || !installed(&kib)) {
    return std::nullopt;
  }
  return kib;
}

std::optional<std::uint64_t> UsableBytes() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) {
    return std::nullopt;
  }
  return status.ullTotalPhys;
}

TSystemVolume SystemVolume() {
  TSystemVolume volume;
  wchar_t windows[MAX_PATH] = {};
  wchar_t root[MAX_PATH] = {};
  const UINT length = GetSystemWindowsDirectoryW(windows, MAX_PATH);
  if (length == 0 || length >= MAX_PATH || !GetVolumePathNameW(windows, root, MAX_PATH)) {
    volume.unknown = "no se ve el volumen de Windows";
    return volume;
  }
  ULARGE_INTEGER total{};
  if (GetDiskFreeSpaceExW(root, nullptr, &total, nullptr)) {
    volume.bytes = total.QuadPart;
  } else {
    volume.unknown = "no se puede leer el tama\u00f1o del volumen de Windows";
  }
  // "C:\" names the device "\\.\C:"; opened without access rights, which any user may.
  std::wstring device = root;
  if (device.size() < 2 || device[1] != L':') {
    return volume;  // a volume mounted in a folder: its style is not asked for
  }
  device = L"\\\\.\\" + device.substr(0, 2);
  const platform::TUniqueHandle handle(CreateFileW(
      device.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
  if (handle.get() == INVALID_HANDLE_VALUE) {
    return volume;
  }
  PARTITION_INFORMATION_EX partition{};
  DWORD returned = 0;
  if (DeviceIoControl(handle.get(), IOCTL_DISK_GET_PARTITION_INFO_EX, nullptr, 0, &partition,
                      sizeof partition, &returned, nullptr)) {
    PartitionStyleFromIoctl(static_cast<std::uint32_t>(partition.PartitionStyle), volume);
  }
  return volume;
}

TFirmwareAnswer Firmware() {
  using TFirmwareType = BOOL(WINAPI*)(int*);
  if (const auto type =
          platform::SystemFunction<TFirmwareType>(L"kernel32.dll", "GetFirmwareType")) {
    int answer = 0;
    return type(&answer) ? FirmwareFromType(answer) : TFirmwareAnswer::kUnknown;
  }
  // Before Windows 8: on legacy BIOS the firmware's variables are not a function at all.
  using TVariable = DWORD(WINAPI*)(LPCWSTR, LPCWSTR, PVOID, DWORD);
  const auto variable =
      platform::SystemFunction<TVariable>(L"kernel32.dll", "GetFirmwareEnvironmentVariableW");
  if (!variable) {
    return TFirmwareAnswer::kUnknown;
  }
  if (variable(L"", L"{00000000-0000-0000-0000-000000000000}", nullptr, 0) != 0) {
    return TFirmwareAnswer::kUefi;
  }
  const DWORD error = GetLastError();
  if (error == ERROR_INVALID_FUNCTION) {
    return TFirmwareAnswer::kBios;
  }
  return error == ERROR_CALL_NOT_IMPLEMENTED ? TFirmwareAnswer::kUnknown : TFirmwareAnswer::kUefi;
}

TSecureBootAnswer SecureBoot() {
  using TQuery = LONG(NTAPI*)(ULONG, PVOID, ULONG, PULONG);
  if (const auto query =
          platform::SystemFunction<TQuery>(L"ntdll.dll", "NtQuerySystemInformation")) {
    std::array<std::uint8_t, 2> information{};  // SYSTEM_SECUREBOOT_INFORMATION
    ULONG returned = 0;
    // Success is the answer: not every version fills in the returned length.
    if (query(kSystemSecureBootInformation, information.data(), information.size(), &returned) ==
        0) {
      return SecureBootFromSystemInformation(information);
    }
  }
  return SecureBootFromRegistry(MachineDword(
      L"SYSTEM\\CurrentControlSet\\Control\\SecureBoot\\State", L"UEFISecureBootEnabled"));
}

TTpmAnswer Tpm() {
  struct TDeviceInfo {
    UINT32 structVersion;
    UINT32 tpmVersion;
    UINT32 tpmInterfaceType;
    UINT32 tpmImpRevision;
  };
  using TGetDeviceInfo = UINT32(WINAPI*)(UINT32, PVOID);
  const auto info = platform::SystemFunction<TGetDeviceInfo>(L"tbs.dll", "Tbsi_GetDeviceInfo");
  if (!info) {
    return TTpmAnswer::kUnknown;
  }
  TDeviceInfo device{};
  const UINT32 result = info(sizeof device, &device);
  return TpmFromDeviceInfo(result, device.tpmVersion);
}

// A firmware variable's value; none with the reason when Windows does not give it. A
// variable that does not exist is an empty value.
std::optional<std::vector<std::uint8_t>> FirmwareVariable(const wchar_t* name, const wchar_t* guid,
                                                          std::string& why) {
  using TGet = DWORD(WINAPI*)(LPCWSTR, LPCWSTR, PVOID, DWORD);
  const auto get =
      platform::SystemFunction<TGet>(L"kernel32.dll", "GetFirmwareEnvironmentVariableW");
  if (!get) {
    why = "este Windows no da las variables del firmware";
    return std::nullopt;
  }
  std::vector<std::uint8_t> value(256 * 1024);
  const DWORD got = get(name, guid, value.data(), static_cast<DWORD>(value.size()));
  if (got > 0) {
    value.resize(got);
    return value;
  }
  switch (GetLastError()) {
    case ERROR_ENVVAR_NOT_FOUND:
      return std::vector<std::uint8_t>();
    case ERROR_PRIVILEGE_NOT_HELD:
      why = "Windows solo deja leer las claves del firmware a un administrador";
      return std::nullopt;
    default:
      why = "Windows no da las claves del firmware";
      return std::nullopt;
  }
}

// Reading firmware variables takes SeSystemEnvironmentPrivilege, which an administrator
// holds but has switched off: switched on for this process.
void EnableSystemEnvironmentPrivilege() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
    return;
  }
  const platform::TUniqueHandle owned(token);
  TOKEN_PRIVILEGES privileges{};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  if (LookupPrivilegeValueW(nullptr, L"SeSystemEnvironmentPrivilege",
                            &privileges.Privileges[0].Luid)) {
    AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
  }
}

TMeasured<TSecureBootKeys> SecureBootKeys() {
  EnableSystemEnvironmentPrivilege();
  std::string why;
  const auto kek = FirmwareVariable(L"KEK", L"{8BE4DF61-93CA-11D2-AA0D-00E098032B8C}", why);
  const auto db =
      kek ? FirmwareVariable(L"db", L"{D719B2CB-3D3A-4596-A3BC-DAD00E67656F}", why) : std::nullopt;
  if (!kek || !db) {
    return TMeasured<TSecureBootKeys>::Unknown(why, TAction::kMoreRights);
  }
  const auto kekNames = CertificateNames(*kek);
  const auto dbNames = CertificateNames(*db);
  if (!kekNames || !dbNames) {
    return TMeasured<TSecureBootKeys>::Unknown(kMalformedKeys);
  }
  return TMeasured<TSecureBootKeys>::Of({*kekNames, *dbNames});
}

std::optional<TCertificateServicing> CertificateServicing() {
  TCertificateServicing servicing;
  servicing.status = MachineText(kSecureBootServicingKey, L"UEFICA2023Status").value_or("");
  servicing.windowsCaCapable = MachineDword(kSecureBootServicingKey, L"WindowsUEFICA2023Capable");
  servicing.availableUpdates = MachineDword(kSecureBootServicingKey, L"AvailableUpdates");
  servicing.error = MachineDword(kSecureBootServicingKey, L"UEFICA2023Error");
  servicing.event = NewestCertificateEvent(SystemEventLogApi(), servicing.eventUnknown);
  if (servicing.status.empty() && !servicing.windowsCaCapable && !servicing.availableUpdates &&
      !servicing.error && !servicing.event) {
    return std::nullopt;  // a Windows from before its updates of October 2025
  }
  return servicing;
}

std::optional<TWindowsIdentity> Identity() {
  TWindowsIdentity id;
  id.editionId = MachineText(kCurrentVersionKey, L"EditionID").value_or("");
  // DisplayVersion since 20H2; before it ReleaseId ("2004"), which 20H2 and later
  // freeze at "2009".
  id.displayVersion = MachineText(kCurrentVersionKey, L"DisplayVersion").value_or("");
  if (id.displayVersion.empty()) {
    const std::string release = MachineText(kCurrentVersionKey, L"ReleaseId").value_or("");
    id.displayVersion = release == "2009" ? "" : release;
  }
  id.installationType = MachineText(kCurrentVersionKey, L"InstallationType").value_or("");
  if (const auto ubr = MachineDword(kCurrentVersionKey, L"UBR")) {
    id.revision = *ubr;
  }
  // IsWow64Process2 (Windows 10 1511 and later): the machine Windows itself runs on,
  // which a 32-bit program on ARM64 Windows must not take for x64.
  using TWow64Process2 = BOOL(WINAPI*)(HANDLE, USHORT*, USHORT*);
  if (const auto wow64 =
          platform::SystemFunction<TWow64Process2>(L"kernel32.dll", "IsWow64Process2")) {
    USHORT process = 0, native = 0;
    if (wow64(GetCurrentProcess(), &process, &native) && native != 0) {
      id.nativeMachine = native;
    }
  }
  if (id.editionId.empty() && id.displayVersion.empty() && id.installationType.empty() &&
      !id.revision && !id.nativeMachine) {
    return std::nullopt;
  }
  return id;
}

std::optional<TWindowsRelease> Release() {
  // ntdll's RtlGetVersion answers the kernel's version; GetVersionEx would answer what the
  // manifest lets the program see.
  using TGetVersion = LONG(NTAPI*)(PRTL_OSVERSIONINFOW);
  const auto get = platform::SystemFunction<TGetVersion>(L"ntdll.dll", "RtlGetVersion");
  RTL_OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  if (!get || get(&version) != 0) {
    return std::nullopt;
  }
  return TWindowsRelease{version.dwMajorVersion, version.dwMinorVersion, version.dwBuildNumber};
}

}  // namespace

TWindowsSources SystemWindowsSources() {
  return {LogicalProcessors,    RegistryMhz, PlatformMask, InstalledKib, UsableBytes,
          SystemVolume,         Firmware,    SecureBoot,   Tpm,          SecureBootKeys,
          CertificateServicing, Release,     Identity};
}

}  // namespace velmora::windows11
