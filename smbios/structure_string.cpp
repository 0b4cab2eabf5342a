/*
 * Walks the 0-terminated strings after a structure's formatted area one by one, because they are
 * numbered and no offset to them is stored.
 */
#include "smbios/structure_string.h"

#include <algorithm>

namespace velmora {

std::string ReadStructureString(std::span<const std::uint8_t> structure,
                                std::uint8_t formattedLength, std::uint8_t number) {
  if (number == 0) {
    return {};
  }
  std::size_t p = formattedLength;
  for (unsigned k = 1;; ++k) {
    if (p >= structure.size() || structure[p] == 0) {
      return {};  // the set (or the table) ended before string `number`
    }
    const auto begin = structure.begin() + static_cast<std::ptrdiff_t>(p);
    const auto end = std::find(begin, structure.end(), std::uint8_t{0});
    if (k == number) {
      return std::string(begin, end);
    }
    // Steps over the 0 byte. If none was found, p becomes size() + 1, and the bounds check above
    // ends the next round.
    p = static_cast<std::size_t>(end - structure.begin()) + 1;
  }
}

}  // namespace velmora
