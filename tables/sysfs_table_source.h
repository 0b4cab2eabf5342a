// The Linux kernel's copy of the firmware's SMBIOS table, and what everyone may read of
// it when the table itself is kept from them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "smbios/table_source.h"

namespace velmora::tables {

struct TKernelPaths {
  std::string TablesDir = "/sys/firmware/dmi/tables";  // DMI and smbios_entry_point
  std::string DmiIdDir = "/sys/class/dmi/id";          // board_vendor, board_name, ...
  std::string CpuInfo = "/proc/cpuinfo";
};

// A source that reads TablesDir/DMI (the structure table) and, for the versions,
// TablesDir/smbios_entry_point (versions 0 when it is missing or damaged).
//
// The kernel lets only root read the table. When it exists but cannot be read, or is
// absent while the DMI attributes exist, the source builds a small table from what
// everyone may read: TableFromDmiAttributes. When neither exists (virtual machines
// without firmware tables) it yields nothing. A table that cannot be read where no
// attributes exist either is an error that names the file and the reason.
TableSource SysfsTableSource(TKernelPaths paths = {});

// A well-formed SMBIOS table with a baseboard structure (type 2) whose Manufacturer and
// Product are DmiIdDir/board_vendor and board_name, one processor structure (type 4)
// per physical processor package whose Processor Version is its "model name" in
// CpuInfo, and the end-of-table structure. Versions 0. Nothing when DmiIdDir does not
// exist.
std::optional<TRawSMBiosTable> TableFromDmiAttributes(const TKernelPaths& paths);

// The "model name" of each physical processor package in `cpuInfo` (/proc/cpuinfo), in
// order of first appearance: the names the system knows without a table. Processors
// without a "physical id" (some virtual machines, other architectures) count as one
// package. Empty when the file is missing or unreadable.
std::vector<std::string> PackageModelNames(const std::string& cpuInfo);

}  // namespace velmora::tables
