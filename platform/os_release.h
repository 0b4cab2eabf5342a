// The running Linux as its users know it: os-release's PRETTY_NAME ("Debian GNU/Linux 12
// (bookworm)") and VERSION_ID ("12"). Windows is named from its version instead
// (app/machine_probes.cpp).
#pragma once

#include <string>

namespace velmora::platform {

struct TSystemName {
  std::string name;     // empty when the system does not say
  std::string version;  // empty when the system does not say
};

#if !defined(_WIN32)
// /etc/os-release, else /usr/lib/os-release (os-release(5)); the folder may be another
// root's, for tests.
TSystemName OsRelease(const std::string& root = "");
#endif

}  // namespace velmora::platform
