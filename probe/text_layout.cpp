#include "probe/text_layout.h"

#include "probe/report_texts.h"

namespace velmora {

std::size_t DisplayWidth(std::string_view text) {
  std::size_t width = 0;
  for (const char c : text) {
    width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // not a continuation byte
  }
  return width;
}

std::string JoinedList(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) {
      text += i + 1 == items.size() ? texts::kAnd : ", ";
    }
    text += items[i];
  }
  return text;
}

void AddLabelledLines(TLineSink& report, const std::string& label, const std::string& value) {
  const std::size_t room = texts::kReportWidth - DisplayWidth(label);
  std::string line = label;
  std::string rest = value;
  while (DisplayWidth(rest) > room) {
    // The last space that leaves the part before it within the room, and not right
    // after "y", which goes with the word it joins.
    std::size_t cut = std::string::npos;
    std::size_t width = 0;
    for (std::size_t i = 0; i < rest.size() && width <= room; ++i) {
      if (rest[i] == ' ' && !(i >= 2 && rest.compare(i - 2, 2, " y") == 0)) {
        cut = i;
      }
      width += (static_cast<unsigned char>(rest[i]) & 0xC0) != 0x80;
    }
    if (cut == std::string::npos || cut == 0) {
      // One word wider than the room (a path): broken at the room's last column, never
      // inside a character.
      std::size_t end = 0;
      for (std::size_t columns = 0; end < rest.size(); ++end) {
        const bool starts = (static_cast<unsigned char>(rest[end]) & 0xC0) != 0x80;
        if (starts && columns++ == room) {
          break;
        }
      }
      report.Add(line + rest.substr(0, end));
      rest.erase(0, end);
    } else {
      report.Add(line + rest.substr(0, cut));
      rest.erase(0, cut + 1);
    }
    line = std::string(DisplayWidth(label), ' ');
  }
  report.Add(line + rest);
}

}  // namespace velmora
