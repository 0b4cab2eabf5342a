// SMBIOS tables saved in files (the formats of smbios/dump_file.h), read as a table
// source.
#pragma once

#include <string>

#include "smbios/table_source.h"

namespace velmora::tables {

// A source that reads the dump file at `path` each time it is asked. Missing,
// unreadable, a folder, not a regular file, larger than kMaxTableFileBytes, or any
// fault of TableFromDumpBytes: ETableSourceError.
TableSource DumpFileSource(std::string path);

}  // namespace velmora::tables
