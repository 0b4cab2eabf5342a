// The requirements section after the report, and the labelled lines it and the
// Windows 11 section are written in.
#pragma once

#include <string>

#include "probe/line_sink.h"
#include "probe/readiness.h"

namespace velmora {

// The requirements section, after the report: heading, rule, the x86-64 level, the
// Windows verdicts with what is missing, virtualization, rule.
void AppendRequirementLines(TLineSink& report, const TReadiness& readiness);

// `label` and `value` as report lines no wider than the report: a value too long goes
// on at a space on the next line, aligned under where it began.
void AddLabelledLines(TLineSink& report, const std::string& label, const std::string& value);

}  // namespace velmora
