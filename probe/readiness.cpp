#include "probe/readiness.h"

#include <utility>

#include "probe/long_mode.h"

namespace velmora {

namespace {

bool Bit(std::uint32_t word, int bit) {
  return ((word >> bit) & 1u) != 0;
}

// The features the verdicts need, each as CPUID reports it, the states as usable.
struct TFeatures {
  bool fpu = false, cx8 = false, cmov = false, mmx = false, fxsr = false, sse = false, sse2 = false,
       pae = false;
  bool sse3 = false, ssse3 = false, fma = false, cx16 = false, sse41 = false, sse42 = false,
       movbe = false, popcnt = false, osxsave = false, avx = false, f16c = false, vmx = false,
       hypervisor = false;
  bool bmi1 = false, avx2 = false, bmi2 = false, avx512f = false, avx512dq = false,
       avx512cd = false, avx512bw = false, avx512vl = false;
  bool lahf = false, lzcnt = false, svm = false, nx = false, lm = false;
  bool ymmState = false;     // XCR0: SSE and AVX state saved by the system
  bool avx512State = false;  // XCR0: those and the opmask and ZMM states
};

TFeatures ReadFeatures(const TProcessorAccess& cpu) {
  TFeatures f;
  if (!HasCpuid(cpu)) {
    return f;
  }
  const std::uint32_t basic = cpu.GetCpuidLeaf(0).eax;
  if (basic >= 1) {
    const TCpuidLeaf l1 = cpu.GetCpuidLeaf(1);
    f.fpu = Bit(l1.edx, 0), f.pae = Bit(l1.edx, 6), f.cx8 = Bit(l1.edx, 8);
    f.cmov = Bit(l1.edx, 15), f.mmx = Bit(l1.edx, 23), f.fxsr = Bit(l1.edx, 24);
    f.sse = Bit(l1.edx, 25), f.sse2 = Bit(l1.edx, 26);
    f.sse3 = Bit(l1.ecx, 0), f.vmx = Bit(l1.ecx, 5), f.ssse3 = Bit(l1.ecx, 9);
    f.fma = Bit(l1.ecx, 12), f.cx16 = Bit(l1.ecx, 13), f.sse41 = Bit(l1.ecx, 19);
    f.sse42 = Bit(l1.ecx, 20), f.movbe = Bit(l1.ecx, 22), f.popcnt = Bit(l1.ecx, 23);
    f.osxsave = Bit(l1.ecx, 27), f.avx = Bit(l1.ecx, 28), f.f16c = Bit(l1.ecx, 29);
    f.hypervisor = Bit(l1.ecx, 31);
  }
  if (basic >= 7) {
    const TCpuidLeaf l7 = cpu.GetCpuidSubleaf(7, 0);
    f.bmi1 = Bit(l7.ebx, 3), f.avx2 = Bit(l7.ebx, 5), f.bmi2 = Bit(l7.ebx, 8);
    f.avx512f = Bit(l7.ebx, 16), f.avx512dq = Bit(l7.ebx, 17), f.avx512cd = Bit(l7.ebx, 28);
    f.avx512bw = Bit(l7.ebx, 30), f.avx512vl = Bit(l7.ebx, 31);
  }
  // The extended leaves, guarded as the long-mode probe guards them.
  const std::uint32_t extended = cpu.GetCpuidLeaf(0x80000000).eax;
  if (extended != basic && extended >= 0x80000001) {
    const TCpuidLeaf e1 = cpu.GetCpuidLeaf(0x80000001);
    f.lahf = Bit(e1.ecx, 0), f.svm = Bit(e1.ecx, 2), f.lzcnt = Bit(e1.ecx, 5);
    f.nx = Bit(e1.edx, 20), f.lm = Bit(e1.edx, 29);
  }
  if (f.osxsave) {
    const std::uint64_t xcr0 = cpu.ReadXcr0();
    f.ymmState = (xcr0 & 0x6) == 0x6;       // SSE, AVX
    f.avx512State = (xcr0 & 0xE6) == 0xE6;  // and opmask, ZMM_Hi256, Hi16_ZMM
  }
  return f;
}

int Level(const TFeatures& f) {
  if (!f.lm) {
    return 0;
  }
  if (!(f.cmov && f.cx8 && f.fpu && f.fxsr && f.mmx && f.sse && f.sse2)) {
    return 0;  // not even the baseline that every x86-64 processor has
  }
  if (!(f.cx16 && f.lahf && f.popcnt && f.sse3 && f.ssse3 && f.sse41 && f.sse42)) {
    return 1;
  }
  const bool avx = f.avx && f.osxsave && f.ymmState;
  if (!(avx && f.avx2 && f.bmi1 && f.bmi2 && f.f16c && f.fma && f.lzcnt && f.movbe)) {
    return 2;
  }
  if (!(f.avx512f && f.avx512bw && f.avx512cd && f.avx512dq && f.avx512vl && f.avx512State)) {
    return 3;
  }
  return 4;
}

using TNeeds = std::vector<std::pair<bool, const char*>>;

TRequirement Requirement(const TNeeds& needed) {
  TRequirement verdict;
  for (const auto& [present, name] : needed) {
    if (!present) {
      verdict.missing.emplace_back(name);
    }
  }
  verdict.met = verdict.missing.empty();
  return verdict;
}

}  // namespace

TReadiness AssessProcessor(const TProcessorAccess& cpu) {
  const TFeatures f = ReadFeatures(cpu);
  TReadiness r;
  r.longMode = f.lm;
  r.x86_64Level = Level(f);
  TNeeds windows = {{f.lm, "LM"},     {f.nx, "NX"},           {f.pae, "PAE"},
                    {f.sse2, "SSE2"}, {f.cx16, "CMPXCHG16B"}, {f.lahf, "LAHF/SAHF"}};
  r.windows64Bit = Requirement(windows);
  windows.insert(windows.end(), {{f.popcnt, "POPCNT"}, {f.sse42, "SSE4.2"}});
  r.windows11_24H2 = Requirement(windows);
  r.vtx = f.vmx;
  r.amdv = f.svm;
  r.hypervisor = f.hypervisor;
  return r;
}

}  // namespace velmora
