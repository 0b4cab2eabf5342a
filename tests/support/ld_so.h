// What glibc's dynamic loader says of a processor: the highest x86-64 level that
// "ld.so --help" marks as supported ("x86-64-vN (supported, searched)").
#pragma once

#include <cstdio>
#include <string>

namespace velmora::test {

// The level on this processor, or under `runner` (as "qemu-x86_64 -cpu Haswell"); 1 when
// the loader marks none, -1 when it cannot be run. `runner` is ours, never a user's.
inline int LdSoLevel(const std::string& runner = "") {
  const std::string command =
      (runner.empty() ? "" : runner + " ") + "/lib64/ld-linux-x86-64.so.2 --help 2>/dev/null";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) {
    return -1;
  }
  std::string help;
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    help.append(buffer, got);
  }
  ::pclose(pipe);
  if (help.empty()) {
    return -1;
  }
  int level = 1;
  for (int n = 2; n <= 4; ++n) {
    if (help.find("x86-64-v" + std::to_string(n) + " (supported") != std::string::npos) {
      level = n;
    }
  }
  return level;
}

}  // namespace velmora::test
