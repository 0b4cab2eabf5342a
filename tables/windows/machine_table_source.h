// The Windows machine's table source with its two seams: the WMI locator and the
// firmware-table function, so that tests can stand in for either.
#pragma once

#include <oaidl.h>

#include <functional>

#include "smbios/table_source.h"
#include "tables/windows/firmware_table_source.h"

namespace velmora::tables {

// WMI first (the locator `createLocator` makes); the firmware table `getFirmwareTable`
// gives where WMI fails or has none. Both failing: WMI's error.
TableSource MachineTableSourceFrom(std::function<IDispatch*()> createLocator,
                                   TGetFirmwareTable getFirmwareTable);

}  // namespace velmora::tables
