#include "windows11/linux/linux_facts.h"

#include <algorithm>
#include <sstream>

#include "smbios/uSMBIOS.h"
#include "windows11/signature_lists.h"
#include "windows11/table_facts.h"

namespace velmora::windows11 {

namespace {

// The limit for text files and key databases; EfiBoolean passes a smaller one of its own.
constexpr std::size_t kMaxFileBytes = 1024 * 1024;
// A disk's first two sectors: the MBR's signature, or GPT's header at LBA 1.
constexpr std::size_t kDiskStartBytes = 1024;
// efivarfs names a file by variable, hyphen and GUID, so the hyphen is part of this suffix:
// "/SetupMode" plus it gives the whole file name.
constexpr const char* kGlobalVariable = "-8be4df61-93ca-11d2-aa0d-00e098032b8c";
// EFI_IMAGE_SECURITY_DATABASE_GUID, db's.
constexpr const char* kImageSecurityVariable = "-d719b2cb-3d3a-4596-a3bc-dad00e67656f";

// A small text file's contents; none when it is missing or cannot be read.
std::optional<std::string> ReadText(const TLinuxFiles& files, const std::string& path) {
  // Missing and unreadable files give the same answer here. KeyDatabase has to tell them apart, so
  // it calls files.read itself.
  const TFileAnswer file = files.read(path, kMaxFileBytes);
  if (file.kind != TFileAnswer::TKind::kRead) {
    return std::nullopt;
  }
  return std::string(file.bytes.begin(), file.bytes.end());
}

// A whole decimal number alone in a file (sysfs attributes end with a line break).
std::optional<std::uint64_t> ReadNumber(const TLinuxFiles& files, const std::string& path) {
  const std::optional<std::string> text = ReadText(files, path);
  if (!text) {
    return std::nullopt;
  }
  std::istringstream in(*text);
  std::uint64_t value = 0;
  std::string rest;
  // The second extraction must fail: "64\n" gives 64, while "64 kB" leaves "kB" in `rest` and
  // gives none. A number too large for 64 bits fails the first one.
  if (!(in >> value) || (in >> rest)) {
    return std::nullopt;
  }
  return value;
}

// A "/"-separated path's last part, and the path without it.
std::string FileName(const std::string& path) {
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole text is returned.
  return path.substr(path.rfind('/') + 1);
}
// "/a/b" gives "/a", "/a" gives "/", and a name without a slash gives an empty string.
std::string ParentPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos || slash == 0 ? path.substr(0, slash == 0 ? 1 : 0)
                                                  : path.substr(0, slash);
}

void ProcessorFacts(TFacts& f, const TLinuxRoots& roots, const TLinuxFiles& files,
                    const TSMBios* table) {
  const std::optional<std::string> cpuinfo = ReadText(files, roots.proc + "/cpuinfo");
  if (cpuinfo) {
    unsigned count = 0;
    std::istringstream lines(*cpuinfo);
    for (std::string line; std::getline(lines, line);) {
      count += line.rfind("processor", 0) == 0 && line.find(':') != std::string::npos;
    }
    f.logicalProcessors =
        count > 0 ? TMeasured<unsigned>::Of(count)
                  : TMeasured<unsigned>::Unknown("/proc/cpuinfo no cuenta los procesadores");
  } else {
    f.logicalProcessors = TMeasured<unsigned>::Unknown("no se puede leer /proc/cpuinfo");
  }
  if (const auto mhz = table ? TableMaxMhz(*table) : std::nullopt) {
    f.maxMhz = TMeasured<unsigned>::Of(*mhz);
    return;
  }
  // No processor runs at 100 GHz: a larger speed is a damaged or edited file (a
  // capture's), and no number a speed can be.
  constexpr double kImplausibleMhz = 100'000;
  if (const auto khz =
          ReadNumber(files, roots.sys + "/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
      khz && *khz > 0 && *khz / 1000 < kImplausibleMhz) {
    f.maxMhz = TMeasured<unsigned>::Of(static_cast<unsigned>(*khz / 1000));
    return;
  }
  // Without cpufreq (virtual machines) the speed the processors run at now: the
  // fastest of them, at 1 GHz or more, shows the maximum is; a slower one proves
  // nothing, the processor may be throttled down.
  double fastest = 0;
  std::istringstream lines(cpuinfo.value_or(""));
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("cpu MHz", 0) == 0 && line.find(':') != std::string::npos) {
      double mhz = 0;
      std::istringstream(line.substr(line.find(':') + 1)) >> mhz;
      if (mhz < kImplausibleMhz) {
        fastest = std::max(fastest, mhz);
      }
    }
  }
  if (fastest >= 1000) {
    f.maxMhz = TMeasured<unsigned>::Of(static_cast<unsigned>(fastest));
  } else {
    f.maxMhz = TMeasured<unsigned>::Unknown(
        table ? "ni el firmware ni el sistema dicen la velocidad: la muestra la "
                "configuraci\u00f3n del firmware"
              : "el sistema no dice la velocidad; como root la dice la tabla del firmware",
        table ? TAction::kFirmwareSetup : TAction::kMoreRights);
  }
}

void MemoryFacts(TFacts& f, const TLinuxRoots& roots, const TLinuxFiles& files,
                 const TSMBios* table) {
  // The pointer is passed on even when null, unlike in ProcessorFacts, which tests it before the
  // call.
  f.installedBytes = TableInstalledBytes(table);
  const std::optional<std::string> meminfo = ReadText(files, roots.proc + "/meminfo");
  std::uint64_t kib = 0;
  if (meminfo) {
    std::istringstream lines(*meminfo);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("MemTotal:", 0) == 0) {
        // Skips the nine characters of "MemTotal:"; the extraction passes over the blanks and
        // stops before the unit.
        std::istringstream(line.substr(9)) >> kib;
      }
    }
  }
  // The kernel's "kB" here are units of 1024 bytes: 16384000 becomes 16777216000 bytes. Zero
  // stands for a missing file and for a missing or unparsable line alike.
  f.usableBytes = kib > 0 ? TMeasured<std::uint64_t>::Of(kib * 1024)
                          : TMeasured<std::uint64_t>::Unknown("no se puede leer /proc/meminfo");
}

// The device (major:minor) mounted at "/", the last such mount winning.
std::optional<std::string> RootDevice(const TLinuxRoots& roots, const TLinuxFiles& files) {
  const std::optional<std::string> mountinfo = ReadText(files, roots.proc + "/self/mountinfo");
  if (!mountinfo) {
    return std::nullopt;
  }
  std::optional<std::string> device;
  std::istringstream lines(*mountinfo);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string id, parent, majorMinor, root, mountPoint;
    // The first five fields of a mountinfo line are enough: "25 1 8:2 / / rw" gives the device
    // "8:2". The fourth is the root inside the file system, not the mount point.
    if (fields >> id >> parent >> majorMinor >> root >> mountPoint && mountPoint == "/") {
      device = majorMinor;
    }
  }
  return device;
}

// Takes line breaks and spaces off the end only. DiskFacts needs this because the text becomes
// part of a file name.
std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
    text.pop_back();
  }
  return text;
}

void DiskFacts(TFacts& f, const TLinuxRoots& roots, const TLinuxFiles& files) {
  // Set first, so that each early return below, and a disk whose table is not recognised, leaves a
  // reason in place.
  f.partitionStyle = TMeasured<TPartitionStyle>::Unknown("no se sabe");
  const std::optional<std::string> device = RootDevice(roots, files);
  if (!device) {
    f.systemDiskBytes = TMeasured<std::uint64_t>::Unknown(
        "no se ve qu\u00e9 disco tiene /: se ve fuera de un contenedor");
    return;
  }
  // The entry in /sys/dev/block is a link named by device number. Its target is the device's own
  // directory, where a partition sits inside its disk: .../sda/sda2.
  std::optional<std::string> node = files.canonical(roots.sys + "/dev/block/" + *device);
  if (!node) {
    // Not a block device: an overlay, a network or a virtual file system.
    f.systemDiskBytes = TMeasured<std::uint64_t>::Unknown("/ no est\u00e1 en un disco (" + *device +
                                                          "): se ve fuera de un contenedor");
    return;
  }
  // Only a partition's directory has this attribute; a node without it is measured as it stands.
  if (files.exists(*node + "/partition")) {
    node = ParentPath(*node);  // the whole disk holds its partitions
  }
  const auto sectors = ReadNumber(files, *node + "/size");
  if (!sectors) {
    f.systemDiskBytes =
        TMeasured<std::uint64_t>::Unknown("no se puede leer el tama\u00f1o del disco");
    return;
  }
  // 1000215216 sectors give 512110190592 bytes.
  f.systemDiskBytes = TMeasured<std::uint64_t>::Of(*sectors * 512);  // always 512-byte units

  // The partition table: udev's database, else the disk's own LBA 1 (as root).
  const std::string disk = Trimmed(ReadText(files, *node + "/dev").value_or(""));
  // udev names a block device's record "b" plus its number, as in "b8:0". If the record names
  // neither table type, the disk itself is read next.
  if (const auto udev = ReadText(files, roots.run + "/udev/data/b" + disk)) {
    if (udev->find("E:ID_PART_TABLE_TYPE=gpt") != std::string::npos) {
      f.partitionStyle = TMeasured<TPartitionStyle>::Of(TPartitionStyle::kGpt);
      return;
    }
    if (udev->find("E:ID_PART_TABLE_TYPE=dos") != std::string::npos) {
      f.partitionStyle = TMeasured<TPartitionStyle>::Of(TPartitionStyle::kMbr);
      return;
    }
  }
  // A shorter read is refused, because the tests below index up to byte 519.
  if (const auto start = files.readStart(roots.dev + "/" + FileName(*node), kDiskStartBytes);
      start && start->size() == kDiskStartBytes) {
    const std::vector<std::uint8_t>& sectors2 = *start;
    // GPT has to be tested first: a GPT disk normally carries a protective MBR with the same 0x55
    // 0xAA signature, and would otherwise be taken for MBR.
    if (std::string(sectors2.begin() + 512, sectors2.begin() + 520) == "EFI PART") {
      f.partitionStyle = TMeasured<TPartitionStyle>::Of(TPartitionStyle::kGpt);
    } else if (sectors2[510] == 0x55 && sectors2[511] == 0xAA) {
      f.partitionStyle = TMeasured<TPartitionStyle>::Of(TPartitionStyle::kMbr);
    }
  }
}

// An EFI variable's value byte after its four attribute bytes; none when it is
// missing, too short or not 0 or 1.
std::optional<bool> EfiBoolean(const TLinuxFiles& files, const std::string& path) {
  const TFileAnswer file = files.read(path, 4096);
  // Five bytes are the least that hold a value: 06 00 00 00 01 reads as true, and four bytes alone
  // give none.
  if (file.kind != TFileAnswer::TKind::kRead || file.bytes.size() < 5 || file.bytes[4] > 1) {
    return std::nullopt;
  }
  return file.bytes[4] == 1;
}

// A key database's certificates by name: the variable's lists after its four attribute
// bytes; a missing variable holds none. None with the reason when it cannot be read or
// its lists are malformed.
std::optional<std::vector<std::string>> KeyDatabase(const TLinuxFiles& files,
                                                    const std::string& path, std::string& why) {
  const TFileAnswer file = files.read(path, kMaxFileBytes);
  if (file.kind == TFileAnswer::TKind::kUnreadable) {
    why = "no se pueden leer las claves del firmware";
    return std::nullopt;
  }
  // An absent variable is an answer, an empty database, and must not turn into an unknown.
  if (file.kind == TFileAnswer::TKind::kMissing) {
    return std::vector<std::string>();
  }
  const std::span<const std::uint8_t> bytes(file.bytes);
  // The size is tested first because subspan(4) on fewer than four bytes is undefined. Exactly
  // four bytes pass an empty span on.
  auto names = bytes.size() >= 4 ? CertificateNames(bytes.subspan(4)) : std::nullopt;
  if (!names) {
    why = kMalformedKeys;
  }
  return names;
}

// Both databases must be readable for a value; one alone is not reported. KeyDatabase leaves `why`
// as it is on success, so a failure of KEK keeps its reason when db reads well; if both fail, db's
// reason replaces it.
TMeasured<TSecureBootKeys> SecureBootKeys(const TLinuxFiles& files, const std::string& variables) {
  std::string why;
  const auto kek = KeyDatabase(files, variables + "/KEK" + kGlobalVariable, why);
  const auto db = KeyDatabase(files, variables + "/db" + kImageSecurityVariable, why);
  if (!kek || !db) {
    return TMeasured<TSecureBootKeys>::Unknown(why);
  }
  return TMeasured<TSecureBootKeys>::Of({*kek, *db});
}

void FirmwareFacts(TFacts& f, const TLinuxRoots& roots, const TLinuxFiles& files) {
  const std::string efi = roots.sys + "/firmware/efi";
  // The kernel creates this directory only when it was started through UEFI. Its absence means
  // BIOS only if /sys/firmware itself can be seen; otherwise the firmware stays unknown.
  if (!files.exists(efi)) {
    f.firmware =
        files.exists(roots.sys + "/firmware")
            ? TMeasured<TFirmware>::Of(TFirmware::kBios)
            : TMeasured<TFirmware>::Unknown("no se ve /sys/firmware: se ve fuera de un contenedor");
    f.secureBoot = TMeasured<bool>::Unknown("arranca sin UEFI");
    return;
  }
  f.firmware = TMeasured<TFirmware>::Of(TFirmware::kUefi);
  // An empty optional equals neither number, so the value is taken only when it is 32 or 64.
  if (const auto bits = ReadNumber(files, efi + "/fw_platform_size"); bits == 32 || bits == 64) {
    f.uefiBits = static_cast<int>(*bits);
  }
  const std::string variables = efi + "/efivars";
  // The directory can exist with nothing mounted on it, so the test is for entries and not for the
  // path.
  if (!files.hasEntries(variables)) {
    f.secureBoot = TMeasured<bool>::Unknown(
        "las variables de UEFI no est\u00e1n montadas: la configuraci\u00f3n del firmware lo "
        "dice",
        TAction::kFirmwareSetup);
    f.secureBootKeys = TMeasured<TSecureBootKeys>::Unknown(
        "las variables de UEFI no est\u00e1n montadas", TAction::kFirmwareSetup);
    return;
  }
  const std::optional<bool> on = EfiBoolean(files, variables + "/SecureBoot" + kGlobalVariable);
  f.secureBoot = on ? TMeasured<bool>::Of(*on)
                    : TMeasured<bool>::Unknown(
                          "el firmware no da la variable SecureBoot: su configuraci\u00f3n lo "
                          "dice",
                          TAction::kFirmwareSetup);
  // No reason is kept here: a missing or odd variable just leaves setupMode empty.
  f.setupMode = EfiBoolean(files, variables + "/SetupMode" + kGlobalVariable);
  f.secureBootKeys = SecureBootKeys(files, variables);
  f.secureBootKeysSource = "efivars";
}

void TpmFacts(TFacts& f, const TLinuxRoots& roots, const TLinuxFiles& files) {
  const std::string tpm = roots.sys + "/class/tpm/tpm0";
  if (!files.exists(tpm)) {
    // With /sys/class visible, the lack of tpm0 is a known "no"; without it nothing can be said.
    f.tpmFound = files.exists(roots.sys + "/class")
                     ? TMeasured<bool>::Of(false)
                     : TMeasured<bool>::Unknown("no se ve /sys: se ve fuera de un contenedor");
    return;
  }
  // Presence does not depend on the version: a TPM that shows neither a version nor "caps" is
  // found with tpmVersion empty. The "caps" test applies only when the version file gives no
  // number, so a number other than 1 or 2 does not become 1.
  f.tpmFound = TMeasured<bool>::Of(true);
  // tpm_version_major since Linux 5.6; before it only a 1.2 TPM has "caps".
  if (const auto major = ReadNumber(files, tpm + "/tpm_version_major"); major == 1 || major == 2) {
    f.tpmVersion = static_cast<int>(*major);
  } else if (!major && (files.exists(tpm + "/caps") || files.exists(tpm + "/device/caps"))) {
    f.tpmVersion = 1;
  }
}

// The platform ID as the microcode driver shows it ("0x10"): readable by any user, but
// missing where no microcode driver runs (most virtual machines).
std::optional<unsigned> PlatformMask(const TLinuxRoots& roots, const TLinuxFiles& files) {
  const std::optional<std::string> text =
      ReadText(files, roots.sys + "/devices/system/cpu/cpu0/microcode/processor_flags");
  if (!text) {
    return std::nullopt;
  }
  std::istringstream in(*text);
  unsigned mask = 0;
  std::string rest;
  // With std::hex the extraction accepts the "0x" prefix: "0x10" gives 16, the mask with only bit
  // 4 set. Zero marks no platform, so it counts as no answer.
  if (!(in >> std::hex >> mask) || (in >> rest) || mask == 0) {
    return std::nullopt;
  }
  return mask;
}

}  // namespace

TFacts GatherLinuxFacts(const TLinuxRoots& roots, const std::optional<TRawSMBiosTable>& table,
                        const TCpuidSnapshot& processor, const TLinuxFiles& files) {
  // Must come first, since it assigns the whole of `f` and would wipe out anything set before it.
  TFacts f = ProcessorIdentityFacts(processor);
  f.platformMask = PlatformMask(roots, files);
  std::optional<TSMBios> reader;
  // A table of this origin is treated like no table: tableRead stays false and the functions below
  // get a null pointer.
  if (table && table->Origin != "kernel-attributes") {
    // The lambda refers to the `table` parameter without copying it, so the reader must not
    // outlive this call.
    reader.emplace([&] { return table; });
    f.tableRead = true;
  }
  // Points into `reader`, so it is valid only while that local lives; the functions below must not
  // keep it.
  const TSMBios* firmwareTable = reader ? &*reader : nullptr;
  ProcessorFacts(f, roots, files, firmwareTable);
  MemoryFacts(f, roots, files, firmwareTable);
  DiskFacts(f, roots, files);
  FirmwareFacts(f, roots, files);
  TpmFacts(f, roots, files);
  if (firmwareTable) {
    // Runs after the functions above have stored what the system itself shows, and only with a
    // table that was read.
    AddTableFirmwareFacts(f, *firmwareTable);
  }
  return f;
}

}  // namespace velmora::windows11
