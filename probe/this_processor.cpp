// The real processor behind TProcessorAccess: inline assembly for the flags register
// on x86-64 and i386, the compiler's <cpuid.h> for CPUID, nothing on other families.
#include "probe/processor_access.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace velmora {

namespace {

constexpr unsigned kIdFlag = 0x200000;

class TThisProcessor final : public TProcessorAccess {
 public:
  TIdFlagToggle ToggleIdFlag() const override {
    TIdFlagToggle result;
#if defined(__x86_64__)
    std::uint64_t before = 0;
    std::uint64_t after = 0;
    // Step past the red zone first: the compiler may keep values below the stack
    // pointer, and the pushes here would overwrite them.
    asm volatile(
        "lea -128(%%rsp), %%rsp\n\t"
        "pushfq\n\t"  // save the flags
        "pushfq\n\t"
        "popq %0\n\t"  // before
        "movq %0, %1\n\t"
        "xorq %2, %1\n\t"  // complement the ID flag
        "pushq %1\n\t"
        "popfq\n\t"
        "pushfq\n\t"
        "popq %1\n\t"  // after
        "popfq\n\t"    // restore the saved flags
        "lea 128(%%rsp), %%rsp\n\t"
        : "=&r"(before), "=&r"(after)
        : "i"(kIdFlag)
        : "cc", "memory");
    result.before = before;
    result.after = after;
#elif defined(__i386__)
    std::uint32_t before = 0;
    std::uint32_t after = 0;
    asm volatile(
        "pushfl\n\t"  // save the flags
        "pushfl\n\t"
        "popl %0\n\t"  // before
        "movl %0, %1\n\t"
        "xorl %2, %1\n\t"  // complement the ID flag
        "pushl %1\n\t"
        "popfl\n\t"
        "pushfl\n\t"
        "popl %1\n\t"  // after
        "popfl\n\t"    // restore the saved flags
        : "=&r"(before), "=&r"(after)
        : "i"(kIdFlag)
        : "cc", "memory");
    result.before = before;
    result.after = after;
#endif
    return result;  // other families: before == after, so "no CPUID"
  }

  TCpuidLeaf GetCpuidLeaf([[maybe_unused]] std::uint32_t leaf) const override {
    TCpuidLeaf r;
#if defined(__x86_64__) || defined(__i386__)
    __cpuid(leaf, r.eax, r.ebx, r.ecx, r.edx);
#endif
    return r;
  }

  TCpuidLeaf GetCpuidSubleaf([[maybe_unused]] std::uint32_t leaf,
                             [[maybe_unused]] std::uint32_t subleaf) const override {
    TCpuidLeaf r;
#if defined(__x86_64__) || defined(__i386__)
    __cpuid_count(leaf, subleaf, r.eax, r.ebx, r.ecx, r.edx);
#endif
    return r;
  }

  std::uint64_t ReadXcr0() const override {
#if defined(__x86_64__) || defined(__i386__)
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (std::uint64_t{high} << 32) | low;
#else
    return 0;
#endif
  }
};

}  // namespace

const TProcessorAccess& ThisProcessor() {
  static const TThisProcessor processor;
  return processor;
}

}  // namespace velmora
