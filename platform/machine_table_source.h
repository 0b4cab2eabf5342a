// The running machine's own SMBIOS table, as the platform exposes it: the kernel's copy
// on Linux (SysfsTableSource), Windows Management Instrumentation on Windows.
#pragma once

#include "smbios/table_source.h"

namespace velmora::platform {

TableSource MachineTableSource();

}  // namespace velmora::platform
