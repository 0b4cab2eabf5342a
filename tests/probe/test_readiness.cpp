// What a processor can run: the x86-64 level, the Windows requirements and
// virtualization, on fake processors that return the register values of real ones
// (each with where its values come from), and on the processor the tests run on,
// against what glibc's ld.so says of it.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "probe/readiness.h"

namespace velmora {
namespace {

class TRecordedProcessor final : public TProcessorAccess {
 public:
  TRecordedProcessor(std::map<std::uint32_t, TCpuidLeaf> leaves, std::uint64_t xcr0)
      : leaves_(std::move(leaves)), xcr0_(xcr0) {}
  TIdFlagToggle ToggleIdFlag() const override { return {0x246, 0x246 ^ 0x200000}; }
  TCpuidLeaf GetCpuidLeaf(std::uint32_t leaf) const override {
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
  mutable int xgetbvCalls = 0;

 private:
  std::map<std::uint32_t, TCpuidLeaf> leaves_;
  std::uint64_t xcr0_;
};

using Names = std::vector<std::string>;

struct ProcessorCase {
  const char* name;
  const char* source;  // where the register values come from
  std::map<std::uint32_t, TCpuidLeaf> leaves;
  std::uint64_t xcr0;  // as a 64-bit Linux or Windows enables it for the processor
  int level;
  Names windowsMissing;
  Names windows24H2Missing;
  bool vtx, amdv, hypervisor;
};

// The leaves 0, 1, 7 (subleaf 0), 80000000h and 80000001h as EAX, EBX, ECX, EDX.
const std::vector<ProcessorCase> kProcessors = {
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
    // The same processor with "Execute Disable Bit" turned off in the firmware setup:
    // IA32_MISC_ENABLE bit 34 then clears CPUID 80000001h EDX bit 20 (Intel SDM vol. 4).
    {"Core2Duo_T5600_Merom_XDDisabledInFirmware",
     "InstLatx64 GenuineIntel00006F6_Merom_CPUID.txt, EDX bit 20 of 80000001h cleared",
     {{0x0, {0x0000000A, 0x756E6547, 0x6C65746E, 0x49656E69}},
      {0x1, {0x000006F6, 0x00020800, 0x0000E3BD, 0xBFEBFBFF}},
      {0x7, {0, 0, 0, 0}},
      {0x80000000, {0x80000008, 0, 0, 0}},
      {0x80000001, {0x00000000, 0x00000000, 0x00000001, 0x20000000}}},
     0,
     1,
     {"NX"},
     {"NX", "POPCNT", "SSE4.2"},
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
    // A system that does not save the AVX state cannot use AVX: level 2, as glibc says.
    {"Ryzen7_2700X_AVXStateNotEnabled",
     "InstLatx64 AuthenticAMD0800F82_K17_ZenP_CPUID.txt, XCR0 without the AVX state",
     {{0x0, {0x0000000D, 0x68747541, 0x444D4163, 0x69746E65}},
      {0x1, {0x00800F82, 0x00100800, 0x7ED8320B, 0x178BFBFF}},
      {0x7, {0x00000000, 0x209C01A9, 0x00000000, 0x00000000}},
      {0x80000000, {0x8000001F, 0x68747541, 0x444D4163, 0x69746E65}},
      {0x80000001, {0x00800F82, 0x20000000, 0x35C233FF, 0x2FD3FBFF}}},
     0x3,
     2,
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
    {"EPYC_VirtualMachine_AVX512StateNotEnabled",
     "as above, XCR0 without the AVX-512 states",
     {{0x0, {0x0000000D, 0x68747541, 0x444D4163, 0x69746E65}},
      {0x1, {0x00B00F21, 0x66FE0800, 0xFED83203, 0x178BFBFF}},
      {0x7, {0x00000001, 0xF1BB03A9, 0x18005F42, 0x00000110}},
      {0x80000000, {0x80000021, 0x68747541, 0x444D4163, 0x69746E65}},
      {0x80000001, {0x00B00F21, 0x40000000, 0x440001F1, 0x25D3FBFF}}},
     0x7,
     3,
     {},
     {},
     false,
     false,
     true},
};

class RealProcessors : public ::testing::TestWithParam<ProcessorCase> {};

TEST_P(RealProcessors, LevelVerdictsAndVirtualization) {
  const ProcessorCase& c = GetParam();
  SCOPED_TRACE(c.source);
  const TRecordedProcessor cpu(c.leaves, c.xcr0);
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

INSTANTIATE_TEST_SUITE_P(Cases, RealProcessors, ::testing::ValuesIn(kProcessors),
                         [](const auto& info) { return std::string(info.param.name); });

// The highest level that glibc's dynamic loader marks as supported on this processor:
// "x86-64-vN (supported, searched)"; 1 when it marks none.
int LevelThatLdSoReports() {
  std::FILE* pipe = ::popen("/lib64/ld-linux-x86-64.so.2 --help 2>/dev/null", "r");
  if (!pipe) {
    return -1;
  }
  int level = 1;
  char line[512];
  bool any = false;
  while (std::fgets(line, sizeof line, pipe)) {
    any = true;
    int n = 0;
    if (std::sscanf(line, " x86-64-v%d", &n) == 1 &&
        std::string(line).find("(supported") != std::string::npos && n > level) {
      level = n;
    }
  }
  ::pclose(pipe);
  return any ? level : -1;
}

TEST(ThisProcessor, LevelAgreesWithGlibcsLoader) {
#if !defined(__x86_64__)
  GTEST_SKIP() << "not an x86-64 build";
#endif
  const int expected = LevelThatLdSoReports();
  if (expected < 0) {
    GTEST_SKIP() << "no /lib64/ld-linux-x86-64.so.2";
  }
  const TReadiness r = AssessProcessor();
  EXPECT_TRUE(r.longMode);
  EXPECT_EQ(r.x86_64Level, expected);
}

}  // namespace
}  // namespace velmora
