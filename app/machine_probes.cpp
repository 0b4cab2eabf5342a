#include "app/machine_probes.h"

#include "platform/machine_table_source.h"
#include "platform/os_bitness.h"
#include "probe/long_mode.h"

namespace velmora {

TReportProbes MachineProbes() {
  return TReportProbes{platform::MachineTableSource(), [] { return HasLongMode(); },
                       [] { return platform::OperatingSystemIs64Bit(); }};
}

}  // namespace velmora
