// What a processor can run: the x86-64 level, the Windows requirements and
// virtualization, on fake processors that return the register values of real ones
// (each with where its values come from), and on the processor the tests run on,
// against what glibc's ld.so says of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "probe/readiness.h"
#include "support/fake_processor.h"
#include "support/ld_so.h"

namespace velmora {
namespace {

using test::TFakeProcessor;

using Names = std::vector<std::string>;

struct ProcessorCase {
  std::string name;
  std::string source;  // where the register values come from
  std::map<std::uint32_t, TCpuidLeaf> leaves;
  std::uint64_t xcr0;  // as a 64-bit Linux or Windows enables it for the processor
  int level;
  Names windowsMissing;
  Names windows24H2Missing;
  bool vtx, amdv, hypervisor;
};

// The leaves 0, 1, 7 (subleaf 0), 80000000h and 80000001h as EAX, EBX, ECX, EDX.
const std::vector<ProcessorCase> kRecorded = {
    {"PentiumIII_Katmai",
     "InstLatx64 GenuineIntel0000673_P3_KatmaiDP_CPUID.txt",
     {{0x0, {0x00000003, 0x756E6547, 0x6C65746E, 0x49656E69}},
      {0x1, {0x00000673, 0x00000000, 0x00000000, 0x0387FBFF}}},
     0,
     0,
     {"LM", "NX", "SSE2", "CMPXCHG16B", "LAHF/SAHF"},
     {"LM", "NX", "SSE2", "CMPXCHG16B", "LAHF/SAHF", "POPCNT", "SSE4.2"},
     false,
     false,
     false},
    // Early 64-bit Pentium 4: no LAHF/SAHF in 64-bit mode, which 64-bit Windows 8.1 and
    // later require.
    {"Pentium4_640_Prescott",
     "InstLatx64 GenuineIntel0000F43_P4_Prescott_CPUID.txt",
     {{0x0, {0x00000005, 0x756E6547, 0x6C65746E, 0x49656E69}},
      {0x1, {0x00000F43, 0x00020800, 0x0000649D, 0xBFEBFBFF}},
      {0x80000000, {0x80000008, 0, 0, 0}},
      {0x80000001, {0x00000000, 0x00000000, 0x00000000, 0x20100000}}},
     0,
     1,
     {"LAHF/SAHF"},
     {"LAHF/SAHF", "POPCNT", "SSE4.2"},
     false,
     false,
     false},
    {"Core2Duo_T5600_Merom",
     "InstLatx64 GenuineIntel00006F6_Merom_CPUID.txt",
     {{0x0, {0x0000000A, 0x756E6547, 0x6C65746E, 0x49656E69}},
      {0x1, {0x000006F6, 0x00020800, 0x0000E3BD, 0xBFEBFBFF}},
      {0x7, {0, 0, 0, 0}},
      {0x80000000, {0x80000008, 0, 0, 0}},
      {0x80000001, {0x00000000, 0x00000000, 0x00000001, 0x20100000}}},
     0,
     1,
     {},
     {"POPCNT", "SSE4.2"},
     true,
     false,
     false},
    {"Turion_K11_Griffin",
     "InstLatx64 AuthenticAMD0200F30_K11_Griffin_CPUID.txt",
     {{0x0, {0x00000001, 0x68747541, 0x444D4163, 0x69746E65}},
      {0x1, {0x00200F30, 0x00020800, 0x00002001, 0x178BFBFF}},
      {0x80000000, {0x8000001A, 0x68747541, 0x444D4163, 0x69746E65}},
      {0x80000001, {0x00200F30, 0x20000000, 0x0000131F, 0xEBD3FBFF}}},
     0,
     1,
     {},
     {"POPCNT", "SSE4.2"},
     false,
     true,
     false},
    {"Core_i7_Nehalem",
     "InstLatx64 GenuineIntel00106A1_Nehalem_CPUID.txt",
     {{0x0, {0x0000000B, 0x756E6547, 0x6C65746E, 0x49656E69}},
      {0x1, {0x000106A2, 0x00100800, 0x00BCE3BD, 0xBFEBFBFF}},
      {0x7, {0, 0, 0, 0}},
      {0x80000000, {0x80000008, 0, 0, 0}},
      {0x80000001, {0x00000000, 0x00000000, 0x00000001, 0x28100000}}},
     0,
     2,
     {},
     {},
     true,
     false,
     false},
    // AVX, but not AVX2 or FMA: level 2.
    {"A4_5000_Jaguar",
     "InstLatx64 AuthenticAMD0700F01_K16_Kabini_CPUID.txt",
     {{0x0, {0x0000000D, 0x68747541, 0x444D4163, 0x69746E65}},
      {0x1, {0x00700F01, 0x00040800, 0x3ED8220B, 0x178BFBFF}},
      {0x7, {0x00000000, 0x00000008, 0x00000000, 0x00000000}},
      {0x80000000, {0x8000001E, 0x68747541, 0x444D4163, 0x69746E65}},
      {0x80000001, {0x00700F01, 0x00000000, 0x154037FF, 0x2FD3FBFF}}},
     0x7,
     2,
     {},
     {},
     false,
     true,
     false},
    {"Ryzen7_2700X_ZenPlus",
     "InstLatx64 AuthenticAMD0800F82_K17_ZenP_CPUID.txt",
     {{0x0, {0x0000000D, 0x68747541, 0x444D4163, 0x69746E65}},
      {0x1, {0x00800F82, 0x00100800, 0x7ED8320B, 0x178BFBFF}},
      {0x7, {0x00000000, 0x209C01A9, 0x00000000, 0x00000000}},
      {0x80000000, {0x8000001F, 0x68747541, 0x444D4163, 0x69746E65}},
      {0x80000001, {0x00800F82, 0x20000000, 0x35C233FF, 0x2FD3FBFF}}},
     0x7,
     3,
     {},
     {},
     false,
     true,
     false},
    // This project's build machine: a virtual machine on an AMD EPYC host, captured with
    // CPUID and XGETBV on 2026-12-16 ("Oxide Virtual Turin-like Processor").
    {"EPYC_VirtualMachine",
     "captured on this project's build machine (KVM guest)",
     {{0x0, {0x0000000D, 0x68747541, 0x444D4163, 0x69746E65}},
      {0x1, {0x00B00F21, 0x66FE0800, 0xFED83203, 0x178BFBFF}},
      {0x7, {0x00000001, 0xF1BB03A9, 0x18005F42, 0x00000110}},
      {0x80000000, {0x80000021, 0x68747541, 0x444D4163, 0x69746E65}},
      {0x80000001, {0x00B00F21, 0x40000000, 0x440001F1, 0x25D3FBFF}}},
     0xE7,
     4,
     {},
     {},
     false,
     false,
     true},
};

const ProcessorCase& Recorded(const std::string& name) {
  for (const ProcessorCase& c : kRecorded) {
    if (c.name == name) {
      return c;
    }
  }
  throw std::logic_error("no recorded processor " + name);
}

// A recorded processor with one change (a register bit, the system's XCR0) and what that
// one change does to the verdicts.
ProcessorCase Derived(const std::string& base, const char* name, const char* change,
                      const std::function<void(ProcessorCase&)>& apply) {
  ProcessorCase c = Recorded(base);
  c.name = name;
  c.source = change;
  apply(c);
  return c;
}

std::vector<ProcessorCase> AllProcessors() {
  std::vector<ProcessorCase> all = kRecorded;
  // "Execute Disable Bit" turned off in the firmware setup: IA32_MISC_ENABLE bit 34 then
  // clears CPUID 80000001h EDX bit 20 (Intel SDM vol. 4).
  all.push_back(Derived("Core2Duo_T5600_Merom", "Core2Duo_T5600_Merom_XDDisabledInFirmware",
                        "EDX bit 20 of 80000001h cleared", [](ProcessorCase& c) {
                          c.leaves[0x80000001].edx &= ~(1u << 20);
                          c.windowsMissing = {"NX"};
                          c.windows24H2Missing = {"NX", "POPCNT", "SSE4.2"};
                        }));
  // A system that does not save the AVX state cannot use AVX: level 2, as glibc says.
  all.push_back(Derived("Ryzen7_2700X_ZenPlus", "Ryzen7_2700X_AVXStateNotEnabled",
                        "XCR0 without the AVX state", [](ProcessorCase& c) {
                          c.xcr0 = 0x3;
                          c.level = 2;
                        }));
  all.push_back(Derived("EPYC_VirtualMachine", "EPYC_VirtualMachine_AVX512StateNotEnabled",
                        "XCR0 without the AVX-512 states", [](ProcessorCase& c) {
                          c.xcr0 = 0x7;
                          c.level = 3;
                        }));
  return all;
}

const std::vector<ProcessorCase> kProcessors = AllProcessors();

class RealProcessors : public ::testing::TestWithParam<ProcessorCase> {};

TEST_P(RealProcessors, LevelVerdictsAndVirtualization) {
  const ProcessorCase& c = GetParam();
  SCOPED_TRACE(c.source);
  const TFakeProcessor cpu(c.leaves, c.xcr0);
  const TReadiness r = AssessProcessor(cpu);
  EXPECT_EQ(r.x86_64Level, c.level);
  EXPECT_EQ(r.longMode, c.level > 0);
  EXPECT_EQ(r.windows64Bit.missing, c.windowsMissing);
  EXPECT_EQ(r.windows64Bit.met, c.windowsMissing.empty());
  EXPECT_EQ(r.windows11_24H2.missing, c.windows24H2Missing);
  EXPECT_EQ(r.windows11_24H2.met, c.windows24H2Missing.empty());
  EXPECT_EQ(r.vtx, c.vtx);
  EXPECT_EQ(r.amdv, c.amdv);
  EXPECT_EQ(r.hypervisor, c.hypervisor);
  // XGETBV exists only where CPUID reports OSXSAVE.
  const bool osxsave = ((c.leaves.count(1) ? c.leaves.at(1).ecx : 0) >> 27) & 1;
  EXPECT_EQ(cpu.xgetbvCalls > 0, osxsave);
}

// A processor whose highest basic leaf is 0 (Intel SDM vol. 2A, CPUID leaf 0's EAX) has
// no leaf 1: it is never asked for it, and XGETBV, which leaf 1's OSXSAVE would
// announce, never runs, whatever leaf 1 would say.
TEST(ReadCpuidSnapshot, AHighestBasicLeafOfZeroAsksNoLeafOneAndRunsNoXgetbv) {
  const TFakeProcessor cpu(
      {{0, {0, 0x756E6547, 0x6C65746E, 0x49656E69}}, {1, {0x000006F6, 0, 0xFFFFFFFF, 0xFFFFFFFF}}},
      0x7);
  const TCpuidSnapshot s = ReadCpuidSnapshot(cpu);
  EXPECT_TRUE(s.hasCpuid);
  EXPECT_EQ(std::count(cpu.queried.begin(), cpu.queried.end(), 1u), 0);
  EXPECT_EQ(cpu.xgetbvCalls, 0);
  EXPECT_FALSE(s.xcr0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RealProcessors, ::testing::ValuesIn(kProcessors),
                         [](const auto& info) { return info.param.name; });

// One feature cleared at a time from a processor that has them all (the build
// machine's, level 4, every Windows feature), or one register state that the system
// saves (XCR0) cleared: the level falls below the list that the
// feature belongs to, and each Windows verdict names exactly that feature when it needs
// it. A wrong bit, a feature left out of a list or put into the wrong one fails here.
TEST(OneFeatureMissing, FallsToTheLevelBelowItsListAndNamesItForWindows) {
  // kXcr0: a state the system saves (XGETBV's XCR0) rather than a CPUID bit.
  enum TRegister { kEax, kEbx, kEcx, kEdx, kXcr0 };
  const struct {
    const char* feature;
    std::uint32_t leaf;
    TRegister reg;
    int bit;
    int level;
    Names windows;  // the 24H2 list misses the same, and POPCNT or SSE4.2 when named
  } cases[] = {
      {"FPU", 1, kEdx, 0, 0, {}},
      {"CX8", 1, kEdx, 8, 0, {}},
      {"CMOV", 1, kEdx, 15, 0, {}},
      {"MMX", 1, kEdx, 23, 0, {}},
      {"FXSR", 1, kEdx, 24, 0, {}},
      {"SSE", 1, kEdx, 25, 0, {}},
      {"SSE2", 1, kEdx, 26, 0, {"SSE2"}},
      {"LM", 0x80000001, kEdx, 29, 0, {"LM"}},
      {"NX", 0x80000001, kEdx, 20, 4, {"NX"}},
      {"PAE", 1, kEdx, 6, 4, {"PAE"}},
      {"CMPXCHG16B", 1, kEcx, 13, 1, {"CMPXCHG16B"}},
      {"LAHF/SAHF", 0x80000001, kEcx, 0, 1, {"LAHF/SAHF"}},
      {"POPCNT", 1, kEcx, 23, 1, {}},
      {"SSE3", 1, kEcx, 0, 1, {}},
      {"SSSE3", 1, kEcx, 9, 1, {}},
      {"SSE4.1", 1, kEcx, 19, 1, {}},
      {"SSE4.2", 1, kEcx, 20, 1, {}},
      {"AVX", 1, kEcx, 28, 2, {}},
      {"OSXSAVE", 1, kEcx, 27, 2, {}},
      {"AVX2", 7, kEbx, 5, 2, {}},
      {"BMI1", 7, kEbx, 3, 2, {}},
      {"BMI2", 7, kEbx, 8, 2, {}},
      {"F16C", 1, kEcx, 29, 2, {}},
      {"FMA", 1, kEcx, 12, 2, {}},
      {"LZCNT", 0x80000001, kEcx, 5, 2, {}},
      {"MOVBE", 1, kEcx, 22, 2, {}},
      {"AVX512F", 7, kEbx, 16, 3, {}},
      {"AVX512DQ", 7, kEbx, 17, 3, {}},
      {"AVX512CD", 7, kEbx, 28, 3, {}},
      {"AVX512BW", 7, kEbx, 30, 3, {}},
      {"AVX512VL", 7, kEbx, 31, 3, {}},
      {"XCR0 SSE state", 0, kXcr0, 1, 2, {}},
      {"XCR0 AVX state", 0, kXcr0, 2, 2, {}},
      {"XCR0 opmask state", 0, kXcr0, 5, 3, {}},
      {"XCR0 ZMM_Hi256 state", 0, kXcr0, 6, 3, {}},
      {"XCR0 Hi16_ZMM state", 0, kXcr0, 7, 3, {}},
  };
  const ProcessorCase& full = Recorded("EPYC_VirtualMachine");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.feature);
    std::map<std::uint32_t, TCpuidLeaf> leaves = full.leaves;
    std::uint64_t xcr0 = full.xcr0;
    if (c.reg == kXcr0) {
      ASSERT_TRUE((xcr0 >> c.bit) & 1) << "the full processor lacks it already";
      xcr0 &= ~(std::uint64_t{1} << c.bit);
    } else {
      TCpuidLeaf& leaf = leaves.at(c.leaf);
      std::uint32_t* word[] = {&leaf.eax, &leaf.ebx, &leaf.ecx, &leaf.edx};
      ASSERT_TRUE((*word[c.reg] >> c.bit) & 1) << "the full processor lacks it already";
      *word[c.reg] &= ~(1u << c.bit);
    }
    const TReadiness r = AssessProcessor(TFakeProcessor(leaves, xcr0));
    EXPECT_EQ(r.x86_64Level, c.level);
    EXPECT_EQ(r.windows64Bit.missing, c.windows);
    Names windows24H2 = c.windows;
    if (std::string(c.feature) == "POPCNT" || std::string(c.feature) == "SSE4.2") {
      windows24H2.push_back(c.feature);
    }
    EXPECT_EQ(r.windows11_24H2.missing, windows24H2);
    EXPECT_EQ(r.windows64Bit.met, c.windows.empty());
  }
}

// Leaf 7 exists when the highest basic leaf is 7 or more: exactly 7 keeps level 4.
TEST(OneFeatureMissing, HighestBasicLeafOfExactlySevenStillReadsLeafSeven) {
  const ProcessorCase& full = Recorded("EPYC_VirtualMachine");
  std::map<std::uint32_t, TCpuidLeaf> leaves = full.leaves;
  leaves.at(0).eax = 7;
  EXPECT_EQ(AssessProcessor(TFakeProcessor(leaves, full.xcr0)).x86_64Level, 4);
  leaves.at(0).eax = 6;  // and below 7 it is not read: no AVX2, level 2
  EXPECT_EQ(AssessProcessor(TFakeProcessor(leaves, full.xcr0)).x86_64Level, 2);
}

TEST(ThisProcessor, LevelAgreesWithGlibcsLoader) {
#if !defined(__x86_64__)
  GTEST_SKIP() << "not an x86-64 build";
#endif
  const int expected = test::LdSoLevel();
  if (expected < 0) {
    GTEST_SKIP() << "no /lib64/ld-linux-x86-64.so.2";
  }
  const TReadiness r = AssessProcessor(ThisProcessor());
  EXPECT_TRUE(r.longMode);
  EXPECT_EQ(r.x86_64Level, expected);
}

}  // namespace
}  // namespace velmora
