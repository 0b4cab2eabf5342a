// Is the running operating system a 64-bit one?
#pragma once

#include <string>
#include <string_view>

namespace velmora::platform {

// True when the running system is a 64-bit one; false when it is not or cannot be told.
// Never throws. On Windows: the folder "c:\windows\syswow64" exists. On Linux: the
// running kernel's architecture is a 64-bit one.
bool OperatingSystemIs64Bit();

#if defined(_WIN32)
// True only when `path` names an existing folder (not a file); never throws.
bool DirectoryExists(const std::string& path);
#else
// Whether a `uname -m` machine name is a 64-bit one.
bool IsMachine64Bit(std::string_view machine);
#endif

}  // namespace velmora::platform
