// The whole results report, built from hand-made tables and fixed probe answers.
#include <gtest/gtest.h>

#include "probe/requirements_section.h"
#include "probe/results_report.h"
#include "support/table_builder.h"

namespace velmora {
namespace {

using test::SourceOf;
using test::TTableBuilder;
using Lines = std::vector<std::string>;

// The 61 dashes are also the width limit that the requirements test holds its lines to.
const std::string kRule(61, '-');

// Leaves systemProcessors at its default, so a test that wants names from the system sets that
// field afterwards. The lambdas capture by value because the probes outlive this call's
// parameters.
TReportProbes Probes(TableSource source, bool longMode = true, bool system64 = true) {
  return TReportProbes{std::move(source), [=] { return longMode; }, [=] { return system64; }};
}

// Starts from an empty memo. If CollectData throws, the lines collected so far are lost with the
// memo, so tests with a failing source call CollectData on a memo of their own.
Lines Report(const TReportProbes& probes) {
  TStringListSink memo;
  CollectData(memo, probes);
  return memo.Lines();
}

Lines Section(const Lines& report) {  // the lines of the hardware section
  return Lines(report.begin() + 1, report.end() - 9);
}

TEST(ResultsReport, IsExactlyTheseLines) {
  // The numbers just before the braces are 1-based indexes into the strings listed there: for the
  // board, 1 picks the manufacturer and 2 the product, which the report joins with a space.
  const auto table = TTableBuilder()
                         .Processor(4, 1, {"Intel(R) Core(TM) i7-5500U CPU @ 2.40GHz"})
                         .Board(2, 1, 2, {"ASUSTeK COMPUTER INC.", "UX305LA"})
                         .End()
                         .bytes();
  // Text outside ASCII is spelled as UTF-8 bytes. A hex escape swallows every hex digit after it,
  // so the character that follows must not be a digit or a letter from a to f, unless the literal
  // is split there.
  const Lines expected = {
      "",
      "  Informaci\xC3\xB3n",
      kRule,
      "  Procesador  \xC2\xBB Intel(R) Core(TM) i7-5500U CPU @ 2.40GHz",
      "  Placa Madre \xC2\xBB ASUSTeK COMPUTER INC. UX305LA",
      kRule,
      "",
      "  Resultados",
      kRule,
      "  Tu Procesador Soporta :  64bits (x64)",
      "  Tu Linux es de        :  64bits",
      kRule,
      "",
      "  Tarnwick\xC2\xAE 2017 - Todos los derechos reservados.",
  };
  EXPECT_EQ(Report(Probes(SourceOf(table))), expected);
}

// The two answers differ in both runs, so a line that printed the other's probe would fail.
// Without a table there is one unknown line each for processor and board, which puts the results
// at indexes 9 and 10.
TEST(ResultsReport, ResultLinesFollowTheirProbesIndependently) {
  const Lines report = Report(Probes(test::NoTable(), true, false));
  EXPECT_EQ(report[9], "  Tu Procesador Soporta :  64bits (x64)");
  EXPECT_EQ(report[10], "  Tu Linux es de        :  32bits");
  const Lines other = Report(Probes(test::NoTable(), false, true));
  EXPECT_EQ(other[9], "  Tu Procesador Soporta :  32bits (x86)");
  EXPECT_EQ(other[10], "  Tu Linux es de        :  64bits");
  // These two lines are plain ASCII, so byte offsets equal columns here; lines with accents need
  // ColonColumn instead.
  for (const std::string& line : {report[9], report[10]}) {
    EXPECT_EQ(line.find(':'), 24u);  // colon at position 25, value at 28
    EXPECT_EQ(line.find_first_not_of(' ', 25), 27u);
  }
}

TEST(ResultsReport, BuildingTwiceIntoTheSameMemoGivesTheSameText) {
  TStringListSink memo;
  const TReportProbes probes = Probes(SourceOf(TTableBuilder().Board(1, 1, 1, {"B"}).bytes()));
  CollectData(memo, probes);
  const Lines first = memo.Lines();
  // The second run must replace the text and not append to it: 14 lines again, not 28.
  CollectData(memo, probes);
  EXPECT_EQ(memo.Lines(), first);
  EXPECT_EQ(first.size(), 14u);
}

struct SectionCase {
  const char* name;
  std::vector<std::uint8_t> table;
  // What follows the heading and its rule; the test puts those two in front itself.
  Lines section;
};

class HardwareSectionTest : public ::testing::TestWithParam<SectionCase> {};

TEST_P(HardwareSectionTest, HasOneLinePerRecordOrTheUnknownLine) {
  const Lines report = Report(Probes(SourceOf(GetParam().table)));
  Lines expected = {"  Informaci\xC3\xB3n", kRule};
  expected.insert(expected.end(), GetParam().section.begin(), GetParam().section.end());
  EXPECT_EQ(Section(report), expected);
  // The ten lines outside the section are the blank line before it and the nine that Section cuts
  // off the end.
  EXPECT_EQ(report.size(), 10 + expected.size());
}

// Both labels are padded to the same width, so the two-byte mark after them lines up.
const std::string kCpu = "  Procesador  \xC2\xBB ";
const std::string kBoard = "  Placa Madre \xC2\xBB ";

// Processors come before boards even when the table has the board first. A record whose string
// index is 0 gives an empty text, not "Desconocido", and a board keeps its joining space. A
// carriage return and a line feed become one dot each, so "Core\r\ni7\n" shows as "Core..i7.",
// while tabs and other control bytes pass through. The name of a case becomes part of the test's
// name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Tables, HardwareSectionTest,
    ::testing::Values(SectionCase{"EmptyTable", {}, {kCpu + "Desconocido", kBoard + "Desconocido"}},
                      SectionCase{"TwoProcessorsBeforeTheBoard",
                                  TTableBuilder()
                                      .Board(1, 1, 2, {"M", "P"})
                                      .Processor(2, 1, {"CPU 0"})
                                      .Processor(3, 1, {"CPU 1"})
                                      .End()
                                      .bytes(),
                                  {kCpu + "CPU 0", kCpu + "CPU 1", kBoard + "M P"}},
                      SectionCase{"BoardOnly",
                                  TTableBuilder().Board(1, 1, 2, {"M", "P"}).bytes(),
                                  {kCpu + "Desconocido", kBoard + "M P"}},
                      SectionCase{"EmptyTextsStayEmpty",
                                  TTableBuilder().Processor(2, 0, {}).Board(1, 0, 0, {}).bytes(),
                                  {kCpu, kBoard + " "}},
                      SectionCase{"BlanksAndHighBytesKept",
                                  TTableBuilder()
                                      .Processor(2, 1, {"Xeon   "})
                                      .Board(1, 1, 2, {" Dell\xA9", "   "})
                                      .bytes(),
                                  {kCpu + "Xeon   ", kBoard + " Dell\xA9    "}},
                      SectionCase{"LineBreaksShowAsDots",
                                  TTableBuilder()
                                      .Processor(2, 1, {"Core\r\ni7\n"})
                                      .Board(1, 1, 2, {"\rAcme\t", "X\n\x01"})
                                      .bytes(),
                                  {kCpu + "Core..i7.", kBoard + ".Acme\t X.\x01"}},
                      SectionCase{
                          "TwoBoardsInTableOrder",
                          TTableBuilder().Board(1, 1, 1, {"A"}).Board(2, 2, 1, {"B", "C"}).bytes(),
                          {kCpu + "Desconocido", kBoard + "A A", kBoard + "C B"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A source that works `good` times, then fails.
TableSource FailingAfter(int good, int* asked) {
  const auto table = TTableBuilder().Processor(2, 1, {"CPU"}).Board(1, 1, 1, {"B"}).bytes();
  return [=]() -> std::optional<TRawSMBiosTable> {
    // Compares the count before this call, then raises it, so failed calls count too. With good =
    // 1 the first call sees 0 and returns the table, the second sees 1 and throws. The counter
    // sits behind a pointer so that copies of the source share it; it must outlive them all.
    if ((*asked)++ >= good) {
      throw ETableSourceError("Servicio no disponible");
    }
    return TRawSMBiosTable{3, 0, 0, table};
  };
}

// A table that cannot be read hides nothing but the hardware it would have named: the
// whole report is written, then the source's error is passed on. A failing first
// source is not asked again.
TEST(ResultsReport, FailingSourceGivesTheWholeReportThenItsError) {
  const std::string cpu = kCpu + "CPU";
  const std::string noCpu = kCpu + "Desconocido";
  const std::string noBoard = kBoard + "Desconocido";
  // With good = 0 the read for the processors fails and the boards are not tried: one call. With
  // good = 1 the processor is named, then the read for the boards fails: two calls.
  const struct {
    int good;
    Lines section;
    int asked;
  } cases[] = {{0, {noCpu, noBoard}, 1}, {1, {cpu, noBoard}, 2}};
  for (const auto& c : cases) {
    int asked = 0;
    TStringListSink memo;
    // Must be gone afterwards: a failing source still leaves a fresh report, not one added to old
    // text.
    memo.Add("old report line");
    try {
      CollectData(memo, Probes(FailingAfter(c.good, &asked), true, false));
      ADD_FAILURE() << "no error";
    } catch (const ETableSourceError& error) {
      EXPECT_STREQ(error.what(), "Servicio no disponible");
    }
    // Takes the report without a table and swaps its two hardware lines, indexes 3 and 4, for the
    // expected ones, so everything around them is compared too.
    Lines expected = Report(Probes(test::NoTable(), true, false));
    expected.erase(expected.begin() + 3, expected.begin() + 5);
    expected.insert(expected.begin() + 3, c.section.begin(), c.section.end());
    EXPECT_EQ(memo.Lines(), expected) << "good readers: " << c.good;
    EXPECT_EQ(asked, c.asked);
  }
}

// A processor the system knows is never "Desconocido": with no table at all, or one
// that cannot be read, the system's names stand in; a table without processor
// structures keeps its word, and so does a system that names none.
TEST(ResultsReport, TheSystemNamesTheProcessorsWhereNoTableDoes) {
  // The line break in the second name shows that names from the system get the same dots as names
  // from the table.
  const TSystemProcessors twoPackages{"cpuinfo", [] {
                                        return Lines{"Intel(R) Xeon(R) Gold 6338", "AMD\r\nEPYC"};
                                      }};
  const TSystemProcessors none{"cpuinfo", [] { return Lines{}; }};
  const auto boardOnly = TTableBuilder().Board(2, 1, 2, {"Acme", "X1"}).End().bytes();
  const std::string noCpu = kCpu + "Desconocido";
  const std::string noBoard = kBoard + "Desconocido";
  const std::string xeon = kCpu + "Intel(R) Xeon(R) Gold 6338";
  const std::string epyc = kCpu + "AMD..EPYC";
  int asked = 0;
  const struct {
    const char* name;
    TableSource source;
    TSystemProcessors system;
    Lines section;
  } cases[] = {
      {"NoTable", test::NoTable(), twoPackages, {xeon, epyc, noBoard}},
      {"TableFails", FailingAfter(0, &asked), twoPackages, {xeon, epyc, noBoard}},
      {"TableWithoutProcessors", SourceOf(boardOnly), twoPackages, {noCpu, kBoard + "Acme X1"}},
      {"SystemNamesNone", test::NoTable(), none, {noCpu, noBoard}},
      {"NoSystemNames", test::NoTable(), {}, {noCpu, noBoard}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TReportProbes probes = Probes(c.source);
    probes.systemProcessors = c.system;
    TStringListSink memo;
    try {
      CollectData(memo, probes);
    } catch (const ETableSourceError&) {
    }
    Lines expected = {"  Informaci\xC3\xB3n", kRule};
    expected.insert(expected.end(), c.section.begin(), c.section.end());
    EXPECT_EQ(Section(memo.Lines()), expected);
  }
}

TEST(ResultsReport, EachReportReadsTheTableTwiceAndAsksEachProbeOnce) {
  int asked = 0;
  int longMode = 0;
  int system = 0;
  // The source never fails in so few calls and serves as a counter. The comma expressions count a
  // call, then give the answer.
  const TReportProbes probes{FailingAfter(100, &asked), [&] { return ++longMode, true; },
                             [&] { return ++system, false; }};
  Report(probes);
  // One read for the processors and one for the boards.
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(longMode, 1);
  EXPECT_EQ(system, 1);
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// Characters, not bytes: "ó" and "í" are one each.
std::size_t Columns(const std::string& line) {
  std::size_t columns = 0;
  for (const char c : line) {
    // A UTF-8 continuation byte has 10 as its top two bits. In "ó", C3 B3, the first byte counts
    // and B3 & C0 = 80 does not.
    columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }
  return columns;
}

// Counts from 1 and includes the colon itself, so 0 is free to mean that there is none.
std::size_t ColonColumn(const std::string& line) {
  std::size_t column = 0;
  for (const char c : line) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++column;
    }
    if (c == ':') {
      return column;
    }
  }
  return 0;
}

TEST(RequirementsSection, SaysEachVerdictAlignedWithinTheReportsWidth) {
  struct Case {
    const char* name;
    TReadiness readiness;
    Lines lines;  // between the heading's rule and the closing rule
  };
  TReadiness modern;
  modern.longMode = true;
  modern.x86_64Level = 3;
  modern.windows64Bit.met = modern.windows11_24H2.met = true;
  modern.amdv = true;
  modern.hypervisor = true;
  TReadiness old;
  old.windows64Bit = {false, {"LM", "NX", "CMPXCHG16B", "LAHF/SAHF"}};
  old.windows11_24H2 = {false, {"LM", "NX", "CMPXCHG16B", "LAHF/SAHF", "POPCNT", "SSE4.2"}};
  // Still has long mode and the hypervisor from the copy; the first is needed for the firmware
  // hint, the second for the hidden virtualization line.
  TReadiness noNx = modern;  // NX/XD switched off in the firmware, in a virtual machine
  noNx.windows64Bit = {false, {"NX"}};
  noNx.windows11_24H2 = {false, {"NX", "SSE4.2"}};
  noNx.amdv = false;
  const std::string yes = "S\xC3\xAD";
  // One missing feature takes "falta", several take "faltan" with "y" before the last, and NX is
  // shown as NX/XD. A list that would pass 61 columns continues under the value, 27 blanks in.
  const Case cases[] = {
      {"Modern",
       modern,
       {"  Nivel x86-64          :  x86-64-v3", "  Instr. Windows 10/11  :  " + yes,
        "  Instr. Win 11 24H2    :  " + yes,
        "  Virtualizaci\xC3\xB3n        :  " + yes + " (AMD-V)",
        "  Bajo un hipervisor    :  " + yes}},
      // Without long mode a missing NX is no firmware setting: no hint. The list goes on
      // under its first line.
      {"NoLongMode",
       old,
       {"  Nivel x86-64          :  ninguno (sin modo de 64 bits)",
        "  Instr. Windows 10/11  :  No (faltan LM, NX/XD, CMPXCHG16B",
        "                           y LAHF/SAHF)",
        "  Instr. Win 11 24H2    :  No (faltan LM, NX/XD, CMPXCHG16B,",
        "                           LAHF/SAHF, POPCNT y SSE4.2)",
        "  Virtualizaci\xC3\xB3n        :  No", "  Bajo un hipervisor    :  No"}},
      // One feature missing; a hypervisor that shows no VT-x or AMD-V hides it.
      {"NxOffInAVirtualMachine",
       noNx,
       {"  Nivel x86-64          :  x86-64-v3", "  Instr. Windows 10/11  :  No (falta NX/XD)",
        "  Instr. Win 11 24H2    :  No (faltan NX/XD y SSE4.2)",
        "  NX/XD suele estar desactivado en la configuraci\xC3\xB3n del",
        "  firmware (\"Execute Disable Bit\"): act\xC3\xADvalo ah\xC3\xAD.",
        "  Virtualizaci\xC3\xB3n        :  Oculta por el hipervisor",
        "  Bajo un hipervisor    :  " + yes}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TStringListSink memo;
    AppendRequirementLines(memo, c.readiness);
    Lines expected = {"", "  Requisitos del juego de instrucciones", kRule};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    expected.push_back(kRule);
    EXPECT_EQ(memo.Lines(), expected);
    for (const std::string& line : memo.Lines()) {
      EXPECT_LE(Columns(line), 61u) << line;
      // Picks out the label lines. Continued lists have no colon, and the one in the firmware hint
      // has no blank before it.
      if (line.find(" :  ") != std::string::npos) {
        // The same column as in the results section, so both blocks line up.
        EXPECT_EQ(ColonColumn(line), 25u) << line;
      }
    }
  }
}

}  // namespace
}  // namespace velmora
