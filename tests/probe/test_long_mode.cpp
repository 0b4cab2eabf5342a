// The long-mode probe against fake processors with register values read off real ones,
// and against the processor the tests run on.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <map>
#include <vector>

#include "probe/brand_string.h"
#include "probe/long_mode.h"
#include "probe/readiness.h"
#include "support/fake_processor.h"

namespace velmora {
namespace {

using test::TFakeProcessor;

TFakeProcessor Cpu(std::uint32_t basic, std::uint32_t extended, std::uint32_t edx80000001) {
  return TFakeProcessor({{0x0, {basic, 0, 0, 0}},
                         {0x80000000, {extended, 0, 0, 0}},
                         {0x80000001, {0, 0, 0, edx80000001}}});
}

struct ProcessorCase {
  const char* name;
  TFakeProcessor cpu;
  bool longMode;
  bool leafQueried;  // was 80000001h asked?
};

class LongModeTest : public ::testing::TestWithParam<ProcessorCase> {};

TEST_P(LongModeTest, AnswersFromTheGuardedFeatureLeaf) {
  const ProcessorCase& c = GetParam();
  EXPECT_EQ(HasLongMode(c.cpu), c.longMode);
  const bool asked =
      std::find(c.cpu.queried.begin(), c.cpu.queried.end(), 0x80000001u) != c.cpu.queried.end();
  EXPECT_EQ(asked, c.leafQueried);
  // The readiness verdict derives from the same reading: the JSON's long_mode and
  // x86_64_level (0 without long mode) can never disagree.
  const TCpuidSnapshot snapshot = ReadCpuidSnapshot(c.cpu);
  const TReadiness readiness = AssessProcessor(snapshot);
  EXPECT_EQ(readiness.longMode, c.longMode);
  EXPECT_EQ(HasLongMode(snapshot), c.longMode);
  if (!c.longMode) {
    EXPECT_EQ(readiness.x86_64Level, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Processors, LongModeTest,
    ::testing::Values(
        // Real machines (CPUID leaves 0, 80000000h, 80000001h: EAX, EAX, EDX).
        ProcessorCase{"AmdEpyc", Cpu(0x0000000D, 0x80000021, 0x25D3FBFF), true, true},
        ProcessorCase{"IntelCoreI7_8650U", Cpu(0x00000016, 0x80000008, 0x2C100800), true, true},
        ProcessorCase{"IntelAtomN270", Cpu(0x0000000A, 0x80000008, 0x00100000), false, true},
        ProcessorCase{"IntelPentium4Northwood", Cpu(0x00000002, 0x80000004, 0x00000000), false,
                      true},
        // A Pentium without extended leaves answers 80000000h with leaf 1's signature.
        ProcessorCase{"IntelPentiumP54C", Cpu(0x00000001, 0x00000543, 0xFFFFFFFF), false, false},
        // The guards and the bit, one by one.
        ProcessorCase{"ExtendedEqualsBasic", Cpu(13, 13, 0x20000000), false, false},
        ProcessorCase{"ExtendedEqualsBasicHigh", Cpu(0x80000001, 0x80000001, 0x20000000), false,
                      false},
        ProcessorCase{"NoFeatureLeaf", Cpu(0xD, 0x80000000, 0x20000000), false, false},
        ProcessorCase{"TopBitClear", Cpu(0xD, 0x16, 0x20000000), false, false},
        ProcessorCase{"ExactlyFeatureLeafSet", Cpu(0xD, 0x80000001, 0x20000000), true, true},
        ProcessorCase{"ExactlyFeatureLeafClear", Cpu(0xD, 0x80000001, 0x00000000), false, true},
        ProcessorCase{"HighestPossibleLeaf", Cpu(0xD, 0xFFFFFFFF, 0x20000000), true, true},
        ProcessorCase{"OnlyBit29", Cpu(0xD, 0x80000008, 0x20000000), true, true},
        ProcessorCase{"AllBitsButBit29", Cpu(0xD, 0x80000008, ~0x20000000u), false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LongMode, ProcessorWithoutCpuidRunsNoCpuidAtAll) {
  const TFakeProcessor i486({{0x80000001, {0, 0, 0, 0xFFFFFFFF}}}, 0, false);
  EXPECT_FALSE(HasCpuid(i486));
  EXPECT_FALSE(HasLongMode(i486));
  EXPECT_TRUE(i486.queried.empty());
  EXPECT_FALSE(AssessProcessor(i486).longMode);
}

// One reading of the processor asks for each leaf once, the two guards before the
// feature leaf.
TEST(LongMode, GuardsRunInOrderBeforeTheFeatureLeafAndEachLeafOnce) {
  const TFakeProcessor cpu = Cpu(0x16, 0x80000008, 0x2C100800);
  EXPECT_TRUE(HasLongMode(cpu));
  const auto at = [&](std::uint32_t leaf) {
    EXPECT_EQ(std::count(cpu.queried.begin(), cpu.queried.end(), leaf), 1) << std::hex << leaf;
    return std::find(cpu.queried.begin(), cpu.queried.end(), leaf) - cpu.queried.begin();
  };
  EXPECT_LT(at(0x0), at(0x80000001));
  EXPECT_LT(at(0x80000000), at(0x80000001));
  EXPECT_EQ(std::set<std::uint32_t>(cpu.queried.begin(), cpu.queried.end()).size(),
            cpu.queried.size());
}

#if defined(__x86_64__)
TEST(LongMode, ThisProcessorRunsUs64BitSoItHasLongMode) {
  const std::uint64_t flagsBefore = __builtin_ia32_readeflags_u64();
  EXPECT_TRUE(HasCpuid());
  EXPECT_EQ(__builtin_ia32_readeflags_u64() & 0x200000, flagsBefore & 0x200000);
  EXPECT_TRUE(HasLongMode(ThisProcessor()));
}
#endif

// The brand string from leaves 80000002h to 80000004h, four bytes a register, up to its
// first NUL and without the blanks around it; none where the extended leaves stop short
// of them. The 48 bytes as processors fill them: right-aligned behind blanks (Intel
// Core 2), padded with blanks (AMD K8), all blanks (some engineering samples), or all 48
// characters with no NUL to end them.
TEST(BrandString, ReadsTheThreeLeavesUpToTheirNulAndTrimsTheBlanks) {
  const std::string first47 = "Intel(R) Xeon(R) Platinum 8380 CPU @ 2.30GHz ab";
  ASSERT_EQ(first47.size(), 47u);
  const struct {
    std::string bytes;  // as the leaves hold them, NUL-padded to 48
    std::string brand;
  } cases[] = {
      {"       Intel(R) Core(TM)2 CPU T5600 @ 1.83GHz", "Intel(R) Core(TM)2 CPU T5600 @ 1.83GHz"},
      {"AMD Athlon(tm) 64 Processor 3200+" + std::string(14, ' '),
       "AMD Athlon(tm) 64 Processor 3200+"},
      {"  AMD Turion(tm) 64 X2   " + std::string(3, '\0') + "trash", "AMD Turion(tm) 64 X2"},
      {std::string(47, ' '), ""},
      {std::string(48, ' '), ""},
      {first47 + "c", first47 + "c"},  // 48 characters, no NUL
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("\"" + c.bytes + "\"");
    ASSERT_LE(c.bytes.size(), 48u);
    std::uint32_t words[12] = {};
    for (std::size_t i = 0; i < c.bytes.size(); ++i) {
      words[i / 4] |= static_cast<std::uint32_t>(static_cast<unsigned char>(c.bytes[i]))
                      << (8 * (i % 4));
    }
    std::map<std::uint32_t, TCpuidLeaf> leaves = {{0x0, {0xA, 0, 0, 0}},
                                                  {0x80000000, {0x80000008, 0, 0, 0}}};
    for (std::uint32_t leaf = 0; leaf < 3; ++leaf) {
      leaves[0x80000002 + leaf] = {words[4 * leaf], words[4 * leaf + 1], words[4 * leaf + 2],
                                   words[4 * leaf + 3]};
    }
    EXPECT_EQ(ProcessorBrandString(TFakeProcessor(leaves)), c.brand);
    leaves[0x80000000].eax = 0x80000003;
    EXPECT_EQ(ProcessorBrandString(TFakeProcessor(leaves)), "");
    EXPECT_EQ(ProcessorBrandString(TFakeProcessor(leaves, 0, false)), "");  // no CPUID
  }
}

}  // namespace
}  // namespace velmora
