// The running machine's own SMBIOS table, as the platform exposes it: the kernel's copy
// on Linux (SysfsTableSource); on Windows, Windows Management Instrumentation, and the
// firmware table (GetSystemFirmwareTable) when WMI fails or has none.
#pragma once

#include "smbios/table_source.h"

namespace velmora::tables {

TableSource MachineTableSource();

}  // namespace velmora::tables
