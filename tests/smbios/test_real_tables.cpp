// The report on real SMBIOS tables: every processor line with its exact Version bytes
// and every baseboard line with its exact Manufacturer and Product bytes, in table
// order, from both the raw table and the dump file. Runs on the fixtures, and on the
// larger shared collection of tables when it is present beside the project.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/report/json_report.h"
#include "probe/results_report.h"
#include "smbios/uSMBIOS.h"
#include "tables/dump_file_source.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// The first line is dropped, so callers address cells by position only. A file that can't be
// opened gives no rows, because both getline calls fail at once.
std::vector<std::vector<std::string>> ReadTsv(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  std::getline(in, line);  // column names
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::stringstream fields(line);
    std::string cell;
    while (std::getline(fields, cell, '\t')) {
      cells.push_back(cell);
    }
    // getline yields no cell after a final tab: "a\tb\t" gives two cells, not three. Adding the
    // empty one keeps the column count, so row.at(7) works for a table string that is empty.
    if (!line.empty() && line.back() == '\t') {
      cells.emplace_back();
    }
    rows.push_back(cells);
  }
  return rows;
}

// Undoes two escapes, "\\" for a backslash and "\x" plus two hex digits for a byte. The double
// backslash is tested first, so "\\x41" comes out as the text "\x41" and not as "A". Any other
// backslash is copied as it stands.
std::string Unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') {
      out += '\\';
      ++i;
    } else if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
      out += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
      // Together with the loop's own step this passes the four characters of the escape.
      i += 3;
    } else {
      out += text[i];
    }
  }
  return out;
}

struct TExpectedTable {
  Lines section;  // the hardware section's record lines
  int major = 0;
  int minor = 0;
};

// Expected record lines per table, from versions.tsv (which tables, how many records)
// and expected.tsv (the strings).
std::map<std::string, TExpectedTable> ExpectedTables(const fs::path& dir) {
  std::map<std::string, TExpectedTable> tables;
  std::map<std::string, Lines> processors;
  std::map<std::string, Lines> boards;
  for (const auto& row : ReadTsv(dir / "expected.tsv")) {
    const std::string& name = row.at(0);
    const std::string text = Unescape(row.at(7));
    if (row.at(3) == "4") {
      processors[name].push_back("  Procesador  \xC2\xBB " + text);
    } else if (row.at(4) == "Manufacturer") {
      // A Manufacturer row opens the board's line and the row after it completes that line through
      // back(), so expected.tsv must give the manufacturer before the product.
      boards[name].push_back("  Placa Madre \xC2\xBB " + text + " ");
    } else {
      boards[name].back() += text;
    }
  }
  for (const auto& row : ReadTsv(dir / "versions.tsv")) {
    const std::string& name = row.at(0);
    // Only names listed in versions.tsv reach the result. A name with no rows in expected.tsv gets
    // empty lists here and so the two "Desconocido" lines.
    TExpectedTable& table = tables[name];
    table.major = std::stoi(row.at(4));
    table.minor = std::stoi(row.at(5));
    Lines& cpus = processors[name];
    Lines& mainboards = boards[name];
    table.section = cpus.empty() ? Lines{"  Procesador  \xC2\xBB Desconocido"} : cpus;
    if (mainboards.empty()) {
      mainboards = {"  Placa Madre \xC2\xBB Desconocido"};
    }
    table.section.insert(table.section.end(), mainboards.begin(), mainboards.end());
  }
  return tables;
}

// Runs the whole text report and cuts it down to the record lines: 3 lines go from the front and 9
// from the back. Both numbers must follow any change to the report's layout, and a report shorter
// than 12 lines would make the range invalid.
Lines RecordLines(const TableSource& source) {
  TStringListSink memo;
  CollectData(memo, TReportProbes{source, [] { return true; }, [] { return true; }});
  return Lines(memo.Lines().begin() + 3, memo.Lines().end() - 9);
}

// The hardware section as the JSON report gives it: it parses, and its strings are the
// report's.
Lines JsonLines(const TableSource& source) {
  const TJsonReport report =
      MakeJsonReport(TReportProbes{source, [] { return true; }, [] { return true; }});
  EXPECT_TRUE(report.tableRead);
  const nlohmann::json json = nlohmann::json::parse(report.text);
  EXPECT_EQ(json["source"], "dump");
  Lines lines;
  for (const auto& cpu : json["processors"]) {
    lines.push_back("  Procesador  \xC2\xBB " + cpu.get<std::string>());
  }
  // An empty JSON list stands for what the text report prints as "Desconocido". Putting that line
  // back lets both forms be compared with one expected section.
  if (lines.empty()) {
    lines.push_back("  Procesador  \xC2\xBB Desconocido");
  }
  // Counted after the processor placeholder, so an unchanged size further down means that no board
  // was added.
  const std::size_t cpus = lines.size();
  for (const auto& board : json["baseboards"]) {
    lines.push_back("  Placa Madre \xC2\xBB " + board["manufacturer"].get<std::string>() + " " +
                    board["product"].get<std::string>());
  }
  if (lines.size() == cpus) {
    lines.push_back("  Placa Madre \xC2\xBB Desconocido");
  }
  return lines;
}

// Checks every table of a folder laid out like the fixtures; returns how many.
int CheckFolder(const fs::path& dir) {
  int checked = 0;
  for (const auto& [name, expected] : ExpectedTables(dir)) {
    for (const char* form : {"raw", "dumpbin"}) {
      const fs::path file = dir / form / (name + ".bin");
      // Either form may be absent. The result counts files, so a table present both as raw and as
      // dumpbin counts twice.
      if (!fs::exists(file)) {
        continue;
      }
      SCOPED_TRACE(file.string());
      EXPECT_NO_THROW(
          EXPECT_EQ(RecordLines(tables::DumpFileSource(file.string())), expected.section));
      EXPECT_EQ(JsonLines(tables::DumpFileSource(file.string())), expected.section);
      ++checked;
    }
    const fs::path dump = dir / "dumpbin" / (name + ".bin");
    // The version numbers are compared on the dumpbin form only.
    if (fs::exists(dump)) {
      const TSMBios reader(tables::DumpFileSource(dump.string()));
      EXPECT_EQ(reader.TableMajorVersion(), expected.major) << name;
      EXPECT_EQ(reader.TableMinorVersion(), expected.minor) << name;
    }
  }
  return checked;
}

TEST(RealTables, FixturesGiveTheirExactStrings) {
  // The exact count matters: a fixture that went missing would otherwise be skipped without any
  // failure.
  EXPECT_EQ(CheckFolder(VELMORA_FIXTURES_DIR), 14);
}

TEST(RealTables, DamagedHyperVTableGivesItsBoardAndNoProcessor) {
  const fs::path file = fs::path(VELMORA_FIXTURES_DIR) / "raw" / "Microsoft-HyperV-VM.bin";
  const TSMBios reader(tables::DumpFileSource(file.string()));
  // Five structures are indexed, yet none of them yields a processor line, so the report falls
  // back to "Desconocido" for it while the board is still named.
  EXPECT_EQ(reader.TableEntries().size(), 5u);
  EXPECT_EQ(RecordLines(tables::DumpFileSource(file.string())),
            (Lines{"  Procesador  \xC2\xBB Desconocido",
                   "  Placa Madre \xC2\xBB Microsoft Corporation Virtual Machine"}));
}

TEST(RealTables, SharedCollectionGivesTheExactStrings) {
  // The environment variable takes precedence over the directory fixed at build time.
  const char* env = std::getenv("VELMORA_SHARED_DUMPS");
  const fs::path root = env ? fs::path(env) : fs::path(VELMORA_SHARED_DUMPS_DIR);
  // The "open" part decides whether the test runs at all; "reference" alone leads to a skip.
  if (!fs::exists(root / "open" / "expected.tsv")) {
    GTEST_SKIP() << "no shared tables at " << root;
  }
  int checked = 0;
  for (const char* part : {"open", "reference"}) {
    if (fs::exists(root / part / "expected.tsv")) {
      checked += CheckFolder(root / part);
    }
  }
  std::cout << "checked " << checked << " table files under " << root << "\n";
  // Fails when the lists of expected strings are there but no table file matches them.
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace velmora
