#include "platform/machine_table_source.h"

#include "platform/fallback_table_source.h"
#include "platform/windows/firmware_table_source.h"
#include "platform/windows/wmi_table_source.h"

namespace velmora::platform {

// WMI first; where its service is broken, switched off or has no table, the firmware
// table that the kernel keeps.
TableSource MachineTableSource() {
  return WithFallback(WmiTableSource(), FirmwareTableSource());
}

}  // namespace velmora::platform
