// Which operating system a report describes: the one it runs on, or the one a capture
// was made on. The report's texts that name the system follow it, not the build.
#pragma once

#include <string>

namespace velmora {

// The running system as its users know it ("Debian GNU/Linux 12 (bookworm)", "12";
// "Windows 11", "10.0.22631"); empty where it does not say.
struct TRunningSystem {
  std::string name;
  std::string version;
};

enum class TSystemKind { kLinux, kWindows };

#if defined(_WIN32)
inline constexpr TSystemKind kThisSystem = TSystemKind::kWindows;
#else
inline constexpr TSystemKind kThisSystem = TSystemKind::kLinux;
#endif

}  // namespace velmora
