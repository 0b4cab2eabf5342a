// Handing a file or a web address to the system's default handler.
#pragma once

#include <string>

namespace velmora::platform {

// Opens `target` (a file path or a web address) with its default handler and does not
// wait for it; true when the system accepted the request. No shell command line is
// involved: on Linux xdg-open gets the target as its one argument.
bool ShellOpen(const std::string& target);

#if defined(_WIN32)
// What ShellExecuteW receives as its file: the target, wrapped in double quotes when it
// holds a blank and does not begin with "file://" (in any letter case).
std::wstring ShellExecuteFile(const std::string& target);
#endif

}  // namespace velmora::platform
