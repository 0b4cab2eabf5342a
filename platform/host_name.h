// The machine's name on the network, for fleet reports.
#pragma once

#include <string>

namespace velmora::platform {

// This machine's host name as UTF-8 (Windows: its DNS host name, as %COMPUTERNAME% is its
// NetBIOS name); empty when the system does not say. Never throws.
std::string HostName();

}  // namespace velmora::platform
