/*
 * Joins the twelve registers of the three brand leaves into text, cuts it at the first NUL and
 * trims the blanks at both ends.
 */
#include "probe/brand_string.h"

namespace velmora {

std::string ProcessorBrandString(const TProcessorAccess& cpu) {
  return ProcessorBrandString(ReadCpuidSnapshot(cpu));
}

std::string ProcessorBrandString(const TCpuidSnapshot& snapshot) {
  if (!snapshot.brand) {
    return {};
  }
  std::string brand;
  for (const TCpuidLeaf& l : *snapshot.brand) {
    for (const std::uint32_t word : {l.eax, l.ebx, l.ecx, l.edx}) {
      for (int byte = 0; byte < 4; ++byte) {
        // Low byte first: 0x65746E49 gives "Inte".
        brand += static_cast<char>((word >> (8 * byte)) & 0xFF);
      }
    }
  }
  brand.resize(brand.find('\0') == std::string::npos ? brand.size() : brand.find('\0'));
  const std::size_t first = brand.find_first_not_of(' ');
  // Nothing but blanks, or nothing at all: without this return, substr would throw on npos.
  if (first == std::string::npos) {
    return {};
  }
  return brand.substr(first, brand.find_last_not_of(' ') - first + 1);
}

}  // namespace velmora
