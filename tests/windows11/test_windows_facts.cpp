// The Windows 11 check's facts as Windows gives them, from modelled answers of Windows'
// functions: a whole machine, then each source answering otherwise, failing or missing
// (a function that Vista or 7 lacks, Wine's stubs). The lines are the rules' own, the
// same as Linux gives for the same facts.
#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>

#include <winioctl.h>
#endif

#include <cstring>
#include <functional>

#include "support/fake_processor.h"
#include "support/table_builder.h"
#include "windows11/rules.h"
#include "windows11/windows/windows_facts.h"
#if defined(_WIN32)
#include "windows11/windows/event_log.h"
#endif

namespace velmora::windows11 {
namespace {

// What Windows answers (modelled) on a machine with everything: 8 logical processors at 2.4 GHz
// (the registry's "~MHz"), 8 GB installed, 7.8 GB usable, Windows on an 80 GB GPT volume,
// UEFI with Secure Boot on, a TPM 2.0.
struct TModelled {
  std::optional<unsigned> logicalProcessors = 8;
  std::optional<unsigned> registryMhz = 2400;
  std::optional<unsigned> platformMask;  // as in most virtual machines
  std::optional<std::uint64_t> installedKib = 8ull * 1024 * 1024;
  std::optional<std::uint64_t> usableBytes = 7800ull * 1024 * 1024;
  TSystemVolume volume{80 * kGiB, TPartitionStyle::kGpt, false, {}};
  TFirmwareAnswer firmware = TFirmwareAnswer::kUefi;
  TSecureBootAnswer secureBoot{true, true};
  TTpmAnswer tpm = TTpmAnswer::kVersion20;
  std::optional<TWindowsRelease> release = TWindowsRelease{10, 0, 19045};  // Windows 10 22H2
  TMeasured<TSecureBootKeys> keys = TMeasured<TSecureBootKeys>::Unknown(
      "Windows solo deja leer las claves del firmware a un administrador", TAction::kMoreRights);
  std::optional<TCertificateServicing> servicing;  // Windows before October 2025 keeps none
  std::optional<TWindowsIdentity> identity;        // the registry says nothing

  TWindowsSources Sources() const {
    return {[this] { return logicalProcessors; },
            [this] { return registryMhz; },
            [this] { return platformMask; },
            [this] { return installedKib; },
            [this] { return usableBytes; },
            [this] { return volume; },
            [this] { return firmware; },
            [this] { return secureBoot; },
            [this] { return tpm; },
            [this] { return keys; },
            [this] { return servicing; },
            [this] { return release; },
            [this] { return identity; }};
  }
};

// The firmware's table: UEFI support as given, a 3.2 GHz processor, 2 GB + 2 GB, and a
// TPM device when asked for, of the given major version and Characteristics (offset
// 13h, DSP0134 3.1.1 section 7.44.1: bit 2 "characteristics are not supported", bit 3
// "family configurable via firmware update"); SMBIOS 3.2 unless told.
TRawSMBiosTable FirmwareTable(bool uefi, bool tpm, std::uint8_t major = 3, std::uint8_t minor = 2,
                              std::uint8_t tpmMajor = 2, std::uint8_t characteristics = 0) {
  test::Bytes processor = test::Formatted(0x2A);
  test::PutWord(processor, 0x14, 3200);
  test::Bytes memory = test::Formatted(0x15);
  test::PutWord(memory, 0x0C, 2048);
  test::TTableBuilder builder;
  builder.AddFormatted(0, 1, test::Formatted(0x18, {{0x13, uefi ? 0x08 : 0x00}}))
      .AddFormatted(4, 2, processor)
      .AddFormatted(17, 3, memory)
      .AddFormatted(17, 4, memory);
  if (tpm) {
    builder.AddFormatted(43, 6, test::Formatted(0x1F, {{0x08, tpmMajor}, {0x13, characteristics}}));
  }
  TRawSMBiosTable raw;
  raw.MajorVersion = major;
  raw.MinorVersion = minor;
  raw.Data = builder.End().bytes();
  raw.Origin = "firmware";
  return raw;
}

// Leaf 1 ECX's SSE4.2 (bit 20) and POPCNT (bit 23), Intel SDM vol. 2A: every processor
// that Windows 11's rule admits has both, as Windows 11 24H2 needs them.
constexpr std::uint32_t kSse42AndPopcnt = (1u << 20) | (1u << 23);

// A Ryzen's signature (family 17h), which Windows 11 takes.
const TCpuidSnapshot kRyzen = ReadCpuidSnapshot(test::TFakeProcessor(
    {{0, {0xD, 0x68747541, 0x444D4163, 0x69746E65}}, {1, {0x00800F82, 0, kSse42AndPopcnt, 0}}}));

TRequirementResult Requirement(const TResult& result, const std::string& key) {
  for (const TRequirementResult& r : result.requirements) {
    if (r.key == key) {
      return r;
    }
  }
  ADD_FAILURE() << "no requirement " << key;
  return {};
}

TEST(WindowsFacts, AWholeMachineAsWindowsAnswers) {
  const TModelled machine;
  const TFacts f = GatherWindowsFacts(machine.Sources(), std::nullopt, kRyzen);
  EXPECT_EQ(f.processor.family, 0x17u);
  EXPECT_EQ(f.logicalProcessors.value, 8u);
  EXPECT_EQ(f.maxMhz.value, 2400u);
  EXPECT_EQ(f.installedBytes.value, 8 * kGiB);
  EXPECT_EQ(f.systemDiskBytes.value, 80 * kGiB);
  EXPECT_EQ(f.partitionStyle.value, TPartitionStyle::kGpt);
  EXPECT_EQ(f.firmware.value, TFirmware::kUefi);
  EXPECT_EQ(f.secureBoot.value, true);
  EXPECT_EQ(f.tpmVersion, 2);
  EXPECT_FALSE(f.tableRead);
  const TResult result = Judge(f);
  EXPECT_EQ(result.verdict, TVerdict::kCapable);
  EXPECT_EQ(Requirement(result, "memory").text, "S\u00ed (8 GB instalados)");

  // With the firmware's table: its speed wins over the registry's; Windows' installed
  // memory over the table's sum.
  const TFacts table = GatherWindowsFacts(machine.Sources(), FirmwareTable(true, true), kRyzen);
  EXPECT_TRUE(table.tableRead);
  EXPECT_EQ(table.maxMhz.value, 3200u);
  EXPECT_EQ(table.installedBytes.value, 8 * kGiB);
  EXPECT_EQ(table.firmwareHasUefi, true);
  EXPECT_EQ(table.tableTpmVersion, 2);
}

// Each case changes what Windows answers (and whether the firmware's table was read) and
// names the requirement whose line it changes.
TEST(WindowsFacts, EachSourceAnsweringOtherwiseFailingOrMissing) {
  const struct {
    const char* what;
    std::function<void(TModelled&)> change;
    std::optional<TRawSMBiosTable> table;
    const char* key;
    TCheckState state;
    std::string text;
  } cases[] = {
      {"TPM 2.0", [](TModelled&) {}, std::nullopt, "tpm", TCheckState::kMet, "S\u00ed (TPM 2.0)"},
      {"TPM 1.2", [](TModelled& m) { m.tpm = TTpmAnswer::kVersion12; }, std::nullopt, "tpm",
       TCheckState::kNotMet, "No (TPM 1.2)"},
      {"no TPM, the table names none", [](TModelled& m) { m.tpm = TTpmAnswer::kNotFound; },
       FirmwareTable(true, false), "tpm", TCheckState::kNotMet, "No (no se ve ning\u00fan TPM)"},
      {"no TPM, no table", [](TModelled& m) { m.tpm = TTpmAnswer::kNotFound; }, std::nullopt, "tpm",
       TCheckState::kNotMet, "No (no se ve ning\u00fan TPM)"},
      {"no TPM, the table names a TPM 2.0", [](TModelled& m) { m.tpm = TTpmAnswer::kNotFound; },
       FirmwareTable(true, true), "tpm", TCheckState::kCanEnable,
       "Se puede activar (TPM 2.0 desactivado)"},
      {"tbs.dll or Tbsi_GetDeviceInfo missing", [](TModelled& m) { m.tpm = TTpmAnswer::kUnknown; },
       FirmwareTable(true, true), "tpm", TCheckState::kUnknown,
       "No se sabe (Windows no da la informaci\u00f3n del TPM: tpm.msc la muestra)"},
      {"Secure Boot on", [](TModelled&) {}, std::nullopt, "secure_boot", TCheckState::kMet,
       "S\u00ed (activado)"},
      {"Secure Boot capable, off",
       [](TModelled& m) {
         m.secureBoot = {false, true};
       },
       std::nullopt, "secure_boot", TCheckState::kMet,
       "S\u00ed (est\u00e1 desactivado, y Windows 11 lo acepta as\u00ed)"},
      {"Secure Boot not capable",
       [](TModelled& m) {
         m.secureBoot = {false, false};
       },
       std::nullopt, "secure_boot", TCheckState::kNotMet, "No (el firmware no lo tiene)"},
      {"the registry's state only, off",
       [](TModelled& m) {
         m.secureBoot = {false, std::nullopt};
       },
       std::nullopt, "secure_boot", TCheckState::kMet,
       "S\u00ed (est\u00e1 desactivado, y Windows 11 lo acepta as\u00ed)"},
      {"neither the class nor the registry", [](TModelled& m) { m.secureBoot = {}; }, std::nullopt,
       "secure_boot", TCheckState::kUnknown,
       "No se sabe (Windows no lo dice: msinfo32 muestra el arranque seguro)"},
      {"firmware UEFI", [](TModelled&) {}, std::nullopt, "uefi", TCheckState::kMet, "S\u00ed"},
      {"legacy boot, the table says UEFI",
       [](TModelled& m) { m.firmware = TFirmwareAnswer::kBios; }, FirmwareTable(true, true), "uefi",
       TCheckState::kCanEnable, "Se puede activar (arranca en modo heredado)"},
      {"legacy boot, the table says no UEFI",
       [](TModelled& m) { m.firmware = TFirmwareAnswer::kBios; }, FirmwareTable(false, true),
       "uefi", TCheckState::kNotMet, "No (el firmware solo arranca en modo heredado)"},
      {"legacy boot, an SMBIOS 2.7 table without UEFI",
       [](TModelled& m) { m.firmware = TFirmwareAnswer::kBios; }, FirmwareTable(false, true, 2, 7),
       "uefi", TCheckState::kNotMet, "No (el firmware solo arranca en modo heredado)"},
      {"legacy boot, an SMBIOS 2.6 table, the last before the bit",
       [](TModelled& m) { m.firmware = TFirmwareAnswer::kBios; }, FirmwareTable(false, true, 2, 6),
       "uefi", TCheckState::kUnknown,
       "No se sabe (si hay UEFI: hoy arranca en modo heredado; lo dice la configuraci\u00f3n "
       "del firmware)"},
      {"legacy boot, an SMBIOS 2.4 table, whose bit means nothing yet",
       [](TModelled& m) { m.firmware = TFirmwareAnswer::kBios; }, FirmwareTable(false, true, 2, 4),
       "uefi", TCheckState::kUnknown,
       "No se sabe (si hay UEFI: hoy arranca en modo heredado; lo dice la configuraci\u00f3n "
       "del firmware)"},
      {"firmware type unknown", [](TModelled& m) { m.firmware = TFirmwareAnswer::kUnknown; },
       FirmwareTable(true, true), "uefi", TCheckState::kUnknown,
       "No se sabe (Windows no dice c\u00f3mo arranc\u00f3: msinfo32 muestra el modo de BIOS)"},
      {"firmware type unknown, Secure Boot on",
       [](TModelled& m) { m.firmware = TFirmwareAnswer::kUnknown; }, FirmwareTable(true, true),
       "secure_boot", TCheckState::kUnknown, "No se sabe (depende de UEFI)"},
      {"installed memory from Windows", [](TModelled&) {}, FirmwareTable(true, true), "memory",
       TCheckState::kMet, "S\u00ed (8 GB instalados)"},
      {"installed memory failing: the table's sum", [](TModelled& m) { m.installedKib.reset(); },
       FirmwareTable(true, true), "memory", TCheckState::kMet, "S\u00ed (4 GB instalados)"},
      {"installed memory 0, no table: what is usable",
       [](TModelled& m) {
         m.installedKib = 0;
         m.usableBytes = 3900ull * 1024 * 1024;
       },
       std::nullopt, "memory", TCheckState::kMet, "S\u00ed (3,8 GB utilizables: 4 GB instalados)"},
      {"a GPT volume of 64 GB", [](TModelled& m) { m.volume.bytes = 64 * kGiB; }, std::nullopt,
       "system_disk", TCheckState::kMet, "S\u00ed (64 GB, GPT)"},
      {"a volume of 63.9 GB", [](TModelled& m) { m.volume.bytes = 64 * kGiB - 100'000'000; },
       std::nullopt, "system_disk", TCheckState::kNotMet, "No (63,9 GB, GPT; pide 64 GB)"},
      {"an MBR disk",
       [](TModelled& m) {
         m.volume.bytes = 256 * kGiB;
         m.volume.style = TPartitionStyle::kMbr;
       },
       std::nullopt, "system_disk", TCheckState::kMet,
       "S\u00ed (256 GB, MBR; MBR2GPT de Windows lo pasa a GPT, luego se activa UEFI)"},
      {"a RAW disk",
       [](TModelled& m) {
         m.volume = {80 * kGiB, std::nullopt, true, {}};
       },
       std::nullopt, "system_disk", TCheckState::kMet, "S\u00ed (80 GB)"},
      {"no volume",
       [](TModelled& m) {
         m.volume = {std::nullopt, std::nullopt, false, "sin volumen"};
       },
       std::nullopt, "system_disk", TCheckState::kUnknown,
       "No se sabe (sin volumen: Administraci\u00f3n de discos lo muestra)"},
      {"no speed anywhere", [](TModelled& m) { m.registryMhz.reset(); }, std::nullopt,
       "cores_and_speed", TCheckState::kUnknown,
       "No se sabe (ni el firmware ni Windows dicen la velocidad: la muestra la "
       "configuraci\u00f3n del firmware)"},
      {"the registry's speed 0, no table", [](TModelled& m) { m.registryMhz = 0; }, std::nullopt,
       "cores_and_speed", TCheckState::kUnknown,
       "No se sabe (ni el firmware ni Windows dicen la velocidad: la muestra la "
       "configuraci\u00f3n del firmware)"},
      {"one logical processor", [](TModelled& m) { m.logicalProcessors = 1; }, std::nullopt,
       "cores_and_speed", TCheckState::kNotMet, "No (1 procesador l\u00f3gico; pide 2)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TModelled machine;
    c.change(machine);
    const TResult result = Judge(GatherWindowsFacts(machine.Sources(), c.table, kRyzen));
    const TRequirementResult r = Requirement(result, c.key);
    EXPECT_EQ(r.state, c.state);
    EXPECT_EQ(r.text, c.text);
  }
}

// The firmware's memory devices added up when Windows does not say what is installed: a
// module of unknown size (Size FFFFh, DSP0134 7.18.5) adds nothing, and the rest decides
// only when it is enough by itself.
TEST(WindowsFacts, AModuleOfUnknownSizeCountsOnlyWhenTheRestIsEnough) {
  const auto table = [](std::initializer_list<std::uint16_t> sizesMb) {
    test::TTableBuilder builder;
    builder.AddFormatted(0, 1, test::Formatted(0x18, {{0x13, 0x08}}));
    std::uint16_t handle = 2;
    for (const std::uint16_t size : sizesMb) {
      test::Bytes memory = test::Formatted(0x15);
      test::PutWord(memory, 0x0C, size);
      builder.AddFormatted(17, handle++, memory);
    }
    TRawSMBiosTable raw;
    raw.MajorVersion = 3;
    raw.MinorVersion = 2;
    raw.Data = builder.End().bytes();
    return raw;
  };
  TModelled machine;
  machine.installedKib.reset();
  const TFacts enough = GatherWindowsFacts(machine.Sources(), table({4096, 4096, 0xFFFF}), kRyzen);
  EXPECT_EQ(enough.installedBytes.value, 8 * kGiB);
  EXPECT_EQ(Requirement(Judge(enough), "memory").text, "S\u00ed (8 GB instalados)");
  const TFacts exactly = GatherWindowsFacts(machine.Sources(), table({4096, 0xFFFF}), kRyzen);
  EXPECT_EQ(exactly.installedBytes.value, 4 * kGiB);  // 4 GB known is enough already
  machine.usableBytes = 3300ull * 1024 * 1024;        // neither surely 4 GB nor surely short
  const TFacts shortOf = GatherWindowsFacts(machine.Sources(), table({2048, 0xFFFF}), kRyzen);
  EXPECT_FALSE(shortOf.installedBytes.value);
  EXPECT_EQ(Requirement(Judge(shortOf), "memory").state, TCheckState::kUnknown);
}

// A Core i5-8210Y (Amber Lake Y, 806E9): Windows' "Platform Specific Field 1" decides,
// 10h for it and C0h for the Kaby Lake parts of the same signature.
TEST(WindowsFacts, ThePlatformIdFromTheRegistryDecidesStepping9) {
  const TCpuidSnapshot amberLake = ReadCpuidSnapshot(test::TFakeProcessor(
      {{0, {0x16, 0x756E6547, 0x6C65746E, 0x49656E69}}, {1, {0x000806E9, 0, kSse42AndPopcnt, 0}}}));
  const struct {
    std::optional<unsigned> mask;
    TCheckState state;
  } cases[] = {{0x10, TCheckState::kMet},
               {0xC0, TCheckState::kNotMet},
               {0, TCheckState::kUnknown},
               {std::nullopt, TCheckState::kUnknown}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask.value_or(999));
    TModelled machine;
    machine.platformMask = c.mask;
    const TFacts f = GatherWindowsFacts(machine.Sources(), std::nullopt, amberLake);
    EXPECT_EQ(Requirement(Judge(f), "processor").state, c.state);
  }
}

// Windows' raw answers: SYSTEM_SECUREBOOT_INFORMATION is {SecureBootEnabled,
// SecureBootCapable} (winternl's layout); UEFISecureBootEnabled 1 can only be capable;
// Tbsi_GetDeviceInfo's TBS_E_TPM_NOT_FOUND (8028400Fh, tbs.h) is no TPM.
// A TPM 1.2 gets the firmware-update advice only when its device structure sets
// Characteristics bit 3 and not bit 2.
TEST(WindowsFacts, TheTpmUpdateAdviceFollowsCharacteristicsBit3) {
  const struct {
    bool visible;
    std::uint8_t characteristics;
    bool advice;
  } cases[] = {{true, 0x08, true},  {true, 0x04, false}, {true, 0x0C, false},
               {true, 0x10, false}, {false, 0x08, true}, {false, 0x04, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.visible << " " << int{c.characteristics});
    TModelled machine;
    machine.tpm = c.visible ? TTpmAnswer::kVersion12 : TTpmAnswer::kNotFound;
    const TFacts f = GatherWindowsFacts(
        machine.Sources(), FirmwareTable(true, true, 3, 2, 1, c.characteristics), kRyzen);
    const TRequirementResult tpm = Requirement(Judge(f), "tpm");
    EXPECT_EQ(tpm.state, TCheckState::kNotMet);
    EXPECT_EQ(tpm.advice.find("actualizaci\u00f3n") != std::string::npos, c.advice) << tpm.advice;
  }
}

// The machine's maker and model come from the firmware's System Information (type 1:
// Manufacturer at 04h, Product Name at 05h, DSP0134 7.2), as the processor rule needs.
TEST(WindowsFacts, TheMachinesModelFromTypeOne) {
  test::TTableBuilder builder;
  builder.AddFormatted(1, 1, test::Formatted(0x08, {{0x04, 1}, {0x05, 2}}),
                       {"Microsoft Corporation", "Surface Studio 2"});
  TRawSMBiosTable raw;
  raw.MajorVersion = 3;
  raw.MinorVersion = 2;
  raw.Data = builder.End().bytes();
  const TFacts f = GatherWindowsFacts(TModelled().Sources(), raw, kRyzen);
  EXPECT_EQ(f.systemManufacturer, "Microsoft Corporation");
  EXPECT_EQ(f.systemProduct, "Surface Studio 2");
}

// The key databases from the firmware's variables, which Windows gives an administrator
// alone: the line says so otherwise, and who could read them.
TEST(WindowsFacts, TheSecureBootKeysFromTheFirmwaresVariables) {
  TModelled machine;
  TFacts f = GatherWindowsFacts(machine.Sources(), std::nullopt, kRyzen);
  EXPECT_EQ(Judge(f).certificates.text,
            "No se sabe (Windows solo deja leer las claves del firmware a un administrador)");
  EXPECT_EQ(Judge(f).certificates.action, TAction::kMoreRights);
  EXPECT_EQ(f.secureBootKeysSource, "");
  machine.keys = TMeasured<TSecureBootKeys>::Of(
      {{"Microsoft Corporation KEK CA 2011"}, {"Microsoft Windows Production PCA 2011"}});
  f = GatherWindowsFacts(machine.Sources(), std::nullopt, kRyzen);
  EXPECT_EQ(Judge(f).certificates.text, "No (solo los de 2011)");
  EXPECT_EQ(f.secureBootKeysSource, "firmware_variables");
}

// Without the firmware's variables, Windows' record of its certificate update and the
// System log's newest event about it answer what they can, and the source says so.
// Values as Microsoft documents them: UEFICA2023Status (NotStarted, InProgress,
// Updated), WindowsUEFICA2023Capable (0 not in db, 1 in db, 2 in db and its boot manager
// starting), AvailableUpdates (0x5944 every step to do, the bits cleared as each ends)
// and UEFICA2023Error (non-zero: a step failed) in KB5068202; AvailableUpdates left at
// 0x4004 when only the KEK is missing, for want of one signed by the maker's platform
// key (Microsoft's Arden White, Secure Boot AMA, February 2026); events 1801 (update
// needed) and 1808 (done) in KB5016061, 1802 (a known firmware problem, SkipReason
// KI_3: Fujitsu FCCL firmware) and 1803 (no PK-signed KEK) in KB5083344; the badge's
// colours in KB5087130 (green: nothing to do; yellow: a recommendation; red: needs
// attention now).
TEST(WindowsFacts, TheCertificatesFromWindowsServicingRecord) {
  const std::string admin =
      "No se sabe (Windows solo deja leer las claves del firmware a un administrador)";
  const auto event = [](unsigned id, std::string skip = {}) {
    return TSecureBootEvent{id, "2026-11-10T08:00:00.0000000Z", std::move(skip)};
  };
  const struct {
    const char* source;
    TCertificateServicing record;
    std::string text;
    TAdvice advice;
    TAction tell;
  } cases[] = {
      {"KB5068202 Updated",
       {"Updated", 2, 0x4000, 0, {}, {}},
       "S\u00ed (seg\u00fan Windows Update; Seguridad de Windows: verde)",
       TAdvice::kNone,
       TAction::kNone},
      {"KB5068202 Updated, nothing else",
       {"Updated", {}, {}, {}, {}, {}},
       "S\u00ed (seg\u00fan Windows Update; Seguridad de Windows: verde)",
       TAdvice::kNone,
       TAction::kNone},
      {"KB5016061 1808",
       {"InProgress", 2, {}, {}, event(1808), {}},
       "S\u00ed (seg\u00fan Windows Update, evento 1808; Seguridad de Windows: verde)",
       TAdvice::kNone,
       TAction::kNone},
      {"KB5068202 InProgress",
       {"InProgress", 1, {}, {}, {}, {}},
       "No (Windows Update los est\u00e1 instalando; Seguridad de Windows: amarillo)",
       TAdvice::kInstall2023Certificates,
       TAction::kNone},
      {"KB5068202 0x5944 set",
       {"NotStarted", {}, 0x5944, 0, {}, {}},
       "No (Windows Update los est\u00e1 instalando; Seguridad de Windows: amarillo)",
       TAdvice::kInstall2023Certificates,
       TAction::kNone},
      {"AMA 0x4004",
       {"InProgress", 2, 0x4004, 0, {}, {}},
       "No (falta un KEK de 2023 firmado por el fabricante del equipo; Seguridad de Windows: "
       "amarillo)",
       TAdvice::kMakersFirmwareForCertificates,
       TAction::kNone},
      {"KB5083344 1803",
       {"InProgress", 2, {}, {}, event(1803), {}},
       "No (falta un KEK de 2023 firmado por el fabricante del equipo, evento 1803; Seguridad "
       "de Windows: amarillo)",
       TAdvice::kMakersFirmwareForCertificates,
       TAction::kNone},
      {"KB5083344 1802 KI_3",
       {"NotStarted", 0, 0x5944, {}, event(1802, "KI_3"), {}},
       "No (Windows no los instala en este firmware por el problema conocido KI_3, evento "
       "1802; Seguridad de Windows: rojo)",
       TAdvice::kMakersFirmwareForCertificates,
       TAction::kNone},
      {"KB5083344 1802 without a reason",
       {"", {}, {}, {}, event(1802), {}},
       "No (Windows no los instala en este firmware por un problema conocido del firmware, "
       "evento 1802; Seguridad de Windows: rojo)",
       TAdvice::kMakersFirmwareForCertificates,
       TAction::kNone},
      // E_ACCESSDENIED, as winerror.h numbers it.
      {"KB5068202 UEFICA2023Error",
       {"InProgress", 1, 0x5904, 0x80070005, {}, {}},
       "No (Windows Update no pudo instalarlos: error 0x80070005; Seguridad de Windows: "
       "amarillo)",
       TAdvice::kInstall2023Certificates,
       TAction::kNone},
      {"KB5016061 1801",
       {"NotStarted", {}, 0, 0, event(1801), {}},
       "No (faltan, y Windows Update a\u00fan no los ha instalado, evento 1801; Seguridad de "
       "Windows: amarillo)",
       TAdvice::kInstall2023Certificates,
       TAction::kNone},
      {"KB5068202 capable 0",
       {"NotStarted", 0, {}, {}, {}, {}},
       "No (seg\u00fan Windows Update falta Windows UEFI CA 2023; Seguridad de Windows: "
       "amarillo)",
       TAdvice::kInstall2023Certificates,
       TAction::kNone},
      {"KB5068202 capable 1",
       {"NotStarted", 1, {}, {}, {}, {}},
       "No se sabe (Windows UEFI CA 2023 est\u00e1; del KEK solo sabe un administrador)",
       TAdvice::kNone,
       TAction::kMoreRights},
      // "NotStarted" alone is also what an updated machine may show: it tells nothing.
      {"KB5068202 NotStarted alone",
       {"NotStarted", {}, {}, {}, {}, {}},
       admin,
       TAdvice::kNone,
       TAction::kMoreRights},
      {"a log that does not answer",
       {"NotStarted",
        {},
        0,
        {},
        {},
        "el registro de eventos no ha respondido (EvtQuery, error 120)"},
       "No se sabe (Windows solo deja leer las claves del firmware a un administrador; el "
       "registro de eventos no ha respondido (EvtQuery, error 120))",
       TAdvice::kNone,
       TAction::kMoreRights},
  };
  for (const auto& c : cases) {
    TModelled machine;
    machine.servicing = c.record;
    const TFacts f = GatherWindowsFacts(machine.Sources(), std::nullopt, kRyzen);
    const TRequirementResult line = Judge(f).certificates;
    EXPECT_EQ(line.text, c.text) << c.source;
    EXPECT_EQ(line.advice, c.advice == TAdvice::kNone ? "" : AdviceOf(c.advice).text) << c.source;
    EXPECT_EQ(line.action, c.advice == TAdvice::kNone ? c.tell : AdviceOf(c.advice).action)
        << c.source;
    EXPECT_EQ(f.secureBootKeysSource, "servicing_registry") << c.source;
  }

  // The firmware's variables, where they answer, say what is missing; the record says
  // why it stays so, and who acts.
  TModelled administrator;
  administrator.servicing =
      TCertificateServicing{"InProgress", 0, 0x5944, 0, event(1802, "KI_4"), {}};
  administrator.keys = TMeasured<TSecureBootKeys>::Of(
      {{"Microsoft Corporation KEK CA 2011"}, {"Microsoft Windows Production PCA 2011"}});
  TFacts f = GatherWindowsFacts(administrator.Sources(), std::nullopt, kRyzen);
  EXPECT_EQ(Judge(f).certificates.text,
            "No (solo los de 2011; Windows no los instala en este firmware por el problema "
            "conocido KI_4, evento 1802; Seguridad de Windows: rojo)");
  EXPECT_EQ(Judge(f).certificates.action, TAction::kFirmwareUpdate);
  EXPECT_EQ(f.secureBootKeysSource, "firmware_variables");
  administrator.servicing = TCertificateServicing{"Updated", 2, 0x4000, 0, event(1808), {}};
  f = GatherWindowsFacts(administrator.Sources(), std::nullopt, kRyzen);
  EXPECT_EQ(Judge(f).certificates.text, "No (solo los de 2011)");
  EXPECT_EQ(Judge(f).certificates.action, TAction::kWindowsTool);
}

// Events as Windows' event log API renders them (EvtRenderEventXml), in the schema
// Microsoft documents for every event (EventID with or without Qualifiers, TimeCreated's
// SystemTime); 1802's SkipReason as KB5083344 writes it.
TEST(WindowsFacts, CertificateEventsDecoded) {
  const std::string head =
      "<Event xmlns='http://schemas.microsoft.com/win/2004/08/events/event'><System>"
      "<Provider Name='Microsoft-Windows-TPM-WMI' Guid='{7d5387b0-cbe0-11da-a94d-"
      "0800200c9a66}'/>";
  const auto blocked = SecureBootEventFromXml(
      head +
      "<EventID Qualifiers='0'>1802</EventID><TimeCreated SystemTime='2026-03-06T10:15:00."
      "1234567Z'/></System><EventData><Data>SkipReason: KI_3</Data></EventData></Event>");
  ASSERT_TRUE(blocked);
  EXPECT_EQ(blocked->id, 1802u);
  EXPECT_EQ(blocked->timeUtc, "2026-03-06T10:15:00.1234567Z");
  EXPECT_EQ(blocked->skipReason, "KI_3");
  const auto done = SecureBootEventFromXml(
      head + "<EventID>1808</EventID><TimeCreated SystemTime=\"2026-11-10T08:00:00Z\"/>");
  ASSERT_TRUE(done);
  EXPECT_EQ(done->id, 1808u);
  EXPECT_EQ(done->timeUtc, "2026-11-10T08:00:00Z");
  EXPECT_EQ(done->skipReason, "");
  // A time that is not one, and a KI_ inside a longer word, are left out; no EventID, or
  // one cut off, is no event.
  const auto odd = SecureBootEventFromXml(
      head + "<EventID>1801</EventID><TimeCreated SystemTime='<script>'/><Data>XKI_3 KI_</Data>");
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->timeUtc, "");
  EXPECT_EQ(odd->skipReason, "");
  const auto long_ = SecureBootEventFromXml(
      head + "<EventID>1801</EventID><TimeCreated SystemTime='" + std::string(60, '9') + "'/>");
  ASSERT_TRUE(long_);
  EXPECT_EQ(long_->timeUtc, "");
  EXPECT_FALSE(SecureBootEventFromXml(head + "</System></Event>"));
  EXPECT_FALSE(SecureBootEventFromXml(head + "<EventID>18"));
  EXPECT_FALSE(SecureBootEventFromXml("<EventID>"));

  // At the edges of each part. An event's ID is a 16-bit number (the event schema's
  // UInt16): one to five digits. A time is at most 40 characters (the schema's
  // xs:dateTime with seven decimals is 28); a SkipReason "KI_" and one to five digits, a
  // word of its own whatever letter, digit or underscore stands beside it.
  const std::string time40 = "2026-03-06T10:15:00.1234567890123456789Z";
  const struct {
    std::string xml;
    std::optional<unsigned> id;
    const char* time;
    const char* skip;
  } cases[] = {
      {"<EventID>7</EventID>", 7, "", ""},
      {"<EventID>65535</EventID>", 65535, "", ""},
      {"<EventID>180212</EventID>", std::nullopt, "", ""},
      {"<EventID>1802</EventID><TimeCreated SystemTime='" + time40 + "'/>", 1802,
       "2026-03-06T10:15:00.1234567890123456789Z", ""},
      {"<EventID>1802</EventID><TimeCreated SystemTime='" + time40 + "0'/>", 1802, "", ""},
      {"<EventID>1802</EventID><Data>KI_19</Data>", 1802, "", "KI_19"},
      {"<EventID>1802</EventID><Data>KI_12345</Data>", 1802, "", "KI_12345"},
      {"<EventID>1802</EventID><Data>KI_123456</Data>", 1802, "", ""},
      {"<EventID>1802</EventID><Data>KI_3</Data>", 1802, "", "KI_3"},
      {"<EventID>1802</EventID><Data>0KI_3 9KI_3 AKI_3 ZKI_3 aKI_3 zKI_3 _KI_3</Data>", 1802, "",
       ""},
      {"<EventID>1802</EventID><Data>KI_30 KI_3A KI_3Z KI_3a KI_3z KI_3_ KI_9</Data>", 1802, "",
       "KI_30"},
      {"<EventID>1802</EventID><Data>KI_3A KI_3Z KI_3a KI_3z KI_3_ @KI_8@</Data>", 1802, "",
       "KI_8"},
  };
  // At the text's first bytes too.
  EXPECT_EQ(SecureBootEventFromXml("KI_3 <EventID>1802</EventID>")->skipReason, "KI_3");
  EXPECT_EQ(SecureBootEventFromXml("xKI_3 <EventID>1802</EventID>")->skipReason, "");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    const auto event = SecureBootEventFromXml(head + c.xml);
    ASSERT_EQ(event.has_value(), c.id.has_value());
    if (event) {
      EXPECT_EQ(event->id, *c.id);
      EXPECT_EQ(event->timeUtc, c.time);
      EXPECT_EQ(event->skipReason, c.skip);
    }
  }
}

TEST(WindowsFacts, RawAnswersDecoded) {
  const TSecureBootAnswer offCapable = SecureBootFromSystemInformation({0, 1});
  EXPECT_EQ(offCapable.enabled, false);
  EXPECT_EQ(offCapable.capable, true);
  const TSecureBootAnswer onCapable = SecureBootFromSystemInformation({1, 1});
  EXPECT_EQ(onCapable.enabled, true);
  EXPECT_EQ(SecureBootFromSystemInformation({0, 0}).capable, false);

  EXPECT_EQ(SecureBootFromRegistry(1).capable, true);
  EXPECT_EQ(SecureBootFromRegistry(0).enabled, false);
  EXPECT_EQ(SecureBootFromRegistry(0).capable, std::nullopt);
  EXPECT_EQ(SecureBootFromRegistry(std::nullopt).enabled, std::nullopt);

  EXPECT_EQ(TpmFromDeviceInfo(0x8028400F, 0), TTpmAnswer::kNotFound);
  EXPECT_EQ(TpmFromDeviceInfo(0, 2), TTpmAnswer::kVersion20);
  EXPECT_EQ(TpmFromDeviceInfo(0, 1), TTpmAnswer::kVersion12);
  EXPECT_EQ(TpmFromDeviceInfo(0, 3), TTpmAnswer::kUnknown);
  EXPECT_EQ(TpmFromDeviceInfo(0x80284001, 2), TTpmAnswer::kUnknown);  // TBS_E_INTERNAL_ERROR

  // FIRMWARE_TYPE, as winnt.h numbers it (GetFirmwareType's answer).
  EXPECT_EQ(FirmwareFromType(0), TFirmwareAnswer::kUnknown);  // FirmwareTypeUnknown
  EXPECT_EQ(FirmwareFromType(1), TFirmwareAnswer::kBios);     // FirmwareTypeBios
  EXPECT_EQ(FirmwareFromType(2), TFirmwareAnswer::kUefi);     // FirmwareTypeUefi
  EXPECT_EQ(FirmwareFromType(3), TFirmwareAnswer::kUnknown);  // FirmwareTypeMax

  // PARTITION_STYLE, as Microsoft's documentation of the enumeration numbers it.
  const struct {
    std::uint32_t style;
    std::optional<TPartitionStyle> decoded;
    bool raw;
  } styles[] = {{0, TPartitionStyle::kMbr, false},  // PARTITION_STYLE_MBR
                {1, TPartitionStyle::kGpt, false},  // PARTITION_STYLE_GPT
                {2, std::nullopt, true}};           // PARTITION_STYLE_RAW
  for (const auto& c : styles) {
    TSystemVolume volume;
    PartitionStyleFromIoctl(c.style, volume);
    EXPECT_EQ(volume.style, c.decoded) << c.style;
    EXPECT_EQ(volume.raw, c.raw) << c.style;
  }
#if defined(_WIN32)
  EXPECT_EQ(PARTITION_STYLE_MBR, 0);
  EXPECT_EQ(PARTITION_STYLE_GPT, 1);
  EXPECT_EQ(PARTITION_STYLE_RAW, 2);
#endif

  // Secure Boot off in the registry, nothing else known: the JSON's "capable" stays null.
  TModelled registryOff;
  registryOff.secureBoot = SecureBootFromRegistry(0);
  const TFacts f = GatherWindowsFacts(registryOff.Sources(), std::nullopt, kRyzen);
  EXPECT_EQ(f.secureBootCapable, std::nullopt);
  registryOff.secureBoot = SecureBootFromRegistry(1);
  EXPECT_EQ(GatherWindowsFacts(registryOff.Sources(), std::nullopt, kRyzen).secureBootCapable,
            true);
}

#if defined(_WIN32)
// The platform ID as Windows keeps it, read by the program's own source: the value
// written into this (Wine) machine's registry comes back, and without it there is none.
TEST(WindowsFacts, ThePlatformIdIsReadFromWindowsRegistryValue) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kCentralProcessorKey, 0, nullptr, 0,
                            KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const DWORD amberLake = 0x80;  // a one-bit mask: platform ID 7
  ASSERT_EQ(RegSetValueExW(key, L"Platform Specific Field 1", 0, REG_DWORD,
                           reinterpret_cast<const BYTE*>(&amberLake), sizeof amberLake),
            ERROR_SUCCESS);
  EXPECT_EQ(SystemWindowsSources().platformMask(), 0x80u);
  RegDeleteValueW(key, L"Platform Specific Field 1");
  EXPECT_EQ(SystemWindowsSources().platformMask(), std::nullopt);
  RegCloseKey(key);
}

// Windows' record of its certificate update, read by the program's own source from this
// (Wine) machine's registry, where no update ever wrote it.
TEST(WindowsFacts, TheCertificateServicingIsReadFromWindowsRegistry) {
  EXPECT_EQ(SystemWindowsSources().certificateServicing(), std::nullopt);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSecureBootServicingKey, 0, nullptr, 0,
                            KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const wchar_t status[] = L"InProgress";  // stored without its null character
  ASSERT_EQ(RegSetValueExW(key, L"UEFICA2023Status", 0, REG_SZ,
                           reinterpret_cast<const BYTE*>(status), sizeof status - sizeof(wchar_t)),
            ERROR_SUCCESS);
  const DWORD inDb = 1;
  ASSERT_EQ(RegSetValueExW(key, L"WindowsUEFICA2023Capable", 0, REG_DWORD,
                           reinterpret_cast<const BYTE*>(&inDb), sizeof inDb),
            ERROR_SUCCESS);
  // Only the KEK left (KB5068202's bits; 0x4004 as Microsoft's AMA describes it), and
  // no error.
  const DWORD kekOnly = 0x4004;
  const DWORD noError = 0;
  ASSERT_EQ(RegSetValueExW(key, L"AvailableUpdates", 0, REG_DWORD,
                           reinterpret_cast<const BYTE*>(&kekOnly), sizeof kekOnly),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(key, L"UEFICA2023Error", 0, REG_DWORD,
                           reinterpret_cast<const BYTE*>(&noError), sizeof noError),
            ERROR_SUCCESS);
  const auto servicing = SystemWindowsSources().certificateServicing();
  for (const wchar_t* name : {L"UEFICA2023Status", L"WindowsUEFICA2023Capable", L"AvailableUpdates",
                              L"UEFICA2023Error"}) {
    RegDeleteValueW(key, name);
  }
  RegCloseKey(key);
  RegDeleteKeyW(HKEY_LOCAL_MACHINE, kSecureBootServicingKey);
  ASSERT_TRUE(servicing);
  EXPECT_EQ(servicing->status, "InProgress");
  EXPECT_EQ(servicing->windowsCaCapable, 1u);
  EXPECT_EQ(servicing->availableUpdates, 0x4004u);
  EXPECT_EQ(servicing->error, 0u);
  // Wine's event log API answers no query (its EvtQuery is a stub that fails with
  // ERROR_INVALID_FUNCTION): no event, and the step that refused.
  EXPECT_EQ(servicing->event, std::nullopt);
  EXPECT_EQ(servicing->eventUnknown.rfind("el registro de eventos no ha respondido (EvtQuery, ", 0),
            0u)
      << servicing->eventUnknown;
}

// An event log that answers as Microsoft documents wevtapi's functions (EvtQuery, EvtNext,
// EvtRender with EvtRenderEventXml: a first call for the size, failing with
// ERROR_INSUFFICIENT_BUFFER; EvtClose), for what Wine's stub of EvtQuery never answers.
struct TFakeEventLog {
  DWORD queryError = 0;  // EvtQuery fails with it; 0: a result set
  DWORD nextError = 0;   // EvtNext fails with it; 0: it gives `nextReturned` events
  DWORD nextReturned = 1;
  bool sizeCallSucceeds = false;      // EvtRender's first call, against the documentation
  std::optional<DWORD> sizeReported;  // what that call says it needs; none: the text's size
  DWORD renderError = 0;              // EvtRender's second call fails with it
  std::wstring xml;
  // What the reader asked, and the handles handed out and not yet closed.
  std::wstring channel;
  DWORD flags = 0;
  DWORD asked = 0;          // events asked of EvtNext: its array holds that many
  DWORD nextFlags = 0;      // EvtNext's, which must be 0
  DWORD sizeCallBytes = 0;  // the buffer's size that EvtRender's first call gives
  int open = 0;
};
TFakeEventLog* g_log = nullptr;

EVT_HANDLE WINAPI FakeQuery(EVT_HANDLE, LPCWSTR channel, LPCWSTR, DWORD flags) {
  g_log->channel = channel, g_log->flags = flags;
  if (g_log->queryError != 0) {
    SetLastError(g_log->queryError);
    return nullptr;
  }
  ++g_log->open;
  return reinterpret_cast<EVT_HANDLE>(static_cast<INT_PTR>(1));
}
BOOL WINAPI FakeNext(EVT_HANDLE, DWORD asked, EVT_HANDLE* events, DWORD, DWORD flags,
                     PDWORD returned) {
  g_log->asked = asked, g_log->nextFlags = flags;
  *returned = 0;
  if (g_log->nextError != 0) {
    SetLastError(g_log->nextError);
    return FALSE;
  }
  SetLastError(ERROR_SUCCESS);
  *returned = g_log->nextReturned;
  if (g_log->nextReturned != 0) {
    ++g_log->open;
    events[0] = reinterpret_cast<EVT_HANDLE>(static_cast<INT_PTR>(2));
  }
  return TRUE;
}
BOOL WINAPI FakeRender(EVT_HANDLE, EVT_HANDLE, DWORD, DWORD size, PVOID buffer, PDWORD used,
                       PDWORD properties) {
  const DWORD bytes = static_cast<DWORD>((g_log->xml.size() + 1) * sizeof(wchar_t));
  *properties = 0;
  if (buffer == nullptr) {
    g_log->sizeCallBytes = size;
    *used = g_log->sizeReported.value_or(bytes);
    if (g_log->sizeCallSucceeds) {
      return TRUE;
    }
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  if (g_log->renderError != 0 || size < bytes) {
    SetLastError(g_log->renderError != 0 ? g_log->renderError : ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(buffer, g_log->xml.c_str(), bytes);
  *used = bytes;
  return TRUE;
}
BOOL WINAPI FakeClose(EVT_HANDLE) {
  --g_log->open;
  return TRUE;
}

// The System log's newest certificate event, read through the event log API by the
// program's own reader: each of the API's documented answers, every handle closed.
TEST(WindowsFacts, TheNewestCertificateEventThroughTheEventLogApi) {
  // KB5083344's event 1802, with a letter outside ASCII before its SkipReason (which must
  // not become one that makes KI_3 part of a word).
  const std::wstring blocked =
      L"<Event xmlns='http://schemas.microsoft.com/win/2004/08/events/event'><System>"
      L"<Provider Name='Microsoft-Windows-TPM-WMI'/><EventID>1802</EventID><TimeCreated "
      L"SystemTime='2026-03-06T10:15:00.1234567Z'/></System><EventData><Data>Ma\u0141KI_3"
      L"</Data></EventData></Event>";
  const TEventLogApi api{FakeQuery, FakeNext, FakeRender, FakeClose};
  const struct {
    const char* what;
    std::function<void(TFakeEventLog&)> change;
    std::optional<unsigned> id;
    const char* unknown;  // the start of it
  } cases[] = {
      {"the newest event", [](TFakeEventLog&) {}, 1802, ""},
      {"the query refused", [](TFakeEventLog& l) { l.queryError = ERROR_ACCESS_DENIED; },
       std::nullopt, "el registro de eventos no ha respondido (EvtQuery, error 5)"},
      {"no such event", [](TFakeEventLog& l) { l.nextError = ERROR_NO_MORE_ITEMS; }, std::nullopt,
       ""},
      {"no answer in time", [](TFakeEventLog& l) { l.nextError = ERROR_TIMEOUT; }, std::nullopt,
       "el registro de eventos no ha respondido (EvtNext, error 1460)"},
      {"success without an event", [](TFakeEventLog& l) { l.nextReturned = 0; }, std::nullopt,
       "el registro de eventos no ha respondido (EvtNext, error 0)"},
      {"a size call that succeeds", [](TFakeEventLog& l) { l.sizeCallSucceeds = true; },
       std::nullopt, "el registro de eventos no ha respondido (EvtRender, "},
      {"an empty event", [](TFakeEventLog& l) { l.sizeReported = 0; }, std::nullopt,
       "el registro de eventos no ha respondido (EvtRender, error 122)"},
      {"an event of the largest size taken",
       [](TFakeEventLog& l) { l.sizeReported = kLargestEventXml; }, 1802, ""},
      {"a larger one", [](TFakeEventLog& l) { l.sizeReported = kLargestEventXml + 1; },
       std::nullopt, "el registro de eventos no ha respondido (EvtRender, error 122)"},
      {"the text refused", [](TFakeEventLog& l) { l.renderError = ERROR_INVALID_DATA; },
       std::nullopt, "el registro de eventos no ha respondido (EvtRender, error 13)"},
      {"an event without its number",
       [](TFakeEventLog& l) { l.xml = L"<Event><System></System></Event>"; }, std::nullopt,
       "el registro de eventos dio un evento sin n\u00famero"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TFakeEventLog log;
    log.xml = blocked;
    c.change(log);
    g_log = &log;
    std::string unknown;
    const auto event = NewestCertificateEvent(api, unknown);
    g_log = nullptr;
    EXPECT_EQ(log.open, 0);  // every handle closed
    EXPECT_EQ(log.channel, L"System");
    EXPECT_TRUE(log.flags & EvtQueryReverseDirection);  // the newest first
    if (log.queryError == 0) {
      EXPECT_EQ(log.asked, 1u);
      EXPECT_EQ(log.nextFlags, 0u);
    }
    EXPECT_EQ(log.sizeCallBytes, 0u);
    EXPECT_EQ(unknown.rfind(c.unknown, 0), 0u) << unknown;
    if (*c.unknown == '\0') {
      EXPECT_EQ(unknown, "");
    }
    ASSERT_EQ(event.has_value(), c.id.has_value());
    if (event) {
      EXPECT_EQ(event->id, *c.id);
      EXPECT_EQ(event->timeUtc, "2026-03-06T10:15:00.1234567Z");
      EXPECT_EQ(event->skipReason, "KI_3");
    }
  }
  // A Windows without the API (XP), or a function of it missing.
  for (TEventLogApi missing :
       {TEventLogApi{}, TEventLogApi{FakeQuery, FakeNext, nullptr, FakeClose}}) {
    std::string unknown;
    EXPECT_EQ(NewestCertificateEvent(missing, unknown), std::nullopt);
    EXPECT_EQ(unknown,
              "este Windows no tiene el registro de eventos de Windows Vista y posteriores");
  }
}
#endif

}  // namespace
}  // namespace velmora::windows11
