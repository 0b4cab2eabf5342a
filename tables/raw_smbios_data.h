// The table as Windows' GetSystemFirmwareTable('RSMB') hands it over: an 8-byte header
// (the SMBIOS 2.0 calling method, the major and minor version, the DMI revision, the
// table's length as 32 bits little-endian) followed by the structure table.
#pragma once

#include <cstdint>
#include <span>

#include "smbios/table_source.h"

namespace velmora::tables {

// The table of `data`, with `origin` as its origin. Nothing outside `data` is read:
// a header that claims more bytes than follow it, or more than kMaxTableFileBytes,
// and a buffer shorter than the header are ETableSourceError. A length of 0 is no
// table (std::nullopt).
std::optional<TRawSMBiosTable> TableFromRawSMBiosData(std::span<const std::uint8_t> data,
                                                      const std::string& origin);

}  // namespace velmora::tables
