/*
 * Checks a firmware buffer's header against the bytes present, then copies the structure table
 * out, so the result outlives the caller's buffer.
 */
#include "tables/raw_smbios_data.h"

#include "smbios/table_limits.h"

namespace velmora::tables {

std::optional<TRawSMBiosTable> TableFromRawSMBiosData(std::span<const std::uint8_t> data,
                                                      const std::string& origin) {
  constexpr std::size_t kHeader = 8;
  if (data.size() < kHeader) {
    throw ETableSourceError("La tabla del firmware es demasiado corta (" +
                            std::to_string(data.size()) + " bytes)");
  }
  // Lowest byte first: 10 01 00 00 (hex) gives 0x110, or 272.
  const std::uint32_t length =
      static_cast<std::uint32_t>(data[4]) | static_cast<std::uint32_t>(data[5]) << 8 |
      static_cast<std::uint32_t>(data[6]) << 16 | static_cast<std::uint32_t>(data[7]) << 24;
  if (length == 0) {
    return std::nullopt;
  }
  // The subtraction cannot wrap, as buffers under 8 bytes were refused above. A 100-byte buffer
  // may claim at most 92; if it claims less, the trailing bytes are dropped.
  if (length > data.size() - kHeader || length > kMaxTableFileBytes) {
    throw ETableSourceError("La tabla del firmware dice tener " + std::to_string(length) +
                            " bytes y trae " + std::to_string(data.size() - kHeader));
  }
  TRawSMBiosTable raw;
  raw.MajorVersion = data[1];
  raw.MinorVersion = data[2];
  raw.DmiRevision = data[3];
  raw.Data.assign(data.begin() + kHeader, data.begin() + kHeader + length);
  raw.Origin = origin;
  return raw;
}

}  // namespace velmora::tables
