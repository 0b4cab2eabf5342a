// The Windows 11 check's facts as Windows gives them, from recorded answers of Windows'
// functions: a whole machine, then each source answering otherwise, failing or missing
// (a function that Vista or 7 lacks, Wine's stubs). The lines are the rules' own, the
// same as Linux gives for the same facts.
#include <gtest/gtest.h>

#include <functional>

#include "support/fake_processor.h"
#include "support/table_builder.h"
#include "windows11/rules.h"
#include "windows11/windows_facts.h"

namespace velmora::windows11 {
namespace {

// What Windows answers on a machine with everything: 8 logical processors at 2.4 GHz
// (the registry's "~MHz"), 8 GB installed, 7.8 GB usable, Windows on an 80 GB GPT volume,
// UEFI with Secure Boot on, a TPM 2.0.
struct TRecorded {
  std::optional<unsigned> logicalProcessors = 8;
  std::optional<unsigned> registryMhz = 2400;
  std::optional<std::uint64_t> installedKib = 8ull * 1024 * 1024;
  std::optional<std::uint64_t> usableBytes = 7800ull * 1024 * 1024;
  TSystemVolume volume{80 * kGiB, TPartitionStyle::kGpt, false, {}};
  TFirmwareAnswer firmware = TFirmwareAnswer::kUefi;
  TSecureBootAnswer secureBoot{true, true};
  TTpmAnswer tpm = TTpmAnswer::kVersion20;

  TWindowsSources Sources() const {
    return {[this] { return logicalProcessors; },
            [this] { return registryMhz; },
            [this] { return installedKib; },
            [this] { return usableBytes; },
            [this] { return volume; },
            [this] { return firmware; },
            [this] { return secureBoot; },
            [this] { return tpm; }};
  }
};

// The firmware's table: UEFI support as given, a 3.2 GHz processor, 2 GB + 2 GB, and a
// TPM 2.0 device when asked for.
TRawSMBiosTable FirmwareTable(bool uefi, bool tpm) {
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
    builder.AddFormatted(43, 6, test::Formatted(0x1F, {{0x08, 2}}));
  }
  TRawSMBiosTable raw;
  raw.Data = builder.End().bytes();
  raw.Origin = "firmware";
  return raw;
}

// A Ryzen's signature (family 17h), which Windows 11 takes.
const TCpuidSnapshot kRyzen = ReadCpuidSnapshot(test::TFakeProcessor(
    {{0, {0xD, 0x68747541, 0x444D4163, 0x69746E65}}, {1, {0x00800F82, 0, 0, 0}}}));

TRequirement Requirement(const TResult& result, const std::string& key) {
  for (const TRequirement& r : result.requirements) {
    if (r.key == key) {
      return r;
    }
  }
  ADD_FAILURE() << "no requirement " << key;
  return {};
}

TEST(WindowsFacts, AWholeMachineAsWindowsAnswers) {
  const TRecorded machine;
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
    std::function<void(TRecorded&)> change;
    std::optional<TRawSMBiosTable> table;
    const char* key;
    TCheckState state;
    std::string text;
  } cases[] = {
      {"TPM 2.0", [](TRecorded&) {}, std::nullopt, "tpm", TCheckState::kMet, "S\u00ed (TPM 2.0)"},
      {"TPM 1.2", [](TRecorded& m) { m.tpm = TTpmAnswer::kVersion12; }, std::nullopt, "tpm",
       TCheckState::kNotMet, "No (TPM 1.2)"},
      {"no TPM, the table names none", [](TRecorded& m) { m.tpm = TTpmAnswer::kNotFound; },
       FirmwareTable(true, false), "tpm", TCheckState::kNotMet, "No (no hay TPM)"},
      {"no TPM, the table names a TPM 2.0", [](TRecorded& m) { m.tpm = TTpmAnswer::kNotFound; },
       FirmwareTable(true, true), "tpm", TCheckState::kCanEnable,
       "Se puede activar (TPM 2.0 desactivado)"},
      {"tbs.dll or Tbsi_GetDeviceInfo missing", [](TRecorded& m) { m.tpm = TTpmAnswer::kUnknown; },
       FirmwareTable(true, true), "tpm", TCheckState::kUnknown,
       "No se sabe (Windows no da la informaci\u00f3n del TPM)"},
      {"Secure Boot on", [](TRecorded&) {}, std::nullopt, "secure_boot", TCheckState::kMet,
       "S\u00ed (activado)"},
      {"Secure Boot capable, off",
       [](TRecorded& m) {
         m.secureBoot = {false, true};
       },
       std::nullopt, "secure_boot", TCheckState::kMet, "S\u00ed (desactivado)"},
      {"Secure Boot not capable",
       [](TRecorded& m) {
         m.secureBoot = {false, false};
       },
       std::nullopt, "secure_boot", TCheckState::kNotMet, "No (el firmware no lo tiene)"},
      {"the registry's state only, off",
       [](TRecorded& m) {
         m.secureBoot = {false, std::nullopt};
       },
       std::nullopt, "secure_boot", TCheckState::kMet, "S\u00ed (desactivado)"},
      {"neither the class nor the registry", [](TRecorded& m) { m.secureBoot = {}; }, std::nullopt,
       "secure_boot", TCheckState::kUnknown, "No se sabe (Windows no lo dice)"},
      {"firmware UEFI", [](TRecorded&) {}, std::nullopt, "uefi", TCheckState::kMet, "S\u00ed"},
      {"legacy boot, the table says UEFI",
       [](TRecorded& m) { m.firmware = TFirmwareAnswer::kBios; }, FirmwareTable(true, true), "uefi",
       TCheckState::kCanEnable, "Se puede activar (arranca en modo heredado)"},
      {"legacy boot, the table says no UEFI",
       [](TRecorded& m) { m.firmware = TFirmwareAnswer::kBios; }, FirmwareTable(false, true),
       "uefi", TCheckState::kNotMet, "No (el firmware solo arranca en modo heredado)"},
      {"firmware type unknown", [](TRecorded& m) { m.firmware = TFirmwareAnswer::kUnknown; },
       FirmwareTable(true, true), "uefi", TCheckState::kUnknown,
       "No se sabe (Windows no dice c\u00f3mo arranc\u00f3)"},
      {"installed memory from Windows", [](TRecorded&) {}, FirmwareTable(true, true), "memory",
       TCheckState::kMet, "S\u00ed (8 GB instalados)"},
      {"installed memory failing: the table's sum", [](TRecorded& m) { m.installedKib.reset(); },
       FirmwareTable(true, true), "memory", TCheckState::kMet, "S\u00ed (4 GB instalados)"},
      {"installed memory 0, no table: what is usable",
       [](TRecorded& m) {
         m.installedKib = 0;
         m.usableBytes = 3900ull * 1024 * 1024;
       },
       std::nullopt, "memory", TCheckState::kMet, "S\u00ed (3,8 GB utilizables: 4 GB instalados)"},
      {"a GPT volume of 64 GB", [](TRecorded& m) { m.volume.bytes = 64 * kGiB; }, std::nullopt,
       "system_disk", TCheckState::kMet, "S\u00ed (64 GB, GPT)"},
      {"a volume of 63.9 GB", [](TRecorded& m) { m.volume.bytes = 64 * kGiB - 100'000'000; },
       std::nullopt, "system_disk", TCheckState::kNotMet, "No (63,9 GB, GPT; pide 64 GB)"},
      {"an MBR disk",
       [](TRecorded& m) {
         m.volume.bytes = 256 * kGiB;
         m.volume.style = TPartitionStyle::kMbr;
       },
       std::nullopt, "system_disk", TCheckState::kMet,
       "S\u00ed (256 GB, MBR; MBR2GPT de Windows lo pasa a GPT, luego se activa UEFI)"},
      {"a RAW disk",
       [](TRecorded& m) {
         m.volume = {80 * kGiB, std::nullopt, true, {}};
       },
       std::nullopt, "system_disk", TCheckState::kMet, "S\u00ed (80 GB)"},
      {"no volume",
       [](TRecorded& m) {
         m.volume = {std::nullopt, std::nullopt, false, "sin volumen"};
       },
       std::nullopt, "system_disk", TCheckState::kUnknown, "No se sabe (sin volumen)"},
      {"no speed anywhere", [](TRecorded& m) { m.registryMhz.reset(); }, std::nullopt,
       "cores_and_speed", TCheckState::kUnknown,
       "No se sabe (ni el firmware ni el sistema dicen la velocidad)"},
      {"one logical processor", [](TRecorded& m) { m.logicalProcessors = 1; }, std::nullopt,
       "cores_and_speed", TCheckState::kNotMet, "No (1 procesador l\u00f3gico; pide 2)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TRecorded machine;
    c.change(machine);
    const TResult result = Judge(GatherWindowsFacts(machine.Sources(), c.table, kRyzen));
    const TRequirement r = Requirement(result, c.key);
    EXPECT_EQ(r.state, c.state);
    EXPECT_EQ(r.text, c.text);
  }
}

}  // namespace
}  // namespace velmora::windows11
