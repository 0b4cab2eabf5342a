// Soak: builds the report 10,000 times in one process, from the largest real table read
// from its file each time (two readers per report, as in the window), and prints the
// resident memory after the first report and after the last. It must not grow.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "probe/results_report.h"
#include "tables/dump_file_source.h"

namespace {

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

int main() {
  constexpr int kReports = 10000;
  const velmora::TReportProbes probes{
      velmora::tables::DumpFileSource(std::string(VELMORA_FIXTURES_DIR) +
                                      "/raw/VMware-VirtualPlatform-BIOS2017.bin"),
      [] { return true; }, [] { return true; }};
  velmora::TStringListSink memo;
  velmora::CollectData(memo, probes);
  const long start = ResidentKiB();
  long settled = 0;
  for (int i = 1; i < kReports; ++i) {
    velmora::CollectData(memo, probes);
    if (i == 1000) {
      settled = ResidentKiB();
    }
  }
  const long end = ResidentKiB();
  std::printf("Soak: %d reports of %zu lines each\n", kReports, memo.Lines().size());
  std::printf("  resident memory after the first report  %6ld KiB\n", start);
  std::printf("  resident memory after 1,000 reports     %6ld KiB\n", settled);
  std::printf("  resident memory after the last report   %6ld KiB\n", end);
  std::printf("  growth over the last 9,000 reports      %6ld KiB\n", end - settled);
  return 0;
}
