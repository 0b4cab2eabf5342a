// The firmware table as Windows hands it over (the 'RSMB' buffer), and one source
// standing in for another: portable code, run on Linux and under Wine alike.
#include <gtest/gtest.h>

#include "support/table_builder.h"
#include "tables/fallback_table_source.h"
#include "tables/raw_smbios_data.h"

namespace velmora {
namespace {

using test::Bytes;

// Checks how a raw firmware buffer is turned into a table, and how two table sources are chained.
// RsmbBuffer lays out an 8-byte header, with the versions and a little-endian length, ahead of the
// table. The length is a separate argument so that a test can make it disagree with the bytes that
// follow. Failing and Giving make sources that count how often they are asked, which shows whether
// the fallback was consulted as well as whose answer came back.
Bytes RsmbBuffer(const Bytes& table, std::uint32_t claimed) {
  Bytes buffer(8 + table.size(), 0);
  buffer[1] = 3;
  buffer[2] = 4;
  buffer[3] = 0x28;
  for (int i = 0; i < 4; ++i) {
    buffer[4 + i] = static_cast<std::uint8_t>(claimed >> (8 * i));
  }
  std::copy(table.begin(), table.end(), buffer.begin() + 8);
  return buffer;
}

const Bytes kTable = test::TTableBuilder().Processor(4, 1, {"CPU"}).End().bytes();

TEST(RawSMBiosData, TakesTheVersionsAndExactlyTheClaimedBytes) {
  Bytes buffer = RsmbBuffer(kTable, static_cast<std::uint32_t>(kTable.size()));
  buffer.push_back(0xEE);  // beyond the claimed length: not part of the table
  const auto raw = tables::TableFromRawSMBiosData(buffer, "firmware-table");
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->MajorVersion, 3);
  EXPECT_EQ(raw->MinorVersion, 4);
  EXPECT_EQ(raw->DmiRevision, 0x28);
  EXPECT_EQ(raw->Data, kTable);
  EXPECT_EQ(raw->Origin, "firmware-table");
  EXPECT_FALSE(tables::TableFromRawSMBiosData(RsmbBuffer({}, 0), "x"));  // no table
}

TEST(RawSMBiosData, ShortOrOverclaimingBuffersAreErrors) {
  const Bytes full = RsmbBuffer(kTable, static_cast<std::uint32_t>(kTable.size()));
  // In turn: nothing, one byte less than the header, a length one beyond the data, and the largest
  // length. The last would wrap to 7 if the header's 8 were added in 32 bits.
  for (const Bytes& bad : {Bytes{}, Bytes(full.begin(), full.begin() + 7),
                           RsmbBuffer(kTable, static_cast<std::uint32_t>(kTable.size() + 1)),
                           RsmbBuffer(kTable, 0xFFFFFFFF)}) {
    EXPECT_THROW(tables::TableFromRawSMBiosData(bad, "x"), ETableSourceError)
        << "buffer of " << bad.size() << " bytes";
  }
}

// Counts before it throws, so a failed attempt is counted as well. The counter must outlive the
// source.
TableSource Failing(const char* message, int* asked) {
  return [=]() -> std::optional<TRawSMBiosTable> {
    ++*asked;
    throw ETableSourceError(message);
  };
}

TableSource Giving(std::optional<TRawSMBiosTable> table, int* asked) {
  return [=] {
    ++*asked;
    return table;
  };
}

TEST(WithFallback, AsksTheFallbackOnlyWhenTheFirstHasNoTable) {
  // Both hold the same bytes, so Origin is what tells which source answered.
  const TRawSMBiosTable first{3, 0, 0, kTable, "first"};
  const TRawSMBiosTable second{2, 8, 0, kTable, "second"};
  struct Case {
    const char* name;
    bool firstFails;
    std::optional<TRawSMBiosTable> firstTable;
    bool fallbackFails;
    std::optional<TRawSMBiosTable> fallbackTable;
    const char* origin;  // of the table given; nullptr: none; "!": the first's error
    int fallbackAsked;
  };
  // A table from the first source ends the search. When neither gives one, an error of the first
  // is what the caller sees, but an error of the fallback after a plain "none" counts as no table.
  const Case cases[] = {
      {"first answers", false, first, false, second, "first", 0},
      {"first fails", true, {}, false, second, "second", 1},
      {"first has none", false, {}, false, second, "second", 1},
      {"both have none", false, {}, false, {}, nullptr, 1},
      {"none, then a failure", false, {}, true, {}, nullptr, 1},
      {"first fails, fallback has none", true, {}, false, {}, "!", 1},
      {"both fail", true, {}, true, {}, "!", 1},
  };
  for (const Case& c : cases) {
    int firstAsked = 0;
    int fallbackAsked = 0;
    const TableSource source = tables::WithFallback(
        c.firstFails ? Failing("WMI", &firstAsked) : Giving(c.firstTable, &firstAsked),
        c.fallbackFails ? Failing("RSMB", &fallbackAsked)
                        : Giving(c.fallbackTable, &fallbackAsked));
    // Compared as a string, since == on two char pointers compares addresses. Null is ruled out
    // first.
    if (c.origin && std::string(c.origin) == "!") {
      try {
        source();
        ADD_FAILURE() << c.name << ": no error";
      } catch (const ETableSourceError& error) {
        // With both failing, the text tells the first's error from the fallback's "RSMB".
        EXPECT_STREQ(error.what(), "WMI") << c.name;
      }
    } else {
      const std::optional<TRawSMBiosTable> table = source();
      EXPECT_EQ(table.has_value(), c.origin != nullptr) << c.name;
      if (table && c.origin) {
        EXPECT_EQ(table->Origin, c.origin) << c.name;
      }
    }
    // Holds on both paths: the first source is asked once and not tried again after failing.
    EXPECT_EQ(firstAsked, 1) << c.name;
    EXPECT_EQ(fallbackAsked, c.fallbackAsked) << c.name;
  }
}

}  // namespace
}  // namespace velmora
