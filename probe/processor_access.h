// The one seam between the probes and the processor: the ID-flag test of the flags
// register, the CPUID instruction and XGETBV. Tests put a fake processor behind it.
#pragma once

#include <cstdint>

namespace velmora {

struct TCpuidLeaf {
  std::uint32_t eax = 0;
  std::uint32_t ebx = 0;
  std::uint32_t ecx = 0;
  std::uint32_t edx = 0;
};

// The flags register read before and after an attempt to complement its ID flag
// (bit 21). Full register width: 32 bits on i386, 64 on x86-64.
struct TIdFlagToggle {
  std::uint64_t before = 0;
  std::uint64_t after = 0;

  // The processor has CPUID when its ID flag can be changed.
  bool Changed() const { return after != before; }
};

class TProcessorAccess {
 public:
  virtual ~TProcessorAccess() = default;
  // Saves the flags, reads them (before), writes them back with bit 21 complemented,
  // reads them again (after) and restores the saved flags.
  virtual TIdFlagToggle ToggleIdFlag() const = 0;
  // Executes CPUID for `leaf`; ECX is not set. Only called once the ID flag has been
  // seen to change.
  virtual TCpuidLeaf GetCpuidLeaf(std::uint32_t leaf) const = 0;
  // Executes CPUID for `leaf` with ECX = `subleaf` (leaf 7 takes one).
  virtual TCpuidLeaf GetCpuidSubleaf(std::uint32_t leaf, std::uint32_t subleaf) const = 0;
  // XCR0, read with XGETBV (ECX = 0): which register states the operating system saves.
  // Only called when CPUID reports OSXSAVE; the instruction does not exist otherwise.
  virtual std::uint64_t ReadXcr0() const = 0;
};

// The processor this program runs on. On processor families without CPUID the ID flag
// never changes, so the probe answers false.
const TProcessorAccess& ThisProcessor();

}  // namespace velmora
