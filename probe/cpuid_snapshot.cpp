/*
 * Reads the CPUID leaves and XCR0 into one snapshot, checking with HasLeaf before each optional
 * leaf.
 */
#include "probe/cpuid_snapshot.h"

namespace velmora {

TCpuidSnapshot ReadCpuidSnapshot(const TProcessorAccess& cpu) {
  TCpuidSnapshot s;
  s.hasCpuid = cpu.ToggleIdFlag().Changed();
  if (!s.hasCpuid) {
    return s;
  }
  // Must come before any HasLeaf call: its EAX is the limit that basic leaves are compared with,
  // as highestExtended below is for the extended ones.
  s.basic = cpu.GetCpuidLeaf(kHighestBasicLeaf);
  if (s.HasLeaf(kVersionAndFeatures)) {
    s.features = cpu.GetCpuidLeaf(kVersionAndFeatures);
  }
  if (s.HasLeaf(kStructuredExtendedFeatures)) {
    s.structured = cpu.GetCpuidSubleaf(kStructuredExtendedFeatures, 0);
  }
  const std::uint32_t extended = cpu.GetCpuidLeaf(kHighestExtendedLeaf).eax;
  // Processors without extended leaves answer 80000000h with basic-leaf data.
  s.highestExtended = extended != s.basic.eax && extended >= kHighestExtendedLeaf ? extended : 0;
  if (s.HasLeaf(kExtendedFeatures)) {
    s.extendedFeatures = cpu.GetCpuidLeaf(kExtendedFeatures);
  }
  if (s.HasLeaf(kBrandStringLast)) {
    s.brand.emplace();
    for (std::uint32_t leaf = kBrandStringFirst; leaf <= kBrandStringLast; ++leaf) {
      (*s.brand)[leaf - kBrandStringFirst] = cpu.GetCpuidLeaf(leaf);
    }
  }
  // Leaf 1 stays zero when absent, so this test also keeps XGETBV from running on such a
  // processor.
  if ((s.features.ecx >> kOsxsaveBit) & 1u) {
    s.xcr0 = cpu.ReadXcr0();
  }
  return s;
}

}  // namespace velmora
