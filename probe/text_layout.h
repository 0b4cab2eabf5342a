// How the report lays text out: widths in characters (UTF-8), lists in Spanish
// ("A, B y C"), and a labelled value wrapped within the report's width.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "probe/line_sink.h"

namespace velmora {

// Characters, not bytes: "í" is one.
std::size_t DisplayWidth(std::string_view text);

// "A", "A y B", "A, B y C".
std::string JoinedList(const std::vector<std::string>& items);

// `label` and `value` as report lines no wider than the report: a value too long goes
// on at a space on the next line, aligned under where it began.
void AddLabelledLines(TLineSink& report, const std::string& label, const std::string& value);

}  // namespace velmora
