// A labelled value laid out within the report's width, 61 columns (the rule line's 61
// hyphens): a value that ends exactly at the last column stays on one line, one column
// more goes on at a space, under where the value began; a word wider than the room is
// broken at its last column; "í" counts one column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "probe/line_sink.h"
#include "probe/text_layout.h"

namespace velmora {
namespace {

std::vector<std::string> Laid(const std::string& label, const std::string& value) {
  TStringListSink sink;
  AddLabelledLines(sink, label, value);
  return sink.Lines();
}

TEST(TextLayout, AValueWithinTheWidthAtAndAroundItsLastColumn) {
  const std::string label = "  Etiqueta              :  ";    // 27 columns: 34 left
  const std::string words = "aaaa bbbb cccc dddd eeee ffff";  // 29 columns
  const struct {
    const char* what;
    std::string value;
    std::vector<std::string> lines;
  } cases[] = {
      {"one column short", words + " ggg", {label + words + " ggg"}},
      {"ending at the last column", words + " gggg", {label + words + " gggg"}},
      {"one column over", words + " ggggg", {label + words, std::string(27, ' ') + "ggggg"}},
      {"an accent counts one column", words + " g\u00edgg", {label + words + " g\u00edgg"}},
      {"a word wider than the room is broken at its last column",
       std::string(40, 'x'),
       {label + std::string(34, 'x'), std::string(27, ' ') + std::string(6, 'x')}},
      {"never inside a character",
       std::string(33, 'x') + "\u00ed\u00edz",
       {label + std::string(33, 'x') + "\u00ed", std::string(27, ' ') + "\u00edz"}},
      {"a path after a word goes on at the space, then breaks",
       "en /sys/devices/system/cpu/cpu0/microcode/processor_flags",
       {label + "en", std::string(27, ' ') + "/sys/devices/system/cpu/cpu0/micro",
        std::string(27, ' ') + "code/processor_flags"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> lines = Laid(label, c.value);
    EXPECT_EQ(lines, c.lines);
    for (const std::string& line : lines) {
      EXPECT_LE(DisplayWidth(line), 61u) << line;
    }
  }
}

}  // namespace
}  // namespace velmora
