#include "tables/machine_table_source.h"

#include "tables/fallback_table_source.h"
#include "tables/windows/firmware_table_source.h"
#include "tables/windows/wmi_table_source.h"

namespace velmora::tables {

// WMI first; where its service is broken, switched off or has no table, the firmware
// table that the kernel keeps.
TableSource MachineTableSource() {
  return WithFallback(WmiTableSource(), FirmwareTableSource());
}

}  // namespace velmora::tables
