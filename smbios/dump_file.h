// SMBIOS tables saved in files: the common binary dump format (an "_SM_", "_SM3_" or
// legacy "_DMI_" entry point at offset 0 and the table at the address it gives) and raw
// tables with no entry point, as the kernel exposes them.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "smbios/table_source.h"

namespace velmora {

// The table held in the bytes of a dump file called `fileName` (used in messages).
// Throws ETableSourceError naming the file and the fault: empty, a bad entry point, or
// a table that lies outside the file.
TRawSMBiosTable TableFromDumpBytes(std::span<const std::uint8_t> bytes,
                                   const std::string& fileName);

}  // namespace velmora
