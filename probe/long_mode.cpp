#include "probe/long_mode.h"

namespace velmora {

namespace {

constexpr std::uint32_t kHighestBasicLeaf = 0x00000000;
constexpr std::uint32_t kHighestExtendedLeaf = 0x80000000;
constexpr std::uint32_t kExtendedFeatures = 0x80000001;
constexpr std::uint32_t kLongModeBit = 0x20000000;  // EDX bit 29

}  // namespace

bool HasCpuid(const TProcessorAccess& cpu) {
  const TIdFlagToggle flags = cpu.ToggleIdFlag();
  return flags.after != flags.before;
}

bool CpuidLongModeFlag(const TProcessorAccess& cpu) {
  const std::uint32_t basic = cpu.GetCpuidLeaf(kHighestBasicLeaf).eax;
  const std::uint32_t extended = cpu.GetCpuidLeaf(kHighestExtendedLeaf).eax;
  // Processors without extended leaves answer 80000000h with basic-leaf data.
  if (extended == basic) {
    return false;
  }
  if (extended < kExtendedFeatures) {
    return false;
  }
  return (cpu.GetCpuidLeaf(kExtendedFeatures).edx & kLongModeBit) != 0;
}

bool HasLongMode(const TProcessorAccess& cpu) {
  bool answer = false;
  if (HasCpuid(cpu)) {
    answer = CpuidLongModeFlag(cpu);
  }
  return answer;
}

}  // namespace velmora
