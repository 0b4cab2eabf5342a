// One reading of the processor: whether it has CPUID and every leaf the probes look at,
// each read once, with XCR0 where the system says it saves register states. The
// long-mode answer, the features and levels, the brand string and the signature all
// derive from one snapshot, so that they can never disagree.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "probe/processor_access.h"

namespace velmora {

inline constexpr std::uint32_t kHighestBasicLeaf = 0x00000000;
inline constexpr std::uint32_t kVersionAndFeatures = 0x00000001;
inline constexpr std::uint32_t kStructuredExtendedFeatures = 0x00000007;
inline constexpr std::uint32_t kHighestExtendedLeaf = 0x80000000;
inline constexpr std::uint32_t kExtendedFeatures = 0x80000001;
inline constexpr std::uint32_t kBrandStringFirst = 0x80000002;
inline constexpr std::uint32_t kBrandStringLast = 0x80000004;
// Leaf 1 ECX's OSXSAVE: the system saves register states, and XGETBV exists.
inline constexpr int kOsxsaveBit = 27;

struct TCpuidSnapshot {
  bool hasCpuid = false;  // the ID flag can be changed; every leaf below is zero without
  TCpuidLeaf basic;       // leaf 0: the highest basic leaf and the vendor
  TCpuidLeaf features;    // leaf 1, when there is one
  TCpuidLeaf structured;  // leaf 7 subleaf 0, when there is one
  // The highest extended leaf, 0 when the processor has none: processors without
  // extended leaves answer 80000000h with basic-leaf data.
  std::uint32_t highestExtended = 0;
  TCpuidLeaf extendedFeatures;                     // 80000001h, when there is one
  std::optional<std::array<TCpuidLeaf, 3>> brand;  // 80000002h to 80000004h
  std::optional<std::uint64_t> xcr0;               // only when leaf 1 reports OSXSAVE

  bool HasLeaf(std::uint32_t leaf) const {
    return hasCpuid &&
           (leaf < kHighestExtendedLeaf ? leaf <= basic.eax
                                        : highestExtended != 0 && leaf <= highestExtended);
  }
};

// Reads the processor once: no CPUID instruction runs when the ID flag does not change,
// XGETBV only when leaf 1 reports OSXSAVE.
TCpuidSnapshot ReadCpuidSnapshot(const TProcessorAccess& cpu = ThisProcessor());

}  // namespace velmora
