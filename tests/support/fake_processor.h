// A processor for the probes' tests: it answers CPUID with the register values it was
// given (read off real processors, each case naming where from) and XGETBV with its
// XCR0, and records what it was asked.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "probe/processor_access.h"

namespace velmora::test {

class TFakeProcessor final : public TProcessorAccess {
 public:
  explicit TFakeProcessor(std::map<std::uint32_t, TCpuidLeaf> leaves, std::uint64_t xcr0 = 0,
                          bool hasCpuid = true)
      : leaves_(std::move(leaves)), xcr0_(xcr0), hasCpuid_(hasCpuid) {}

  TIdFlagToggle ToggleIdFlag() const override {
    const std::uint64_t flags = 0x246;  // a typical flags register, ID flag clear
    return {flags, hasCpuid_ ? flags ^ 0x200000 : flags};
  }
  TCpuidLeaf GetCpuidLeaf(std::uint32_t leaf) const override {
    queried.push_back(leaf);
    const auto found = leaves_.find(leaf);
    return found == leaves_.end() ? TCpuidLeaf{} : found->second;
  }
  TCpuidLeaf GetCpuidSubleaf(std::uint32_t leaf, std::uint32_t subleaf) const override {
    return subleaf == 0 ? GetCpuidLeaf(leaf) : TCpuidLeaf{};
  }
  std::uint64_t ReadXcr0() const override {
    ++xgetbvCalls;
    return xcr0_;
  }

  mutable std::vector<std::uint32_t> queried;  // the leaves asked for, in order
  mutable int xgetbvCalls = 0;

 private:
  std::map<std::uint32_t, TCpuidLeaf> leaves_;
  std::uint64_t xcr0_;
  bool hasCpuid_;
};

}  // namespace velmora::test
