// The command line of a console program, as UTF-8 arguments, and its text on standard
// output and error as the system's console programs write theirs.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::platform {

// The arguments after the program's name. On Windows they are taken from the wide
// command line, whatever the code page; elsewhere they are `argv`'s bytes.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// On Windows: standard output and error in binary mode, so that the C runtime changes
// no byte of what WriteStandardText hands it. Elsewhere nothing to do.
void UseUtf8StandardStreams();

// Writes the UTF-8 `text` (lines ended by LF) to `stream` and flushes it; false when
// not all of it got there. On Linux the bytes as they are. On Windows a console gets
// the text as UTF-16 (WriteConsoleW), whatever its code page, which stays as it was; a
// file or a pipe gets the UTF-8 bytes with each LF made CR LF, as Windows' text is.
bool WriteStandardText(std::FILE* stream, std::string_view text);

}  // namespace velmora::platform
