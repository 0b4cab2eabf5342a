// Whether Windows 11 supports the processor's generation, decided as Windows' own
// compatibility check decides it: by CPUID's vendor, family, model and stepping, never by
// looking the brand string's name up in a list (the published lists have typos, and miss
// prefixes and whole lines of models).
#pragma once

#include <string>

#include "probe/cpuid_snapshot.h"
#include "probe/processor_access.h"

namespace velmora {

// A requirement's state: met; not met; present but switched off in the firmware setup;
// not to be known from here.
enum class TCheckState { kMet, kNotMet, kCanEnable, kUnknown };

// The processor's identity as CPUID leaves 0 and 1 give it, the extended family and model
// folded in as Intel and AMD document (model for families 6 and 0Fh and above, family
// for 0Fh). Empty vendor and zeros without CPUID or leaf 1.
struct TProcessorSignature {
  std::string vendor;  // "GenuineIntel", "AuthenticAMD", ...
  unsigned family = 0;
  unsigned model = 0;
  unsigned stepping = 0;
};

TProcessorSignature ReadProcessorSignature(const TProcessorAccess& cpu);
TProcessorSignature ReadProcessorSignature(const TCpuidSnapshot& snapshot);

struct TGenerationVerdict {
  TCheckState state = TCheckState::kUnknown;
  std::string reason;  // why, in Spanish, when not met; empty when met
};

// Intel: family 6 from model 60h on (models 8Eh at steppings 9 to 0Ch and 9Eh at 0Ah to
// 0Dh only), and the families after 0Fh. Stepping 9 of 8Eh and 9Eh holds supported and
// unsupported parts that only a register the system alone reads tells apart: unknown,
// unless the brand string names an 8th-generation model. AMD: family 17h (Zen+) and
// later, but not family 17h models 01h (Zen) and 11h (Raven Ridge). Other vendors: unknown.
TGenerationVerdict JudgeProcessorGeneration(const TProcessorSignature& signature,
                                            const std::string& brand);

}  // namespace velmora
