// The Windows 11 section of velmora-report --requisitos: the verdict first, then one
// line per requirement, then what to do in the firmware setup, all within the report's
// width.
#pragma once

#include <vector>

#include "probe/line_sink.h"
#include "windows11/rules.h"

namespace velmora::windows11 {

// The verdict line's label, the running Windows' and the line for a 32-bit system.
inline constexpr const char* kVerdictLabel = "  \u00bfWindows 11?          :  ";
inline constexpr const char* kRunningWindowsLabel = "  Tu Windows            :  ";
inline constexpr const char* kCleanInstallText =
    "Windows 11 solo existe en 64 bits: desde este sistema de 32 bits no se actualiza, hace "
    "falta una instalaci\u00f3n limpia.";

// The section's lines in their order: the requirements, with the 2023 certificates'
// line after Secure Boot's.
std::vector<TRequirementResult> SectionLines(const TResult& result);
// The lines with advice, in the same order, each advice text once.
std::vector<TRequirementResult> SectionAdvice(const TResult& result);

void AppendSectionLines(TLineSink& report, const TResult& result);

// The section when the report reads another machine's table (--from-dump): the check
// measures the machine it runs on, so it is left out, with a line saying why.
void AppendSectionLeftOut(TLineSink& report);

}  // namespace velmora::windows11
