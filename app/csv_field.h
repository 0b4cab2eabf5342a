// A CSV field as RFC 4180 writes it: quoted, its quotes doubled, when it holds a comma, a
// quote or a line break. The JSON report's line and the fleet summary's rows share it.
#pragma once

#include <string>

namespace velmora {

inline std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) {
    return text;
  }
  std::string quoted = "\"";
  for (const char c : text) {
    quoted += c == '"' ? "\"\"" : std::string(1, c);
  }
  return quoted + "\"";
}

}  // namespace velmora
