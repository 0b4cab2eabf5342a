// The SMBIOS table from GetSystemFirmwareTable('RSMB') (Windows Vista, XP x64 and
// later): the firmware's table as the kernel keeps it, without the management service.
#pragma once

#include <windows.h>

#include <functional>

#include "smbios/table_source.h"

namespace velmora::tables {

// GetSystemFirmwareTable's signature. Empty where the system has none (32-bit XP).
using TGetFirmwareTable = std::function<UINT(DWORD provider, DWORD id, void* buffer, DWORD size)>;

// kernel32's GetSystemFirmwareTable, looked up at run time.
TGetFirmwareTable SystemGetFirmwareTable();

// A source that asks `get` for the 'RSMB' table; its origin is "firmware-table". A
// missing function yields nothing; a failing one throws ETableSourceError with the
// system's message.
TableSource FirmwareTableSource(TGetFirmwareTable get = SystemGetFirmwareTable());

}  // namespace velmora::tables
