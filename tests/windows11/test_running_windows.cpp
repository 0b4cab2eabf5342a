// The running Windows named as its users know it, and whether Microsoft still updates it
// on a given day.
#include <gtest/gtest.h>

#include "windows11/running_windows.h"

namespace velmora::windows11 {
namespace {

using std::chrono::sys_days;
using std::chrono::year;

TWindowsIdentity Identity(const char* edition, const char* version, const char* type,
                          std::optional<unsigned> machine = 0x8664) {
  return {edition, version, type, 2605, machine};
}

// Real releases: each build as Microsoft's release information gives it, each edition ID
// as that Windows writes it under CurrentVersion.
TEST(RunningWindows, EachRealReleaseIsNamedAsItsUsersKnowIt) {
  const struct {
    const char* what;
    TWindowsRelease release;
    TWindowsIdentity identity;
    const char* product;
    const char* edition;
    const char* version;
  } cases[] = {
      {"Windows 10 22H2 Pro",
       {10, 0, 19045},
       Identity("Professional", "22H2", "Client"),
       "Windows 10",
       "Pro",
       "22H2"},
      {"Windows 11 23H2 Home",
       {10, 0, 22631},
       Identity("Core", "23H2", "Client"),
       "Windows 11",
       "Home",
       "23H2"},
      {"Windows 11 24H2 Enterprise",
       {10, 0, 26100},
       Identity("Enterprise", "24H2", "Client"),
       "Windows 11",
       "Enterprise",
       "24H2"},
      {"Windows 11 25H2 Education",
       {10, 0, 26200},
       Identity("Education", "25H2", "Client"),
       "Windows 11",
       "Education",
       "25H2"},
      // ProductName says "Windows 10 …" on Windows 11 too: the build decides.
      {"Windows 11 21H2, first build",
       {10, 0, 22000},
       Identity("Professional", "21H2", "Client"),
       "Windows 11",
       "Pro",
       "21H2"},
      {"Windows 10 Enterprise LTSC 2021",
       {10, 0, 19044},
       Identity("EnterpriseS", "21H2", "Client"),
       "Windows 10",
       "LTSC",
       "21H2"},
      {"Windows 11 IoT Enterprise LTSC 2024",
       {10, 0, 26100},
       Identity("IoTEnterpriseS", "24H2", "Client"),
       "Windows 11",
       "IoT LTSC",
       "24H2"},
      {"Windows Server 2022",
       {10, 0, 20348},
       Identity("ServerStandard", "21H2", "Server"),
       "Windows Server 2022",
       "Server",
       "21H2"},
      {"Windows Server 2025",
       {10, 0, 26100},
       Identity("ServerDatacenter", "24H2", "Server"),
       "Windows Server 2025",
       "Server",
       "24H2"},
      // Without DisplayVersion (Wine writes none), the build names the version.
      {"Windows 10 1903 under Wine",
       {10, 0, 18362},
       Identity("", "", ""),
       "Windows 10",
       "",
       "1903"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TRunningWindows w = NameRunningWindows(c.release, c.identity, true);
    EXPECT_EQ(w.product, c.product);
    EXPECT_EQ(w.edition, c.edition);
    EXPECT_EQ(w.version, c.version);
    EXPECT_EQ(w.build, std::to_string(c.release.build) + ".2605");
    EXPECT_EQ(w.architecture, "x64");
  }
}

// The machine Windows runs on is IsWow64Process2's (IMAGE_FILE_MACHINE_*, winnt.h): a
// 32-bit program on ARM64 Windows, whose width alone would say 64-bit, is told ARM64.
TEST(RunningWindows, TheArchitectureIsTheNativeMachines) {
  const TWindowsRelease release{10, 0, 26100};
  EXPECT_EQ(
      NameRunningWindows(release, Identity("Core", "24H2", "Client", 0xAA64), true).architecture,
      "ARM64");
  EXPECT_EQ(
      NameRunningWindows(release, Identity("Core", "24H2", "Client", 0x14C), false).architecture,
      "x86");
  // Before IsWow64Process2 (Windows 7): the system's width.
  EXPECT_EQ(NameRunningWindows({6, 1, 7601}, std::nullopt, true).architecture, "x64");
  EXPECT_EQ(NameRunningWindows({6, 1, 7601}, std::nullopt, false).architecture, "x86");
}

// Each end of updates from Microsoft's lifecycle pages (the source each row names): on
// the day, updated; the day after, not, and what then.
TEST(RunningWindows, TheClockCrossesEachEndOfUpdates) {
  const struct {
    const char* product;
    const char* edition;
    const char* version;
    const char* build;
    std::chrono::year_month_day last;
    const char* after;  // a part of the text the day after
  } cases[] = {
      {"Windows 11", "Home", "24H2", "26100", year(2026) / 10 / 13, "Windows Update instala"},
      {"Windows 11", "Pro", "23H2", "22631", year(2025) / 11 / 11, "Windows Update instala"},
      {"Windows 11", "Enterprise", "24H2", "26100", year(2027) / 10 / 12, "sin actualizaciones"},
      {"Windows 11", "Education", "23H2", "22631", year(2026) / 11 / 10, "sin actualizaciones"},
      {"Windows 11", "Pro", "25H2", "26200", year(2027) / 10 / 12, "sin actualizaciones"},
      {"Windows 10", "Pro", "22H2", "19045", year(2025) / 10 / 14,
       "(ESU), hasta el 12 de octubre de 2027"},
      {"Windows 10", "LTSC", "21H2", "19044", year(2027) / 1 / 12, "sin actualizaciones"},
      {"Windows 11", "LTSC", "24H2", "26100", year(2029) / 10 / 9, "sin actualizaciones"},
      {"Windows Server 2022", "Server", "21H2", "20348", year(2031) / 10 / 14,
       "sin actualizaciones"},
  };
  for (const auto& c : cases) {
    const TRunningWindows w{c.product, c.edition, c.version, c.build, "x64"};
    SCOPED_TRACE(std::string(c.product) + " " + c.edition + " " + c.version);
    const TServicing on = ServicingOf(w, sys_days(c.last));
    EXPECT_EQ(on.updated, true);
    EXPECT_EQ(on.text, "recibe actualizaciones hasta el " + SpanishDate(c.last));
    EXPECT_FALSE(on.source.empty());
    const TServicing after = ServicingOf(w, sys_days(c.last) + std::chrono::days(1));
    EXPECT_EQ(after.updated, false);
    EXPECT_NE(after.text.find(c.after), std::string::npos) << after.text;
  }
  // The extended security updates' end, where Microsoft sells them (its Windows 10 ESU
  // page: consumers to 12 October 2027), whatever the day.
  EXPECT_EQ(ServicingOf({"Windows 10", "Pro", "22H2", "19045", "x64"}, sys_days(year(2025) / 1 / 1))
                .esuUntil,
            year(2027) / 10 / 12);
  EXPECT_EQ(ServicingOf({"Windows 11", "Pro", "24H2", "26100", "x64"}, sys_days(year(2027) / 1 / 1))
                .esuUntil,
            std::nullopt);
  // A machine that does not meet the requirements is not sent to the newer version.
  const TServicing unmet = ServicingOf({"Windows 11", "Pro", "23H2", "22631", "x64"},
                                       sys_days(year(2026) / 12 / 18), false);
  EXPECT_EQ(unmet.updated, false);
  EXPECT_EQ(unmet.text,
            "sin actualizaciones desde el 11 de noviembre de 2025; la versi\u00f3n nueva pide "
            "un equipo que cumpla los requisitos");
  // A version without a published date is said so, not guessed.
  const TServicing unknown =
      ServicingOf({"Windows 11", "Pro", "26H2", "28000", "x64"}, sys_days(year(2026) / 12 / 18));
  EXPECT_EQ(unknown.updated, std::nullopt);
  EXPECT_EQ(unknown.text, "Microsoft no ha publicado hasta cu\u00e1ndo recibe actualizaciones");
  EXPECT_EQ(SpanishDate(year(2026) / 10 / 13), "13 de octubre de 2026");
}

}  // namespace
}  // namespace velmora::windows11
