// Captures: what one holds and keeps out, its replay through the same decoding, the
// machines of the corpus replayed byte for byte, and the captures that cannot be used.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "app/report/json_report.h"
#include "app/report/report_command.h"
#include "app/requirements_report.h"
#include "capture/document.h"
#include "capture/privacy.h"
#include "capture/recording.h"
#include "capture/replay.h"
#include "probe/long_mode.h"
#include "support/fake_processor.h"
#include "support/table_builder.h"
#include "support/temp_dir.h"
#include "support/tmpfile_text.h"
#include "tables/dump_file_source.h"
#include "windows11/linux/linux_facts.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using windows11::TFileAnswer;

// A Ryzen 7 2700X's signature (InstLatx64: 00800F82) with SSE4.2 and POPCNT (leaf 1 ECX
// bits 20 and 23, Intel SDM vol. 2A) and long mode (80000001h EDX bit 29, AMD APM vol. 3).
const TCpuidSnapshot kRyzen =
    ReadCpuidSnapshot(test::TFakeProcessor({{0, {0xD, 0x68747541, 0x444D4163, 0x69746E65}},
                                            {1, {0x00800F82, 0, (1u << 20) | (1u << 23), 0}},
                                            {0x80000000, {0x80000008, 0, 0, 0}},
                                            {0x80000001, {0, 0, 0, 1u << 29}}}));

// What no capture may hold: the serials, asset tags and UUID in the table, the host
// name, a user's folder and the disk's serial as Linux shows them.
const char* const kSecrets[] = {"SYS-SERIE-7Q2K9",   "PLACA-SERIE-5521",   "PLACA-ACTIVO-77",
                                "CHASIS-SERIE-0042", "CHASIS-ACTIVO-9",    "CPU-SERIE-3310",
                                "CPU-ACTIVO-66",     "DIMM-SERIE-8AF1",    "DIMM-ACTIVO-20",
                                "OEM-CLAVE-PRIVADA", "portatil-de-alicia", "/home/alicia",
                                "DISCO-SERIE-XY12"};
const Bytes kUuid = {0x4C, 0x4C, 0x45, 0x44, 0x9A, 0x10, 0x80, 0x35,
                     0xB0, 0x57, 0xC4, 0xC0, 0x4F, 0x4D, 0x31, 0x32};
const Bytes kDiskGuid = {0xD1, 0x5C, 0x60, 0x1D, 0x77, 0x31, 0x4A, 0x9B,
                         0x8E, 0x21, 0x5F, 0x3C, 0x0B, 0xE4, 0x22, 0x71};

// A table that holds each secret where the firmware keeps it (offsets: DMTF DSP0134
// 3.6, the system, baseboard, enclosure, processor, OEM strings and memory device).
TRawSMBiosTable PrivateTable() {
  Bytes system = test::Formatted(0x1B, {{4, 1}, {5, 2}, {7, 3}});
  std::copy(kUuid.begin(), kUuid.end(), system.begin() + 8);
  Bytes processor = test::Formatted(0x2A, {{0x10, 1}, {0x20, 2}, {0x21, 3}});
  TRawSMBiosTable table;
  table.MajorVersion = 3;
  table.MinorVersion = 2;
  table.Origin = "kernel";
  table.Data = test::TTableBuilder()
                   .AddFormatted(1, 1, system, {"Tarnwick", "Modelo Cóndor", kSecrets[0]})
                   .AddFormatted(2, 2, test::Formatted(0x0F, {{4, 1}, {5, 2}, {7, 3}, {8, 4}}),
                                 {"Placas Ñandú", "Placa 3", kSecrets[1], kSecrets[2]})
                   .AddFormatted(3, 3, test::Formatted(0x15, {{4, 1}, {7, 2}, {8, 3}}),
                                 {"Tarnwick", kSecrets[3], kSecrets[4]})
                   .AddFormatted(4, 4, processor, {"AMD Ryzen 7 2700X", kSecrets[5], kSecrets[6]})
                   .AddFormatted(11, 5, test::Formatted(5, {{4, 1}}), {kSecrets[9]})
                   .AddFormatted(17, 6, test::Formatted(0x28, {{0x18, 1}, {0x19, 2}}),
                                 {kSecrets[7], kSecrets[8]})
                   .End()
                   .bytes();
  return table;
}

// Linux's files as a map: a path's text, or a path that exists; anything else missing.
struct TFakeLinux {
  std::map<std::string, std::string> files;
  std::set<std::string> present;
  std::map<std::string, std::string> links;
  std::map<std::string, Bytes> devices;

  windows11::TLinuxFiles Files() const {
    windows11::TLinuxFiles f;
    f.read = [this](const std::string& path, std::size_t) {
      const auto found = files.find(path);
      return found == files.end() ? TFileAnswer::Missing()
                                  : TFileAnswer::Read({found->second.begin(), found->second.end()});
    };
    f.exists = [this](const std::string& path) { return present.count(path) || files.count(path); };
    f.canonical = [this](const std::string& path) -> std::optional<std::string> {
      const auto found = links.find(path);
      return found == links.end() ? std::nullopt : std::optional<std::string>(found->second);
    };
    f.hasEntries = [this](const std::string& path) { return present.count(path) > 0; };
    f.readStart = [this](const std::string& path, std::size_t count) -> std::optional<Bytes> {
      const auto found = devices.find(path);
      if (found == devices.end() || found->second.size() < count) {
        return std::nullopt;
      }
      return Bytes(found->second.begin(), found->second.begin() + static_cast<long>(count));
    };
    return f;
  }
};

// An installed Linux on UEFI with Secure Boot on, a TPM 2.0 and / on a GPT disk whose
// udev record (without the partition table's type, so that the disk itself is read),
// mount table and first sectors carry the private values.
TFakeLinux PrivateLinux() {
  TFakeLinux l;
  l.files["/proc/cpuinfo"] =
      "processor\t: 0\nvendor_id\t: AuthenticAMD\nmodel name\t: AMD Ryzen 7 2700X\n"
      "cpu MHz\t\t: 3700.000\nflags\t\t: fpu lm\n\nprocessor\t: 1\nmodel name\t: AMD Ryzen 7 "
      "2700X\ncpu MHz\t\t: 3700.000\n\n";
  l.files["/proc/meminfo"] = "MemTotal:       16384000 kB\n";
  l.files["/proc/self/mountinfo"] =
      "22 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw\n"
      "40 22 259:3 / /home/alicia rw,relatime shared:2 - ext4 /dev/nvme0n1p3 rw\n";
  l.links["/sys/dev/block/259:2"] = "/sys/devices/pci0000:00/nvme/nvme0/nvme0n1/nvme0n1p2";
  l.present.insert("/sys/devices/pci0000:00/nvme/nvme0/nvme0n1/nvme0n1p2/partition");
  l.files["/sys/devices/pci0000:00/nvme/nvme0/nvme0n1/size"] = "1000215216\n";
  l.files["/sys/devices/pci0000:00/nvme/nvme0/nvme0n1/dev"] = "259:0\n";
  l.files["/run/udev/data/b259:0"] = "E:ID_SERIAL=DISCO-SERIE-XY12\nE:ID_PART_TABLE_UUID=secreto\n";
  Bytes start(1024, 0);
  const std::string efi = "EFI PART";
  std::copy(efi.begin(), efi.end(), start.begin() + 512);
  std::copy(kDiskGuid.begin(), kDiskGuid.end(), start.begin() + 512 + 56);  // UEFI 2.10 5.3.2
  l.devices["/dev/nvme0n1"] = start;
  for (const char* path : {"/sys/firmware", "/sys/firmware/efi", "/sys/firmware/efi/efivars",
                           "/sys/class", "/sys/class/tpm/tpm0"}) {
    l.present.insert(path);
  }
  l.files["/sys/firmware/efi/fw_platform_size"] = "64\n";
  l.files["/sys/class/tpm/tpm0/tpm_version_major"] = "2\n";
  const std::string on("\x06\x00\x00\x00\x01", 5);  // attributes, then the value 1
  l.files["/sys/firmware/efi/efivars/SecureBoot-8be4df61-93ca-11d2-aa0d-00e098032b8c"] = on;
  return l;
}

TReportProbes LiveProbes(const TRawSMBiosTable& table, TSystemKind system) {
  TReportProbes probes{[table] { return std::optional<TRawSMBiosTable>(table); },
                       [] { return HasLongMode(kRyzen); }, [] { return true; }};
  probes.assessProcessor = [] { return AssessProcessor(kRyzen); };
  probes.hostName = [] { return std::string("portatil-de-alicia"); };
  probes.madeUtc = [] { return std::string("2026-12-18T10:00:00Z"); };  // as captured below
  probes.systemProcessors = {"cpuinfo", [] { return std::vector<std::string>{"AMD Ryzen 7"}; }};
  probes.system = system;
  return probes;
}

capture::TCapture CaptureLinux(const TReportProbes& probes, const TFakeLinux& linux_) {
  return capture::CaptureMachine(
      probes, kRyzen,
      [&](capture::TCapture& c, const std::optional<TRawSMBiosTable>& table) {
        c.linuxAnswers.emplace();
        windows11::GatherLinuxFacts({}, table, kRyzen,
                                    capture::RecordingLinuxFiles(linux_.Files(), *c.linuxAnswers));
      },
      "2026-12-18T10:00:00Z");
}

std::string Hex(const std::string& bytes, const char* digits) {
  std::string hex;
  for (const unsigned char c : bytes) {
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  return hex;
}

std::string Base64(const std::string& bytes) {
  static const char* const kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
    const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) |
                       (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    for (int shift = 18; shift >= 0; shift -= 6) {
      out += kAlphabet[(n >> shift) & 63];
    }
  }
  return out;
}

// Fails for each form of `secret` found in `text`: as it is, as UTF-16, in hexadecimal
// (the document's lines joined), and in base64 at each of its three alignments (the
// middle of a longer encoding; the last group, which may be padded, left out).
void ExpectAbsent(const std::string& text, const std::string& secret) {
  std::string joined;
  for (const char c : text) {
    if (!std::isspace(static_cast<unsigned char>(c)) && c != '"' && c != ',') {
      joined += c;
    }
  }
  std::string utf16;
  for (const char c : secret) {
    utf16 += c;
    utf16 += '\0';
  }
  EXPECT_EQ(text.find(secret), std::string::npos) << secret;
  EXPECT_EQ(text.find(utf16), std::string::npos) << secret << " as UTF-16";
  for (const char* digits : {"0123456789abcdef", "0123456789ABCDEF"}) {
    EXPECT_EQ(joined.find(Hex(secret, digits)), std::string::npos) << secret << " in hex";
    EXPECT_EQ(joined.find(Hex(utf16, digits)), std::string::npos) << secret << " in hex UTF-16";
  }
  for (std::size_t skip = 0; skip < 3; ++skip) {
    const std::string aligned = Base64(std::string(3 - skip, 'A') + secret);
    const std::string inner = aligned.substr(4, aligned.size() >= 8 ? aligned.size() - 8 : 0);
    if (inner.size() >= 4) {
      EXPECT_EQ(joined.find(inner), std::string::npos) << secret << " in base64";
    }
  }
}

TEST(CapturePrivacy, KeepsNoSerialAssetTagUuidHostNameOrUserFolder) {
  const TRawSMBiosTable table = PrivateTable();
  const TFakeLinux linux_ = PrivateLinux();
  const std::string text =
      capture::CaptureText(CaptureLinux(LiveProbes(table, TSystemKind::kLinux), linux_));
  for (const char* secret : kSecrets) {
    ExpectAbsent(text, secret);
  }
  ExpectAbsent(text, std::string(kUuid.begin(), kUuid.end()));
  ExpectAbsent(text, std::string(kDiskGuid.begin(), kDiskGuid.end()));
  EXPECT_EQ(text.find("secreto"), std::string::npos);

  // The placeholders keep every offset: the replayed table names the same hardware, and
  // the facts that came from the scrubbed files are the same.
  const capture::TReplayedMachine replay =
      capture::ReplayedMachine(capture::ReadCapture({text.begin(), text.end()}));
  const TRequirementsReport live = CollectRequirementsReport(
      LiveProbes(table, TSystemKind::kLinux), [&](const std::optional<TRawSMBiosTable>& t) {
        return windows11::GatherLinuxFacts({}, t, kRyzen, linux_.Files());
      });
  EXPECT_EQ(CollectRequirementsReport(replay.probes, replay.windows11).lines, live.lines);
  EXPECT_NE(std::find(live.lines.begin(), live.lines.end(),
                      "  Placa Madre \u00bb Placas \u00d1and\u00fa Placa 3"),
            live.lines.end());
}

// A last string that runs into the table's end without its 0 byte is still a serial.
TEST(CapturePrivacy, ScrubsASerialThatRunsToTheTablesEnd) {
  Bytes table = test::TTableBuilder()
                    .AddFormatted(1, 1, test::Formatted(0x08, {{4, 1}, {7, 2}}),
                                  {"Tarnwick", "SERIE-AL-FINAL"})
                    .bytes();
  table.resize(table.size() - 2);  // the string's 0 byte and the structure's last one
  capture::ScrubTable(table);
  EXPECT_EQ(std::string(table.end() - 14, table.end()), std::string(14, 'X'));
  EXPECT_EQ(std::string(table.begin() + 8, table.begin() + 16), "Tarnwick");
}

// A question that a capture holds no answer for (asked by a later version) gets the
// answer of a machine without the thing asked about.
TEST(CaptureReplay, AQuestionTheCaptureDoesNotHoldFindsNothing) {
  const windows11::TLinuxFiles files = capture::ReplayedLinuxFiles({});
  EXPECT_EQ(files.read("/proc/cpuinfo", 4096).kind, TFileAnswer::TKind::kMissing);
  EXPECT_FALSE(files.exists("/sys/firmware/efi"));
  EXPECT_FALSE(files.canonical("/sys/dev/block/8:1"));
  EXPECT_FALSE(files.hasEntries("/sys/firmware/efi/efivars"));
  EXPECT_FALSE(files.readStart("/dev/sda", 1024));
}

// The JSON of a capture's replay is the live one's, but for the host name and the serial
// number, which the capture replaces.
std::string WithoutHostName(std::string json) {
  for (const char* key : {"\"hostname\": ", "\"serial_number\": "}) {
    const std::size_t at = json.find(key);
    json.erase(at, json.find('\n', at) - at);
  }
  return json;
}

TEST(CaptureReplay, GivesTheLiveReportRequirementsAndJsonOfBothSystems) {
  const TRawSMBiosTable table = PrivateTable();
  capture::TWindowsAnswers answers;
  // Windows' answers as a 64-bit Windows 11 23H2 (build 22631, Microsoft's release
  // information) on UEFI with Secure Boot on and a TPM 2.0 gives them.
  windows11::TWindowsSources windows;
  windows.logicalProcessors = [] { return std::optional<unsigned>(16); };
  windows.registryMhz = [] { return std::optional<unsigned>(3700); };
  windows.platformMask = [] { return std::optional<unsigned>(); };
  windows.installedKib = [] { return std::optional<std::uint64_t>(16777216); };
  windows.usableBytes = [] { return std::optional<std::uint64_t>(17112760320); };
  windows.systemVolume = [] {
    return windows11::TSystemVolume{511'000'000'000, windows11::TPartitionStyle::kGpt, false, ""};
  };
  windows.firmware = [] { return windows11::TFirmwareAnswer::kUefi; };
  windows.secureBoot = [] { return windows11::TSecureBootAnswer{true, true}; };
  windows.tpm = [] { return windows11::TTpmAnswer::kVersion20; };
  windows.secureBootKeys = [] {
    return windows11::TMeasured<windows11::TSecureBootKeys>::Unknown(
        "sin permiso", windows11::TAction::kMoreRights);
  };
  windows.certificateServicing = [] {
    // KB5083344's event 1802 with its SkipReason: every part travels through the capture.
    return std::optional<windows11::TCertificateServicing>(
        {"InProgress", 1, 0x5944, 0,
         windows11::TSecureBootEvent{1802, "2026-03-06T10:15:00Z", "KI_3"}, ""});
  };
  windows.release = [] { return std::optional<windows11::TWindowsRelease>({10, 0, 22631}); };
  windows.identity = [] {
    return std::optional<windows11::TWindowsIdentity>(
        {"Professional", "23H2", "Client", 4460, 0x8664});
  };
  const TFakeLinux linux_ = PrivateLinux();

  for (const TSystemKind system : {TSystemKind::kLinux, TSystemKind::kWindows}) {
    const TReportProbes probes = LiveProbes(table, system);
    const TWindows11Probe liveFacts = [&](const std::optional<TRawSMBiosTable>& t) {
      windows11::TFacts f = system == TSystemKind::kLinux
                                ? windows11::GatherLinuxFacts({}, t, kRyzen, linux_.Files())
                                : windows11::GatherWindowsFacts(windows, t, kRyzen);
      f.system64Bit = true;
      f.today = std::chrono::sys_days(std::chrono::year(2026) / 12 / 18);  // as captured
      return f;
    };
    const capture::TCapture made = capture::CaptureMachine(
        probes, kRyzen,
        [&](capture::TCapture& c, const std::optional<TRawSMBiosTable>& t) {
          if (system == TSystemKind::kLinux) {
            c.linuxAnswers.emplace();
            windows11::GatherLinuxFacts(
                {}, t, kRyzen, capture::RecordingLinuxFiles(linux_.Files(), *c.linuxAnswers));
          } else {
            c.windowsAnswers.emplace();
            windows11::GatherWindowsFacts(
                capture::RecordingWindowsSources(windows, *c.windowsAnswers), t, kRyzen);
          }
        },
        "2026-12-18T10:00:00Z");
    const std::string text = capture::CaptureText(made);
    const capture::TCapture read = capture::ReadCapture({text.begin(), text.end()});
    EXPECT_EQ(capture::CaptureText(read), text) << "a capture read and written again changes";
    const capture::TReplayedMachine replay = capture::ReplayedMachine(read);

    const TRequirementsReport live = CollectRequirementsReport(probes, liveFacts);
    const TRequirementsReport replayed = CollectRequirementsReport(replay.probes, replay.windows11);
    EXPECT_EQ(replayed.lines, live.lines);
    EXPECT_EQ(WithoutHostName(MakeJsonReport(replay.probes, replay.windows11).text),
              WithoutHostName(MakeJsonReport(probes, liveFacts).text));
    EXPECT_EQ(MakeJsonReport(replay.probes, replay.windows11).text.find("portatil"),
              std::string::npos);
    if (system == TSystemKind::kWindows) {  // the registry's names come through the capture
      EXPECT_NE(std::find_if(replayed.lines.begin(), replayed.lines.end(),
                             [](const std::string& line) {
                               return line.starts_with(
                                   "  Tu Windows            :  Windows 11 Pro 23H2 (22631.4460,");
                             }),
                replayed.lines.end())
          << "no line names the Windows";
    }
  }
}

// Every real table of the fixtures (and of the shared collection, where it is at hand),
// captured and replayed, gives the report it gives read from its file.
TEST(CaptureReplay, EveryRealTableGivesItsOwnReport) {
  std::vector<fs::path> files;
  for (const fs::path& folder :
       {fs::path(VELMORA_FIXTURES_DIR) / "raw", fs::path(VELMORA_FIXTURES_DIR) / "dumpbin",
        fs::path(VELMORA_SHARED_DUMPS_DIR) / "open" / "raw",
        fs::path(VELMORA_SHARED_DUMPS_DIR) / "reference" / "raw"}) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
      files.push_back(entry.path());
    }
  }
  int tables = 0;
  for (const fs::path& entry : files) {
    TReportProbes probes{tables::DumpFileSource(entry.string()), [] { return true; },
                         [] { return true; }};
    probes.system = TSystemKind::kLinux;  // as the facts below are recorded
    TStringListSink live;
    CollectData(live, probes);
    const std::string text = capture::CaptureText(capture::CaptureMachine(
        probes, kRyzen, [](capture::TCapture& c, const auto&) { c.linuxAnswers.emplace(); },
        "2026-12-18T10:00:00Z"));
    const capture::TReplayedMachine replay =
        capture::ReplayedMachine(capture::ReadCapture({text.begin(), text.end()}));
    TStringListSink replayed;
    CollectData(replayed, replay.probes);
    EXPECT_EQ(replayed.Lines(), live.Lines()) << entry;
    ++tables;
  }
  EXPECT_GE(tables, 14);
}

struct TRun {
  int status;
  std::string out;
  std::string err;
};

// velmora-report with `args` on a machine that must never be asked: a replay that fell
// back on it would fail.
TRun RunReport(const std::vector<std::string>& args) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  TReportProbes nothing{[]() -> std::optional<TRawSMBiosTable> {
                          ADD_FAILURE() << "this machine's table was read";
                          return std::nullopt;
                        },
                        [] { return false; }, [] { return false; }};
  nothing.hostName = [] { return std::string("esta-maquina"); };
  const int status = RunReportCommand(args, nothing, out, err, [](const auto&) {
    ADD_FAILURE() << "this machine was measured";
    return windows11::TFacts{};
  });
  return {status, test::TmpfileText(out), test::TmpfileText(err)};
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The corpus: each machine's capture replays into the outputs it gave when captured.
TEST(CaptureCorpus, EachMachineReplaysByteForByte) {
  const fs::path corpus = fs::path(VELMORA_FIXTURES_DIR) / "captures";
  int machines = 0;
  for (const auto& entry : fs::directory_iterator(corpus)) {
    if (!entry.is_directory()) {
      continue;
    }
    const std::string capture = (entry.path() / "capture.json").string();
    for (const auto& [option, expected] : std::vector<std::pair<std::string, std::string>>{
             {"--requisitos", "requisitos.txt"}, {"--json", "report.json"}, {"", "report.txt"}}) {
      const TRun run =
          RunReport(option.empty() ? std::vector<std::string>{"--desde-captura", capture}
                                   : std::vector<std::string>{"--desde-captura", capture, option});
      EXPECT_EQ(run.out, Read(entry.path() / expected))
          << entry.path().filename() << " " << option << "\n"
          << run.err;
    }
    ++machines;
  }
  EXPECT_GE(machines, 5);
}

// A capture that cannot be used: a Spanish message naming what is wrong, status 1, and
// nothing of this machine (Run fails the test if it is asked).
TEST(CaptureErrors, ABadCaptureIsNamedWithStatusOne) {
  const std::string good = capture::CaptureText(
      CaptureLinux(LiveProbes(PrivateTable(), TSystemKind::kLinux), PrivateLinux()));
  // The good capture with one field changed, as a hand would.
  const auto edited = [&](const char* pointer, const nlohmann::json& value) {
    nlohmann::json document = nlohmann::json::parse(good);
    document[nlohmann::json::json_pointer(pointer)] = value;
    return document.dump(1);
  };
  const auto without = [&](const char* key) {
    nlohmann::json document = nlohmann::json::parse(good);
    document.erase(key);
    return document.dump(1);
  };
  const struct {
    const char* name;
    std::string text;
    const char* message;
  } cases[] = {
      {"empty", "", "la captura está vacía"},
      {"cut short", good.substr(0, good.size() / 2), "no es JSON válido"},
      {"not JSON", "Hola, Velmora\n", "no es JSON válido"},
      // Found by the fuzz target: a number no reader holds threw past the reader.
      {"a number out of range", "{\"format\": \"velmora-captura\", \"format_version\": 1e999}",
       "fuera de rango"},
      {"another program's JSON", "{\"hostname\": \"x\"}", "no es una captura de Velmora"},
      {"a later format", edited("/format_version", 7), "versión 7 del formato"},
      {"a wrong type", edited("/os_64bit", "sí"), "«os_64bit» no es true ni false"},
      {"a missing field", without("cpuid"), "«cpuid» falta"},
      {"a register cut", edited("/cpuid/00000001", "00b00f2"), "«cpuid.00000001»"},
      {"a register not a text", edited("/cpuid/00000001", 7), "«cpuid.00000001» no es un texto"},
      {"bad hexadecimal", edited("/smbios/data/0", "zz"), "no es hexadecimal"},
      {"a table that lies about its length", edited("/smbios/length", 4096),
       "dice medir 4096 bytes"},
      {"a table cut short", edited("/smbios/data", nlohmann::json::array({"0104"})),
       "está cortada o editada"},
      {"a negative number", edited("/program_bits", -64), "no es un número entero positivo"},
      {"an unknown system", edited("/system", "beos"), "«system» tiene un valor desconocido"},
      {"a file answer of no kind", edited("/linux/files/~1proc~1meminfo", nlohmann::json::object()),
       "no es uno de missing, error, text o hex"},
  };
  test::TTempDir dir;
  for (const auto& c : cases) {
    const fs::path file = dir.path() / "captura.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
    const TRun run = RunReport({"--desde-captura", file.string(), "--json"});
    EXPECT_EQ(run.status, kExitFailure) << c.name;
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_NE(run.err.find("no se puede usar la captura"), std::string::npos) << c.name;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
  }
  // Over 16 MiB: refused before it is read, as too large.
  const fs::path large = dir.path() / "grande.json";
  fs::resize_file((std::ofstream(large) << good, large), capture::kMaxCaptureBytes + 1);
  const TRun run = RunReport({"--desde-captura", large.string()});
  EXPECT_EQ(run.status, kExitFailure);
  EXPECT_NE(run.err.find("demasiado grande"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace velmora
