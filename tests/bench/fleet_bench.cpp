// The fleet summary at scale: 10,000 and 100,000 documents (the corpus machines' --json
// documents, each host made distinct, one in ten an older answer of another host) read
// from a folder and summarised. Prints the time per run and per document and the peak
// memory; never fails. Run on one core (taskset -c 0) for the figures in the docs.
//   velmora_fleet_bench [COUNT...]   (default 10000 100000)
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/fleet/fleet.h"
#include "app/fleet/summary.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  std::vector<long> counts;
  for (int i = 1; i < argc; ++i)
    counts.push_back(std::stol(argv[i]));
  if (counts.empty())
    counts = {10000, 100000};

  std::vector<nlohmann::json> machines;
  for (const auto& entry : fs::directory_iterator(fs::path(VELMORA_FIXTURES_DIR) / "captures")) {
    std::ifstream in(entry.path() / "report.json");
    machines.push_back(nlohmann::json::parse(in));
  }
  std::printf("%10s %10s %12s %14s %12s\n", "documents", "seconds", "us/document", "machines",
              "peak MiB");
  for (const long count : counts) {
    const fs::path folder =
        fs::temp_directory_path() / ("velmora-fleet-bench-" + std::to_string(count));
    fs::remove_all(folder);
    std::uintmax_t bytes = 0;
    for (long i = 0; i < count; ++i) {
      nlohmann::json d = machines[static_cast<std::size_t>(i) % machines.size()];
      // One document in ten is an older answer of the host before it.
      const long host = i % 10 == 9 ? i - 1 : i;
      d["hostname"] = "pc-" + std::to_string(host);
      d["made_utc"] = i % 10 == 9 ? "2026-11-01T08:00:00Z" : "2026-12-01T08:00:00Z";
      const fs::path file = folder / std::to_string(i / 1000) / (std::to_string(i) + ".json");
      fs::create_directories(file.parent_path());
      const std::string text = d.dump(2);
      std::ofstream(file) << text;
      bytes += text.size();
    }
    const auto start = std::chrono::steady_clock::now();
    const velmora::fleet::TFleet fleet = velmora::fleet::ReadFleet({folder.string()});
    const std::string text = velmora::fleet::SummaryText(fleet, std::chrono::system_clock::now());
    const std::string page = velmora::fleet::SummaryPage(fleet, std::chrono::system_clock::now());
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%10ld %10.2f %12.1f %14zu %12.1f   (%.0f MiB of documents, page %.1f MiB)\n",
                count, seconds, 1e6 * seconds / double(count), fleet.machines.size(),
                double(usage.ru_maxrss) / 1024.0, double(bytes) / 1048576.0,
                double(page.size()) / 1048576.0);
    fs::remove_all(folder);
  }
  return 0;
}
