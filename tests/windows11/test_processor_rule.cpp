// Windows 11's processor rule at each of its edges, on real processors' signatures,
// brand strings and platform IDs. Signatures: InstLatx64's CPUID dumps and Intel's and
// AMD's revision guides; platform IDs: Intel's microcode release notes (06-8e-09
// "AML-Y22" 10h, "KBL-U/Y" C0h; 06-9e-09 "KBL-G" 08h within 2Ah, "KBL-H/S" 02h).
// What is expected is what Microsoft's HardwareReadiness.ps1 decides.
#include <gtest/gtest.h>

#include "windows11/processor_rule.h"

namespace velmora::windows11 {
namespace {

constexpr auto kMet = TCheckState::kMet;
constexpr auto kNo = TCheckState::kNotMet;
constexpr auto kUnknown = TCheckState::kUnknown;
constexpr const char* kIntel = "GenuineIntel";
constexpr const char* kAmd = "AuthenticAMD";
const std::string kBefore8th = "Intel anterior a la 8.\u00aa generaci\u00f3n";

TEST(ProcessorRule, EachRowOfWindowsRuleAtItsEdges) {
  const struct {
    const char* vendor;
    unsigned family, model, stepping;
    const char* brand;
    std::optional<unsigned> mask;
    const char* product;
    TCheckState state;
  } cases[] = {
      // Intel: model 5Fh and below is not supported...
      {kIntel, 6, 0x5F, 1, "Intel(R) Atom(TM) CPU C3958 @ 2.00GHz", {}, "", kNo},
      {kIntel, 6, 0x5E, 3, "Intel(R) Core(TM) i7-6700K CPU @ 4.00GHz", {}, "", kNo},
      {kIntel, 6, 0x4E, 3, "Intel(R) Core(TM) i5-6200U CPU @ 2.30GHz", {}, "", kNo},
      // ... but model 55h is, at every stepping (Skylake-SP and -X, Cascade Lake).
      {kIntel, 6, 0x55, 4, "Intel(R) Xeon(R) Gold 6130 CPU @ 2.10GHz", {}, "", kMet},
      {kIntel, 6, 0x55, 7, "Intel(R) Xeon(R) Gold 6230 CPU @ 2.10GHz", {}, "", kMet},
      {kIntel, 6, 0x55, 4, "Intel(R) Core(TM) i9-7980XE CPU @ 2.60GHz", {}, "", kMet},
      {kIntel, 6, 0x55, 7, "Intel(R) Core(TM) i9-10980XE CPU @ 3.00GHz", {}, "", kMet},
      {kIntel, 6, 0x55, 4, "Intel(R) Xeon(R) W-2123 CPU @ 3.60GHz", {}, "", kMet},
      // Model 60h and above is (60h itself: the rule's edge, no such processor).
      {kIntel, 6, 0x60, 0, "", {}, "", kMet},
      {kIntel, 6, 0x66, 3, "Intel(R) Core(TM) i3-8121U CPU @ 2.20GHz", {}, "", kMet},
      {kIntel, 6, 0x9A, 3, "12th Gen Intel(R) Core(TM) i7-1265U", {}, "", kMet},
      // 8Eh and 9Eh at steppings other than 9: Kaby Lake R, Coffee Lake, Comet Lake.
      {kIntel, 6, 0x8E, 10, "Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz", {}, "", kMet},
      {kIntel, 6, 0x8E, 12, "Intel(R) Core(TM) i5-10210U CPU @ 1.60GHz", {}, "", kMet},
      {kIntel, 6, 0x9E, 10, "Intel(R) Core(TM) i7-8700K CPU @ 3.70GHz", {}, "", kMet},
      {kIntel, 6, 0x9E, 13, "Intel(R) Core(TM) i9-9900K CPU @ 3.60GHz", {}, "", kMet},
      // 8Eh stepping 9: the platform ID decides (10h yes), else the brand string.
      {kIntel, 6, 0x8E, 9, "Intel(R) Core(TM) i5-7200U CPU @ 2.50GHz", 0x80, "", kNo},
      {kIntel, 6, 0x8E, 9, "Intel(R) Core(TM) i5-8210Y CPU @ 1.60GHz", 0x10, "", kMet},
      {kIntel, 6, 0x8E, 9, "Intel(R) Core(TM) i5-8210Y CPU @ 1.60GHz", 0x08, "", kNo},
      {kIntel, 6, 0x8E, 9, "Intel(R) Core(TM) i5-7200U CPU @ 2.50GHz", {}, "", kNo},
      {kIntel, 6, 0x8E, 9, "Intel(R) Core(TM) m3-7Y30 CPU @ 1.00GHz", {}, "", kNo},
      {kIntel, 6, 0x8E, 9, "Intel(R) Core(TM) m3-8100Y CPU @ 1.10GHz", {}, "", kMet},
      {kIntel, 6, 0x8E, 9, "Intel(R) Core(TM) i5-8210Y CPU @ 1.60GHz", {}, "", kMet},
      {kIntel, 6, 0x8E, 9, "Intel(R) Pentium(R) CPU 4415Y @ 1.60GHz", {}, "", kUnknown},
      {kIntel, 6, 0x8E, 9, "Intel(R) Core(TM) i5-81000 CPU", {}, "", kUnknown},  // 5 digits
      // 9Eh stepping 9: platform ID 08h yes.
      {kIntel, 6, 0x9E, 9, "Intel(R) Core(TM) i7-7700K CPU @ 4.20GHz", 0x02, "", kNo},
      {kIntel, 6, 0x9E, 9, "Intel(R) Core(TM) i7-8705G CPU @ 3.10GHz", 0x08, "", kMet},
      {kIntel, 6, 0x9E, 9, "Intel(R) Core(TM) i7-8705G CPU @ 3.10GHz", 0x10, "", kNo},
      {kIntel, 6, 0x9E, 9, "Intel(R) Core(TM) i7-7700K CPU @ 4.20GHz", {}, "", kNo},
      {kIntel, 6, 0x9E, 9, "Intel(R) Xeon(R) CPU E3-1275 v6 @ 3.80GHz", {}, "", kNo},
      {kIntel, 6, 0x9E, 9, "Intel(R) Core(TM) i7-8705G CPU @ 3.10GHz", {}, "", kMet},
      {kIntel, 6, 0x9E, 9, "Intel(R) Pentium(R) CPU G4560 @ 3.50GHz", {}, "", kUnknown},
      // The i7-7820HQ in the two systems Windows names, whatever the platform ID.
      {kIntel, 6, 0x9E, 9, "Intel(R) Core(TM) i7-7820HQ CPU @ 2.90GHz", 0x02, "Surface Studio 2",
       kMet},
      {kIntel,
       6,
       0x9E,
       9,
       "Intel(R) Core(TM) i7-7820HQ CPU @ 2.90GHz",
       {},
       " Precision 5520 ",
       kMet},
      {kIntel, 6, 0x9E, 9, "Intel(R) Core(TM) i7-7820HQ CPU @ 2.90GHz", 0x02, "Precision 5530",
       kNo},
      {kIntel, 6, 0x9E, 9, "Intel(R) Core(TM) i7-7820HQ CPU @ 2.90GHz", {}, "Latitude 5580", kNo},
      // The Precision 5520's other processors are not named (Dell's product sheet).
      {kIntel, 6, 0x9E, 9, "Intel(R) Core(TM) i7-7700HQ CPU @ 2.80GHz", 0x02, "Precision 5520",
       kNo},
      // The Pentium 4's family: its models are all below 60h; before family 6, no long mode.
      {kIntel, 0xF, 6, 5, "Intel(R) Pentium(R) D CPU 3.40GHz", {}, "", kNo},
      {kIntel, 5, 8, 1, "", {}, "", kNo},
      // The families after 0Fh: newer than every processor the rule knows (the edges,
      // 10h and 13h, written by hand; Velmora's choice, see docs/report.md).
      {kIntel, 0x10, 0x01, 0, "", {}, "", kMet},
      {kIntel, 0x13, 0x01, 0, "", {}, "", kMet},
      // AMD: from family 17h on, without Zen's (01h) and Raven Ridge's (11h) models.
      {kAmd, 0x15, 0x02, 0, "AMD FX(tm)-8350 Eight-Core Processor", {}, "", kNo},
      {kAmd, 0x16, 0x00, 1, "AMD A4-5000 APU with Radeon(TM) HD Graphics", {}, "", kNo},
      {kAmd, 0x17, 0x01, 1, "AMD Ryzen 7 1700X Eight-Core Processor", {}, "", kNo},
      {kAmd, 0x17, 0x11, 0, "AMD Ryzen 5 2400G with Radeon Vega Graphics", {}, "", kNo},
      {kAmd, 0x17, 0x08, 2, "AMD Ryzen 7 2700X Eight-Core Processor", {}, "", kMet},
      {kAmd, 0x17, 0x18, 1, "AMD Ryzen 5 3500U with Radeon Vega Mobile Gfx", {}, "", kMet},
      {kAmd, 0x19, 0x01, 1, "AMD EPYC 7763 64-Core Processor", {}, "", kMet},
      {kAmd, 0x1A, 0x02, 1, "AMD EPYC 9B45 (Zen 5)", {}, "", kMet},
      // Other vendors: Windows 11 takes none on x86.
      {"HygonGenuine", 0x18, 0x00, 1, "Hygon C86 3185  8-core Processor", {}, "", kNo},
      {"CentaurHauls", 6, 0x0F, 2, "VIA Nano L2200@1600MHz", {}, "", kNo},
      {"  Shanghai  ", 7, 0x3B, 0, "ZHAOXIN KaiXian KX-U6780A@2.7GHz", {}, "", kNo},
      {"", 0, 0, 0, "", {}, "", kNo},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.vendor << " " << std::hex << c.family << "/" << c.model
                                    << "/" << c.stepping << " " << c.brand << " " << c.product);
    const TProcessorVerdict verdict =
        JudgeProcessor({{c.vendor, c.family, c.model, c.stepping}, c.brand, c.mask, c.product});
    EXPECT_EQ(verdict.state, c.state);
    EXPECT_EQ(verdict.reason.empty(), c.state == kMet);
    // "Before the 8th generation" only of Intel's processors that are.
    EXPECT_EQ(verdict.reason == kBefore8th, c.state == kNo && std::string(c.vendor) == kIntel);
  }
}

TEST(ProcessorRule, TheReasonsNameWhatIsTrue) {
  EXPECT_EQ(JudgeProcessor({{kAmd, 0x17, 0x01, 1}, "", {}, ""}).reason, "AMD anterior a Zen+");
  // Makers by their names, as the Linux kernel's drivers for them name the vendor strings
  // (arch/x86/kernel/cpu/hygon.c, centaur.c, zhaoxin.c); an unknown one as it reads.
  const std::pair<const char*, const char*> makers[] = {
      {"HygonGenuine", "Hygon"},
      {"CentaurHauls", "VIA (Centaur)"},
      {"  Shanghai  ", "Zhaoxin"},
      {"  Newmaker\x01", "Newmaker?"},
  };
  for (const auto& [vendor, maker] : makers) {
    EXPECT_EQ(JudgeProcessor({{vendor, 7, 0x3B, 0}, "", {}, ""}).reason,
              std::string("Windows 11 no admite procesadores de ") + maker);
  }
  EXPECT_EQ(JudgeProcessor({{"", 0, 0, 0}, "", {}, ""}).reason,
            "el procesador no dice su fabricante");
  // What would tell the two generations apart, named for a person, not as a system file.
  const std::string open =
      JudgeProcessor({{kIntel, 6, 0x8E, 9}, "Intel(R) Pentium(R) CPU 4415Y", {}, ""}).reason;
  EXPECT_NE(open.find("ID de plataforma"), std::string::npos) << open;
  EXPECT_EQ(open.find('/'), std::string::npos) << open;
}

}  // namespace
}  // namespace velmora::windows11
