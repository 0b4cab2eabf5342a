// String lookup in an SMBIOS structure's string set.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace velmora {

// The string numbered `number` (counting from 1) in the string set that follows a
// structure's formatted area of `formattedLength` bytes. `structure` starts at the
// structure's first byte and ends where the table ends: no byte past it is read.
// Number 0, a number past the last string, and a formatted area that reaches the
// table's end all give the empty string. A last string that runs into the table's end
// without its 0 byte gives the bytes up to that end. The bytes come back unchanged.
std::string ReadStructureString(std::span<const std::uint8_t> structure,
                                std::uint8_t formattedLength, std::uint8_t number);

}  // namespace velmora
