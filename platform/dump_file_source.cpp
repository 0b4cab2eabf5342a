/*
 * Wraps a path in a function that reads the file anew at each call and reports a file error as
 * ETableSourceError, the error of table sources.
 */
#include "platform/dump_file_source.h"

#include "platform/file_reader.h"
#include "smbios/dump_file.h"
#include "smbios/table_limits.h"

namespace velmora {

TableSource DumpFileSource(std::string path) {
  return [path = std::move(path)]() -> std::optional<TRawSMBiosTable> {
    platform::TFileContents file;
    try {
      file = platform::ReadSmallFile(path, kMaxTableFileBytes);
    } catch (const platform::EFileError& error) {
      throw ETableSourceError(error.what());
    }
    return TableFromDumpBytes(file.Bytes, path);
  };
}

}  // namespace velmora
