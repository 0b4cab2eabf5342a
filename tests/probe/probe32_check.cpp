// The long-mode probe's 32-bit x86 assembly, checked on its own: built with -m32 and run
// under qemu-i386 (this machine cannot run 32-bit code natively). The probe must see
// CPUID, leave the flags register as it found it, and agree with the leaves read
// directly.
#include <cpuid.h>

#include <cstdio>

#include "probe/long_mode.h"

int main() {
#if !defined(__i386__)
  std::puts("probe32_check: build this with -m32");
  return 1;
#else
  unsigned before = 0;
  unsigned after = 0;
  asm volatile("pushfl\n\tpopl %0" : "=r"(before));
  const bool hasCpuid = velmora::HasCpuid();
  asm volatile("pushfl\n\tpopl %0" : "=r"(after));
  unsigned a = 0, b = 0, c = 0, d = 0;
  __cpuid(0, a, b, c, d);
  const unsigned basic = a;
  __cpuid(0x80000000, a, b, c, d);
  const unsigned extended = a;
  bool expected = false;
  if (extended != basic && extended >= 0x80000001) {
    __cpuid(0x80000001, a, b, c, d);
    expected = (d & 0x20000000) != 0;
  }
  const bool longMode = velmora::HasLongMode(velmora::ThisProcessor());
  std::printf("HasCpuid %d, flags kept %d, HasLongMode %d (expected %d)\n", hasCpuid,
              (before & 0x200000) == (after & 0x200000), longMode, expected);
  return hasCpuid && (before & 0x200000) == (after & 0x200000) && longMode == expected ? 0 : 1;
#endif
}
