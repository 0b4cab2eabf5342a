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

// `text` (lines ended by LF) with the system's line ends, as a redirected
// WriteStandardText writes it: CR LF on Windows, unchanged elsewhere.
std::string WithSystemLineEnds(std::string_view text);

// Whether the program's console was made for it alone and shows its output: on Windows,
// started by a double-click, a shortcut or Explorer (the console's process list holds
// only this program), the console window closing as the program ends. False from a
// console it shares (cmd, PowerShell, a script), with its output redirected, and on Linux.
bool HasConsoleOfItsOwn();

// Names the console window (its title); nothing on Linux.
void SetConsoleTitleText(std::string_view title);

// Shows `prompt` on standard output and waits until Enter is pressed on the console (or
// its input ends). On Windows the console window is first made as tall as its text, as
// far as the screen allows, and shows it from its first line: a console opens 25 rows
// high and scrolled to its end, with the report's start out of sight.
void WaitForEnter(std::string_view prompt);

}  // namespace velmora::platform
