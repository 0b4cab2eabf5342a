// velmora-report --resumen: a folder of many machines' documents summarised, whatever else
// lies in it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/fleet/fleet.h"
#include "app/fleet/summary.h"
#include "app/report/report_command.h"
#include "support/temp_dir.h"
#include "support/tmpfile_text.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kCorpus = fs::path(VELMORA_FIXTURES_DIR) / "captures";

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A corpus machine's --json document with another host and time.
json Document(const char* machine, const std::string& host, const std::string& made) {
  json d = json::parse(Read(kCorpus / machine / "report.json"));
  d["hostname"] = host;
  d["made_utc"] = made;
  return d;
}

struct TRun {
  int status;
  std::string out, err;
};

TRun Summarise(const std::vector<std::string>& args) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int status = RunReportCommand(args, TReportProbes{}, out, err);
  return {status, test::TmpfileText(out), test::TmpfileText(err)};
}

// A fleet folder as administrators end up with one: --json files in subfolders, Ansible's
// fact cache, a capture, an older answer of one host, and what does not belong.
class FleetFolder : public ::testing::Test {
 protected:
  FleetFolder() {
    const fs::path root = dir_.path() / "flota";
    Write(root / "linux/pc-01.json",
          Document("vm-uefi-sb", "pc-01", "2026-12-10T08:00:00Z").dump(2));
    Write(root / "linux/pc-02.json",
          Document("vm-uefi-snake", "pc-02", "2026-12-11T08:00:00Z").dump());
    // pc-03 answered twice: the newer (a refused processor) counts, the older does not.
    Write(root / "old/pc-03.json", Document("vm-uefi-sb", "pc-03", "2026-11-02T08:00:00Z").dump());
    Write(root / "new/pc-03.json", Document("vm-uefi-old", "pc-03", "2026-12-12T08:00:00Z").dump());
    // Ansible's jsonfile cache: one file per host, its facts, Velmora's under ansible_local.
    json facts = {
        {"ansible_hostname", "srv-01"},
        {"ansible_local", {{"velmora", Document("vm-bios", "srv-01", "2026-12-13T08:00:00Z")}}}};
    Write(root / "ansible/srv-01", facts.dump());
    Write(root / "capturas/vm.json", Read(kCorpus / "vm-uefi-2023" / "capture.json"));
    // What cannot be read, each for its own reason.
    Write(root / "roto/vacio.json", "");
    Write(root / "roto/texto.txt", "no es JSON\n");
    Write(root / "roto/otro.json", R"({"name": "otro programa"})");
    Write(root / "roto/enorme.json", R"({"version": 1e999})");
    Write(root / "roto/cortado.json", Read(kCorpus / "vm-bios" / "report.json").substr(0, 300));
    json later = Document("vm-bios", "pc-99", "2026-12-14T08:00:00Z");
    later["format_version"] = 9;
    Write(root / "roto/futuro.json", later.dump());
    json partial = Document("vm-bios", "pc-98", "2026-12-14T08:00:00Z");
    partial.erase("windows11");
    Write(root / "roto/incompleto.json", partial.dump());
    json noFacts = {{"ansible_hostname", "srv-02"}, {"ansible_local", json::object()}};
    Write(root / "roto/srv-02", noFacts.dump());
    std::ofstream(root / "roto/grande.json") << "{}";
    fs::resize_file(root / "roto/grande.json", 16 * 1024 * 1024 + 1);
  }
  std::string Root() const { return (dir_.path() / "flota").string(); }
  test::TTempDir dir_;
};

TEST_F(FleetFolder, CountsEachHostOnceAndNamesEveryFileLeftOut) {
  std::map<fs::path, std::string> before;
  for (const auto& entry : fs::recursive_directory_iterator(Root())) {
    if (entry.is_regular_file() && entry.file_size() < 1024 * 1024) {
      before[entry.path()] = Read(entry.path());
    }
  }
  const TRun run = Summarise({"--resumen", Root()});
  EXPECT_EQ(run.status, kExitSomeLeftOut);
  // Five machines: pc-01, pc-02, pc-03 (its newer answer), srv-01, the capture.
  EXPECT_NE(run.out.find("Resumen de Velmora: 5 equipos\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  1 respuestas m\u00e1s antiguas de un mismo equipo no se cuentan"),
            std::string::npos);
  EXPECT_NE(run.out.find("  9 archivos no se pudieron leer"), std::string::npos) << run.out;
  for (const char* fault :
       {"vacio.json: est\u00e1 vac\u00edo", "texto.txt: no es JSON v\u00e1lido",
        "otro.json: no es un documento de Velmora", "cortado.json: no es JSON v\u00e1lido",
        "enorme.json: no es JSON v\u00e1lido: tiene un n\u00famero fuera de rango",
        "futuro.json: es de la versi\u00f3n 9 del formato",
        "incompleto.json: le falta \u00abwindows11\u00bb",
        "srv-02: es una cach\u00e9 de Ansible sin", "grande.json: No se puede leer el archivo"}) {
    EXPECT_NE(run.err.find(fault), std::string::npos) << fault << "\n" << run.err;
  }
  // The verdicts, with their shares: the Secure Boot and 2023 machines yes; the snakeoil
  // one after a setting; pc-03's newer answer and the SeaBIOS one no.
  EXPECT_NE(run.out.find("  S\u00ed                      "), std::string::npos);
  for (const char* line : {"2    40,0", "1    20,0"}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  }
  EXPECT_NE(
      run.out.find("  TPM 2.0                               TPM                2             0"),
      std::string::npos)
      << run.out;
  for (std::string line; const char c : run.out) {
    if (c == '\n') {
      std::size_t columns = 0;
      for (const char b : line)
        columns += (static_cast<unsigned char>(b) & 0xC0) != 0x80;
      EXPECT_LE(columns, 79u) << line;
      line.clear();
    } else {
      line += c;
    }
  }
  for (const auto& [path, bytes] : before) {
    EXPECT_EQ(Read(path), bytes) << path << " was written to";
  }
}

TEST_F(FleetFolder, TheOldestAnswerAndTheNewestOfEachHost) {
  const fleet::TFleet read = fleet::ReadFleet({Root()});
  ASSERT_EQ(read.machines.size(), 5u);
  EXPECT_EQ(read.olderDuplicates, 1u);
  EXPECT_EQ(read.oldestUtc, "2026-12-10T08:00:00Z");  // pc-03's of November does not count
  const auto pc03 = std::find_if(read.machines.begin(), read.machines.end(),
                                 [](const fleet::TMachine& m) { return m.host == "pc-03"; });
  ASSERT_NE(pc03, read.machines.end());
  EXPECT_EQ(pc03->verdict, "not_capable");
  // 2026-12-18 is eight days after the 10th.
  const auto now = std::chrono::sys_days(std::chrono::year(2026) / 12 / 18) + std::chrono::hours(9);
  EXPECT_EQ(fleet::OldestLine(read, now),
            "La respuesta m\u00e1s antigua es del 2026-12-10 (8 d\u00edas).");
}

TEST_F(FleetFolder, TheCsvHasEveryMachineWithLabelsAndCodes) {
  const TRun run = Summarise({"--resumen", Root(), "--csv"});
  EXPECT_EQ(run.status, kExitSomeLeftOut);
  std::vector<std::string> lines;
  std::istringstream in(run.out);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  ASSERT_EQ(lines.size(), 6u) << run.out;
  EXPECT_EQ(lines[0].substr(0, 40), "hostname,made_utc,manufacturer,product,r");
  const auto pc03 = std::find_if(lines.begin(), lines.end(),
                                 [](const std::string& l) { return l.starts_with("pc-03,"); });
  ASSERT_NE(pc03, lines.end());
  // Labels beside Microsoft's codes, never the codes alone.
  EXPECT_NE(pc03->find(",No,not_capable,"), std::string::npos) << *pc03;
  EXPECT_NE(pc03->find("CPU;Memory;Storage;TPM"), std::string::npos) << *pc03;
  EXPECT_NE(pc03->find("Procesador compatible; Memoria; Disco del sistema; TPM 2.0"),
            std::string::npos)
      << *pc03;
}

// The Windows each machine runs and whether it still gets updates on the day the summary
// is made, not the day each document was: the dates are Microsoft's lifecycle pages'
// (Windows 11 Home and Pro 24H2 to 2026-10-13, 25H2 to 2027-10-12; Windows 10 22H2 to
// 2025-10-14, its consumer ESU to 2027-10-12), written as --json writes them.
TEST(Fleet, TheRunningWindowsAndWhetherTheyGetUpdatesOnTheDay) {
  test::TTempDir dir;
  const auto windows = [&](const std::string& host, const char* version, const json& until,
                           const json& esu) {
    json d = Document("modelled-windows11-24h2-ki3", host, "2026-09-01T08:00:00Z");
    json& r = d["windows11"]["running_windows"];
    const bool ten = std::string(version) == "22H2";
    r["name"] = r["product"] = ten ? "Windows 10" : "Windows 11";
    r["display_version"] = version;
    r["updates"] = true;  // on the day it was made
    r["updates_until"] = until;
    r["esu_until"] = esu;
    Write(dir.path() / (host + ".json"), d.dump());
  };
  windows("pc-1", "24H2", "2026-10-13", nullptr);
  windows("pc-2", "24H2", "2026-10-13", nullptr);
  windows("pc-3", "25H2", "2027-10-12", nullptr);
  windows("pc-4", "22H2", "2025-10-14", "2027-10-12");
  windows("pc-5", "26H2", nullptr, nullptr);
  // A document from before the releases were named: its system's name stands for it.
  json older = Document("modelled-windows11-24h2-ki3", "pc-6", "2026-09-01T08:00:00Z");
  older["windows11"]["running_windows"] = {{"name", "Windows 11"}, {"version", "10.0.26100"}};
  Write(dir.path() / "pc-6.json", older.dump());
  const fs::path linux = dir.path() / "linux" / "srv.json";
  Write(linux, Document("vm-uefi-sb", "srv", "2026-09-01T08:00:00Z").dump());
  const fleet::TFleet read = fleet::ReadFleet({dir.path().string()});
  ASSERT_EQ(read.machines.size(), 7u);
  const struct {
    const char* today;
    std::map<std::string, std::size_t> updates;
  } days[] = {
      {"2026-10-13", {{"updated", 3}, {"esu", 1}, {"no_date", 2}}},
      {"2026-10-14", {{"ended", 2}, {"updated", 1}, {"esu", 1}, {"no_date", 2}}},
      {"2027-10-12", {{"ended", 2}, {"updated", 1}, {"esu", 1}, {"no_date", 2}}},
      {"2027-10-13", {{"ended", 4}, {"no_date", 2}}},
  };
  for (const auto& day : days) {
    SCOPED_TRACE(day.today);
    EXPECT_EQ(fleet::Count(read, day.today).updates, day.updates);
  }
  const fleet::TCounts counts = fleet::Count(read, "2027-01-04");
  ASSERT_EQ(counts.releases.size(), 5u);
  EXPECT_EQ(counts.releases[0].name, "Windows 11 Pro 24H2");  // the most machines first
  EXPECT_EQ(counts.releases[0].machines, 2u);
  EXPECT_EQ(counts.verdicts.at("windows11"), 5u);  // all but Windows 10 and Linux
  const auto now = std::chrono::sys_days(std::chrono::year(2027) / 1 / 4) + std::chrono::hours(9);
  const std::string text = fleet::SummaryText(read, now);
  for (const char* line :
       {"\n\nWindows de los equipos: actualizaciones hoy                          equipos\n",
        "  Sin actualizaciones                                                      2\n",
        "  Solo con las de seguridad ampliadas (ESU)                                1\n",
        "\n\nVersiones de Windows                equipos  actualizaciones\n",
        "  Windows 11 Pro 24H2                     2  terminaron el 2026-10-13\n",
        "  Windows 11 Pro 25H2                     1  hasta el 2027-10-12\n",
        "  Windows 10 Pro 22H2                     1  solo ESU, hasta el 2027-10-12\n",
        "  Windows 11 Pro 26H2                     1  sin fecha publicada\n",
        "  Windows 11                              1  sin fecha publicada\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << text;
  }
  const std::string csv = fleet::SummaryCsv(read, now);
  EXPECT_NE(csv.find(",Windows 10 Pro 22H2,Solo con las de seguridad ampliadas (ESU),esu,"
                     "2025-10-14,2027-10-12\n"),
            std::string::npos)
      << csv;
  EXPECT_NE(csv.find("/srv.json,,,,,\n"), std::string::npos) << csv;  // no Windows runs
  const std::string page = fleet::SummaryPage(read, now);
  EXPECT_NE(page.find("<td data-label=\"Actualizaciones\">Sin actualizaciones</td>"),
            std::string::npos);
  EXPECT_NE(page.find("<tr><th scope=\"row\">Windows 10 Pro 22H2</th><td class=\"n\">1</td><td>"
                      "solo ESU, hasta el 2027-10-12</td></tr>"),
            std::string::npos);
  EXPECT_NE(page.find("sin fecha publicada</td></tr>\n</tbody></table></div></section>"),
            std::string::npos);
  // Where no Windows runs, no Windows section.
  const fleet::TFleet linuxOnly = fleet::ReadFleet({linux.parent_path().string()});
  EXPECT_EQ(fleet::SummaryText(linuxOnly, now).find("Windows de los equipos"), std::string::npos);
  EXPECT_EQ(fleet::SummaryPage(linuxOnly, now).find("Windows de los equipos"), std::string::npos);
}

TEST(Fleet, NothingToReadIsSaidAndTheOptionsAreChecked) {
  const TRun missing = Summarise({"--resumen", "/no/existe/flota"});
  EXPECT_EQ(missing.status, kExitSomeLeftOut);
  EXPECT_NE(missing.out.find("Resumen de Velmora: 0 equipos"), std::string::npos);
  EXPECT_NE(missing.err.find("/no/existe/flota: no existe"), std::string::npos);
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--resumen"},
                                             {"--resumen", ".", "--json"},
                                             {"--resumen", ".", "--requisitos"},
                                             {"--html", "x.html"}}) {
    EXPECT_EQ(Summarise(args).status, kExitUsage) << args.back();
  }
}

TEST_F(FleetFolder, AFolderThatCannotBeReadIsNamed) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "root reads every folder";
  }
  const fs::path locked = fs::path(Root()) / "cerrada";
  fs::create_directories(locked);
  fs::permissions(locked, fs::perms::none);
  const TRun run = Summarise({"--resumen", Root()});
  fs::permissions(locked, fs::perms::owner_all);
  EXPECT_NE(run.err.find("cerrada: no se puede leer la carpeta"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace velmora
