// The processor's own name, as CPUID's brand string gives it (leaves 80000002h to
// 80000004h): what the system knows of the processor where no firmware table names it.
#pragma once

#include <string>

#include "probe/cpuid_snapshot.h"
#include "probe/processor_access.h"

namespace velmora {

// The brand string without the blanks around it; empty on processors without one.
std::string ProcessorBrandString(const TProcessorAccess& cpu);
std::string ProcessorBrandString(const TCpuidSnapshot& snapshot);

}  // namespace velmora
