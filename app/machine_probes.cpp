#include "app/machine_probes.h"

#include "tables/machine_table_source.h"
#include "platform/os_bitness.h"
#include "probe/long_mode.h"

namespace velmora {

TReportProbes MachineProbes() {
  return TReportProbes{tables::MachineTableSource(), [] { return HasLongMode(); },
                       [] { return platform::OperatingSystemIs64Bit(); }};
}

}  // namespace velmora
