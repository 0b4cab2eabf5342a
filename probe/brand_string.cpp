#include "probe/brand_string.h"

#include "probe/long_mode.h"

namespace velmora {

std::string ProcessorBrandString(const TProcessorAccess& cpu) {
  if (!HasCpuid(cpu)) {
    return {};
  }
  const std::uint32_t basic = cpu.GetCpuidLeaf(0).eax;
  const std::uint32_t extended = cpu.GetCpuidLeaf(0x80000000).eax;
  // Guarded as the long-mode probe guards the extended leaves.
  if (extended == basic || extended < 0x80000004) {
    return {};
  }
  std::string brand;
  for (std::uint32_t leaf = 0x80000002; leaf <= 0x80000004; ++leaf) {
    const TCpuidLeaf l = cpu.GetCpuidLeaf(leaf);
    for (const std::uint32_t word : {l.eax, l.ebx, l.ecx, l.edx}) {
      for (int byte = 0; byte < 4; ++byte) {
        brand += static_cast<char>((word >> (8 * byte)) & 0xFF);
      }
    }
  }
  brand.resize(brand.find('\0') == std::string::npos ? brand.size() : brand.find('\0'));
  const std::size_t first = brand.find_first_not_of(' ');
  if (first == std::string::npos) {
    return {};
  }
  return brand.substr(first, brand.find_last_not_of(' ') - first + 1);
}

}  // namespace velmora
