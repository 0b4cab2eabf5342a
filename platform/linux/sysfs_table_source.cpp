/*
 * Gives the kernel's copy of the table from a folder: the table from DMI, its versions from
 * smbios_entry_point beside it. Nothing is read until the returned function is called, and each
 * call reads again.
 */
#include "platform/sysfs_table_source.h"

#include "platform/file_reader.h"
#include "smbios/entry_point.h"
#include "smbios/table_limits.h"

namespace velmora::platform {

namespace {

constexpr std::size_t kMaxEntryPointBytes = 4096;

std::optional<TRawSMBiosTable> ReadKernelTable(const std::string& tablesDir) {
  TFileContents table =
      ReadSmallFile(tablesDir + "/DMI", kMaxTableFileBytes, TMissingFile::kReturnNothing);
  if (!table.Exists) {
    return std::nullopt;
  }
  TRawSMBiosTable raw;
  raw.Data = std::move(table.Bytes);
  try {
    const TFileContents ep = ReadSmallFile(tablesDir + "/smbios_entry_point", kMaxEntryPointBytes);
    // Decoding ends before the first version is assigned, so a failure here leaves all three at
    // their defaults, not half of them set.
    const TEntryPoint decoded = DecodeEntryPoint(ep.Bytes);
    raw.MajorVersion = decoded.MajorVersion;
    raw.MinorVersion = decoded.MinorVersion;
    raw.DmiRevision = decoded.DmiRevision;
  } catch (const std::exception&) {
    // The versions only describe the table; without them it is read all the same.
  }
  return raw;
}

}  // namespace

TableSource SysfsTableSource(std::string tablesDir) {
  return [dir = std::move(tablesDir)] { return ReadKernelTable(dir); };
}

}  // namespace velmora::platform

namespace velmora {

TableSource DefaultTableSource() {
  return platform::SysfsTableSource();
}

}  // namespace velmora
