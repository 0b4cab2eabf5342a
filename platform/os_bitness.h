// Is the running operating system a 64-bit one?
#pragma once

#include <string_view>

namespace velmora::platform {

// True when the running kernel's architecture is a 64-bit one; false when it is not or
// cannot be told. Never throws.
bool OperatingSystemIs64Bit();

// The rule behind it on Linux: whether a `uname -m` machine name is a 64-bit one.
bool IsMachine64Bit(std::string_view machine);

}  // namespace velmora::platform
