// What this processor can run, beyond "64 bits?": the x86-64 microarchitecture level
// that Linux distributions build for, the processor requirements of 64-bit Windows 10
// and 11 and of Windows 11 24H2, and hardware virtualization. Read through the same
// seam as the long-mode probe (CPUID leaves 0, 1, 7 and 80000000h onwards, and XGETBV
// for the register states the operating system saves, as glibc checks them).
#pragma once

#include <string>
#include <vector>

#include "probe/cpuid_snapshot.h"
#include "probe/processor_access.h"

namespace velmora {

// A requirement's verdict: met, or the features that are missing, named as Intel and
// AMD write them, in the requirement's order.
struct TInstructionRequirement {
  bool met = false;
  std::vector<std::string> missing;
};

struct TReadiness {
  bool longMode = false;
  // 1 to 4 by the x86-64 psABI's lists (as glibc's ld.so --help reports them), 0 when
  // the processor has no long mode.
  int x86_64Level = 0;
  // 64-bit Windows 10 and 11: LM, NX, PAE, SSE2, CMPXCHG16B, LAHF/SAHF.
  TInstructionRequirement windows64Bit;
  // Windows 11 24H2 and later: those and POPCNT, SSE4.2.
  TInstructionRequirement windows11_24H2;
  bool vtx = false;         // Intel VT-x (VMX)
  bool amdv = false;        // AMD-V (SVM)
  bool hypervisor = false;  // the program runs in a virtual machine
};

TReadiness AssessProcessor(const TProcessorAccess& cpu);
TReadiness AssessProcessor(const TCpuidSnapshot& snapshot);

}  // namespace velmora
