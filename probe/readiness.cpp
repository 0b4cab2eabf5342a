/*
 * Turns one CPUID snapshot into readiness verdicts: the x86-64 level, the needs of two Windows
 * targets, and the virtualization and hypervisor flags. ReadFeatures first flattens the raw
 * registers into named booleans; Level and Requirement then work on those alone. A leaf that the
 * snapshot lacks reads as zero, so its features count as absent.
 */
#include "probe/readiness.h"

#include <utility>

#include "probe/long_mode.h"

namespace velmora {

namespace {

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

// The register bits, as Intel's and AMD's manuals name them.
struct TBit {
  // A pointer to member, so that one constant names both register and bit. The leaf is not part of
  // it: Has must be given the leaf that the constant's group is marked with, or it tests an
  // unrelated bit.
  std::uint32_t TCpuidLeaf::*reg;
  int bit;
};
constexpr TBit kFpu{&TCpuidLeaf::edx, 0}, kPae{&TCpuidLeaf::edx, 6}, kCx8{&TCpuidLeaf::edx, 8},
    kCmov{&TCpuidLeaf::edx, 15}, kMmx{&TCpuidLeaf::edx, 23}, kFxsr{&TCpuidLeaf::edx, 24},
    kSse{&TCpuidLeaf::edx, 25}, kSse2{&TCpuidLeaf::edx, 26};  // leaf 1 EDX
constexpr TBit kSse3{&TCpuidLeaf::ecx, 0}, kVmx{&TCpuidLeaf::ecx, 5}, kSsse3{&TCpuidLeaf::ecx, 9},
    kFma{&TCpuidLeaf::ecx, 12}, kCx16{&TCpuidLeaf::ecx, 13}, kSse41{&TCpuidLeaf::ecx, 19},
    kSse42{&TCpuidLeaf::ecx, 20}, kMovbe{&TCpuidLeaf::ecx, 22}, kPopcnt{&TCpuidLeaf::ecx, 23},
    kOsxsave{&TCpuidLeaf::ecx, kOsxsaveBit}, kAvx{&TCpuidLeaf::ecx, 28},
    kF16c{&TCpuidLeaf::ecx, 29}, kHypervisor{&TCpuidLeaf::ecx, 31};  // leaf 1 ECX
constexpr TBit kBmi1{&TCpuidLeaf::ebx, 3}, kAvx2{&TCpuidLeaf::ebx, 5}, kBmi2{&TCpuidLeaf::ebx, 8},
    kAvx512f{&TCpuidLeaf::ebx, 16}, kAvx512dq{&TCpuidLeaf::ebx, 17},
    kAvx512cd{&TCpuidLeaf::ebx, 28}, kAvx512bw{&TCpuidLeaf::ebx, 30},
    kAvx512vl{&TCpuidLeaf::ebx, 31};  // leaf 7 EBX
constexpr TBit kLahf{&TCpuidLeaf::ecx, 0}, kSvm{&TCpuidLeaf::ecx, 2}, kLzcnt{&TCpuidLeaf::ecx, 5},
    kNx{&TCpuidLeaf::edx, 20};  // 80000001h

// XCR0: the register states the operating system saves.
constexpr std::uint64_t kXcr0Sse = 1u << 1, kXcr0Avx = 1u << 2, kXcr0Opmask = 1u << 5,
                        kXcr0ZmmHi256 = 1u << 6, kXcr0Hi16Zmm = 1u << 7;
constexpr std::uint64_t kYmmStates = kXcr0Sse | kXcr0Avx;
constexpr std::uint64_t kZmmStates = kYmmStates | kXcr0Opmask | kXcr0ZmmHi256 | kXcr0Hi16Zmm;

bool Has(const TCpuidLeaf& leaf, TBit bit) {
  return ((leaf.*bit.reg >> bit.bit) & 1u) != 0;
}

TFeatures ReadFeatures(const TCpuidSnapshot& s) {
  TFeatures f;
  const TCpuidLeaf& l1 = s.features;  // zero where the leaf is missing
  f.fpu = Has(l1, kFpu), f.pae = Has(l1, kPae), f.cx8 = Has(l1, kCx8), f.cmov = Has(l1, kCmov);
  f.mmx = Has(l1, kMmx), f.fxsr = Has(l1, kFxsr), f.sse = Has(l1, kSse), f.sse2 = Has(l1, kSse2);
  f.sse3 = Has(l1, kSse3), f.vmx = Has(l1, kVmx), f.ssse3 = Has(l1, kSsse3), f.fma = Has(l1, kFma);
  f.cx16 = Has(l1, kCx16), f.sse41 = Has(l1, kSse41), f.sse42 = Has(l1, kSse42);
  f.movbe = Has(l1, kMovbe), f.popcnt = Has(l1, kPopcnt), f.osxsave = Has(l1, kOsxsave);
  f.avx = Has(l1, kAvx), f.f16c = Has(l1, kF16c), f.hypervisor = Has(l1, kHypervisor);
  const TCpuidLeaf& l7 = s.structured;
  f.bmi1 = Has(l7, kBmi1), f.avx2 = Has(l7, kAvx2), f.bmi2 = Has(l7, kBmi2);
  f.avx512f = Has(l7, kAvx512f), f.avx512dq = Has(l7, kAvx512dq), f.avx512cd = Has(l7, kAvx512cd);
  f.avx512bw = Has(l7, kAvx512bw), f.avx512vl = Has(l7, kAvx512vl);
  const TCpuidLeaf& e1 = s.extendedFeatures;
  f.lahf = Has(e1, kLahf), f.svm = Has(e1, kSvm), f.lzcnt = Has(e1, kLzcnt), f.nx = Has(e1, kNx);
  // Long mode comes from the shared test instead of a bit constant here, so there is one
  // definition of it.
  f.lm = HasLongMode(s);
  // All bits of a mask must be set, as the registers are usable only when the system saves every
  // part of them. With XCR0 = 0x7, the YMM mask 0x6 gives 0x6 and passes; the ZMM mask 0xE6 also
  // gives 0x6 and fails. Without XCR0 both stay false.
  if (s.xcr0) {
    f.ymmState = (*s.xcr0 & kYmmStates) == kYmmStates;
    f.avx512State = (*s.xcr0 & kZmmStates) == kZmmStates;
  }
  return f;
}

// The levels are cumulative: the first group with a gap ends the climb, whatever the later groups
// hold. A processor with AVX2 but no MOVBE gets 2, even with all the AVX-512 bits.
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
  // The AVX bit speaks for the processor only. Where the system does not save the YMM state, AVX
  // instructions fault, so such a machine stays at level 2.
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

// Collects the name of each absent need in list order. The met flag is derived from that list, so
// the two agree, and an empty list of needs counts as met.
TInstructionRequirement Requirement(const TNeeds& needed) {
  TInstructionRequirement verdict;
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
  return AssessProcessor(ReadCpuidSnapshot(cpu));
}

TReadiness AssessProcessor(const TCpuidSnapshot& snapshot) {
  const TFeatures f = ReadFeatures(snapshot);
  TReadiness r;
  r.longMode = f.lm;
  r.x86_64Level = Level(f);
  TNeeds windows = {{f.lm, "LM"},     {f.nx, "NX"},           {f.pae, "PAE"},
                    {f.sse2, "SSE2"}, {f.cx16, "CMPXCHG16B"}, {f.lahf, "LAHF/SAHF"}};
  r.windows64Bit = Requirement(windows);
  // The second target needs the whole first list and two more, so the list grows in place. The
  // first verdict must be taken before this, or a missing POPCNT would fail windows64Bit too.
  windows.insert(windows.end(), {{f.popcnt, "POPCNT"}, {f.sse42, "SSE4.2"}});
  r.windows11_24H2 = Requirement(windows);
  // These bits tell that the processor has the extensions; whether the firmware setup leaves them
  // switched on is not tested here.
  r.vtx = f.vmx;
  r.amdv = f.svm;
  r.hypervisor = f.hypervisor;
  return r;
}

}  // namespace velmora
