// The SMBIOS reader on hand-made tables: the walk, the index, the information objects
// with their links, and the string lookup.
#include <gtest/gtest.h>

#include <optional>

#include "smbios/structure_string.h"
#include "smbios/uSMBIOS.h"
#include "support/table_builder.h"

namespace velmora {
namespace {

using test::Bytes;
using test::Formatted;
using test::SourceOf;
using test::TTableBuilder;

// Reduces the index to its type numbers in table order, which is enough to show where a walk
// stopped.
std::vector<std::uint8_t> TypesOf(const TSMBios& reader) {
  std::vector<std::uint8_t> types;
  for (const auto& entry : reader.TableEntries()) {
    types.push_back(entry.StructHeader.Type);
  }
  return types;
}

// ---- String lookup ----------------------------------------------------------------

struct StringCase {
  // Becomes the suffix of the generated test's name, so it has to be unique and made of letters
  // and digits.
  const char* name;
  Bytes structure;  // from the structure's first byte to the table's end
  std::uint8_t length;
  // String numbers count from 1; 0 means that the field names no string.
  std::uint8_t number;
  std::string expected;
};

// Each case passes the formatted area's length separately from the bytes, since that length is
// where the lookup starts looking for strings.
class ReadStructureStringTest : public ::testing::TestWithParam<StringCase> {};

TEST_P(ReadStructureStringTest, GivesTheNumberedStringOrNothing) {
  const StringCase& c = GetParam();
  // An exactly sized copy, so that a read past the end is caught by the sanitizers.
  auto heap = std::make_unique<std::uint8_t[]>(c.structure.size());
  std::copy(c.structure.begin(), c.structure.end(), heap.get());
  const std::span<const std::uint8_t> structure(heap.get(), c.structure.size());
  EXPECT_EQ(ReadStructureString(structure, c.length, c.number), c.expected);
}

// A 4-byte header, one formatted byte, then "Ab" and "C", each with its 0 byte. The last 0 closes
// the set.
const Bytes kTwoStrings = {2, 5, 0, 0, 1, 'A', 'b', 0, 'C', 0, 0};
// With no strings, two 0 bytes follow the formatted area directly.
const Bytes kNoStrings = {2, 5, 0, 0, 1, 0, 0};

// The edges are the number, the set and the table's end. Length 40 in a 6-byte table puts the
// strings outside it, so the result is empty. A last string without its 0 byte still counts and
// runs to the table's end, which gives "bc" for number 2. Bytes are returned as they are, with
// high values and trailing blanks kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadStructureStringTest,
    ::testing::Values(
        StringCase{"First", kTwoStrings, 5, 1, "Ab"}, StringCase{"Second", kTwoStrings, 5, 2, "C"},
        StringCase{"Zero", kTwoStrings, 5, 0, ""}, StringCase{"PastLast", kTwoStrings, 5, 3, ""},
        StringCase{"FarPastLast", kTwoStrings, 5, 200, ""},
        // The lookup stops at the end of the string set, not at the next structure's.
        StringCase{"PastLastBeforeAnotherStructure",
                   Bytes{2, 5, 0, 0, 1, 'A', 0, 0, 2, 5, 1, 0, 1, 'X', 0, 0}, 5, 3, ""},
        StringCase{"NoStrings", kNoStrings, 5, 1, ""},
        StringCase{"HighBytesUnchanged", Bytes{2, 4, 0, 0, 0x80, 0xC3, 0xFF, 0, 0}, 4, 1,
                   std::string("\x80\xC3\xFF")},
        StringCase{"TrailingBlanksKept", Bytes{2, 4, 0, 0, 'x', ' ', ' ', 0, 0}, 4, 1, "x  "},
        StringCase{"FormattedAreaPastTableEnd", Bytes{2, 40, 0, 0, 'a', 0}, 40, 1, ""},
        StringCase{"SetEndsAtTableEnd", Bytes{2, 4, 0, 0, 'a', 0}, 4, 2, ""},
        StringCase{"UnterminatedLastString", Bytes{2, 4, 0, 0, 'a', 0, 'b', 'c'}, 4, 2, "bc"},
        StringCase{"UnterminatedAndPast", Bytes{2, 4, 0, 0, 'a', 'b'}, 4, 2, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Acquisition -------------------------------------------------------------------

TEST(TSMBiosLoad, SourceWithNothingGivesAnEmptyReader) {
  const TSMBios reader(test::NoTable());
  EXPECT_EQ(reader.TableMajorVersion(), 0);
  EXPECT_EQ(reader.TableMinorVersion(), 0);
  EXPECT_EQ(reader.TableDmiRevision(), 0);
  EXPECT_EQ(reader.TableSize(), 0u);
  EXPECT_TRUE(reader.TableText().empty());
  EXPECT_TRUE(reader.TableEntries().empty());
  // Even without a table both records exist and merely lack a structure, so a caller can ask them
  // for fields without testing the pointer first.
  ASSERT_NE(reader.BiosRecord(), nullptr);
  ASSERT_NE(reader.SystemRecord(), nullptr);
  EXPECT_FALSE(reader.BiosRecord()->HasStructure());
  EXPECT_FALSE(reader.SystemRecord()->HasStructure());
  EXPECT_FALSE(reader.HasProcessorRecords());
  EXPECT_FALSE(reader.HasBoardRecords());
  EXPECT_TRUE(reader.CacheRecords().empty());
  EXPECT_TRUE(reader.MemoryDeviceRecords().empty());
}

TEST(TSMBiosLoad, KeepsVersionsAndRendersPrintableText) {
  // The bytes sit on the edges of the printable range: 0x20 and 0x7E are kept, while 0x1F, 0x7F
  // and 0x00 become dots. The text has one character per byte, six here.
  const TSMBios reader(SourceOf({0x41, 0x7F, 0x00, 0x20, 0x7E, 0x1F}, 2, 8, 0x28));
  EXPECT_EQ(reader.TableMajorVersion(), 2);
  EXPECT_EQ(reader.TableMinorVersion(), 8);
  EXPECT_EQ(reader.TableDmiRevision(), 0x28);
  EXPECT_EQ(reader.TableSize(), 6u);
  EXPECT_EQ(reader.TableText(), "A.. ~.");
}

TEST(TSMBiosLoad, ErrorOfTheSourcePassesOnUnchanged) {
  // A type of the test's own, derived from the source's error. Catching it below shows that the
  // reader neither wraps the exception nor replaces it with the base type.
  struct ESpecial : ETableSourceError {
    using ETableSourceError::ETableSourceError;
  };
  const TableSource failing = []() -> std::optional<TRawSMBiosTable> {
    throw ESpecial("Acceso denegado");
  };
  try {
    TSMBios reader(failing);
    FAIL() << "the constructor returned a reader";
  } catch (const ESpecial& error) {
    EXPECT_STREQ(error.what(), "Acceso denegado");
  }
}

TEST(TSMBiosLoad, EveryReaderAsksTheSourceAndHoldsItsOwnCopy) {
  int asked = 0;
  const Bytes table = TTableBuilder().Board(1, 1, 1, {"X"}).End().bytes();
  const TableSource counting = [&]() -> std::optional<TRawSMBiosTable> {
    ++asked;
    return TRawSMBiosTable{3, 0, 0, table};
  };
  const TSMBios first(counting);
  const TSMBios second(counting);
  EXPECT_EQ(asked, 2);
  // The addresses are compared, not the contents: two live readers with equal bytes must still
  // hold separate buffers.
  EXPECT_NE(first.TableData().data(), second.TableData().data());
}

// ---- Table walk and index ----------------------------------------------------------

TEST(TableWalk, EndOfTableStructureIsTheLastEntry) {
  // The bytes after the end structure would pass for a header of type 9 and Length 9, so a walk
  // that went on would show a fourth entry.
  const Bytes table =
      TTableBuilder().Add(0, 0, {"BIOS"}).Add(1, 1).End(0x7F).Raw({9, 9, 9, 9, 9, 9}).bytes();
  const TSMBios reader(SourceOf(table));
  EXPECT_EQ(TypesOf(reader), (std::vector<std::uint8_t>{0, 1, 127}));
  EXPECT_EQ(reader.CountStructures(), 3);
  // The first structure takes 4 header bytes, 5 for "BIOS" with its 0 byte and 1 to close the set,
  // so the next begins at 10.
  EXPECT_EQ(reader.TableEntries()[1].TableOffset, 10);
  EXPECT_EQ(reader.TableEntries()[2].StructHeader.Handle, 0x7F);
  // The end structure is part of the index and of CountStructures, but counting by its type gives
  // 0.
  EXPECT_EQ(reader.CountStructuresOfType(127), 0);
}

TEST(TableWalk, TableWithoutEndStructureEndsAfterTheLastStringSet) {
  // Both string sets are complete, so the walk stops simply because the bytes run out, and no
  // entry for an end structure is made up.
  const TSMBios reader(SourceOf(TTableBuilder().Add(0, 0, {"a"}).Add(3, 3, {"b", "c"}).bytes()));
  EXPECT_EQ(TypesOf(reader), (std::vector<std::uint8_t>{0, 3}));
}

TEST(TableWalk, StopsAfterAStructureWhoseStringSetIsUnfinished) {
  Bytes table = TTableBuilder().Add(0, 0, {"a"}).Add(2, 2, {"b"}).bytes();
  table.pop_back();  // the set's second 0 byte
  const TSMBios reader(SourceOf(table));
  // The structure with the unfinished set stays in the index; the damage only prevents looking for
  // anything after it.
  EXPECT_EQ(TypesOf(reader), (std::vector<std::uint8_t>{0, 2}));
}

TEST(TableWalk, IndexesABareHeaderThatEndsTheTable) {
  // Four bytes are a complete header even with no string set behind them. The handle is stored low
  // byte first, so 0x34, 0x12 reads as 0x1234.
  const Bytes table = TTableBuilder().Add(0, 0).Raw({4, 4, 0x34, 0x12}).bytes();
  const TSMBios reader(SourceOf(table));
  EXPECT_EQ(TypesOf(reader), (std::vector<std::uint8_t>{0, 4}));
  EXPECT_EQ(reader.TableEntries()[1].StructHeader.Handle, 0x1234);
}

TEST(TableWalk, IgnoresATrailingPartialHeader) {
  // Three bytes are one short of a header, so they are dropped although the type byte is readable.
  const Bytes table = TTableBuilder().Add(0, 0).Raw({4, 20, 0}).bytes();
  const TSMBios reader(SourceOf(table));
  EXPECT_EQ(TypesOf(reader), (std::vector<std::uint8_t>{0}));
}

TEST(TableWalk, IndexesAStructureWhoseLengthPassesTheEndThenStops) {
  Bytes table = TTableBuilder().Add(0, 0).bytes();
  const Bytes tail = {4, 0xFF, 0x10, 0x00, 0, 0, 0, 0};  // Length 255, only 8 bytes left
  table.insert(table.end(), tail.begin(), tail.end());
  const TSMBios reader(SourceOf(table));
  // ASSERT rather than EXPECT, because the lines below index into the processor list.
  ASSERT_EQ(TypesOf(reader), (std::vector<std::uint8_t>{0, 4}));
  // The processor's fields lie beyond the table: they read as absent.
  ASSERT_EQ(reader.ProcessorRecords().size(), 1u);
  EXPECT_EQ(reader.ProcessorRecords()[0]->ProcessorVersionText(), "");
  EXPECT_EQ(reader.ProcessorRecords()[0]->Level1Cache(), nullptr);
}

// The parameter is the Length byte written into the damaged header.
class DamagedHeader : public ::testing::TestWithParam<std::uint8_t> {};

// A header whose Length is below 4 cannot describe a structure: the walk ends there
// instead of reading garbage structures out of what follows.
TEST_P(DamagedHeader, EndsTheWalkBeforeIndexingIt) {
  const Bytes fragment = TTableBuilder().Processor(9, 1, {"Bogus CPU"}).bytes();
  Bytes table = TTableBuilder().Board(1, 1, 2, {"Maker", "Board"}).bytes();
  // The bad header is followed by a complete processor structure. Should the walk skip the header
  // and carry on, "Bogus CPU" could turn up as a processor, which the checks below would show.
  table.insert(table.end(), {4, GetParam(), 0, 0, 0});
  table.insert(table.end(), fragment.begin(), fragment.end());
  const TSMBios reader(SourceOf(table));
  EXPECT_EQ(TypesOf(reader), (std::vector<std::uint8_t>{2}));
  EXPECT_FALSE(reader.HasProcessorRecords());
  // What was indexed before the damage remains usable.
  EXPECT_TRUE(reader.HasBoardRecords());
}

// 3 is the largest value below the header's own size; a Length of 4, a bare header, is valid and
// appears in other tests.
INSTANTIATE_TEST_SUITE_P(LengthBelowFour, DamagedHeader, ::testing::Values(0, 1, 3));

TEST(TableWalk, FindNextStructureVisitsATypeInTableOrder) {
  const TSMBios reader(
      SourceOf(TTableBuilder().Add(7, 1).Add(4, 2).Add(7, 3).Add(4, 4).End().bytes()));
  // The second argument is the table offset of the previous match, not its position in the index.
  // -1 starts from the beginning, and -1 as a result means that no further structure of that type
  // follows.
  const std::int32_t first = reader.FindNextStructure(4, -1);
  EXPECT_EQ(first, reader.TableEntries()[1].TableOffset);
  const std::int32_t second = reader.FindNextStructure(4, first);
  EXPECT_EQ(second, reader.TableEntries()[3].TableOffset);
  EXPECT_EQ(reader.FindNextStructure(4, second), -1);
  EXPECT_EQ(reader.FindNextStructure(42, -1), -1);
  EXPECT_EQ(reader.CountStructuresOfType(7), 2);
  // Building the index again on a loaded reader finds the same number of structures as loading
  // did.
  EXPECT_EQ(reader.BuildTableIndex().size(), reader.TableEntries().size());
}

// ---- Information objects and links -------------------------------------------------

TEST(ParseStructures, BiosAndSystemRecordsViewTheFirstOfTheirType) {
  const TSMBios reader(
      SourceOf(TTableBuilder().Add(0, 0x10, {"first"}).Add(0, 0x11).Add(1, 0x20).End().bytes()));
  // The second type 0 structure, handle 0x11, has no record of its own here and shows only in the
  // count by type.
  EXPECT_EQ(reader.BiosRecord()->Handle(), 0x10);
  EXPECT_EQ(reader.SystemRecord()->Handle(), 0x20);
  EXPECT_EQ(reader.BiosRecord()->StringField(4), "");  // Length 4: no field at 04h
  EXPECT_EQ(reader.CountStructuresOfType(0), 2);
}

TEST(ParseStructures, EveryKnownTypeGetsOneObjectPerStructureAndOthersNone) {
  // Type i of the list below gets i + 1 structures, so that a list filled from another
  // type's structures shows.
  TTableBuilder builder;
  // The first 24 types must stand in the same order as the sizes array below, since both are read
  // with the same index. The last 8, from 15 to 200, have no list and are there to show that their
  // structures end up in nobody else's.
  const std::vector<std::uint8_t> types = {2,  3,  4,  5,  6,  7,  8,  9,  10,  11, 12,
                                           13, 14, 16, 17, 19, 20, 21, 22, 26,  27, 28,
                                           29, 43, 15, 18, 23, 24, 25, 30, 126, 200};
  std::uint16_t handle = 1;
  std::size_t structures = 0;
  for (std::size_t i = 0; i < types.size(); ++i) {
    for (std::size_t k = 0; k <= i; ++k) {
      builder.Add(types[i], handle++);
      ++structures;
    }
  }
  const TSMBios reader(SourceOf(builder.End().bytes()));
  // The one extra entry is the end structure. With 32 types the loop adds 1 + 2 + ... + 32 = 528
  // structures, so 529 entries are expected.
  EXPECT_EQ(reader.TableEntries().size(), structures + 1);
  // A new list goes at the position its type has in the types vector; a swap would compare it with
  // another type's count.
  const std::size_t sizes[] = {
      reader.BoardRecords().size(),
      reader.EnclosureRecords().size(),
      reader.ProcessorRecords().size(),
      reader.MemoryControllerRecords().size(),
      reader.MemoryModuleRecords().size(),
      reader.CacheRecords().size(),
      reader.PortConnectorRecords().size(),
      reader.SystemSlotRecords().size(),
      reader.OnBoardSystemRecords().size(),
      reader.OEMStringsRecords().size(),
      reader.SystemConfRecords().size(),
      reader.BIOSLanguageRecords().size(),
      reader.GroupAssociationsRecords().size(),
      reader.PhysicalMemoryArrayRecords().size(),
      reader.MemoryDeviceRecords().size(),
      reader.MemoryArrayMappedAddressRecords().size(),
      reader.MemoryDeviceMappedAddressRecords().size(),
      reader.BuiltInPointingDeviceRecords().size(),
      reader.BatteryRecords().size(),
      reader.VoltageProbeRecords().size(),
      reader.CoolingDeviceRecords().size(),
      reader.TemperatureProbeRecords().size(),
      reader.ElectricalCurrentProbeRecords().size(),
      reader.TpmDeviceRecords().size(),
  };
  for (std::size_t i = 0; i < std::size(sizes); ++i) {
    // For example, processors are type 4 at index 2, so exactly 3 records are expected.
    EXPECT_EQ(sizes[i], i + 1) << "list of type " << int(types[i]);
    EXPECT_EQ(reader.CountStructuresOfType(types[i]), static_cast<std::int32_t>(i + 1));
  }
  // Lists keep table order: the second structure is position 1.
  EXPECT_EQ(reader.ProcessorRecords()[1]->Handle(),
            reader.ProcessorRecords()[0]->Handle().value() + 1);
}

TEST(ParseStructures, ProcessorLinksFindTheFirstCacheWithTheHandle) {
  const Bytes table = TTableBuilder()
                          .Add(7, 0x0000, {"zero-handle cache"})
                          .Add(7, 0x0701, {"L1 first"})
                          .Add(7, 0x0701, {"L1 duplicate"})
                          .Add(7, 0xFFFF, {"all-ones cache"})
                          .Processor(0x0400, 1, {"CPU"}, 0x0701, 0x0000, 0xFFFF)
                          .Processor(0x0401, 1, {"CPU"}, 0x0999, 0, 0)
                          .End()
                          .bytes();
  const TSMBios reader(SourceOf(table));
  const auto& cpu = *reader.ProcessorRecords()[0];
  // Caches 1 and 2 share the handle 0x0701 and the earlier one wins. Comparing pointers tells them
  // apart, which comparing handles could not.
  EXPECT_EQ(cpu.Level1Cache(), reader.CacheRecords()[1].get());
  EXPECT_EQ(cpu.Level2Cache(), nullptr);  // 0 names nothing, though a cache has handle 0
  EXPECT_EQ(cpu.Level3Cache(), reader.CacheRecords()[3].get());     // FFFFh is looked up
  EXPECT_EQ(reader.ProcessorRecords()[1]->Level1Cache(), nullptr);  // no such handle
}

TEST(ParseStructures, OldShortProcessorStructuresGetNoLinks) {
  // SMBIOS 2.0 processors end at 1Ah: the bytes at 1Ah.. belong to the next structure.
  Bytes area = Formatted(0x1A, {{0x10, 1}});
  const Bytes table = TTableBuilder()
                          .Add(7, 0x0101)
                          .AddFormatted(4, 0x0400, area, {"486"})
                          .Add(7, 0x0101)
                          .End()
                          .bytes();
  const TSMBios reader(SourceOf(table));
  ASSERT_EQ(reader.ProcessorRecords().size(), 1u);
  EXPECT_EQ(reader.ProcessorRecords()[0]->ProcessorVersionText(), "486");
  // The L1 handle is a word at 1Ah and needs a Length of at least 1Ch. The Version byte at 10h
  // still lies inside, so the text is read while the link stays empty.
  EXPECT_FALSE(reader.ProcessorRecords()[0]->L1CacheHandle().has_value());
  EXPECT_EQ(reader.ProcessorRecords()[0]->Level1Cache(), nullptr);
}

TEST(ParseStructures, AWordFieldReachingPastTheLengthIsAbsent) {
  // Length 1Bh covers the L1 Cache Handle's first byte only; its second byte (and what
  // follows) belongs to the string set.
  Bytes area = Formatted(0x1B, {{0x10, 1}, {0x1A, 0x01}});
  const Bytes table =
      TTableBuilder().Add(7, 0x0701).AddFormatted(4, 0x0400, area, {"\x07"}).End().bytes();
  // The string's byte 0x07 follows right after the field's first byte 0x01, so a read ignoring
  // Length would get 0x0701. A cache with just that handle is in the table, so the mistake would
  // show as a link.
  const TSMBios reader(SourceOf(table));
  ASSERT_EQ(reader.ProcessorRecords().size(), 1u);
  EXPECT_FALSE(reader.ProcessorRecords()[0]->L1CacheHandle().has_value());
  EXPECT_EQ(reader.ProcessorRecords()[0]->Level1Cache(), nullptr);
  // Absence depends on the width asked for: the byte at 1Ah is within Length 1Bh, the word
  // starting there is not.
  EXPECT_EQ(reader.ProcessorRecords()[0]->FieldByte(0x1A), 0x01);
}

// The firmware's facts that a Windows 11 check reads, each within its structure's
// Length: a field the structure is too short for is absent, never read past it.
TEST(ParseStructures, FirmwareFactsAreReadOnlyWithinTheirStructures) {
  // Builds a memory device of the given Length and fills in the size at 0Ch and the extended size
  // at 1Ch only where they fit. Short cases can thus pass a size that never gets written.
  const auto device = [](std::size_t length, std::uint16_t size, std::uint32_t extended = 0) {
    Bytes area = Formatted(length);
    if (length >= 0x0E) {
      test::PutWord(area, 0x0C, size);
    }
    if (length >= 0x20) {
      // The 32-bit value goes in as two words, the low one first: 0x00020000 becomes 0x0000 at 1Ch
      // and 0x0002 at 1Eh.
      test::PutWord(area, 0x1C, static_cast<std::uint16_t>(extended));
      test::PutWord(area, 0x1E, static_cast<std::uint16_t>(extended >> 16));
    }
    return area;
  };
  constexpr std::uint64_t kMiB = 1024 * 1024;
  // The size word 0x2000 is 8192 megabytes, while 0x8100 has bit 15 set and leaves 0x100, or 256
  // kilobytes. 0x7FFF refers to the extended field, where 0x80008000 without its top bit is
  // 0x8000, or 32768 megabytes.
  const struct {
    Bytes area;
    // No value means that the size is not known, which differs from 0, a socket known to be empty.
    std::optional<std::uint64_t> bytes;
  } devices[] = {
      {device(0x15, 0x0000), 0},                              // an empty socket
      {device(0x15, 0xFFFF), std::nullopt},                   // unknown
      {device(0x15, 0x2000), 8192 * kMiB},                    // megabytes
      {device(0x15, 0x8100), 256 * 1024},                     // bit 15: kilobytes
      {device(0x22, 0x7FFF, 0x80008000), 32768 * kMiB},       // extended, bit 31 off
      {device(0x22, 0x7FFF, 0x00020000), 128 * 1024 * kMiB},  // extended: 128 GiB
      {device(0x1C, 0x7FFF), std::nullopt},                   // no extended field
      {device(0x0D, 0x2000), std::nullopt},                   // no size field
  };
  TTableBuilder builder;
  std::uint16_t handle = 1;
  for (const auto& d : devices) {
    builder.AddFormatted(17, handle++, d.area);
  }
  // The maximum speed is a word at 14h, so a Length of 15h covers only its first byte and must
  // give no speed, just as a stored 0 does.
  Bytes fast = Formatted(0x2A);
  test::PutWord(fast, 0x14, 3500);
  builder.AddFormatted(4, 0x100, fast)
      .AddFormatted(4, 0x101, Formatted(0x2A))  // 0: unknown
      .AddFormatted(4, 0x102, Formatted(0x15))  // too short for the field
      .AddFormatted(0, 0x103, Formatted(0x18, {{0x13, 0x08}}))
      // TPM Device Characteristics (DSP0134 3.1.1, 7.44.1): bit 3 "Family configurable
      // via firmware update"; bit 2 "Characteristics are not supported".
      .AddFormatted(43, 0x104, Formatted(0x1F, {{0x08, 2}, {0x13, 0x08}}))
      .AddFormatted(43, 0x105, Formatted(0x08))  // ends before the version
      .AddFormatted(43, 0x106, Formatted(0x1F, {{0x08, 1}, {0x13, 0x04}}))
      .AddFormatted(43, 0x107, Formatted(0x1F, {{0x08, 1}, {0x13, 0x0C}}));
  const TSMBios reader(SourceOf(builder.End().bytes()));
  // Records keep table order, so device i of the list can be compared with record i once the
  // counts agree.
  ASSERT_EQ(reader.MemoryDeviceRecords().size(), std::size(devices));
  for (std::size_t i = 0; i < std::size(devices); ++i) {
    EXPECT_EQ(reader.MemoryDeviceRecords()[i]->InstalledBytes(), devices[i].bytes) << i;
  }
  EXPECT_EQ(reader.ProcessorRecords()[0]->MaxSpeedMhz(), 3500);
  EXPECT_EQ(reader.ProcessorRecords()[1]->MaxSpeedMhz(), std::nullopt);
  EXPECT_EQ(reader.ProcessorRecords()[2]->MaxSpeedMhz(), std::nullopt);
  // Bit 3, value 0x08, of the byte at 13h is what the answer rests on here.
  EXPECT_EQ(reader.BiosRecord()->SupportsUefi(), true);
  EXPECT_EQ(reader.TpmDeviceRecords()[0]->MajorSpecVersion(), 2);
  EXPECT_TRUE(reader.TpmDeviceRecords()[0]->FamilyChangesWithFirmwareUpdate());
  EXPECT_EQ(reader.TpmDeviceRecords()[1]->MajorSpecVersion(), std::nullopt);
  // Length 8 ends before both the version at 08h and the characteristics at 13h; for this question
  // an absent field counts as no.
  EXPECT_FALSE(reader.TpmDeviceRecords()[1]->FamilyChangesWithFirmwareUpdate());
  EXPECT_FALSE(reader.TpmDeviceRecords()[2]->FamilyChangesWithFirmwareUpdate());
  // 0x0C sets bits 2 and 3 together. Bit 2 declares the characteristics unsupported, so bit 3 is
  // not believed.
  EXPECT_FALSE(reader.TpmDeviceRecords()[3]->FamilyChangesWithFirmwareUpdate());
  // A BIOS structure of SMBIOS 2.3 ends before the byte; none is no answer.
  const TSMBios old(SourceOf(TTableBuilder().AddFormatted(0, 1, Formatted(0x13)).End().bytes()));
  // Length 13h ends just before the byte at 13h. The result has to stay empty instead of false, so
  // that callers can tell "not reported" from "not supported".
  EXPECT_EQ(old.BiosRecord()->SupportsUefi(), std::nullopt);
}

TEST(ParseStructures, MemoryDeviceLinksItsPhysicalArray) {
  Bytes linked = Formatted(0x15);
  // The array's handle sits at offset 4. An array with handle 0x0FFF comes first in the table, so
  // a link that just took the first array would be noticed.
  test::PutWord(linked, 4, 0x1000);
  Bytes unlinked = Formatted(0x15);
  const TSMBios reader(SourceOf(TTableBuilder()
                                    .Add(16, 0x0FFF)
                                    .Add(16, 0x1000)
                                    .AddFormatted(17, 0x1100, linked)
                                    .AddFormatted(17, 0x1101, unlinked)
                                    .End()
                                    .bytes()));
  EXPECT_EQ(reader.MemoryDeviceRecords()[0]->PhysicalArray(),
            reader.PhysicalMemoryArrayRecords()[1].get());
  // The handle field was left at 0, which links to nothing.
  EXPECT_EQ(reader.MemoryDeviceRecords()[1]->PhysicalArray(), nullptr);
}

TEST(ParseStructures, ParsingAgainReplacesEveryObject) {
  TSMBios reader(SourceOf(TTableBuilder().Board(2, 1, 2, {"M", "P"}).End().bytes()));
  // Loading has already parsed once. A second pass that appended instead of replacing would leave
  // two boards.
  reader.ParseStructures();
  ASSERT_EQ(reader.BoardRecords().size(), 1u);
  EXPECT_EQ(reader.BoardRecords()[0]->BoardProductText(), "P");
  reader.ReleaseRecords();
  EXPECT_TRUE(reader.BoardRecords().empty());
  // After the release even the BIOS record is gone, unlike in a reader of an empty table, so
  // pointers obtained earlier must not be used past this call.
  EXPECT_EQ(reader.BiosRecord(), nullptr);
}

// ---- Text accessors ----------------------------------------------------------------

TEST(TextAccessors, ReadTheStringsTheirFieldsName) {
  const TSMBios reader(SourceOf(TTableBuilder()
                                    .Board(1, 2, 1, {"Product first", "Maker second"})
                                    .Board(2, 0, 0, {"unused"})
                                    .Processor(3, 0, {"unnamed"})
                                    .Processor(4, 2, {"x", "Intel(R) Xeon(R)  "})
                                    .End()
                                    .bytes()));
  ASSERT_EQ(reader.BoardRecords().size(), 2u);
  // The board's fields hold 2 for the manufacturer and 1 for the product, so the strings are found
  // by number and not by their order in the set.
  EXPECT_EQ(reader.BoardRecords()[0]->BoardManufacturerText(), "Maker second");
  EXPECT_EQ(reader.BoardRecords()[0]->BoardProductText(), "Product first");
  // The structure has a string, but number 0 refers to none, and the text is empty instead of
  // falling back to the first.
  EXPECT_EQ(reader.BoardRecords()[1]->BoardManufacturerText(), "");
  EXPECT_EQ(reader.ProcessorRecords()[0]->ProcessorVersionText(), "");
  // The two trailing blanks are part of the firmware's text and are kept; trimming is not the
  // accessor's work.
  EXPECT_EQ(reader.ProcessorRecords()[1]->ProcessorVersionText(), "Intel(R) Xeon(R)  ");
}

TEST(TextAccessors, FieldsBeyondTheStructuresLengthReadAsEmpty) {
  // A baseboard of Length 5 has no Product byte, and a processor of Length 16 no
  // Version byte: the bytes there are strings, not string numbers.
  const TSMBios reader(SourceOf(TTableBuilder()
                                    .AddFormatted(2, 1, Formatted(5, {{4, 1}}), {"\x01\x01"})
                                    .AddFormatted(4, 2, Formatted(16), {"\x01"})
                                    .End()
                                    .bytes()));
  EXPECT_EQ(reader.BoardRecords()[0]->BoardManufacturerText(), "\x01\x01");
  // Offset 5 holds the string's first byte, 0x01. Taken as a string number it would return the
  // manufacturer's text again, so an empty result shows that Length was respected.
  EXPECT_EQ(reader.BoardRecords()[0]->BoardProductText(), "");
  // The same trap for the Version byte at 10h: Length 16 ends right before it, and the 0x01 found
  // there belongs to the string.
  EXPECT_EQ(reader.ProcessorRecords()[0]->ProcessorVersionText(), "");
}

}  // namespace
}  // namespace velmora
