// Whether Windows 11 supports the processor, decided as Windows decides it: Microsoft's
// hardware readiness script (HardwareReadiness.ps1, the check of Windows' setup) judges
// CPUID's vendor, family, model and stepping, and for two signatures the platform ID;
// never a list of names (the published lists have typos and miss whole lines).
//   Intel: not supported when family >= 6 and model <= 5Fh, but family 6 model 55h is
//     (Skylake-SP and -X, Cascade Lake). Family 6 models 8Eh and 9Eh at stepping 9
//     hold 7th- and 8th-generation parts: supported only with the platform ID 10h
//     (8Eh, Amber Lake Y) or 08h (9Eh, Kaby Lake G).
//   The Core i7-7820HQ is supported in the two systems named for it (Surface Studio 2,
//     Precision 5520: SMBIOS type 1's product name).
//   AMD: not supported below family 17h, nor family 17h models 01h and 11h.
//   Other vendors: not supported on x86 (Windows 11 takes Intel, AMD and Qualcomm).
// Where the platform ID cannot be had, the brand string decides: a 7th-generation name
// is not supported, an 8th-generation one is, one that says neither stays unknown.
#pragma once

#include <optional>
#include <string>

#include "probe/processor_signature.h"
#include "windows11/check_state.h"

namespace velmora::windows11 {

struct TProcessorIdentity {
  TProcessorSignature signature;
  std::string brand;  // CPUID's brand string
  // The platform ID as a one-bit mask (1 << IA32_PLATFORM_ID[52:50]), as Windows'
  // "Platform Specific Field 1" and Linux's microcode/processor_flags give it.
  std::optional<unsigned> platformMask;
  std::string systemProduct;  // SMBIOS type 1's Product Name
};

struct TProcessorVerdict {
  TCheckState state = TCheckState::kUnknown;
  std::string reason;  // why, in Spanish, when not met; empty when met
};

TProcessorVerdict JudgeProcessor(const TProcessorIdentity& processor);

}  // namespace velmora::windows11
