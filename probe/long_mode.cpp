/*
 * Tests the ID flag for CPUID and the extended feature leaf for long mode; the overload for a
 * processor takes a new snapshot and hands it to the other.
 */
#include "probe/long_mode.h"

namespace velmora {

namespace {

constexpr std::uint32_t kLongModeBit = 1u << 29;  // 80000001h EDX

}  // namespace

bool HasCpuid(const TProcessorAccess& cpu) {
  return cpu.ToggleIdFlag().Changed();
}

bool HasLongMode(const TCpuidSnapshot& snapshot) {
  return snapshot.HasLeaf(kExtendedFeatures) && (snapshot.extendedFeatures.edx & kLongModeBit) != 0;
}

bool HasLongMode(const TProcessorAccess& cpu) {
  return HasLongMode(ReadCpuidSnapshot(cpu));
}

}  // namespace velmora
