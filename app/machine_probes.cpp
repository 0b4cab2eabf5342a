#include "app/machine_probes.h"

#include <chrono>

#include "capture/recording.h"
#include "platform/host_name.h"
#include "platform/os_bitness.h"
#include "platform/os_release.h"
#include "probe/brand_string.h"
#include "probe/long_mode.h"
#include "tables/machine_table_source.h"
#include "windows11/rules.h"
#if defined(_WIN32)
#include "windows11/windows/windows_facts.h"
#else
#include "tables/sysfs_table_source.h"
#include "windows11/linux/linux_facts.h"
#endif

namespace velmora {

namespace {

// The processors as the system names them where no firmware table does: each physical
// package's "model name" on Linux (as the kernel's table made from its attributes has
// them), CPUID's brand string on Windows.
TSystemProcessors SystemProcessors([[maybe_unused]] const TCpuidSnapshot& processor) {
#if defined(_WIN32)
  return {"cpuid", [processor] {
            const std::string brand = ProcessorBrandString(processor);
            return brand.empty() ? std::vector<std::string>{} : std::vector<std::string>{brand};
          }};
#else
  return {"cpuinfo", [] { return tables::PackageModelNames(tables::TKernelPaths{}.CpuInfo); }};
#endif
}

}  // namespace

windows11::TFacts MachineWindows11Facts(const TCpuidSnapshot& processor,
                                        const std::optional<TRawSMBiosTable>& table) {
#if defined(_WIN32)
  windows11::TFacts facts =
      windows11::GatherWindowsFacts(windows11::SystemWindowsSources(), table, processor);
#else
  windows11::TFacts facts =
      windows11::GatherLinuxFacts({}, table, processor, windows11::SystemLinuxFiles());
#endif
  facts.system64Bit = platform::OperatingSystemIs64Bit();
  facts.today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  return facts;
}

TReportProbes MachineProbes(const TCpuidSnapshot& processor) {
  TReportProbes probes{tables::MachineTableSource(), [processor] { return HasLongMode(processor); },
                       [] { return platform::OperatingSystemIs64Bit(); }};
  probes.assessProcessor = [processor] { return AssessProcessor(processor); };
  probes.hostName = [] { return platform::HostName(); };
  probes.madeUtc = [] { return capture::UtcNow(); };
  probes.runningSystem = [] {
#if defined(_WIN32)
    // Windows named from the version it runs (whatever the compatibility layer says).
    const auto release = windows11::SystemWindowsSources().release();
    if (!release) {
      return TRunningSystem{};
    }
    return TRunningSystem{windows11::WindowsName(*release),
                          std::to_string(release->major) + "." + std::to_string(release->minor) +
                              "." + std::to_string(release->build)};
#else
    const platform::TSystemName system = platform::OsRelease();
    return TRunningSystem{system.name, system.version};
#endif
  };
  probes.systemProcessors = SystemProcessors(processor);
  return probes;
}

capture::TCapture CaptureThisMachine(const TCpuidSnapshot& processor) {
  return capture::CaptureMachine(
      MachineProbes(processor), processor,
      [&processor](capture::TCapture& capture, const std::optional<TRawSMBiosTable>& table) {
#if defined(_WIN32)
        capture.windowsAnswers.emplace();
        windows11::GatherWindowsFacts(
            capture::RecordingWindowsSources(windows11::SystemWindowsSources(),
                                             *capture.windowsAnswers),
            table, processor);
#else
        capture.linuxAnswers.emplace();
        windows11::GatherLinuxFacts(
            {}, table, processor,
            capture::RecordingLinuxFiles(windows11::SystemLinuxFiles(), *capture.linuxAnswers));
#endif
      },
      capture::UtcNow());
}

}  // namespace velmora
