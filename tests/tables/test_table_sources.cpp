// Where tables come from: entry points, dump files and the kernel's sysfs files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <numeric>

#include "platform/file_reader.h"
#include "platform/os_bitness.h"
#include "smbios/dump_file.h"
#include "smbios/entry_point.h"
#include "smbios/table_limits.h"
#include "smbios/uSMBIOS.h"
#include "support/table_builder.h"
#include "support/temp_dir.h"
#include "tables/dump_file_source.h"
#include "tables/sysfs_table_source.h"

namespace velmora {
namespace {

using test::Bytes;
using test::TTempDir;

// Builds entry points, dump files and small imitation kernel trees byte by byte, and checks what
// the decoders and table sources make of them. The three entry point builders write their fields
// first and their checksums last through FixChecksum, and Dump joins the result to a table at the
// address they give by default. The sysfs tests write files into a scratch folder, point the
// source at them through Kernel and often compare the text lines that ReportLines gets from the
// parsed table. The error messages are in Spanish and are compared as text, so rewording one means
// changing it here.
void FixChecksum(Bytes& bytes, std::size_t from, std::size_t length, std::size_t at) {
  // The checksum byte lies inside the range it covers, so an old value must not enter the sum.
  bytes[at] = 0;
  const unsigned sum = std::accumulate(bytes.begin() + from, bytes.begin() + from + length, 0u);
  // Makes the range add up to 0 modulo 256: a sum of 1234h gives 100h - 34h = CCh. A low byte of 0
  // gives 100h, which the cast turns into 0.
  bytes[at] = static_cast<std::uint8_t>(0x100 - (sum & 0xFF));
}

// The table length here is exact, and the default address is where Dump puts the table.
Bytes Smbios2EntryPoint(std::uint16_t tableLength, std::uint32_t address = 0x20) {
  Bytes ep(0x1F, 0);
  std::copy_n("_SM_", 4, ep.begin());
  ep[0x05] = 0x1F;
  ep[0x06] = 2;
  ep[0x07] = 8;
  std::copy_n("_DMI_", 5, ep.begin() + 0x10);
  test::PutWord(ep, 0x16, tableLength);
  // The address goes in as two little-endian words: ABCD0020h becomes 0020h at 18h and ABCDh at
  // 1Ah.
  test::PutWord(ep, 0x18, static_cast<std::uint16_t>(address));
  test::PutWord(ep, 0x1A, static_cast<std::uint16_t>(address >> 16));
  ep[0x1E] = 0x28;
  // The inner sum comes first: its checksum byte at 15h is itself covered by the sum of the whole
  // entry point.
  FixChecksum(ep, 0x10, 0x0F, 0x15);
  FixChecksum(ep, 0, 0x1F, 0x04);
  return ep;
}

// Has a 64-bit address, a single checksum over all 18h bytes, and a size that is an upper limit
// and not the table's length.
Bytes Smbios3EntryPoint(std::uint32_t maxSize, std::uint64_t address = 0x20) {
  Bytes ep(0x18, 0);
  std::copy_n("_SM3_", 5, ep.begin());
  ep[0x06] = 0x18;
  ep[0x07] = 3;
  ep[0x08] = 5;
  ep[0x0A] = 1;
  test::PutWord(ep, 0x0C, static_cast<std::uint16_t>(maxSize));
  test::PutWord(ep, 0x0E, static_cast<std::uint16_t>(maxSize >> 16));
  for (int i = 0; i < 8; ++i) {
    ep[0x10 + i] = static_cast<std::uint8_t>(address >> (8 * i));
  }
  FixChecksum(ep, 0, 0x18, 0x05);
  return ep;
}

// Has no version bytes of its own: the version is in the two halves of the byte at 0Eh.
Bytes LegacyDmiEntryPoint(std::uint16_t tableLength) {
  Bytes ep(0x0F, 0);
  std::copy_n("_DMI_", 5, ep.begin());
  test::PutWord(ep, 0x06, tableLength);
  ep[0x08] = 0x20;
  ep[0x0E] = 0x21;  // DMI 2.1
  FixChecksum(ep, 0, 0x0F, 0x05);
  return ep;
}

// A dump file: the entry point padded to 20h, then the table.
Bytes Dump(Bytes ep, const Bytes& table) {
  // This pads and does not cut, as the builders make at most 1Fh bytes. The table then starts at
  // 20h, their default address.
  ep.resize(0x20, 0);
  ep.insert(ep.end(), table.begin(), table.end());
  return ep;
}

// 27 bytes: 21 for the board with its two strings, then 6 for the end-of-table structure.
const Bytes kTable = test::TTableBuilder().Board(2, 1, 2, {"Maker", "Board"}).End().bytes();

TEST(EntryPoint, DecodesAllThreeKinds) {
  // The address lies far outside any test data, which is fine as decoding does not follow it. Its
  // unlike digits would show swapped bytes or words.
  const TEntryPoint sm2 = DecodeEntryPoint(Smbios2EntryPoint(0x1234, 0xABCD0020));
  EXPECT_EQ(sm2.kind, TEntryPoint::Kind::kSmbios2);
  EXPECT_EQ(sm2.MajorVersion, 2);
  EXPECT_EQ(sm2.MinorVersion, 8);
  EXPECT_EQ(sm2.DmiRevision, 0x28);
  EXPECT_EQ(sm2.TableLength, 0x1234u);
  EXPECT_EQ(sm2.TableAddress, 0xABCD0020u);

  const TEntryPoint sm3 = DecodeEntryPoint(Smbios3EntryPoint(0x12345, 0x1122334455667788));
  EXPECT_EQ(sm3.kind, TEntryPoint::Kind::kSmbios3);
  EXPECT_EQ(sm3.MajorVersion, 3);
  EXPECT_EQ(sm3.MinorVersion, 5);
  // This kind carries no BCD revision, so 0 is reported.
  EXPECT_EQ(sm3.DmiRevision, 0);
  EXPECT_EQ(sm3.TableLength, 0x12345u);
  EXPECT_EQ(sm3.TableAddress, 0x1122334455667788u);

  const TEntryPoint dmi = DecodeEntryPoint(LegacyDmiEntryPoint(77));
  EXPECT_EQ(dmi.kind, TEntryPoint::Kind::kLegacyDmi);
  EXPECT_EQ(dmi.MajorVersion, 2);
  EXPECT_EQ(dmi.MinorVersion, 1);
  EXPECT_EQ(dmi.DmiRevision, 0x21);
  EXPECT_EQ(dmi.TableLength, 77u);
}

TEST(EntryPoint, AcceptsTheLength1EhOfSmbios21FirmwareEvenAsItsOnlyBytes) {
  // As the kernel keeps such an entry point: its 30 bytes, the last of the intermediate
  // part (the BCD revision) left out.
  Bytes ep = Smbios2EntryPoint(0x1234, 0xABCD0020);
  ep[0x05] = 0x1E;
  ep.resize(0x1E);
  // Redone for the shorter range. The inner checksum is not: without the 28h cut off, its
  // remaining bytes add up to D8h and not 0, and the entry point must still be accepted.
  FixChecksum(ep, 0, 0x1E, 0x04);
  const TEntryPoint decoded = DecodeEntryPoint(ep);
  EXPECT_EQ(decoded.kind, TEntryPoint::Kind::kSmbios2);
  EXPECT_EQ(decoded.MajorVersion, 2);
  EXPECT_EQ(decoded.MinorVersion, 8);
  EXPECT_EQ(decoded.TableLength, 0x1234u);
  EXPECT_EQ(decoded.TableAddress, 0xABCD0020u);
  // One byte less than the length the entry point states for itself.
  ep.resize(0x1D);
  EXPECT_THROW(DecodeEntryPoint(ep), EEntryPointError);
}

TEST(EntryPoint, RejectsDamagedOnes) {
  // The checksums stay as they were, so changing one bit of a covered byte is enough to spoil the
  // sum.
  Bytes badSum = Smbios2EntryPoint(10);
  badSum[0x06] ^= 1;
  Bytes badIntermediate = Smbios2EntryPoint(10);
  badIntermediate[0x16] ^= 1;
  Bytes noDmiAnchor = Smbios2EntryPoint(10);
  noDmiAnchor[0x10] = 'X';
  Bytes shortLength = Smbios3EntryPoint(10);
  // Less than the 18h bytes that the fields of this kind take up.
  shortLength[0x06] = 0x10;
  Bytes cut = Smbios3EntryPoint(10);
  cut.resize(12);
  for (const Bytes& bytes : {badSum, badIntermediate, noDmiAnchor, shortLength, cut}) {
    EXPECT_THROW(DecodeEntryPoint(bytes), EEntryPointError);
  }
}

TEST(DumpBytes, ReadTheTableWhereTheEntryPointSays) {
  for (const Bytes& ep : {Smbios2EntryPoint(static_cast<std::uint16_t>(kTable.size())),
                          Smbios3EntryPoint(static_cast<std::uint32_t>(kTable.size())),
                          LegacyDmiEntryPoint(static_cast<std::uint16_t>(kTable.size()))}) {
    const TRawSMBiosTable raw = TableFromDumpBytes(Dump(ep, kTable), "x.bin");
    EXPECT_EQ(raw.Data, kTable);
    // A raw table has version 0, so another value shows that the entry point was used.
    EXPECT_NE(raw.MajorVersion, 0);
  }
}

TEST(DumpBytes, Smbios3TableMayEndBeforeItsMaximumSize) {
  // The size of 10000h reaches far past the file's end. Here that is no error, and the data stops
  // at the end-of-table structure.
  const TRawSMBiosTable raw = TableFromDumpBytes(Dump(Smbios3EntryPoint(0x10000), kTable), "x");
  EXPECT_EQ(raw.Data, kTable);
}

TEST(DumpBytes, FileWithoutAnchorIsARawTable) {
  // With no entry point to give a version, it stays 0.
  const TRawSMBiosTable raw = TableFromDumpBytes(kTable, "DMI");
  EXPECT_EQ(raw.Data, kTable);
  EXPECT_EQ(raw.MajorVersion, 0);
}

// Bytes without an entry point are a table only when their structures walk whole to the
// end-of-table structure or to the file's end (or, after whole structures, to a damaged
// header as Hyper-V leaves one); anything else is refused with the file's name and why.
TEST(DumpBytes, RawBytesAreATableOnlyWhenTheyWalkAsOne) {
  const Bytes noEnd = test::TTableBuilder().Processor(4, 1, {"CPU"}).bytes();
  Bytes damagedTail = kTable;
  damagedTail.erase(damagedTail.end() - 6, damagedTail.end());  // the end-of-table
  // A header with Length 0 cannot be stepped over, so the walk ends there. The bytes are still
  // handed on unchanged, damaged tail included.
  damagedTail.insert(damagedTail.end(), {0x11, 0x00, 0xAB, 0xCD, 0xEF});
  for (const Bytes& table : {kTable, noEnd, damagedTail}) {
    EXPECT_EQ(TableFromDumpBytes(table, "DMI").Data, table);
  }

  Bytes random(4096);
  std::uint32_t seed = 12345;
  for (std::uint8_t& byte : random) {
    // A fixed seed gives the same bytes on every run. The product wraps at 32 bits, and the byte
    // comes from the upper half because the low bits of such a generator repeat quickly.
    seed = seed * 1103515245 + 12345;
    byte = static_cast<std::uint8_t>(seed >> 16);
  }
  const std::string text = "root:x:0:0:root:/root:/bin/bash\n";
  // The reason follows from reading the first bytes as a header. In the text, "o" is a Length of
  // 111 in a file of 32 bytes. The ELF file's first byte, 7Fh, is 127, the end-of-table type. The
  // table's first 7 bytes announce a structure of 8.
  const struct {
    const char* what;
    Bytes bytes;
    const char* reason;
  } refused[] = {
      {"text", Bytes(text.begin(), text.end()), "se sale del archivo"},
      {"an ELF program",
       {0x7F, 'E', 'L', 'F', 2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       "empieza por la estructura de fin de tabla"},
      {"random bytes", random, "la estructura del byte"},
      {"zeros", Bytes(2000, 0), "dice medir 0 bytes"},
      {"a table's first 7 bytes", Bytes(kTable.begin(), kTable.begin() + 7), "se sale del archivo"},
      {"a table cut inside its strings", Bytes(noEnd.begin(), noEnd.end() - 3),
       "no terminan dentro del archivo"},
      {"three bytes", Bytes{1, 2, 3}, "queda cortada"},
  };
  for (const auto& c : refused) {
    try {
      TableFromDumpBytes(c.bytes, "t.bin");
      ADD_FAILURE() << c.what << " taken for a table";
    } catch (const ETableSourceError& error) {
      const std::string message = error.what();
      // rfind from position 0 can match at the very start and nowhere else, so this tests how the
      // message begins.
      EXPECT_EQ(message.rfind("El archivo \"t.bin\" no es una tabla SMBIOS", 0), 0u) << message;
      EXPECT_NE(message.find(c.reason), std::string::npos) << c.what << ": " << message;
    }
  }
}

TEST(DumpBytes, FaultsNameTheFileAndTheFault) {
  struct Case {
    Bytes bytes;
    const char* fault;
  };
  Bytes badEp = Dump(Smbios3EntryPoint(static_cast<std::uint32_t>(kTable.size())), kTable);
  badEp[0x07] = 9;  // checksum no longer matches
  // The file with an exact length of one too many holds 32 + 27 = 59 bytes, while its table would
  // end at byte 60. The two large addresses start beyond the file, one of them close to the top of
  // the 64-bit range, where careless sums could wrap.
  const Case cases[] = {
      {Bytes{}, "\"t.bin\" está vacío"},
      {badEp, "\"t.bin\" no tiene un punto de entrada SMBIOS válido"},
      {Dump(Smbios2EntryPoint(static_cast<std::uint16_t>(kTable.size() + 1)), kTable),
       "queda fuera del archivo"},
      {Dump(Smbios3EntryPoint(4, 0xFFFFFFFFFFFFFFF0), kTable), "queda fuera del archivo"},
      {Dump(Smbios2EntryPoint(4, 0x10000), kTable), "queda fuera del archivo"},
  };
  for (const Case& c : cases) {
    try {
      TableFromDumpBytes(c.bytes, "t.bin");
      ADD_FAILURE() << "no error for " << c.fault;
    } catch (const ETableSourceError& error) {
      EXPECT_NE(std::string(error.what()).find(c.fault), std::string::npos) << error.what();
    }
  }
}

// Turns the outcome into a text to compare. Errors of other types are let through and fail the
// test.
std::string ErrorOf(const TableSource& source) {
  try {
    source();
  } catch (const ETableSourceError& error) {
    return error.what();
  }
  return "(no error)";
}

TEST(DumpFileSource, ReadsTheFileEachTimeItIsAsked) {
  TTempDir dir;
  const std::string file = dir.Write(
      "dump.bin", Dump(Smbios2EntryPoint(static_cast<std::uint16_t>(kTable.size())), kTable));
  // The source is made once and asked twice: it must go back to the path, not keep the first
  // contents.
  const TableSource source = tables::DumpFileSource(file);
  EXPECT_EQ(source()->Data, kTable);
  dir.Write("dump.bin", kTable);
  // The file is now a bare table, so the version drops to 0.
  EXPECT_EQ(source()->MajorVersion, 0);
}

TEST(DumpFileSource, BadFilesGiveClearErrorsAndNeverHang) {
  TTempDir dir;
  std::filesystem::create_directory(dir.path() / "folder");
  // Opening a FIFO to read waits for a writer, and there is none here. Like /dev/zero below, which
  // has no end, it must be refused by its kind before it is read.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  const std::string big = dir / "big.bin";
  dir.Write("big.bin", {});
  std::filesystem::resize_file(big, 17 * 1024 * 1024);  // sparse: quick to make

  // The / binds tighter than the +, so the folder and the name are joined first and the quoted
  // text is added around the full path.
  EXPECT_EQ(ErrorOf(tables::DumpFileSource(dir / "missing.bin")),
            "No se puede abrir el archivo \"" + dir / "missing.bin" + "\": no existe");
  EXPECT_EQ(ErrorOf(tables::DumpFileSource(dir / "folder")),
            "No se puede leer \"" + dir / "folder" + "\": es una carpeta, no un archivo");
  EXPECT_EQ(ErrorOf(tables::DumpFileSource(dir / "fifo")),
            "No se puede leer \"" + dir / "fifo" + "\": no es un archivo normal");
  EXPECT_EQ(ErrorOf(tables::DumpFileSource("/dev/zero")),
            "No se puede leer \"/dev/zero\": no es un archivo normal");
  EXPECT_NE(ErrorOf(tables::DumpFileSource(big)).find("es demasiado grande"), std::string::npos);
  EXPECT_NE(ErrorOf(tables::DumpFileSource(dir.Write("empty.bin", {}))).find("está vacío"),
            std::string::npos);
}

// The cap is the largest file read: one of exactly its size is read whole, one byte more
// is refused as too large, by the reader and by the dump file source alike.
TEST(DumpFileSource, AFileOfExactlyTheCapIsReadAndOneByteMoreIsNot) {
  TTempDir dir;
  for (const std::size_t size :
       {kMaxTableFileBytes - 1, kMaxTableFileBytes, kMaxTableFileBytes + 1}) {
    SCOPED_TRACE(size);
    const std::string file = dir / "cap.bin";
    // Emptied in every round, then stretched with zeros to the size under test.
    dir.Write("cap.bin", {});
    std::filesystem::resize_file(file, size);
    const bool tooLarge = size > kMaxTableFileBytes;
    try {
      // Beyond the cap this call must throw, so the check after it also catches a file read by
      // mistake.
      EXPECT_EQ(platform::ReadSmallFile(file, kMaxTableFileBytes).Bytes.size(), size);
      EXPECT_FALSE(tooLarge);
    } catch (const platform::EFileError& error) {
      EXPECT_TRUE(tooLarge) << error.what();
      EXPECT_EQ(error.what(), "No se puede leer el archivo \"" + file +
                                  "\": es demasiado grande (más de 1048576 bytes)");
    }
    // Zeros are no table, so the source fails at the smaller sizes too. That is why the test looks
    // for this one reason and not for any error.
    EXPECT_EQ(
        ErrorOf(tables::DumpFileSource(file)).find("es demasiado grande") != std::string::npos,
        tooLarge);
  }
}

TEST(DumpFileSource, UnreadableFileSaysPermissionDenied) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "root reads every file";
  }
  TTempDir dir;
  // The folder keeps its rights, and they are what count when the file is deleted at the end.
  const std::string file = dir.Write("secret.bin", kTable);
  ::chmod(file.c_str(), 0);
  EXPECT_EQ(ErrorOf(tables::DumpFileSource(file)),
            "No se puede abrir el archivo \"" + file + "\": permiso denegado");
}

// ---- The kernel's table, on fake sysfs trees ----------------------------------------

// A fake kernel: tables/ (DMI, smbios_entry_point), dmi-id/ and cpuinfo under `dir`.
tables::TKernelPaths Kernel(const TTempDir& dir) {
  return {dir / "tables", dir / "dmi-id", dir / "cpuinfo"};
}

// Parses the table as the program does and lists the processors first, then the boards, whatever
// their order in the table.
std::vector<std::string> ReportLines(const tables::TKernelPaths& paths) {
  const TSMBios reader(tables::SysfsTableSource(paths));
  std::vector<std::string> lines;
  for (const auto& cpu : reader.ProcessorRecords()) {
    lines.push_back("cpu:" + cpu->ProcessorVersionText());
  }
  for (const auto& board : reader.BoardRecords()) {
    lines.push_back("board:" + board->BoardManufacturerText() + "|" + board->BoardProductText());
  }
  return lines;
}

// Two packages of two processors each; the kernel's strings keep their blanks and bytes.
void WriteAttributes(const TTempDir& dir) {
  // The packages alternate, so comparing each processor with the one before it would count four
  // packages and not two.
  const std::string cpuinfo =
      "processor\t: 0\nmodel name\t: Intel(R) Xeon(R) CPU E5-2680 v3 @ 2.50GHz\n"
      "physical id\t: 0\n\n"
      "processor\t: 1\nmodel name\t: Intel(R) Xeon(R) CPU E5-2680 v3 @ 2.50GHz\n"
      "physical id\t: 1\n\n"
      "processor\t: 2\nmodel name\t: Intel(R) Xeon(R) CPU E5-2680 v3 @ 2.50GHz\n"
      "physical id\t: 0\n\n"
      "processor\t: 3\nmodel name\t: Intel(R) Xeon(R) CPU E5-2680 v3 @ 2.50GHz\n"
      "physical id\t: 1\n\n";
  dir.Write("cpuinfo", Bytes(cpuinfo.begin(), cpuinfo.end()));
  // The blank before the line end belongs to the name and must survive, while the line end itself
  // is dropped.
  dir.Write("dmi-id/board_vendor", {'D', 'e', 'l', 'l', ' ', 'I', 'n', 'c', '.', ' ', '\n'});
  dir.Write("dmi-id/board_name", {'0', 'C', '2', 'X', 'K', 'D', 0xC3, 0xB1, '\n'});
}

// With no firmware table at all, the processors are named from /proc/cpuinfo: one name
// per physical package, in order, hyper-threads and cores not repeated.
TEST(SysfsTableSource, NoTableButTheSystemNamesEachPackage) {
  TTempDir dir;
  const std::string text =
      "processor\t: 0\nmodel name\t: Xeon A\nphysical id\t: 0\n\n"
      "processor\t: 1\nmodel name\t: Xeon A\nphysical id\t: 0\n\n"
      "processor\t: 2\nmodel name\t: Xeon B\nphysical id\t: 1\n\n";
  const std::string cpuInfo = dir.Write("cpuinfo", Bytes(text.begin(), text.end()));
  // Processor names alone do not make a table: without board attributes the source gives none, and
  // the names have to be asked for separately.
  EXPECT_FALSE(tables::SysfsTableSource({dir / "tables", dir / "id", cpuInfo})());
  EXPECT_EQ(tables::PackageModelNames(cpuInfo), (std::vector<std::string>{"Xeon A", "Xeon B"}));
  // A missing file gives an empty list, not an error.
  EXPECT_EQ(tables::PackageModelNames(dir / "nada"), std::vector<std::string>{});
}

TEST(SysfsTableSource, NothingAtAllYieldsNothing) {
  TTempDir dir;
  EXPECT_FALSE(tables::SysfsTableSource(Kernel(dir))().has_value());
}

TEST(SysfsTableSource, TheRawTableWinsWithTheVersionsOfItsEntryPoint) {
  TTempDir dir;
  WriteAttributes(dir);
  dir.Write("tables/DMI", kTable);
  // The address is one in the machine's memory. The source takes the table from the DMI file and
  // uses the entry point for its versions.
  dir.Write("tables/smbios_entry_point",
            Smbios3EntryPoint(static_cast<std::uint32_t>(kTable.size()), 0x7AB00000));
  const auto raw = tables::SysfsTableSource(Kernel(dir))();
  ASSERT_TRUE(raw.has_value());
  EXPECT_EQ(raw->Data, kTable);
  EXPECT_EQ(raw->MajorVersion, 3);
  EXPECT_EQ(raw->MinorVersion, 5);
  EXPECT_EQ(raw->DmiRevision, 0);

  // The length of 10 does not match the table, but this step looks at the revision alone.
  dir.Write("tables/smbios_entry_point", Smbios2EntryPoint(10, 0xF0000));
  EXPECT_EQ(tables::SysfsTableSource(Kernel(dir))()->DmiRevision, 0x28);
}

TEST(SysfsTableSource, MissingOrDamagedEntryPointLeavesVersionsAtZero) {
  TTempDir dir;
  dir.Write("tables/DMI", kTable);
  EXPECT_EQ(tables::SysfsTableSource(Kernel(dir))()->MajorVersion, 0);
  // Six bytes with the right anchor are too few for an entry point. Only the versions are lost,
  // and the table is still given.
  dir.Write("tables/smbios_entry_point", {'_', 'S', 'M', '_', 1, 2});
  const auto raw = tables::SysfsTableSource(Kernel(dir))();
  EXPECT_EQ(raw->MajorVersion, 0);
  EXPECT_EQ(raw->Data, kTable);
}

TEST(SysfsTableSource, UnreadableTableFallsBackToTheKernelsAttributes) {
  TTempDir dir;
  WriteAttributes(dir);
  // A table that cannot be read: as root nothing is unreadable, so a folder stands in.
  std::filesystem::create_directories(dir.path() / "tables" / "DMI");
  // Four logical processors in two packages give two lines.
  const std::vector<std::string> expected = {
      "cpu:Intel(R) Xeon(R) CPU E5-2680 v3 @ 2.50GHz",
      "cpu:Intel(R) Xeon(R) CPU E5-2680 v3 @ 2.50GHz",
      "board:Dell Inc. |0C2XKD\xC3\xB1",
  };
  EXPECT_EQ(ReportLines(Kernel(dir)), expected);
  const auto raw = tables::SysfsTableSource(Kernel(dir))();
  // The attributes state no SMBIOS version, so the table built from them has none.
  EXPECT_EQ(raw->MajorVersion, 0);
  EXPECT_EQ(raw->DmiRevision, 0);

  // No table at all, but the attributes: the same.
  std::filesystem::remove_all(dir.path() / "tables");
  EXPECT_EQ(ReportLines(Kernel(dir)), expected);
}

TEST(SysfsTableSource, FallbackTableIsWellFormed) {
  TTempDir dir;
  WriteAttributes(dir);
  dir.Write("dmi-id/board_name", {'\n'});  // empty: string number 0
  const auto raw = tables::TableFromDmiAttributes(Kernel(dir));
  ASSERT_TRUE(raw.has_value());
  // The source refers to raw, which is declared first and so outlives the reader.
  const TSMBios reader([&] { return raw; });
  ASSERT_EQ(reader.TableEntries().size(), 4u);  // board, two processors, end
  EXPECT_EQ(reader.TableEntries().back().StructHeader.Type, 127);
  // The processors are numbered upwards from 0400h, so no two share a handle.
  EXPECT_EQ(reader.TableEntries()[1].StructHeader.Handle, 0x0400);
  EXPECT_EQ(reader.TableEntries()[2].StructHeader.Handle, 0x0401);
  EXPECT_EQ(reader.BoardRecords()[0]->BoardProductText(), "");
  // Byte 5 is the Product string number: 0 means no string, which is why the text above is empty.
  EXPECT_EQ(reader.BoardRecords()[0]->FieldByte(5), 0);
  // Processors without a "physical id" are one package; no "model name", no processor.
  const std::string vm =
      "processor\t: 0\nmodel name\t: QEMU Virtual CPU\n\nprocessor\t: 1\n"
      "model name\t: QEMU Virtual CPU\n";
  dir.Write("cpuinfo", Bytes(vm.begin(), vm.end()));
  EXPECT_EQ(ReportLines(Kernel(dir))[0], "cpu:QEMU Virtual CPU");
  // One processor and the board. The second entry of cpuinfo added nothing.
  EXPECT_EQ(ReportLines(Kernel(dir)).size(), 2u);
  dir.Write("cpuinfo", {'B', 'o', 'g', 'o', 'M', 'I', 'P', 'S', ':', '1', '\n'});
  EXPECT_EQ(ReportLines(Kernel(dir)), (std::vector<std::string>{"board:Dell Inc. |"}));
}

TEST(SysfsTableSource, NoBoardAttributesMeansNoBoard) {
  TTempDir dir;
  WriteAttributes(dir);
  std::filesystem::remove(dir.path() / "dmi-id" / "board_vendor");
  std::filesystem::remove(dir.path() / "dmi-id" / "board_name");
  // The maker of the system does not stand in for the maker of the board, so this file alone gives
  // no board line.
  dir.Write("dmi-id/sys_vendor", {'Q', 'E', 'M', 'U', '\n'});
  const std::vector<std::string> cpus(2, "cpu:Intel(R) Xeon(R) CPU E5-2680 v3 @ 2.50GHz");
  EXPECT_EQ(ReportLines(Kernel(dir)), cpus);

  // One of the two is enough for a board.
  dir.Write("dmi-id/board_name", {'B', '\n'});
  std::vector<std::string> withBoard = cpus;
  withBoard.push_back("board:|B");
  EXPECT_EQ(ReportLines(Kernel(dir)), withBoard);
}

TEST(SysfsTableSource, UnreadableTableWithoutAttributesIsAnErrorNamingTheFile) {
  TTempDir dir;
  std::filesystem::create_directories(dir.path() / "tables" / "DMI");
  // With no attributes to fall back on, the reading error comes through. With them, the same
  // folder in the table's place is passed over.
  EXPECT_EQ(ErrorOf(tables::SysfsTableSource(Kernel(dir))),
            "No se puede leer \"" + dir / "tables/DMI" + "\": es una carpeta, no un archivo");
  // Root can read a file whatever its mode, so the second half would find no error.
  if (::geteuid() != 0) {
    // The folder must go before a file can take its name.
    std::filesystem::remove(dir.path() / "tables" / "DMI");
    ::chmod(dir.Write("tables/DMI", kTable).c_str(), 0);
    EXPECT_EQ(ErrorOf(tables::SysfsTableSource(Kernel(dir))),
              "No se puede abrir el archivo \"" + dir / "tables/DMI" + "\": permiso denegado");
  }
}

TEST(OperatingSystemWidth, KnowsWhichMachinesAre64Bit) {
  for (const char* machine : {"x86_64", "aarch64", "ppc64le", "s390x", "riscv64"}) {
    EXPECT_TRUE(platform::IsMachine64Bit(machine)) << machine;
  }
  // The whole name must match: "ppc" is not taken for ppc64le, and a trailing blank is enough to
  // make x86_64 unknown.
  for (const char* machine : {"i686", "i386", "armv7l", "ppc", "", "x86_64 "}) {
    EXPECT_FALSE(platform::IsMachine64Bit(machine)) << machine;
  }
}

}  // namespace
}  // namespace velmora
