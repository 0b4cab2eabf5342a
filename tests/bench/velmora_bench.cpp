// Benchmarks: prints figures, never fails.
//   Report/LargestRealTable  the whole report (two readers) from the largest real table
//                            (VMware, 29 KiB, 620 structures, 128 processors)
//   Reader/Packed64KiB       one reader on a 64 KiB table packed with minimal structures
//                            of one type: the index is a linear scan per query, so this
//                            is the quadratic worst case of the parse
#include <benchmark/benchmark.h>

#include "probe/results_report.h"
#include "platform/dump_file_source.h"
#include "smbios/uSMBIOS.h"
#include "support/table_builder.h"

namespace velmora {
namespace {

TableSource InMemory(const std::string& file) {
  const TRawSMBiosTable table = *DumpFileSource(file)();
  return [table] { return std::optional<TRawSMBiosTable>(table); };
}

void BM_ReportFromLargestRealTable(benchmark::State& state) {
  const TReportProbes probes{
      InMemory(std::string(VELMORA_FIXTURES_DIR) + "/raw/VMware-VirtualPlatform-BIOS2017.bin"),
      [] { return true; }, [] { return true; }};
  for (auto _ : state) {
    TStringListSink memo;
    CollectData(memo, probes);
    benchmark::DoNotOptimize(memo.Lines().data());
  }
}
BENCHMARK(BM_ReportFromLargestRealTable)->Unit(benchmark::kMicrosecond);

void BM_ReaderOnPacked64KiBTable(benchmark::State& state) {
  // Minimal structures: a 4-byte header and two 0 bytes, 6 bytes each.
  const auto type = static_cast<std::uint8_t>(state.range(0));
  test::TTableBuilder builder;
  for (std::uint16_t handle = 0; builder.bytes().size() + 6 <= 64 * 1024; ++handle) {
    builder.Add(type, handle);
  }
  const TableSource source = test::SourceOf(builder.bytes());
  std::size_t structures = 0;
  for (auto _ : state) {
    const TSMBios reader(source);
    structures = reader.TableEntries().size();
    benchmark::DoNotOptimize(reader.ProcessorRecords().data());
  }
  state.counters["structures"] = static_cast<double>(structures);
}
// Type 4 (every structure becomes an object: quadratic), type 200 (indexed only).
BENCHMARK(BM_ReaderOnPacked64KiBTable)->Arg(4)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora
