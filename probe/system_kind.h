// Which operating system a report describes: the one it runs on, or the one a capture
// was made on. The report's texts that name the system follow it, not the build.
#pragma once

namespace velmora {

enum class TSystemKind { kLinux, kWindows };

#if defined(_WIN32)
inline constexpr TSystemKind kThisSystem = TSystemKind::kWindows;
#else
inline constexpr TSystemKind kThisSystem = TSystemKind::kLinux;
#endif

}  // namespace velmora
