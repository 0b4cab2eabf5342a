#include "windows11/processor_rule.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <utility>

namespace velmora::windows11 {

namespace {

constexpr const char* kBeforeEighthGeneration = "Intel anterior a la 8.\u00aa generaci\u00f3n";

// Family 6 models whose stepping 9 holds both generations, with the platform ID of the
// supported parts: Amber Lake Y on 8Eh (microcode 06-8e-09, platforms 10h), Kaby Lake G
// on 9Eh (06-9e-09, platform 08h).
struct TSharedSignature {
  unsigned model;
  unsigned supportedMask;
};
constexpr TSharedSignature kSharedSignatures[] = {{0x8E, 0x10}, {0x9E, 0x08}};
constexpr unsigned kSharedStepping = 9;
constexpr unsigned kLastModelBefore8th = 0x5F;
constexpr unsigned kScalableModel = 0x55;

enum class TNamedGeneration { kNeither, kSeventh, kEighth };

// What the brand string says of a Core on the shared signatures: "i7-7700K", "m3-7Y30",
// "Xeon E3-1275 v6" are 7th generation; "m3-8100Y", "i7-8705G" 8th.
TNamedGeneration NamedGeneration(const std::string& brand) {
  static const std::regex seventh(
      "(^|[^0-9A-Za-z])((i[3579]|m3)-7([0-9]{3}|Y[0-9]{2})|E3-12[0-9]{2}[A-Z]? v6)([^0-9]|$)");
  static const std::regex eighth("(^|[^0-9A-Za-z])(i[3579]|m3)-8[0-9]{3}([^0-9]|$)");
  if (std::regex_search(brand, seventh)) {
    return TNamedGeneration::kSeventh;
  }
  if (std::regex_search(brand, eighth)) {
    return TNamedGeneration::kEighth;
  }
  return TNamedGeneration::kNeither;
}

std::string Lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The Core i7-7820HQ in one of the two systems Windows' check names for it.
bool IsNamedSevenEightTwentyHq(const TProcessorIdentity& p) {
  if (Lowered(p.brand).find("i7-7820hq") == std::string::npos) {
    return false;
  }
  const std::string product = Lowered(Trimmed(p.systemProduct));
  return product == "surface studio 2" || product == "precision 5520";
}

TProcessorVerdict Met() {
  return {TCheckState::kMet, {}};
}
TProcessorVerdict NotMet(std::string reason) {
  return {TCheckState::kNotMet, std::move(reason)};
}

TProcessorVerdict JudgeIntel(const TProcessorIdentity& p) {
  const TProcessorSignature& s = p.signature;
  if (s.family > 0xF) {
    // Windows' comparison was written for families 6 and 0Fh; the families after them
    // are newer than every processor it knows.
    return Met();
  }
  // Windows' check asks this of families 6 and up; the families before 6 (no long mode,
  // no 64-bit Windows at all) have no model above it either.
  if (s.model <= kLastModelBefore8th && !(s.family == 6 && s.model == kScalableModel)) {
    return NotMet(kBeforeEighthGeneration);
  }
  for (const TSharedSignature shared : kSharedSignatures) {
    if (s.family != 6 || s.model != shared.model || s.stepping != kSharedStepping) {
      continue;
    }
    if (p.platformMask) {
      return *p.platformMask == shared.supportedMask ? Met() : NotMet(kBeforeEighthGeneration);
    }
    switch (NamedGeneration(p.brand)) {
      case TNamedGeneration::kSeventh:
        return NotMet(kBeforeEighthGeneration);
      case TNamedGeneration::kEighth:
        return Met();
      case TNamedGeneration::kNeither:
        break;
    }
    return {TCheckState::kUnknown,
            "Intel de 7.\u00aa u 8.\u00aa generaci\u00f3n: lo distingue el ID de plataforma, que "
            "no se ve desde aqu\u00ed"};
  }
  return Met();
}

TProcessorVerdict JudgeAmd(const TProcessorSignature& s) {
  if (s.family < 0x17 || (s.family == 0x17 && (s.model == 0x01 || s.model == 0x11))) {
    return NotMet("AMD anterior a Zen+");
  }
  return Met();
}

// The maker behind a CPUID vendor string, for the ones that made x86 processors
// (as the Linux kernel's arch/x86/kernel/cpu/ drivers and Intel's, AMD's, VIA's and
// Zhaoxin's manuals spell them); else the string as the report can show it: printable
// ASCII, without the padding.
std::string ShownVendor(const std::string& vendor) {
  static const std::pair<const char*, const char*> kMakers[] = {
      {"HygonGenuine", "Hygon"},
      {"CentaurHauls", "VIA (Centaur)"},
      {"  Shanghai  ", "Zhaoxin"},
      {"VIA VIA VIA ", "VIA"},
      {"CyrixInstead", "Cyrix"},
      {"GenuineTMx86", "Transmeta"},
      {"TransmetaCPU", "Transmeta"},
      {"Geode by NSC", "National Semiconductor"},
      {"NexGenDriven", "NexGen"},
      {"RiseRiseRise", "Rise"},
      {"SiS SiS SiS ", "SiS"},
      {"UMC UMC UMC ", "UMC"},
      {"Vortex86 SoC", "DM&P (Vortex86)"},
  };
  for (const auto& [raw, maker] : kMakers) {
    if (vendor == raw) {
      return maker;
    }
  }
  std::string shown;
  for (const char c : vendor) {
    shown += c >= 0x20 && c < 0x7F ? c : '?';
  }
  return Trimmed(shown);
}

}  // namespace

TProcessorVerdict JudgeProcessor(const TProcessorIdentity& processor) {
  if (IsNamedSevenEightTwentyHq(processor)) {
    return Met();
  }
  const std::string& vendor = processor.signature.vendor;
  if (vendor == "GenuineIntel") {
    return JudgeIntel(processor);
  }
  if (vendor == "AuthenticAMD") {
    return JudgeAmd(processor.signature);
  }
  if (ShownVendor(vendor).empty()) {
    return NotMet("el procesador no dice su fabricante");
  }
  return NotMet("Windows 11 no admite procesadores de " + ShownVendor(vendor));
}

}  // namespace velmora::windows11
