// The processor's identity as CPUID leaves 0 and 1 give it: the vendor, and the family,
// model and stepping with the extended family and model folded in as Intel and AMD
// document (the model for families 6 and 0Fh and above, the family for 0Fh).
#pragma once

#include <string>

#include "probe/cpuid_snapshot.h"

namespace velmora {

// Empty vendor and zeros without CPUID; zeros without leaf 1.
struct TProcessorSignature {
  std::string vendor;  // "GenuineIntel", "AuthenticAMD", ...
  unsigned family = 0;
  unsigned model = 0;
  unsigned stepping = 0;
};

TProcessorSignature ReadProcessorSignature(const TCpuidSnapshot& snapshot);

}  // namespace velmora
