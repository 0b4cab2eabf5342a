// The Linux kernel's copy of the firmware's SMBIOS table.
#pragma once

#include <string>

#include "smbios/table_source.h"

namespace velmora::platform {

inline constexpr const char* kKernelDmiTablesDir = "/sys/firmware/dmi/tables";

// A source that reads `tablesDir`/DMI (the structure table) and, for the versions,
// `tablesDir`/smbios_entry_point. No table file at all yields nothing (virtual machines
// without firmware tables); a table that exists but cannot be read is an error that
// names the file and the reason. An entry point that is missing or unreadable leaves
// the versions at 0.
TableSource SysfsTableSource(std::string tablesDir = kKernelDmiTablesDir);

}  // namespace velmora::platform
