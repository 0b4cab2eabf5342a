#include "tables/sysfs_table_source.h"

#include "platform/file_reader.h"
#include "smbios/entry_point.h"
#include "smbios/table_limits.h"

namespace velmora::tables {

using namespace platform;  // files and system messages

namespace {

constexpr std::size_t kMaxEntryPointBytes = 4096;

std::optional<TRawSMBiosTable> ReadKernelTable(const TKernelPaths& paths) {
  TFileContents table;
  try {
    table =
        ReadSmallFile(paths.TablesDir + "/DMI", kMaxTableFileBytes, TMissingFile::kReturnNothing);
  } catch (const EFileError& error) {
    // Kept from this user (only root may read it): what everyone may read stands in.
    if (auto fallback = TableFromDmiAttributes(paths)) {
      return fallback;
    }
    throw ETableSourceError(error.what());
  }
  if (!table.Exists) {
    return TableFromDmiAttributes(paths);
  }
  TRawSMBiosTable raw;
  raw.Data = std::move(table.Bytes);
  raw.Origin = "kernel";
  try {
    const TFileContents ep =
        ReadSmallFile(paths.TablesDir + "/smbios_entry_point", kMaxEntryPointBytes);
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

TableSource SysfsTableSource(TKernelPaths paths) {
  return [paths = std::move(paths)] { return ReadKernelTable(paths); };
}

}  // namespace velmora::tables
