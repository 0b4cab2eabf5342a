// Can this processor run 64-bit code? The long-mode flag of CPUID leaf 80000001h.
#pragma once

#include "probe/cpuid_snapshot.h"
#include "probe/processor_access.h"

namespace velmora {

// True when the processor has the CPUID instruction: its ID flag can be changed.
bool HasCpuid(const TProcessorAccess& cpu = ThisProcessor());

// True when leaf 80000001h reports long mode (EDX bit 29): only when the processor has
// CPUID and its highest extended leaf differs from the highest basic leaf and is at
// least 80000001h (unsigned).
bool HasLongMode(const TCpuidSnapshot& snapshot);

// The same from a new reading of the processor. Never throws.
bool HasLongMode(const TProcessorAccess& cpu);

}  // namespace velmora
