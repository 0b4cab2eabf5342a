/*
 * Decodes CPUID's vendor and version number into a signature, then judges whether Windows 11 takes
 * that generation. JudgeProcessorGeneration picks the rules by the signature's vendor; the brand
 * string is consulted only for the Intel stepping that the numbers leave open.
 */
#include "probe/processor_generation.h"

#include <regex>

#include "probe/cpuid_snapshot.h"

namespace velmora {

namespace {

constexpr const char* kIntel = "GenuineIntel";
constexpr const char* kAmd = "AuthenticAMD";

std::string VendorOf(const TCpuidLeaf& leaf0) {
  std::string vendor;
  // CPUID spells the vendor in the order EBX, EDX, ECX, low byte first; in the order EBX, ECX, EDX
  // "GenuineIntel" would come out as "GenuntelineI".
  for (const std::uint32_t word : {leaf0.ebx, leaf0.edx, leaf0.ecx}) {
    for (int byte = 0; byte < 4; ++byte) {
      vendor += static_cast<char>((word >> (8 * byte)) & 0xFF);
    }
  }
  return vendor;
}

// Whether the brand string names an 8th-generation Core model ("i5-8210Y", "m3-8100Y"):
// a Core or Core m name, a dash, then four digits starting with 8.
bool NamesAnEighthGenerationCore(const std::string& brand) {
  // The first group bars a letter or digit before the name, the last a fifth digit. "i7-8550U"
  // matches; "i7-10510U" fails at the digit after the dash.
  static const std::regex model("(^|[^0-9A-Za-z])(i[3579]|m3)-8[0-9]{3}([^0-9]|$)");
  return std::regex_search(brand, model);
}

TGenerationVerdict Met() {
  return {TCheckState::kMet, {}};
}
TGenerationVerdict NotMet(std::string reason) {
  return {TCheckState::kNotMet, std::move(reason)};
}
TGenerationVerdict Unknown(std::string reason) {
  return {TCheckState::kUnknown, std::move(reason)};
}

TGenerationVerdict JudgeIntel(const TProcessorSignature& s, const std::string& brand) {
  if (s.family > 0xF) {
    return Met();  // the families after the Pentium 4's are all newer than the 8th generation
  }
  // Family 0Fh ends here too, as does the family 0 of a signature read without leaf 1.
  if (s.family != 6 || s.model < 0x60) {
    return NotMet("Intel anterior a la 8.\u00aa generaci\u00f3n");
  }
  struct TSteppings {
    unsigned model, first, last;
  };
  for (const TSteppings range : {TSteppings{0x8E, 9, 12}, TSteppings{0x9E, 10, 13}}) {
    if (s.model != range.model) {
      continue;
    }
    // Tested before the range, because 0x9E at stepping 9 lies below its range of 10 to 13 and
    // would otherwise be refused instead of left open.
    if (s.stepping == 9) {
      if (NamesAnEighthGenerationCore(brand)) {
        return Met();
      }
      return Unknown("7.\u00aa u 8.\u00aa generaci\u00f3n de Intel: solo Windows lo distingue");
    }
    if (s.stepping < range.first || s.stepping > range.last) {
      return NotMet("Intel anterior a la 8.\u00aa generaci\u00f3n");
    }
  }
  return Met();
}

TGenerationVerdict JudgeAmd(const TProcessorSignature& s) {
  // The model counts in family 0x17 alone: 0x15 is refused whatever its model, 0x17 with model
  // 0x08 passes, and so does 0x19.
  if (s.family < 0x17 || (s.family == 0x17 && (s.model == 0x01 || s.model == 0x11))) {
    return NotMet("AMD anterior a Zen+");
  }
  return Met();
}

}  // namespace

TProcessorSignature ReadProcessorSignature(const TProcessorAccess& cpu) {
  return ReadProcessorSignature(ReadCpuidSnapshot(cpu));
}

TProcessorSignature ReadProcessorSignature(const TCpuidSnapshot& snapshot) {
  TProcessorSignature signature;
  if (!snapshot.hasCpuid) {
    return signature;
  }
  signature.vendor = VendorOf(snapshot.basic);
  if (!snapshot.HasLeaf(kVersionAndFeatures)) {
    return signature;
  }
  const std::uint32_t eax = snapshot.features.eax;
  const unsigned baseFamily = (eax >> 8) & 0xF;
  const unsigned baseModel = (eax >> 4) & 0xF;
  signature.stepping = eax & 0xF;
  // The extended fields count only for certain base families. EAX 0x00800F82 has base family 0xF
  // and extended family 8, so family 0x17; extended model 0 and base model 8 give model 0x08,
  // stepping 2.
  signature.family = baseFamily == 0xF ? baseFamily + ((eax >> 20) & 0xFF) : baseFamily;
  signature.model =
      baseFamily == 6 || baseFamily == 0xF ? baseModel | (((eax >> 16) & 0xF) << 4) : baseModel;
  return signature;
}

TGenerationVerdict JudgeProcessorGeneration(const TProcessorSignature& signature,
                                            const std::string& brand) {
  if (signature.vendor == kIntel) {
    return JudgeIntel(signature, brand);
  }
  if (signature.vendor == kAmd) {
    return JudgeAmd(signature);
  }
  // VendorOf returns twelve characters even for zero registers, so ReadProcessorSignature leaves
  // the vendor empty only when there is no CPUID.
  if (signature.vendor.empty()) {
    return Unknown("el procesador no dice su familia");
  }
  return Unknown("Windows 11 no publica qu\u00e9 procesadores de " + signature.vendor + " admite");
}

}  // namespace velmora
