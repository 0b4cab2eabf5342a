// The Windows 11 check's facts as Linux shows them, read from fixture trees in place of
// /proc, /sys, /run and /dev: a machine with everything, then each source changed,
// damaged or missing. Nothing unreadable gives a wrong "no" or a crash.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

#include "support/fake_processor.h"
#include "support/table_builder.h"
#include "support/temp_dir.h"
#include "windows11/linux/linux_facts.h"
#include "windows11/rules.h"

namespace velmora::windows11 {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

const std::string kGuid = "-8be4df61-93ca-11d2-aa0d-00e098032b8c";

Bytes Text(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

// Leaf 1 ECX's SSE4.2 (bit 20) and POPCNT (bit 23), Intel SDM vol. 2A: every processor
// that Windows 11's rule admits has both, as Windows 11 24H2 needs them.
constexpr std::uint32_t kSse42AndPopcnt = (1u << 20) | (1u << 23);

// A Ryzen 7 2700X's signature (InstLatx64: 00800F82), which Windows 11 takes.
const TCpuidSnapshot kRyzen = ReadCpuidSnapshot(test::TFakeProcessor(
    {{0, {0xD, 0x68747541, 0x444D4163, 0x69746E65}}, {1, {0x00800F82, 0, kSse42AndPopcnt, 0}}}));

// A fixture tree of an installed system on UEFI with Secure Boot on, a TPM 2.0, 4
// logical processors, 8 GB usable, / on the second partition of an 80 GB GPT disk.
class TMachine {
 public:
  TMachine() {
    std::string cpuinfo;
    for (int i = 0; i < 4; ++i) {
      cpuinfo +=
          "processor\t: " + std::to_string(i) + "\nmodel name\t: Xeon\ncpu MHz\t\t: 2400.000\n\n";
    }
    Write("proc/cpuinfo", cpuinfo);
    Write("proc/meminfo", "MemTotal:        8093052 kB\nMemFree:         7000000 kB\n");
    Write("proc/self/mountinfo",
          "22 1 0:21 / /proc rw - proc proc rw\n"
          "28 1 8:2 / / rw,relatime - ext4 /dev/sda2 rw\n"
          "30 28 8:1 / /boot/efi rw - vfat /dev/sda1 rw\n");
    Write("sys/devices/pci0000:00/ata1/block/sda/size", "167772160\n");
    Write("sys/devices/pci0000:00/ata1/block/sda/dev", "8:0\n");
    Write("sys/devices/pci0000:00/ata1/block/sda/sda2/partition", "2\n");
    Write("sys/devices/pci0000:00/ata1/block/sda/sda2/size", "100000\n");
    fs::create_directories(dir_ / "sys/dev/block");
    fs::create_directory_symlink("../../devices/pci0000:00/ata1/block/sda/sda2",
                                 dir_ / "sys/dev/block/8:2");
    Write("run/udev/data/b8:0", "S:disk/by-id/ata-QEMU\nE:ID_PART_TABLE_TYPE=gpt\n");
    Write("sys/firmware/efi/fw_platform_size", "64\n");
    Variable("SecureBoot", {6, 0, 0, 0, 1});
    Variable("SetupMode", {6, 0, 0, 0, 0});
    Write("sys/class/tpm/tpm0/tpm_version_major", "2\n");
  }

  void Write(const std::string& file, const std::string& text) { dir_.Write(file, Text(text)); }
  void Variable(const std::string& name, const Bytes& bytes) {
    dir_.Write("sys/firmware/efi/efivars/" + name + kGuid, bytes);
  }
  void Remove(const std::string& path) { fs::remove_all(dir_ / path); }
  // The key databases as a fixture store has them (tests/fixtures/efivars/STORE/).
  void KeyDatabases(const std::string& store) {
    for (const std::string name :
         {"KEK-8be4df61-93ca-11d2-aa0d-00e098032b8c", "db-d719b2cb-3d3a-4596-a3bc-dad00e67656f"}) {
      std::ifstream in(std::string(VELMORA_FIXTURES_DIR) + "/efivars/" + store + "/" + name,
                       std::ios::binary);
      dir_.Write("sys/firmware/efi/efivars/" + name,
                 Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    }
  }
  std::string Root() const { return dir_.path().string(); }

  TFacts Gather(const std::optional<TRawSMBiosTable>& table = std::nullopt,
                const TCpuidSnapshot& processor = kRyzen) const {
    return GatherLinuxFacts({dir_ / "proc", dir_ / "sys", dir_ / "run", dir_ / "dev"}, table,
                            processor, SystemLinuxFiles());
  }

 private:
  test::TTempDir dir_;
};

// The firmware's table: UEFI supported, a 3.2 GHz processor, 2 GB + 2 GB + an empty
// socket, a TPM 2.0.
TRawSMBiosTable FirmwareTable() {
  Bytes processor = test::Formatted(0x2A);
  test::PutWord(processor, 0x14, 3200);
  Bytes memory = test::Formatted(0x15);
  test::PutWord(memory, 0x0C, 2048);
  test::TTableBuilder builder;
  builder.AddFormatted(0, 1, test::Formatted(0x18, {{0x13, 0x08}}))
      .AddFormatted(4, 2, processor)
      .AddFormatted(17, 3, memory)
      .AddFormatted(17, 4, memory)
      .AddFormatted(17, 5, test::Formatted(0x15))
      .AddFormatted(43, 6, test::Formatted(0x1F, {{0x08, 2}}));
  TRawSMBiosTable raw;
  raw.MajorVersion = 3;
  raw.MinorVersion = 2;
  raw.Data = builder.End().bytes();
  raw.Origin = "kernel";
  return raw;
}

TEST(LinuxFacts, AWholeMachineAsItsFilesShowIt) {
  const TMachine machine;
  const TFacts f = machine.Gather();
  EXPECT_EQ(f.processor.family, 0x17u);
  EXPECT_EQ(f.logicalProcessors.value, 4u);
  EXPECT_EQ(f.maxMhz.value, 2400u);  // no cpufreq: the speed it runs at
  EXPECT_FALSE(f.installedBytes.value);
  EXPECT_EQ(f.usableBytes.value, std::uint64_t{8093052} * 1024);
  EXPECT_EQ(f.systemDiskBytes.value, 80 * kGiB);
  EXPECT_EQ(f.partitionStyle.value, TPartitionStyle::kGpt);
  EXPECT_EQ(f.firmware.value, TFirmware::kUefi);
  EXPECT_EQ(f.uefiBits, 64);
  EXPECT_EQ(f.secureBoot.value, true);
  EXPECT_EQ(f.setupMode, false);
  EXPECT_EQ(f.tpmFound.value, true);
  EXPECT_EQ(f.tpmVersion, 2);
  EXPECT_FALSE(f.tableRead);
  EXPECT_EQ(Judge(f).verdict, TVerdict::kCapable);

  // With the firmware's table (as root): its speed and installed memory.
  const TFacts root = machine.Gather(FirmwareTable());
  EXPECT_TRUE(root.tableRead);
  EXPECT_EQ(root.maxMhz.value, 3200u);
  EXPECT_EQ(root.installedBytes.value, 4 * kGiB);
  EXPECT_EQ(root.firmwareHasUefi, true);
  EXPECT_EQ(root.tableTpmVersion, 2);
  // A table the kernel made from its attributes is none of the firmware's.
  TRawSMBiosTable attributes = FirmwareTable();
  attributes.Origin = "kernel-attributes";
  EXPECT_FALSE(machine.Gather(attributes).tableRead);
}

// A Core i5-8210Y's signature (806E9), shared with Kaby Lake: the microcode driver's
// processor_flags decides (10h, Intel's "AML-Y22" platform), else the brand string.
TEST(LinuxFacts, ProcessorFlagsDecideStepping9) {
  const TCpuidSnapshot amberLake = ReadCpuidSnapshot(test::TFakeProcessor(
      {{0, {0x16, 0x756E6547, 0x6C65746E, 0x49656E69}}, {1, {0x000806E9, 0, kSse42AndPopcnt, 0}}}));
  const struct {
    const char* flags;  // nullptr: no microcode folder (most virtual machines)
    std::optional<unsigned> mask;
    TCheckState state;
  } cases[] = {{"0x10\n", 0x10, TCheckState::kMet},
               {"0x80\n", 0x80, TCheckState::kNotMet},
               {"0x0\n", std::nullopt, TCheckState::kUnknown},
               {"garbage\n", std::nullopt, TCheckState::kUnknown},
               {nullptr, std::nullopt, TCheckState::kUnknown}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags ? c.flags : "none");
    TMachine machine;
    if (c.flags) {
      machine.Write("sys/devices/system/cpu/cpu0/microcode/processor_flags", c.flags);
    }
    const TFacts f = machine.Gather(std::nullopt, amberLake);
    EXPECT_EQ(f.platformMask, c.mask);
    const TResult result = Judge(f);
    EXPECT_EQ(result.requirements.front().state, c.state);
  }
}

// What CPUID says of the processor reaches the facts: its brand string (leaves
// 80000002h-80000004h) and the hypervisor bit (leaf 1 ECX bit 31, Intel SDM vol. 2A),
// which turns the advice to the virtual machine's settings.
TEST(LinuxFacts, TheBrandStringAndTheHypervisorBitFromCpuid) {
  std::map<std::uint32_t, TCpuidLeaf> leaves = {{0, {0x16, 0x756E6547, 0x6C65746E, 0x49656E69}},
                                                {1, {0x000806EA, 0, 0x80000000u, 0}},
                                                {0x80000000, {0x80000004, 0, 0, 0}}};
  const char brand[49] = "Intel(R) Core(TM) i7-8650U CPU @ 1.90GHz";
  for (std::uint32_t leaf = 0; leaf < 3; ++leaf) {
    std::uint32_t words[4];
    std::memcpy(words, brand + 16 * leaf, 16);
    leaves[0x80000002 + leaf] = {words[0], words[1], words[2], words[3]};
  }
  const TMachine machine;
  const TFacts f = machine.Gather(std::nullopt, ReadCpuidSnapshot(test::TFakeProcessor(leaves)));
  EXPECT_EQ(f.brand, brand);
  EXPECT_TRUE(f.hypervisor);
  leaves[1].ecx = 0;
  EXPECT_FALSE(
      machine.Gather(std::nullopt, ReadCpuidSnapshot(test::TFakeProcessor(leaves))).hypervisor);

  // Windows 11 24H2's two instructions beyond 64-bit Windows 10's: leaf 1 ECX bit 20
  // (SSE4.2) and bit 23 (POPCNT), Intel SDM vol. 2A; what that list also lacks (NX,
  // SSE2, ...) is not named again.
  const auto missing = [&](std::uint32_t ecx) {
    leaves[1].ecx = ecx;
    return machine.Gather(std::nullopt, ReadCpuidSnapshot(test::TFakeProcessor(leaves)))
        .missing24H2Instructions;
  };
  EXPECT_EQ(missing(0), (std::vector<std::string>{"POPCNT", "SSE4.2"}));
  EXPECT_EQ(missing(1u << 20), (std::vector<std::string>{"POPCNT"}));
  EXPECT_EQ(missing(1u << 23), (std::vector<std::string>{"SSE4.2"}));
  EXPECT_EQ(missing((1u << 20) | (1u << 23)), std::vector<std::string>{});
}

// The key databases from efivars, as Debian's OVMF stores hold them (fixtures/README.md):
// Microsoft's 2011 keys; the snakeoil keys, which are not Microsoft's; a list cut short.
TEST(LinuxFacts, TheSecureBootKeyDatabases) {
  TMachine machine;
  const auto none = machine.Gather().secureBootKeys.value;  // no KEK, no db: no keys
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->kek.empty() && none->db.empty());
  machine.KeyDatabases("ovmf-ms");
  const TFacts ms = machine.Gather();
  ASSERT_TRUE(ms.secureBootKeys.value);
  // Each database read from its own variable (KEK under EFI_GLOBAL_VARIABLE's GUID, db
  // under EFI_IMAGE_SECURITY_DATABASE_GUID, UEFI 2.10 32.6.1): the names Debian's store
  // holds in each.
  EXPECT_EQ(ms.secureBootKeys.value->kek,
            (std::vector<std::string>{"Debian UEFI Secure Boot (PK/KEK key)",
                                      "Microsoft Corporation KEK CA 2011"}));
  EXPECT_EQ(ms.secureBootKeys.value->db,
            (std::vector<std::string>{"Microsoft Windows Production PCA 2011",
                                      "Microsoft Corporation UEFI CA 2011"}));
  EXPECT_EQ(ms.secureBootKeysSource, "efivars");
  EXPECT_EQ(Judge(ms).certificates.text, "No (solo los de 2011)");
  machine.KeyDatabases("ovmf-snakeoil");
  EXPECT_EQ(Judge(machine.Gather()).certificates.text,
            "No (el firmware no conf\u00eda en Microsoft)");
  machine.Variable("KEK", {0x27, 0, 0, 0, 1, 2, 3});
  EXPECT_EQ(machine.Gather().secureBootKeys.unknown,
            "una lista de claves del firmware est\u00e1 da\u00f1ada");
}

TEST(LinuxFacts, EachSourceChangedDamagedOrMissing) {
  const struct {
    const char* what;
    std::function<void(TMachine&)> change;
    std::function<void(const TFacts&)> expect;
  } cases[] = {
      {"Secure Boot off, in setup mode",
       [](TMachine& m) {
         m.Variable("SecureBoot", {6, 0, 0, 0, 0});
         m.Variable("SetupMode", {6, 0, 0, 0, 1});
       },
       [](const TFacts& f) {
         EXPECT_EQ(f.secureBoot.value, false);
         EXPECT_EQ(f.setupMode, true);
       }},
      {"a SecureBoot variable of attributes only",
       [](TMachine& m) {
         m.Variable("SecureBoot", {6, 0, 0, 0});
       },
       [](const TFacts& f) { EXPECT_FALSE(f.secureBoot.value); }},
      {"a SecureBoot value of 2",
       [](TMachine& m) {
         m.Variable("SecureBoot", {6, 0, 0, 0, 2});
       },
       [](const TFacts& f) { EXPECT_FALSE(f.secureBoot.value); }},
      {"an empty SecureBoot file", [](TMachine& m) { m.Variable("SecureBoot", {}); },
       [](const TFacts& f) { EXPECT_FALSE(f.secureBoot.value); }},
      {"efivarfs not mounted", [](TMachine& m) { m.Remove("sys/firmware/efi/efivars"); },
       [](const TFacts& f) {
         EXPECT_FALSE(f.secureBoot.value);
         EXPECT_EQ(f.firmware.value, TFirmware::kUefi);
       }},
      {"a 32-bit UEFI", [](TMachine& m) { m.Write("sys/firmware/efi/fw_platform_size", "32\n"); },
       [](const TFacts& f) { EXPECT_EQ(f.uefiBits, 32); }},
      {"legacy boot", [](TMachine& m) { m.Remove("sys/firmware/efi"); },
       [](const TFacts& f) {
         EXPECT_EQ(f.firmware.value, TFirmware::kBios);
         EXPECT_FALSE(f.secureBoot.value);
       }},
      {"no /sys/firmware at all", [](TMachine& m) { m.Remove("sys/firmware"); },
       [](const TFacts& f) { EXPECT_FALSE(f.firmware.value); }},
      {"TPM 1.2", [](TMachine& m) { m.Write("sys/class/tpm/tpm0/tpm_version_major", "1\n"); },
       [](const TFacts& f) { EXPECT_EQ(f.tpmVersion, 1); }},
      {"a TPM version 3",
       [](TMachine& m) { m.Write("sys/class/tpm/tpm0/tpm_version_major", "3\n"); },
       [](const TFacts& f) {
         EXPECT_EQ(f.tpmFound.value, true);
         EXPECT_FALSE(f.tpmVersion);
       }},
      {"an empty TPM version",
       [](TMachine& m) { m.Write("sys/class/tpm/tpm0/tpm_version_major", ""); },
       [](const TFacts& f) { EXPECT_FALSE(f.tpmVersion); }},
      {"a kernel before 5.6 with a 1.2 TPM's caps",
       [](TMachine& m) {
         m.Remove("sys/class/tpm/tpm0/tpm_version_major");
         m.Write("sys/class/tpm/tpm0/device/caps", "TCG version: 1.2\n");
       },
       [](const TFacts& f) { EXPECT_EQ(f.tpmVersion, 1); }},
      {"no TPM", [](TMachine& m) { m.Remove("sys/class/tpm"); },
       [](const TFacts& f) { EXPECT_EQ(f.tpmFound.value, false); }},
      {"/ on an overlay",
       [](TMachine& m) {
         m.Write("proc/self/mountinfo", "40 1 0:52 / / rw - overlay overlay rw\n");
       },
       [](const TFacts& f) { EXPECT_FALSE(f.systemDiskBytes.value); }},
      {"/ on the whole disk, MBR in udev's database",
       [](TMachine& m) {
         m.Write("proc/self/mountinfo", "28 1 8:0 / / rw - ext4 /dev/sda rw\n");
         fs::create_directory_symlink("../../devices/pci0000:00/ata1/block/sda",
                                      fs::path(m.Root()) / "sys/dev/block/8:0");
         m.Write("run/udev/data/b8:0", "E:ID_PART_TABLE_TYPE=dos\n");
       },
       [](const TFacts& f) {
         EXPECT_EQ(f.systemDiskBytes.value, 80 * kGiB);
         EXPECT_EQ(f.partitionStyle.value, TPartitionStyle::kMbr);
       }},
      {"no udev database, the disk's own GPT header",
       [](TMachine& m) {
         m.Remove("run/udev");
         std::string sectors(1024, '\0');
         sectors.replace(512, 8, "EFI PART");
         m.Write("dev/sda", sectors);
       },
       [](const TFacts& f) { EXPECT_EQ(f.partitionStyle.value, TPartitionStyle::kGpt); }},
      {"no udev database, the disk's own MBR (55h AAh, no \"EFI PART\")",
       [](TMachine& m) {
         m.Remove("run/udev");
         std::string sectors(1024, '\0');
         sectors[510] = '\x55';
         sectors[511] = '\xAA';
         m.Write("dev/sda", sectors);
       },
       [](const TFacts& f) { EXPECT_EQ(f.partitionStyle.value, TPartitionStyle::kMbr); }},
      {"two mounts on /: the last one decides",
       [](TMachine& m) {
         m.Write("proc/self/mountinfo",
                 "28 1 8:2 / / rw - ext4 /dev/sda2 rw\n"
                 "41 28 0:52 / / rw - overlay overlay rw\n");
       },
       [](const TFacts& f) { EXPECT_FALSE(f.systemDiskBytes.value); }},
      {"no udev database, an unreadable disk", [](TMachine& m) { m.Remove("run/udev"); },
       [](const TFacts& f) {
         EXPECT_EQ(f.systemDiskBytes.value, 80 * kGiB);
         EXPECT_FALSE(f.partitionStyle.value);
       }},
      {"a disk size that is no number",
       [](TMachine& m) { m.Write("sys/devices/pci0000:00/ata1/block/sda/size", "lots\n"); },
       [](const TFacts& f) { EXPECT_FALSE(f.systemDiskBytes.value); }},
      {"cpufreq's maximum",
       [](TMachine& m) {
         m.Write("sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "3900000\n");
       },
       [](const TFacts& f) { EXPECT_EQ(f.maxMhz.value, 3900u); }},
      {"a processor throttled below 1 GHz, no cpufreq",
       [](TMachine& m) { m.Write("proc/cpuinfo", "processor\t: 0\ncpu MHz\t\t: 800.000\n"); },
       [](const TFacts& f) {
         EXPECT_EQ(f.logicalProcessors.value, 1u);
         EXPECT_FALSE(f.maxMhz.value);  // not known to be slow
       }},
      // Found by the capture fuzz target: a speed no unsigned holds (a capture's edited
      // cpuinfo) is no speed, and so is cpufreq's beyond any processor's.
      {"a speed of 2e97 MHz",
       [](TMachine& m) { m.Write("proc/cpuinfo", "processor\t: 0\ncpu MHz\t\t: 2e97\n"); },
       [](const TFacts& f) { EXPECT_FALSE(f.maxMhz.value); }},
      {"cpufreq's maximum beyond any processor, cpuinfo's speed instead",
       [](TMachine& m) {
         m.Write("sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "100000000\n");
       },
       [](const TFacts& f) { EXPECT_EQ(f.maxMhz.value, 2400u); }},
      {"garbage in meminfo", [](TMachine& m) { m.Write("proc/meminfo", "MemTotal: many\n"); },
       [](const TFacts& f) { EXPECT_FALSE(f.usableBytes.value); }},
      {"nothing at all",
       [](TMachine& m) {
         for (const char* root : {"proc", "sys", "run", "dev"}) {
           m.Remove(root);
         }
       },
       [](const TFacts& f) {
         EXPECT_FALSE(f.logicalProcessors.value);
         EXPECT_FALSE(f.maxMhz.value);
         EXPECT_FALSE(f.usableBytes.value);
         EXPECT_FALSE(f.systemDiskBytes.value);
         EXPECT_FALSE(f.firmware.value);
         EXPECT_FALSE(f.tpmFound.value);
         // Nothing unread is a "no".
         for (const TRequirementResult& r : Judge(f).requirements) {
           EXPECT_NE(r.state, TCheckState::kNotMet) << r.key;
         }
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TMachine machine;
    c.change(machine);
    c.expect(machine.Gather());
  }
}

}  // namespace
}  // namespace velmora::windows11
