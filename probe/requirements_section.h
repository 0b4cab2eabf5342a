// The requirements section after the report: what the instruction set meets.
#pragma once

#include <string>

#include "probe/line_sink.h"
#include "probe/readiness.h"

namespace velmora {

// The requirements section, after the report: heading, rule, the x86-64 level, the
// Windows verdicts with what is missing, virtualization, rule.
void AppendRequirementLines(TLineSink& report, const TReadiness& readiness);

}  // namespace velmora
