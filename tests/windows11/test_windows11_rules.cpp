// Windows 11's requirements judged on measured facts: each requirement at its
// boundaries and in each of its states, the verdict on them all, and the section's
// lines within the report's width.
#include <gtest/gtest.h>

#include <sstream>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>

#include "probe/line_sink.h"
#include "probe/report_texts.h"
#include "support/modelled_machines.h"
#include "windows11/rules.h"
#include "windows11/section.h"

namespace velmora::windows11 {
namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;

using test::Capable;
using test::Known;

const TRequirementResult& Find(const TResult& result, const std::string& key) {
  for (const TRequirementResult& r : result.requirements) {
    if (key == r.key) {
      return r;
    }
  }
  throw std::logic_error("no requirement " + key);
}

TEST(Windows11Rules, EachRequirementAtItsBoundariesAndInEachState) {
  constexpr auto kMet = TCheckState::kMet;
  constexpr auto kNo = TCheckState::kNotMet;
  constexpr auto kEnable = TCheckState::kCanEnable;
  constexpr auto kUnknown = TCheckState::kUnknown;
  const struct {
    const char* what;
    const char* key;
    std::function<void(TFacts&)> change;
    TCheckState state;
    const char* text;
  } cases[] = {
      {"the capable machine's processor", "processor", [](TFacts&) {}, kMet, "S\u00ed"},
      {"a 7th-generation Core", "processor",
       [](TFacts& f) {
         f.processor = {"GenuineIntel", 6, 0x8E, 9};
         f.brand = "i7-7500U";
       },
       kNo, "No (Intel anterior a la 8.\u00aa generaci\u00f3n)"},
      {"Zen", "processor",
       [](TFacts& f) {
         f.processor = {"AuthenticAMD", 0x17, 1, 1};
       },
       kNo, "No (AMD anterior a Zen+)"},
      // Windows 11 24H2 and later need POPCNT and SSE4.2 (Microsoft's minimum hardware
      // requirements), which a supported family and model may still hide.
      {"a supported model without POPCNT and SSE4.2", "processor",
       [](TFacts& f) {
         f.missing24H2Instructions = {"POPCNT", "SSE4.2"};
       },
       kNo,
       "No (le faltan POPCNT y SSE4.2, sin las que Windows 11 24H2 y posteriores no "
       "arrancan)"},
      {"without SSE4.2 alone", "processor",
       [](TFacts& f) { f.missing24H2Instructions = {"SSE4.2"}; }, kNo,
       "No (le falta SSE4.2, sin la que Windows 11 24H2 y posteriores no arrancan)"},
      {"an undecided signature without POPCNT: no all the same", "processor",
       [](TFacts& f) {
         f.processor = {"GenuineIntel", 6, 0x8E, 9};
         f.brand = "Intel(R) Pentium(R) CPU 4415Y @ 1.60GHz";
         f.missing24H2Instructions = {"POPCNT"};
       },
       kNo, "No (le falta POPCNT, sin la que Windows 11 24H2 y posteriores no arrancan)"},
      {"an older processor's own reason first", "processor",
       [](TFacts& f) {
         f.processor = {"AuthenticAMD", 0x10, 2, 3};
         f.missing24H2Instructions = {"POPCNT", "SSE4.2"};
       },
       kNo, "No (AMD anterior a Zen+)"},
      // IsWow64Process2's native machine IMAGE_FILE_MACHINE_ARM64 (0xAA64, Microsoft's
      // "Image File Machine Constants"): an x86 program there sees the emulator's
      // processor, whatever it claims.
      {"Arm Windows, under x86 emulation", "processor",
       [](TFacts& f) {
         f.windowsIdentity = TWindowsIdentity{};
         f.windowsIdentity->nativeMachine = 0xAA64;
         f.missing24H2Instructions = {"POPCNT"};
       },
       kUnknown,
       "No se sabe (Windows corre en un procesador ARM64: un programa x86 solo ve el que "
       "emula)"},
      {"x64 Windows", "processor",
       [](TFacts& f) {
         f.windowsIdentity = TWindowsIdentity{};
         f.windowsIdentity->nativeMachine = 0x8664;
       },
       kMet, "S\u00ed"},
      {"two processors at 1 GHz", "cores_and_speed",
       [](TFacts& f) {
         f.logicalProcessors = Known(2u);
         f.maxMhz = Known(1000u);
       },
       kMet, "S\u00ed (2 procesadores, 1 GHz)"},
      {"4250 MHz, to the nearest tenth", "cores_and_speed",
       [](TFacts& f) { f.maxMhz = Known(4250u); }, kMet, "S\u00ed (8 procesadores, 4,3 GHz)"},
      {"4249 MHz", "cores_and_speed", [](TFacts& f) { f.maxMhz = Known(4249u); }, kMet,
       "S\u00ed (8 procesadores, 4,2 GHz)"},
      {"one processor", "cores_and_speed", [](TFacts& f) { f.logicalProcessors = Known(1u); }, kNo,
       "No (1 procesador l\u00f3gico; pide 2)"},
      {"one processor at 800 MHz: both shortfalls", "cores_and_speed",
       [](TFacts& f) {
         f.logicalProcessors = Known(1u);
         f.maxMhz = Known(800u);
       },
       kNo, "No (1 procesador l\u00f3gico; pide 2; 800 MHz; pide 1 GHz)"},
      {"999 MHz", "cores_and_speed", [](TFacts& f) { f.maxMhz = Known(999u); }, kNo,
       "No (999 MHz; pide 1 GHz)"},
      {"no speed", "cores_and_speed",
       [](TFacts& f) { f.maxMhz = TMeasured<unsigned>::Unknown("sin datos"); }, kUnknown,
       "No se sabe (sin datos)"},
      {"4 GB installed", "memory", [](TFacts& f) { f.installedBytes = Known(4 * kGiB); }, kMet,
       "S\u00ed (4 GB instalados)"},
      {"a megabyte short", "memory", [](TFacts& f) { f.installedBytes = Known(4 * kGiB - kMiB); },
       kNo, "No (4 GB instalados; pide 4 GB)"},
      {"3 GB installed", "memory", [](TFacts& f) { f.installedBytes = Known(3 * kGiB); }, kNo,
       "No (3 GB instalados; pide 4 GB)"},
      {"no table, 3.5 GB usable", "memory",
       [](TFacts& f) {
         f.installedBytes = TMeasured<std::uint64_t>::Unknown("sin tabla");
         f.usableBytes = Known(7 * kGiB / 2);
       },
       kMet, "S\u00ed (3,5 GB utilizables: 4 GB instalados)"},
      {"no table, 7.7 GB usable", "memory",
       [](TFacts& f) {
         f.installedBytes = TMeasured<std::uint64_t>::Unknown("sin tabla");
         f.usableBytes = Known(std::uint64_t{8093052} * 1024);
       },
       kMet, "S\u00ed (al menos 7,7 GB)"},
      {"no table, 3.2 GB usable", "memory",
       [](TFacts& f) {
         f.installedBytes = TMeasured<std::uint64_t>::Unknown("sin tabla");
         f.usableBytes = Known(3 * kGiB + 200 * kMiB);
       },
       kUnknown, "No se sabe (3,2 GB utilizables; sin tabla)"},
      {"no table, 2.8 GB usable (a 3 GB machine)", "memory",
       [](TFacts& f) {
         f.installedBytes = TMeasured<std::uint64_t>::Unknown("sin tabla");
         f.usableBytes = Known(std::uint64_t{2970776} * 1024);
       },
       kNo, "No (2,8 GB utilizables; pide 4 GB)"},
      {"a 64 GB disk", "system_disk", [](TFacts& f) { f.systemDiskBytes = Known(64 * kGiB); }, kMet,
       "S\u00ed (64 GB, GPT)"},
      {"a sector short of 64 GB, MBR", "system_disk",
       [](TFacts& f) {
         f.systemDiskBytes = Known(64 * kGiB - 512);
         f.partitionStyle = Known(TPartitionStyle::kMbr);
       },
       kNo, "No (64 GB, MBR; pide 64 GB)"},
      {"a 256 GB MBR disk", "system_disk",
       [](TFacts& f) {
         f.systemDiskBytes = Known(256 * kGiB);
         f.partitionStyle = Known(TPartitionStyle::kMbr);
       },
       kMet, "S\u00ed (256 GB, MBR; MBR2GPT de Windows lo pasa a GPT, luego se activa UEFI)"},
      {"a 32 GB disk of unknown style", "system_disk",
       [](TFacts& f) {
         f.systemDiskBytes = Known(32 * kGiB);
         f.partitionStyle = TMeasured<TPartitionStyle>::Unknown("?");
       },
       kNo, "No (32 GB; pide 64 GB)"},
      {"a 32-bit UEFI", "uefi", [](TFacts& f) { f.uefiBits = 32; }, kNo,
       "No (UEFI de 32 bits: no arranca Windows de 64)"},
      {"legacy boot on UEFI firmware", "uefi",
       [](TFacts& f) { f.firmware = Known(TFirmware::kBios); }, kEnable,
       "Se puede activar (arranca en modo heredado)"},
      {"legacy firmware", "uefi",
       [](TFacts& f) {
         f.firmware = Known(TFirmware::kBios);
         f.firmwareHasUefi = false;
       },
       kNo, "No (el firmware solo arranca en modo heredado)"},
      {"legacy boot, no table", "uefi",
       [](TFacts& f) {
         f.firmware = Known(TFirmware::kBios);
         f.firmwareHasUefi.reset();
         f.tableRead = false;
       },
       kUnknown,
       "No se sabe (si hay UEFI: hoy arranca en modo heredado; como root lo dice la tabla del "
       "firmware)"},
      {"Secure Boot off", "secure_boot", [](TFacts& f) { f.secureBoot = Known(false); }, kMet,
       "S\u00ed (est\u00e1 desactivado, y Windows 11 lo acepta as\u00ed)"},
      {"Secure Boot off on firmware that has it", "secure_boot",
       [](TFacts& f) {
         f.secureBoot = Known(false);
         f.secureBootCapable = true;
       },
       kMet, "S\u00ed (est\u00e1 desactivado, y Windows 11 lo acepta as\u00ed)"},
      {"Secure Boot off on firmware without it", "secure_boot",
       [](TFacts& f) {
         f.secureBoot = Known(false);
         f.secureBootCapable = false;
       },
       kNo, "No (el firmware no lo tiene)"},
      {"Secure Boot in setup mode", "secure_boot",
       [](TFacts& f) {
         f.secureBoot = Known(false);
         f.setupMode = true;
       },
       kMet, "S\u00ed (est\u00e1 desactivado, y Windows 11 lo acepta as\u00ed)"},
      {"Secure Boot on legacy firmware", "secure_boot",
       [](TFacts& f) {
         f.firmware = Known(TFirmware::kBios);
         f.firmwareHasUefi = false;
       },
       kNo, "No (necesita UEFI)"},
      {"firmware type unknown, Secure Boot said on", "secure_boot",
       [](TFacts& f) {
         f.firmware = TMeasured<TFirmware>::Unknown("?");
         f.secureBoot = Known(true);
         f.secureBootCapable = true;
       },
       kUnknown, "No se sabe (depende de UEFI)"},
      {"legacy boot, an old table that cannot say", "uefi",
       [](TFacts& f) {
         f.firmware = Known(TFirmware::kBios);
         f.firmwareHasUefi.reset();
       },
       kUnknown,
       "No se sabe (si hay UEFI: hoy arranca en modo heredado; lo dice la configuraci\u00f3n "
       "del firmware)"},
      {"efivars not mounted", "secure_boot",
       [](TFacts& f) { f.secureBoot = TMeasured<bool>::Unknown("sin efivarfs"); }, kUnknown,
       "No se sabe (sin efivarfs)"},
      {"TPM 1.2", "tpm", [](TFacts& f) { f.tpmVersion = 1; }, kNo, "No (TPM 1.2)"},
      {"TPM 2.0 switched off", "tpm", [](TFacts& f) { f.tpmFound = Known(false); }, kEnable,
       "Se puede activar (TPM 2.0 desactivado)"},
      {"TPM 1.2 switched off", "tpm",
       [](TFacts& f) {
         f.tpmFound = Known(false);
         f.tableTpmVersion = 1;
       },
       kNo, "No (TPM 1.2 desactivado)"},
      {"no TPM anywhere", "tpm",
       [](TFacts& f) {
         f.tpmFound = Known(false);
         f.tableTpmVersion.reset();
       },
       kNo, "No (no se ve ning\u00fan TPM)"},
      {"no TPM seen, no table", "tpm",
       [](TFacts& f) {
         f.tpmFound = Known(false);
         f.tableTpmVersion.reset();
         f.tableRead = false;
       },
       kNo, "No (no se ve ning\u00fan TPM)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TFacts facts = Capable();
    c.change(facts);
    const TResult result = Judge(facts);
    const TRequirementResult& r = Find(result, c.key);
    EXPECT_EQ(r.state, c.state);
    EXPECT_EQ(r.text, c.text);
  }
}

// The advice names the next step: where to look in the firmware setup, or, in a
// virtual machine, what to add to it.
TEST(Windows11Rules, TheAdviceGivesTheNextStep) {
  const struct {
    const char* what;
    std::function<void(TFacts&)> change;
    const char* key;
    const char* advice;  // a part of it; empty: none
  } cases[] = {
      {"no TPM seen", [](TFacts& f) { f.tpmFound = Known(false), f.tableTpmVersion.reset(); },
       "tpm", "\"TPM\", \"Intel PTT\" o \"AMD fTPM\""},
      {"no TPM seen in a virtual machine",
       [](TFacts& f) { f.tpmFound = Known(false), f.tableTpmVersion.reset(), f.hypervisor = true; },
       "tpm", "TPM 2.0 virtual"},
      {"a TPM 2.0 switched off", [](TFacts& f) { f.tpmFound = Known(false); }, "tpm", "Intel PTT"},
      {"a TPM 1.2 the maker can update",
       [](TFacts& f) { f.tpmVersion = 1, f.tableTpmUpgradable = true; }, "tpm",
       "actualizaci\u00f3n"},
      {"a TPM 1.2 that cannot be updated", [](TFacts& f) { f.tpmVersion = 1; }, "tpm",
       "Ning\u00fan ajuste lo arregla"},
      {"legacy-only firmware in a virtual machine",
       [](TFacts& f) {
         f.firmware = Known(TFirmware::kBios), f.firmwareHasUefi = false, f.hypervisor = true;
       },
       "uefi", "firmware de la m\u00e1quina virtual a UEFI"},
      {"legacy-only firmware",
       [](TFacts& f) { f.firmware = Known(TFirmware::kBios), f.firmwareHasUefi = false; }, "uefi",
       "otro sistema (Linux"},
      // Every "No" has a next step: what can be added, or what is left.
      {"2 GB installed", [](TFacts& f) { f.installedBytes = Known<std::uint64_t>(2 * kGiB); },
       "memory", "m\u00f3dulo"},
      {"a 32 GB disk", [](TFacts& f) { f.systemDiskBytes = Known<std::uint64_t>(32 * kGiB); },
       "system_disk", "SSD"},
      {"2 GB in a virtual machine",
       [](TFacts& f) { f.installedBytes = Known<std::uint64_t>(2 * kGiB), f.hypervisor = true; },
       "memory", "4 GB de memoria y un disco"},
      {"one processor in a virtual machine",
       [](TFacts& f) { f.logicalProcessors = Known(1u), f.hypervisor = true; }, "cores_and_speed",
       "al menos 2 procesadores"},
      {"800 MHz", [](TFacts& f) { f.maxMhz = Known(800u); }, "cores_and_speed",
       "Ning\u00fan ajuste lo arregla"},
      {"legacy boot on UEFI firmware", [](TFacts& f) { f.firmware = Known(TFirmware::kBios); },
       "uefi", "desactiva CSM"},
      {"a virtual machine's processor model without POPCNT",
       [](TFacts& f) { f.missing24H2Instructions = {"POPCNT"}, f.hypervisor = true; }, "processor",
       "x86-64-v2"},
      // A processor Windows 11 refuses: no setting helps; what a person can do instead.
      {"a real processor without POPCNT", [](TFacts& f) { f.missing24H2Instructions = {"POPCNT"}; },
       "processor", "otro sistema (Linux"},
      {"a 6th-generation Intel",
       [](TFacts& f) {
         f.processor = {"GenuineIntel", 6, 0x5E, 3};
       },
       "processor", "equipo nuevo"},
      {"an AMD before Zen+",
       [](TFacts& f) {
         f.processor = {"AuthenticAMD", 0x17, 0x01, 1};
       },
       "processor", "Linux"},
      {"another maker",
       [](TFacts& f) {
         f.processor = {"HygonGenuine", 0x18, 0, 1};
       },
       "processor", "Linux"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TFacts facts = Capable();
    c.change(facts);
    const TResult result = Judge(facts);
    const TRequirementResult& r = Find(result, c.key);
    if (*c.advice == '\0') {
      EXPECT_EQ(r.advice, "");
    } else {
      EXPECT_NE(r.advice.find(c.advice), std::string::npos) << r.advice;
    }
  }
}

// A virtual machine whose only "No"s are its own settings (no TPM added, legacy firmware
// chosen, too little memory given) needs no new hardware: "after a setting", the virtual
// machine named; one "No" of its processor's real model keeps the "No".
TEST(Windows11Rules, AVirtualMachinesOwnSettingsAreNoRefusal) {
  TFacts vm = Capable();
  vm.hypervisor = true;
  vm.tpmFound = Known(false), vm.tableTpmVersion.reset();
  vm.installedBytes = Known<std::uint64_t>(2 * kGiB);
  const TResult settings = Judge(vm);
  EXPECT_EQ(settings.verdict, TVerdict::kCapableAfterSetup);
  EXPECT_EQ(settings.verdictText,
            "S\u00ed, tras cambiar la configuraci\u00f3n de la m\u00e1quina virtual (memoria "
            "y TPM)");
  EXPECT_EQ(std::string(VerdictKey(settings.verdict)), "capable_after_setup");
  vm.processor = {"GenuineIntel", 6, 0x5E, 3};  // a 6th-generation Core: no setting helps
  EXPECT_EQ(Judge(vm).verdict, TVerdict::kNotCapable);
}

// What the running Windows means for the answer (Microsoft's Windows 10 ESU page: the
// consumer programme ends on 12 October 2027; Windows 11 is no in-place upgrade from
// Windows 7 or 8.1): the note, and the section's line for it.
TEST(Windows11Rules, TheRunningWindowsGivesItsNote) {
  // Windows 11 begins at build 22000 (21H2, Microsoft's Windows 11 release information).
  EXPECT_EQ(WindowsName({10, 0, 22000}), "Windows 11");
  EXPECT_EQ(WindowsName({10, 0, 21996}), "Windows 10");  // the leaked pre-release build
  EXPECT_EQ(WindowsName({10, 0, 19045}), "Windows 10");
  // Builds as Microsoft's release information gives them: 19045 is Windows 10 22H2, 18363
  // Windows 10 1909, 22631 Windows 11 23H2.
  const TWindowsRelease windows10{10, 0, 19045}, windows10_1909{10, 0, 18363},
      windows11{10, 0, 22631}, windows7{6, 1, 7601}, windows81{6, 3, 9600};
  enum TMachine { kCapable, kNotCapable, kAfterSetup, kUnknown, k32Bit, kNoPopcnt };
  const struct {
    const char* what;
    std::optional<TWindowsRelease> release;
    TMachine machine;
    const char* note;  // a part of it; empty: none
  } cases[] = {
      {"Windows 10, not capable", windows10, kNotCapable, "hasta el 12 de octubre de 2027"},
      {"Windows 10, capable", windows10, kCapable, ""},
      // ESU is for a machine that cannot move, and covers 22H2 alone.
      {"Windows 10, after a firmware setting", windows10, kAfterSetup, ""},
      {"Windows 10, not known", windows10, kUnknown, ""},
      {"Windows 10 1909, not capable", windows10_1909, kNotCapable, "solo cubren Windows 10 22H2"},
      {"Windows 11", windows11, kCapable, "ya tiene Windows 11"},
      {"Windows 11, not known", windows11, kUnknown, "ya tiene Windows 11"},
      // Installed past the requirements: told so, and what it means (Microsoft's
      // "Installing Windows 11 on devices that don't meet minimum system requirements";
      // 24H2 needs POPCNT and SSE4.2, its hardware requirements page).
      {"Windows 11, not capable", windows11, kNotCapable,
       "se instal\u00f3 sin cumplir los requisitos: funciona, pero Microsoft no promete"},
      {"Windows 11 without POPCNT", windows11, kNoPopcnt,
       "sin POPCNT y SSE4.2, Windows 11 24H2 y posteriores no arrancan en este equipo"},
      {"Windows 7", windows7, kCapable, "Desde Windows 7 no hay actualizaci\u00f3n"},
      // A 32-bit Windows 7 is told of the clean install once, by the 32-bit line.
      {"Windows 7, 32-bit", windows7, k32Bit, ""},
      {"Windows 8.1, not capable", windows81, kNotCapable, "Desde Windows 8.1 no hay"},
      {"Linux", std::nullopt, kNotCapable, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TFacts facts = Capable();
    facts.runningWindows = c.release;
    if (c.machine == kNotCapable) {
      facts.tpmFound = Known(false), facts.tableTpmVersion.reset();
    } else if (c.machine == kAfterSetup) {
      facts.secureBoot = Known(false), facts.secureBootCapable = true;
    } else if (c.machine == kUnknown) {
      facts.tpmFound = TMeasured<bool>::Unknown("sin permiso");
    } else if (c.machine == k32Bit) {
      facts.system64Bit = false;
    } else if (c.machine == kNoPopcnt) {
      facts.missing24H2Instructions = {"POPCNT", "SSE4.2"};
    }
    const TResult result = Judge(facts);
    if (*c.note == '\0') {
      EXPECT_EQ(result.runningWindowsNote, "");
    } else {
      EXPECT_NE(result.runningWindowsNote.find(c.note), std::string::npos)
          << result.runningWindowsNote;
      TStringListSink sink;
      AppendSectionLines(sink, result);
      // The section's lines joined as one text: a note may wrap anywhere.
      std::string flat;
      for (const std::string& line : sink.Lines()) {
        std::istringstream words(line);
        for (std::string word; words >> word;) {
          flat += word + " ";
        }
      }
      EXPECT_NE(flat.find(c.note), std::string::npos) << flat;
    }
  }
  EXPECT_EQ(Judge([&] {
              TFacts f = Capable();
              f.runningWindows = windows10;
              f.tpmFound = Known(false), f.tableTpmVersion.reset();
              return f;
            }())
                .runningWindowsNote,
            "Windows 10 sigue recibiendo actualizaciones de seguridad hasta el 12 de octubre de "
            "2027 con las actualizaciones de seguridad ampliadas (ESU): inscr\u00edbete en "
            "Configuraci\u00f3n > Actualizaci\u00f3n y seguridad > Windows Update.");
}

// The 2023 Secure Boot certificates (Microsoft's "Windows Secure Boot certificate
// expiration" guidance names them; the 2011 ones are those of Debian's OVMF store with
// Microsoft's keys): a line of its own after Secure Boot's that leaves the verdict alone.
TEST(Windows11Rules, The2023CertificatesLine) {
  const std::vector<std::string> kek2011 = {"Microsoft Corporation KEK CA 2011"};
  const std::vector<std::string> db2011 = {"Microsoft Windows Production PCA 2011",
                                           "Microsoft Corporation UEFI CA 2011"};
  const std::vector<std::string> all2023 = {"Windows UEFI CA 2023", "Microsoft UEFI CA 2023",
                                            "Microsoft Option ROM UEFI CA 2023"};
  const std::string kek2023 = "Microsoft Corporation KEK 2K CA 2023";
  const struct {
    const char* what;
    std::function<void(TFacts&)> change;
    TCheckState state;
    const char* text;
    bool advice;
  } cases[] = {
      {"2011 only (OVMF with Microsoft's keys)",
       [&](TFacts& f) {
         f.secureBootKeys = Known(TSecureBootKeys{kek2011, db2011});
       },
       TCheckState::kNotMet, "No (solo los de 2011)", true},
      {"every 2023 certificate",
       [&](TFacts& f) {
         std::vector<std::string> db = db2011;
         db.insert(db.end(), all2023.begin(), all2023.end());
         f.secureBootKeys = Known(TSecureBootKeys{{kek2011[0], kek2023}, db});
       },
       TCheckState::kMet, "S\u00ed", false},
      {"the two that count, not the others",
       [&](TFacts& f) {
         f.secureBootKeys = Known(TSecureBootKeys{{kek2023}, {"Windows UEFI CA 2023"}});
       },
       TCheckState::kMet,
       "S\u00ed (sin Microsoft UEFI CA 2023 y Microsoft Option ROM UEFI CA 2023)", false},
      {"the new db without the new KEK",
       [&](TFacts& f) {
         f.secureBootKeys = Known(TSecureBootKeys{kek2011, all2023});
       },
       TCheckState::kNotMet, "No (falta el KEK de 2023)", true},
      {"the new KEK without Windows UEFI CA 2023",
       [&](TFacts& f) {
         f.secureBootKeys = Known(TSecureBootKeys{{kek2023}, db2011});
       },
       TCheckState::kNotMet, "No (falta Windows UEFI CA 2023)", true},
      {"keys that are not Microsoft's (OVMF's snakeoil)",
       [](TFacts& f) {
         f.secureBootKeys = Known(TSecureBootKeys{{""}, {""}});
       },
       TCheckState::kNotMet, "No (el firmware no conf\u00eda en Microsoft)", true},
      {"no keys at all", [](TFacts& f) { f.secureBootKeys = Known(TSecureBootKeys{}); },
       TCheckState::kNotApplicable, "No aplica (el firmware no tiene claves de arranque seguro)",
       false},
      {"legacy boot", [](TFacts& f) { f.firmware = Known(TFirmware::kBios); },
       TCheckState::kNotApplicable, "No aplica (arranca sin UEFI, sin arranque seguro)", false},
      {"a malformed list",
       [](TFacts& f) {
         f.secureBootKeys = TMeasured<TSecureBootKeys>::Unknown(
             "una lista de claves del firmware est\u00e1 da\u00f1ada");
       },
       TCheckState::kUnknown, "No se sabe (una lista de claves del firmware est\u00e1 da\u00f1ada)",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TFacts facts = Capable();
    c.change(facts);
    const TResult result = Judge(facts);
    EXPECT_EQ(result.certificates.state, c.state);
    EXPECT_EQ(result.certificates.text, c.text);
    EXPECT_EQ(result.certificates.advice.empty(), !c.advice);
    EXPECT_EQ(result.verdictText.find("certificados"), std::string::npos);  // no requirement
    std::vector<std::string> keys;
    for (const TRequirementResult& line : SectionLines(result)) {
      keys.push_back(line.key);
    }
    EXPECT_EQ(keys[5], "secure_boot");
    EXPECT_EQ(keys[6], "secure_boot_certificates");
  }
  // Secure Boot on with keys that are not Microsoft's: Windows does not start until the
  // factory keys are back; the advice is given once.
  TFacts snakeoil = Capable();
  snakeoil.secureBootKeys = Known(TSecureBootKeys{{""}, {""}});
  const TResult result = Judge(snakeoil);
  const TRequirementResult& secureBoot = Find(result, "secure_boot");
  EXPECT_EQ(secureBoot.state, TCheckState::kCanEnable);
  EXPECT_NE(secureBoot.advice.find("claves de f\u00e1brica"), std::string::npos);
  EXPECT_EQ(SectionAdvice(result).size(), 1u);
}

// On a 32-bit system the section says that Windows 11 needs a clean install.
TEST(Windows11Section, A32BitSystemIsToldOfTheCleanInstall) {
  for (const bool is64 : {true, false}) {
    TFacts facts = Capable();
    facts.system64Bit = is64;
    TStringListSink report;
    AppendSectionLines(report, Judge(facts));
    std::string text;
    for (const std::string& line : report.Lines()) {
      text += line + "\n";
    }
    EXPECT_EQ(text.find("solo existe en 64 bits") != std::string::npos, !is64) << text;
  }
}

TEST(Windows11Rules, TheVerdictWeighsNoOverUnknownOverSetupOverYes) {
  const struct {
    const char* what;
    std::function<void(TFacts&)> change;
    TVerdict verdict;
    const char* text;
  } cases[] = {
      {"everything met", [](TFacts&) {}, TVerdict::kCapable, "S\u00ed"},
      {"a TPM to switch on", [](TFacts& f) { f.tpmFound = Known(false); },
       TVerdict::kCapableAfterSetup, "S\u00ed, tras activar TPM en el firmware"},
      {"UEFI and TPM to switch on",
       [](TFacts& f) {
         f.firmware = Known(TFirmware::kBios);
         f.tpmFound = Known(false);
       },
       TVerdict::kCapableAfterSetup,
       "S\u00ed, tras activar UEFI, arranque seguro y TPM en el firmware"},
      {"unknown outweighs switches",
       [](TFacts& f) {
         f.tpmFound = Known(false);
         f.maxMhz = TMeasured<unsigned>::Unknown("?");
       },
       TVerdict::kUndetermined, "No se sabe (n\u00facleos o velocidad)"},
      {"no outweighs unknown",
       [](TFacts& f) {
         f.maxMhz = TMeasured<unsigned>::Unknown("?");
         f.installedBytes = Known(2 * kGiB);
         f.processor = {"GenuineIntel", 6, 0x5E, 3};
       },
       TVerdict::kNotCapable, "No (procesador y memoria)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TFacts facts = Capable();
    c.change(facts);
    const TResult result = Judge(facts);
    EXPECT_EQ(result.verdict, c.verdict);
    EXPECT_EQ(result.verdictText, c.text);
  }
  EXPECT_STREQ(VerdictKey(TVerdict::kCapableAfterSetup), "capable_after_setup");
  EXPECT_STREQ(StateKey(TCheckState::kCanEnable), "can_enable");
}

// Characters, not bytes.
std::size_t Width(const std::string& text) {
  std::size_t width = 0;
  for (const char c : text) {
    width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }
  return width;
}

TEST(Windows11Section, VerdictFirstThenOneLinePerRequirementWithinTheWidth) {
  TFacts facts = Capable();
  facts.firmware = Known(TFirmware::kBios);  // UEFI, Secure Boot: to switch on
  facts.tpmFound = Known(false);             // TPM: to switch on
  TStringListSink report;
  AppendSectionLines(report, Judge(facts));
  const std::vector<std::string>& lines = report.Lines();
  ASSERT_GE(lines.size(), 12u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "  Windows 11");
  EXPECT_EQ(lines[2], texts::kRule);
  EXPECT_EQ(lines[3], "  \u00bfWindows 11?          :  S\u00ed, tras activar UEFI, arranque");
  EXPECT_EQ(lines[4], "                           seguro y TPM en el firmware");
  EXPECT_EQ(lines[5], "  Procesador compatible :  S\u00ed");
  EXPECT_EQ(lines.back(), texts::kRule);
  for (const std::string& line : lines) {
    EXPECT_LE(Width(line), texts::kReportWidth) << line;
  }
  // The labels' colons line up with the other sections'.
  for (std::size_t i = 3; i + 1 < lines.size(); ++i) {
    if (lines[i].find(" :  ") != std::string::npos) {
      EXPECT_EQ(Width(lines[i].substr(0, lines[i].find(" :  "))), 23u) << lines[i];
    }
  }
}

// Every requirement's key is documented, in the JSON's table of docs/report.md.
TEST(Windows11Rules, TheDocsNameEveryRequirementKey) {
  std::ifstream file(std::string(VELMORA_FIXTURES_DIR) + "/../../docs/report.md");
  ASSERT_TRUE(file) << "no docs/report.md";
  const std::string docs((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  for (const TRequirementRow& row : RequirementRows()) {
    EXPECT_NE(docs.find("| `" + std::string(row.key) + "` |"), std::string::npos) << row.key;
  }
  for (const char* action : {"firmware_setup", "firmware_update", "windows_tool", "new_hardware",
                             "virtual_machine", "more_rights"}) {
    EXPECT_NE(docs.find(std::string("`\"") + action + "\"`"), std::string::npos) << action;
  }
}

TEST(Windows11Rules, SizesAsTheReportShowsThem) {
  EXPECT_EQ(SizeText(8 * kGiB), "8 GB");
  EXPECT_EQ(SizeText(7 * kGiB / 2), "3,5 GB");
  EXPECT_EQ(SizeText(64 * kGiB - 512), "64 GB");
  EXPECT_EQ(SizeText(512 * kMiB), "512 MB");
}

#if !defined(_WIN32)
// Each advice's action as the documentation's table of advice states it, and every
// advice there: the table is what fleet administrators read the JSON's "action" by.
TEST(Windows11Rules, EachAdviceActsAsTheDocsTableSays) {
  std::ifstream docs(std::string(VELMORA_FIXTURES_DIR) + "/../../docs/report.md");
  ASSERT_TRUE(docs) << "docs/report.md";
  const std::regex row("^\\| \u00ab(.+)\u00bb \\| `([a-z_]+)` \\|$");
  std::vector<std::pair<std::string, std::string>> table;
  for (std::string line; std::getline(docs, line);) {
    std::smatch match;
    if (std::regex_match(line, match, row)) {
      table.emplace_back(match[1], match[2]);
    }
  }
  std::size_t advices = 0;
  for (int i = 1; *AdviceOf(static_cast<TAdvice>(i)).text != '\0'; ++i) {
    const TAdviceRow& advice = AdviceOf(static_cast<TAdvice>(i));
    ++advices;
    const std::string text = advice.text;
    const auto documented = std::find_if(table.begin(), table.end(), [&](const auto& entry) {
      return text.rfind(entry.first, 0) == 0;
    });
    ASSERT_NE(documented, table.end()) << "not in the docs' table: " << text;
    EXPECT_EQ(documented->second, ActionKey(advice.action)) << text;
  }
  EXPECT_EQ(advices, table.size()) << "a row of the docs' table no advice has";
}
#endif

}  // namespace
}  // namespace velmora::windows11
