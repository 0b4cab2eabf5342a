// What a command wrote to a temporary file (std::tmpfile), read back and the file closed;
// on Windows each CR LF made LF, as Windows' redirected output ends its lines so.
#pragma once

#include <cstdio>
#include <string>

namespace velmora::test {

inline std::string TmpfileText(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
    text.append(buffer, got);
  }
  std::fclose(file);
#ifdef _WIN32
  for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) {
    text.erase(at, 1);
  }
#endif
  return text;
}

}  // namespace velmora::test
