// The processor's signature read from CPUID's registers (real ones, each naming where
// from), with the extended family and model folded in.
#include <gtest/gtest.h>

#include "probe/processor_signature.h"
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
      // The extended family is eight bits, all added to 0Fh (Intel SDM vol. 2A, CPUID:
      // "Family_ID + Extended_Family_ID"): no processor has 0FFh yet.
      {"Intel SDM vol. 2A, the largest extended family",
       kAmdLeaf0,
       0x0FF00F00,
       {"AuthenticAMD", 0x10E, 0x00, 0}},
      // AMD before family 0Fh takes no extended model (K7 Athlon, family 6).
      {"InstLatx64 Athlon XP (Barton)", kAmdLeaf0, 0x000006A0, {"AuthenticAMD", 6, 0x0A, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const TProcessorSignature s = ReadProcessorSignature(
        ReadCpuidSnapshot(test::TFakeProcessor({{0, c.leaf0}, {1, {c.eax1, 0, 0, 0}}})));
    EXPECT_EQ(s.vendor, c.expected.vendor);
    EXPECT_EQ(s.family, c.expected.family);
    EXPECT_EQ(s.model, c.expected.model);
    EXPECT_EQ(s.stepping, c.expected.stepping);
  }
  // Without CPUID, or without leaf 1: nothing to decide on.
  EXPECT_EQ(ReadProcessorSignature(ReadCpuidSnapshot(test::TFakeProcessor({}, 0, false))).vendor,
            "");
  const TProcessorSignature noLeaf1 = ReadProcessorSignature(
      ReadCpuidSnapshot(test::TFakeProcessor({{0, {0, 0x756E6547, 0x6C65746E, 0x49656E69}}})));
  EXPECT_EQ(noLeaf1.vendor, "GenuineIntel");
  EXPECT_EQ(noLeaf1.family, 0u);
}

}  // namespace
}  // namespace velmora
