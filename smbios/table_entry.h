// One entry of the reader's structure index.
#pragma once

#include <cstdint>
#include <vector>

namespace velmora {

struct TSMBiosStructHeader {
  std::uint8_t Type = 0;
  std::uint8_t Length = 0;
  std::uint16_t Handle = 0;
};

struct TSMBiosTableEntry {
  TSMBiosStructHeader StructHeader;  // copy of the header as stored in the table
  std::int32_t TableOffset = 0;      // offset of the structure's first byte in the table
};

using ArrSMBiosTableEntry = std::vector<TSMBiosTableEntry>;

}  // namespace velmora
