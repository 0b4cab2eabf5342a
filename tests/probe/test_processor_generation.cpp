// Windows 11's processor rule: the signature read from CPUID's registers (real ones,
// each naming where from), and the verdict at every boundary of the rule.
#include <gtest/gtest.h>

#include <map>

#include "probe/processor_generation.h"
#include "support/fake_processor.h"

namespace velmora {
namespace {

constexpr TCpuidLeaf kIntelLeaf0 = {0x16, 0x756E6547, 0x6C65746E, 0x49656E69};
constexpr TCpuidLeaf kAmdLeaf0 = {0xD, 0x68747541, 0x444D4163, 0x69746E65};

TEST(ProcessorSignature, FoldsTheExtendedFamilyAndModelIn) {
  const struct {
    const char* source;
    TCpuidLeaf leaf0;
    std::uint32_t eax1;
    TProcessorSignature expected;
  } cases[] = {
      {"InstLatx64 Core i7-8650U (Kaby Lake R)",
       kIntelLeaf0,
       0x000806EA,
       {"GenuineIntel", 6, 0x8E, 0xA}},
      {"InstLatx64 Core 2 Duo T5600 (Merom)",
       kIntelLeaf0,
       0x000006F6,
       {"GenuineIntel", 6, 0x0F, 6}},
      {"InstLatx64 Pentium 4 640 (Prescott)", kIntelLeaf0, 0x00000F43, {"GenuineIntel", 0xF, 4, 3}},
      {"InstLatx64 Ryzen 7 2700X (Zen+)", kAmdLeaf0, 0x00800F82, {"AuthenticAMD", 0x17, 0x08, 2}},
      {"InstLatx64 A4-5000 (Jaguar)", kAmdLeaf0, 0x00700F01, {"AuthenticAMD", 0x16, 0x00, 1}},
      {"this project's build machine (EPYC, Zen 5)",
       kAmdLeaf0,
       0x00B00F21,
       {"AuthenticAMD", 0x1A, 0x02, 1}},
      // AMD before family 0Fh takes no extended model (K7 Athlon, family 6).
      {"InstLatx64 Athlon XP (Barton)", kAmdLeaf0, 0x000006A0, {"AuthenticAMD", 6, 0x0A, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const TProcessorSignature s =
        ReadProcessorSignature(test::TFakeProcessor({{0, c.leaf0}, {1, {c.eax1, 0, 0, 0}}}));
    EXPECT_EQ(s.vendor, c.expected.vendor);
    EXPECT_EQ(s.family, c.expected.family);
    EXPECT_EQ(s.model, c.expected.model);
    EXPECT_EQ(s.stepping, c.expected.stepping);
  }
  // Without CPUID, or without leaf 1: nothing to decide on.
  EXPECT_EQ(ReadProcessorSignature(test::TFakeProcessor({}, 0, false)).vendor, "");
  const TProcessorSignature noLeaf1 =
      ReadProcessorSignature(test::TFakeProcessor({{0, {0, 0x756E6547, 0x6C65746E, 0x49656E69}}}));
  EXPECT_EQ(noLeaf1.vendor, "GenuineIntel");
  EXPECT_EQ(noLeaf1.family, 0u);
}

TEST(ProcessorGeneration, DecidesByFamilyModelAndSteppingAtEachBoundary) {
  constexpr auto kMet = TCheckState::kMet;
  constexpr auto kNo = TCheckState::kNotMet;
  constexpr auto kUnknown = TCheckState::kUnknown;
  const struct {
    const char* vendor;
    unsigned family, model, stepping;
    const char* brand;
    TCheckState state;
  } cases[] = {
      // Intel family 6: below model 60h no, from it on yes.
      {"GenuineIntel", 6, 0x5F, 1, "", kNo},
      {"GenuineIntel", 6, 0x60, 0, "", kMet},
      {"GenuineIntel", 6, 0x55, 4, "Intel(R) Xeon(R) Gold 6130 CPU @ 2.10GHz", kNo},
      {"GenuineIntel", 6, 0x9A, 3, "12th Gen Intel(R) Core(TM) i7-1265U", kMet},
      {"GenuineIntel", 6, 0x8F, 8, "Intel(R) Xeon(R) w5-3435X", kMet},
      // Model 8Eh: steppings 10 to 12 yes, 9 open, the rest no.
      {"GenuineIntel", 6, 0x8E, 8, "", kNo},
      {"GenuineIntel", 6, 0x8E, 9, "Intel(R) Core(TM) i7-7500U CPU @ 2.70GHz", kUnknown},
      {"GenuineIntel", 6, 0x8E, 9, "Intel(R) Core(TM) i5-8210Y CPU @ 1.60GHz", kMet},
      {"GenuineIntel", 6, 0x8E, 9, "Intel(R) Core(TM) m3-8100Y CPU @ 1.10GHz", kMet},
      {"GenuineIntel", 6, 0x8E, 9, "Intel(R) Core(TM) i5-81000 CPU", kUnknown},  // 5 digits
      {"GenuineIntel", 6, 0x8E, 10, "", kMet},
      {"GenuineIntel", 6, 0x8E, 12, "", kMet},
      {"GenuineIntel", 6, 0x8E, 13, "", kNo},
      // Model 9Eh: steppings 10 to 13 yes, 9 open, the rest no.
      {"GenuineIntel", 6, 0x9E, 9, "Intel(R) Core(TM) i7-7700K CPU @ 4.20GHz", kUnknown},
      {"GenuineIntel", 6, 0x9E, 10, "", kMet},
      {"GenuineIntel", 6, 0x9E, 13, "", kMet},
      {"GenuineIntel", 6, 0x9E, 14, "", kNo},
      // The Pentium 4's family, and the ones after it.
      {"GenuineIntel", 0xF, 6, 5, "", kNo},
      {"GenuineIntel", 0x13, 1, 0, "", kMet},
      // AMD: from family 17h on, without Zen's and Raven Ridge's models.
      {"AuthenticAMD", 0x16, 0x30, 1, "", kNo},
      {"AuthenticAMD", 0x17, 0x01, 1, "AMD Ryzen 7 1700X Eight-Core Processor", kNo},
      {"AuthenticAMD", 0x17, 0x11, 0, "AMD Ryzen 5 2400G", kNo},
      {"AuthenticAMD", 0x17, 0x08, 2, "AMD Ryzen 7 2700X Eight-Core Processor", kMet},
      {"AuthenticAMD", 0x17, 0x18, 1, "AMD Ryzen 5 3500U", kMet},
      {"AuthenticAMD", 0x17, 0x31, 0, "AMD Ryzen Threadripper 3970X", kMet},
      {"AuthenticAMD", 0x19, 0x01, 1, "AMD EPYC 7763 64-Core Processor", kMet},
      // Other vendors: Windows publishes no list.
      {"HygonGenuine", 0x18, 0x00, 1, "Hygon C86 3185", kUnknown},
      {"CentaurHauls", 6, 0x0F, 2, "VIA Nano", kUnknown},
      {"", 0, 0, 0, "", kUnknown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.vendor << " " << std::hex << c.family << "/" << c.model
                                    << "/" << c.stepping << " " << c.brand);
    const TGenerationVerdict verdict =
        JudgeProcessorGeneration({c.vendor, c.family, c.model, c.stepping}, c.brand);
    EXPECT_EQ(verdict.state, c.state);
    EXPECT_EQ(verdict.reason.empty(), c.state == kMet);
  }
}

}  // namespace
}  // namespace velmora
