#include "windows11/windows/windows_facts.h"

#include "windows11/table_facts.h"

namespace velmora::windows11 {

namespace {

const char* const kNoAnswer = "Windows no lo dice";

void ProcessorFacts(TFacts& f, const TWindowsSources& sources, const TSMBios* table) {
  const std::optional<unsigned> count = sources.logicalProcessors();
  f.logicalProcessors =
      count && *count > 0
          ? TMeasured<unsigned>::Of(*count)
          : TMeasured<unsigned>::Unknown(
                "Windows no lo dice: el Administrador de tareas lo muestra", TAction::kWindowsTool);
  if (const auto mhz = table ? TableMaxMhz(*table) : std::nullopt) {
    f.maxMhz = TMeasured<unsigned>::Of(*mhz);
  } else if (const auto registry = sources.registryMhz(); registry && *registry > 0) {
    f.maxMhz = TMeasured<unsigned>::Of(*registry);
  } else {
    f.maxMhz = TMeasured<unsigned>::Unknown(
        "ni el firmware ni Windows dicen la velocidad: la muestra la configuraci\u00f3n del "
        "firmware",
        TAction::kFirmwareSetup);
  }
}

void MemoryFacts(TFacts& f, const TWindowsSources& sources, const TSMBios* table) {
  if (const auto kib = sources.installedKib(); kib && *kib > 0) {
    f.installedBytes = TMeasured<std::uint64_t>::Of(*kib * 1024);
  } else {
    f.installedBytes = TableInstalledBytes(table);
  }
  const std::optional<std::uint64_t> usable = sources.usableBytes();
  f.usableBytes = usable && *usable > 0 ? TMeasured<std::uint64_t>::Of(*usable)
                                        : TMeasured<std::uint64_t>::Unknown(kNoAnswer);
}

void DiskFacts(TFacts& f, const TWindowsSources& sources) {
  const TSystemVolume volume = sources.systemVolume();
  f.systemDiskBytes = volume.bytes
                          ? TMeasured<std::uint64_t>::Of(*volume.bytes)
                          : TMeasured<std::uint64_t>::Unknown(
                                (volume.unknown.empty() ? std::string(kNoAnswer) : volume.unknown) +
                                    ": Administraci\u00f3n de discos lo muestra",
                                TAction::kWindowsTool);
  f.partitionStyle = volume.style
                         ? TMeasured<TPartitionStyle>::Of(*volume.style)
                         : TMeasured<TPartitionStyle>::Unknown(
                               volume.raw ? "el disco no tiene tabla de particiones" : kNoAnswer);
}

void FirmwareFacts(TFacts& f, const TWindowsSources& sources) {
  switch (sources.firmware()) {
    case TFirmwareAnswer::kUefi:
      f.firmware = TMeasured<TFirmware>::Of(TFirmware::kUefi);
      // A 64-bit Windows boots through 64-bit UEFI only; a 32-bit one may not say.
      if (sources.programIs64Bit) {
        f.uefiBits = 64;
      }
      break;
    case TFirmwareAnswer::kBios:
      f.firmware = TMeasured<TFirmware>::Of(TFirmware::kBios);
      f.secureBoot = TMeasured<bool>::Unknown("arranca sin UEFI");
      return;
    case TFirmwareAnswer::kUnknown:
      f.firmware = TMeasured<TFirmware>::Unknown(
          "Windows no dice c\u00f3mo arranc\u00f3: msinfo32 muestra el modo de BIOS",
          TAction::kWindowsTool);
      f.secureBoot = TMeasured<bool>::Unknown("depende de UEFI");
      return;
  }
  const TSecureBootAnswer secure = sources.secureBoot();
  f.secureBoot = secure.enabled ? TMeasured<bool>::Of(*secure.enabled)
                                : TMeasured<bool>::Unknown(
                                      "Windows no lo dice: msinfo32 muestra el arranque seguro",
                                      TAction::kWindowsTool);
  f.secureBootCapable = secure.enabled == true ? std::optional<bool>(true) : secure.capable;
}

void TpmFacts(TFacts& f, const TWindowsSources& sources) {
  switch (sources.tpm()) {
    case TTpmAnswer::kVersion20:
      f.tpmFound = TMeasured<bool>::Of(true);
      f.tpmVersion = 2;
      break;
    case TTpmAnswer::kVersion12:
      f.tpmFound = TMeasured<bool>::Of(true);
      f.tpmVersion = 1;
      break;
    case TTpmAnswer::kNotFound:
      f.tpmFound = TMeasured<bool>::Of(false);
      break;
    case TTpmAnswer::kUnknown:
      f.tpmFound = TMeasured<bool>::Unknown(
          "Windows no da la informaci\u00f3n del TPM: tpm.msc la muestra", TAction::kWindowsTool);
      break;
  }
}

constexpr std::uint32_t kTbsSuccess = 0;
constexpr std::uint32_t kTbsTpmNotFound = 0x8028400F;  // TBS_E_TPM_NOT_FOUND
constexpr std::uint32_t kTpmVersion12 = 1;             // TPM_VERSION_12
constexpr std::uint32_t kTpmVersion20 = 2;             // TPM_VERSION_20

}  // namespace

TSecureBootAnswer SecureBootFromSystemInformation(const std::array<std::uint8_t, 2>& raw) {
  return {raw[0] != 0, raw[1] != 0};
}

TSecureBootAnswer SecureBootFromRegistry(const std::optional<std::uint32_t>& enabled) {
  if (!enabled) {
    return {};
  }
  return {*enabled != 0, *enabled != 0 ? std::optional<bool>(true) : std::nullopt};
}

TTpmAnswer TpmFromDeviceInfo(std::uint32_t result, std::uint32_t tpmVersion) {
  if (result == kTbsTpmNotFound) {
    return TTpmAnswer::kNotFound;
  }
  if (result != kTbsSuccess) {
    return TTpmAnswer::kUnknown;
  }
  return tpmVersion == kTpmVersion20   ? TTpmAnswer::kVersion20
         : tpmVersion == kTpmVersion12 ? TTpmAnswer::kVersion12
                                       : TTpmAnswer::kUnknown;
}

void PartitionStyleFromIoctl(std::uint32_t partitionStyle, TSystemVolume& volume) {
  // winioctl.h's PARTITION_STYLE: MBR 0, GPT 1, RAW 2.
  switch (partitionStyle) {
    case 0:
      volume.style = TPartitionStyle::kMbr;
      break;
    case 1:
      volume.style = TPartitionStyle::kGpt;
      break;
    default:
      volume.raw = true;
      break;
  }
}

TFirmwareAnswer FirmwareFromType(int firmwareType) {
  switch (firmwareType) {
    case 1:
      return TFirmwareAnswer::kBios;
    case 2:
      return TFirmwareAnswer::kUefi;
    default:
      return TFirmwareAnswer::kUnknown;
  }
}

std::optional<TSecureBootEvent> SecureBootEventFromXml(std::string_view xml) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  // ASCII alone, whatever the C library's locale says of other bytes.
  const auto wordCharacter = [&digit](char c) {
    return digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
  };
  TSecureBootEvent event;
  const std::size_t tag = xml.find("<EventID");
  const std::size_t start = tag == std::string_view::npos ? tag : xml.find('>', tag);
  if (start == std::string_view::npos) {
    return std::nullopt;
  }
  std::size_t end = start + 1;
  while (end < xml.size() && digit(xml[end]) && end - start <= 5) {
    event.id = event.id * 10 + static_cast<unsigned>(xml[end] - '0');
    ++end;
  }
  if (end == start + 1 || end == xml.size() || xml[end] != '<') {
    return std::nullopt;
  }
  // SystemTime='2026-03-06T10:15:00.1234567Z', quoted either way.
  if (std::size_t time = xml.find("SystemTime=");
      time != std::string_view::npos && time + 12 < xml.size()) {
    const char quote = xml[time + 11];
    const std::size_t close = xml.find(quote, time + 12);
    if ((quote == '\'' || quote == '"') && close != std::string_view::npos &&
        close - (time + 12) <= 40) {
      const std::string_view value = xml.substr(time + 12, close - (time + 12));
      if (value.find_first_not_of("0123456789-:.TZ") == std::string_view::npos) {
        event.timeUtc = value;
      }
    }
  }
  // "KI_<n>" standing as a word of its own.
  for (std::size_t at = xml.find("KI_"); at != std::string_view::npos;
       at = xml.find("KI_", at + 1)) {
    std::size_t n = at + 3;
    while (n < xml.size() && digit(xml[n]) && n - at < 8) {
      ++n;
    }
    const bool wordBefore = at > 0 && wordCharacter(xml[at - 1]);
    const bool wordAfter = n < xml.size() && wordCharacter(xml[n]);
    if (n > at + 3 && !wordBefore && !wordAfter) {
      event.skipReason = xml.substr(at, n - at);
      break;
    }
  }
  return event;
}

TFacts GatherWindowsFacts(const TWindowsSources& sources,
                          const std::optional<TRawSMBiosTable>& table,
                          const TCpuidSnapshot& processor) {
  TFacts f = ProcessorIdentityFacts(processor);
  if (const auto mask = sources.platformMask(); mask && *mask != 0) {
    f.platformMask = *mask;
  }
  std::optional<TSMBios> reader;
  if (table) {
    reader.emplace([&] { return table; });
    f.tableRead = true;
  }
  const TSMBios* firmwareTable = reader ? &*reader : nullptr;
  ProcessorFacts(f, sources, firmwareTable);
  MemoryFacts(f, sources, firmwareTable);
  DiskFacts(f, sources);
  FirmwareFacts(f, sources);
  TpmFacts(f, sources);
  f.runningWindows = sources.release();
  f.windowsIdentity = sources.identity ? sources.identity() : std::nullopt;
  f.secureBootKeys = sources.secureBootKeys();
  // Windows' record of its certificate update is read beside the keys: the keys say
  // what the firmware holds, the record why it stays so.
  f.certificateServicing = sources.certificateServicing();
  if (f.secureBootKeys.value) {
    f.secureBootKeysSource = "firmware_variables";
  } else if (f.certificateServicing) {
    f.secureBootKeysSource = "servicing_registry";
  }
  if (firmwareTable) {
    AddTableFirmwareFacts(f, *firmwareTable);
  }
  return f;
}

}  // namespace velmora::windows11
