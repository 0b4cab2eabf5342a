/*
 * Passes arguments and text through unchanged, with the console-only operations left empty or
 * answering false.
 */
#include "platform/command_line.h"

namespace velmora::platform {

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  // Skips argv[0], the program's name; argc may also be 0.
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
}

void UseUtf8StandardStreams() {}

bool WriteStandardText(std::FILE* stream, std::string_view text) {
  // Output is buffered, so a full disk may show only at the flush.
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
         std::fflush(stream) == 0 && !std::ferror(stream);
}

std::string WithSystemLineEnds(std::string_view text) {
  return std::string(text);
}

bool HasConsoleOfItsOwn() {
  return false;  // a terminal stays open after its programs end
}

void SetConsoleTitleText(std::string_view) {}

void WaitForEnter(std::string_view) {}

}  // namespace velmora::platform
