/*
 * Turns a path into a deferred read: size-capped bytes go to the dump decoder, and its result is
 * relabelled.
 */
#include "tables/dump_file_source.h"

#include "platform/file_reader.h"
#include "smbios/dump_file.h"
#include "smbios/table_limits.h"

namespace velmora::tables {

TableSource DumpFileSource(std::string path) {
  return [path = std::move(path)]() -> std::optional<TRawSMBiosTable> {
    platform::TFileContents file;
    try {
      file = platform::ReadSmallFile(path, kMaxTableFileBytes);
    } catch (const platform::EFileError& error) {
      // File errors become the source's own error type; decoder faults arise outside this try and
      // pass unchanged.
      throw ETableSourceError(error.what());
    }
    TRawSMBiosTable raw = TableFromDumpBytes(file.Bytes, path);
    raw.Origin = "dump";
    return raw;
  };
}

}  // namespace velmora::tables
