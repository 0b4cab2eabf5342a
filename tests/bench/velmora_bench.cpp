// Benchmarks: prints figures, never fails.
//   Report/LargestRealTable  the whole report (two readers) from the largest real table
//                            (VMware, 29 KiB, 620 structures, 128 processors)
//   Reader/Packed            one reader on a table of 64 KiB, 256 KiB and 1 MiB (the
//                            largest the program reads) packed with minimal structures
//                            of one type: its time grows with the table's size, no
//                            faster (bytes_per_second stays flat)
//   Command/mode             velmora-report on this machine, to /dev/null: the plain
//                            report, --requisitos (with the Windows 11 check, which
//                            reads /proc and /sys) and --json, side by side
#include <benchmark/benchmark.h>

#include <cstdio>

#include "app/machine_probes.h"
#include "app/report/report_command.h"
#include "probe/results_report.h"
#include "smbios/table_limits.h"
#include "smbios/uSMBIOS.h"
#include "support/table_builder.h"
#include "tables/dump_file_source.h"

namespace velmora {
namespace {

TableSource InMemory(const std::string& file) {
  const TRawSMBiosTable table = *tables::DumpFileSource(file)();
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

void BM_ReaderOnPackedTable(benchmark::State& state) {
  // Minimal structures: a 4-byte header and two 0 bytes, 6 bytes each.
  const auto type = static_cast<std::uint8_t>(state.range(0));
  const auto size = static_cast<std::size_t>(state.range(1));
  test::TTableBuilder builder;
  for (std::uint16_t handle = 0; builder.bytes().size() + 6 <= size; ++handle) {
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
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * builder.bytes().size()));
}
// Type 4 (every structure becomes an object and is linked), type 200 (indexed only).
BENCHMARK(BM_ReaderOnPackedTable)
    ->ArgsProduct({{4, 200},
                   {64 * 1024, 256 * 1024, static_cast<std::int64_t>(kMaxTableFileBytes)}})
    ->ArgNames({"type", "bytes"})
    ->Unit(benchmark::kMillisecond);

void BM_Command(benchmark::State& state) {
  static const std::vector<std::vector<std::string>> kModes = {{}, {"--requisitos"}, {"--json"}};
  const std::vector<std::string>& args = kModes.at(static_cast<std::size_t>(state.range(0)));
  const TReportProbes probes = MachineProbes(ReadCpuidSnapshot());
  std::FILE* out = std::fopen("/dev/null", "w");
  std::FILE* err = std::fopen("/dev/null", "w");
  for (auto _ : state) {
    benchmark::DoNotOptimize(RunReportCommand(args, probes, out, err));
  }
  std::fclose(out);
  std::fclose(err);
  state.SetLabel(args.empty() ? "report" : args.front());
}
BENCHMARK(BM_Command)->DenseRange(0, 2)->ArgName("mode")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora
