// The command line of a console program, as UTF-8 arguments, and standard output and
// error that carry the program's UTF-8 bytes unchanged.
#pragma once

#include <string>
#include <vector>

namespace velmora::platform {

// The arguments after the program's name. On Windows they are taken from the wide
// command line, whatever the code page; elsewhere they are `argv`'s bytes.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// On Windows: the console's output code page UTF-8 and standard output and error in
// binary mode, so that the same bytes as on Linux go out. Elsewhere nothing to do.
void UseUtf8StandardStreams();

}  // namespace velmora::platform
