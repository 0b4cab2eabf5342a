#include "app/machine_probes.h"

#include "platform/os_bitness.h"
#include "probe/long_mode.h"
#include "tables/machine_table_source.h"
#if defined(_WIN32)
#include "probe/brand_string.h"
#else
#include "tables/sysfs_table_source.h"
#endif

namespace velmora {

namespace {

// The processors as the system names them where no firmware table does: each physical
// package's "model name" on Linux (as the kernel's table made from its attributes has
// them), CPUID's brand string on Windows.
TSystemProcessors SystemProcessors() {
#if defined(_WIN32)
  return {"cpuid", [] {
            const std::string brand = ProcessorBrandString();
            return brand.empty() ? std::vector<std::string>{} : std::vector<std::string>{brand};
          }};
#else
  return {"cpuinfo", [] { return tables::PackageModelNames("/proc/cpuinfo"); }};
#endif
}

}  // namespace

TReportProbes MachineProbes() {
  TReportProbes probes{tables::MachineTableSource(), [] { return HasLongMode(); },
                       [] { return platform::OperatingSystemIs64Bit(); }};
  probes.systemProcessors = SystemProcessors();
  return probes;
}

}  // namespace velmora
