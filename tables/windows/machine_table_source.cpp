#include "tables/machine_table_source.h"

#include <utility>

#include "tables/fallback_table_source.h"
#include "tables/windows/machine_table_source.h"
#include "tables/windows/wmi_table_source.h"

namespace velmora::tables {

// WMI first; where its service is broken, switched off or has no table, the firmware
// table that the kernel keeps.
TableSource MachineTableSourceFrom(std::function<IDispatch*()> createLocator,
                                   TGetFirmwareTable getFirmwareTable) {
  return WithFallback(WmiTableSource(std::move(createLocator)),
                      FirmwareTableSource(std::move(getFirmwareTable)));
}

TableSource MachineTableSource() {
  return MachineTableSourceFrom(CreateWbemLocator, SystemGetFirmwareTable());
}

}  // namespace velmora::tables
