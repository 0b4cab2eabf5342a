// velmora-report: options, output, errors and exit statuses.
#include <gtest/gtest.h>

#include <cstdio>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif
#include <filesystem>
#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "app/report/json_report.h"
#include "app/report/report_command.h"
#include "platform/command_line.h"
#include "platform/user_folders.h"
#include "probe/report_texts.h"
#include "probe/text_layout.h"
#include "support/fake_processor.h"
#include "support/table_builder.h"
#include "support/temp_dir.h"
#include "tables/dump_file_source.h"
#include "windows11/rules.h"

namespace velmora {
namespace {

struct TRun {
  int status;
  std::string out;
  std::string err;
};

// What the command wrote to a file, its lines ended by LF. On Windows every line of
// redirected output ends with CR LF, as Windows' text does: checked here, then made LF.
std::string Contents(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    text.append(buffer, got);
  }
  std::fclose(file);
#ifdef _WIN32
  std::string lines;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      lines += text[++i];
      continue;
    }
    EXPECT_NE(text[i], '\n') << "a line that ends with LF alone, at byte " << i;
    EXPECT_NE(text[i], '\r') << "a CR that ends no line, at byte " << i;
    if (text[i] == '\n' || text[i] == '\r') {
      break;
    }
    lines += text[i];
  }
  return lines;
#else
  return text;
#endif
}

// A processor that has long mode and 64-bit Windows' features but not those of
// Windows 11 24H2, with NX hidden and VT-x.
TReadiness FixedReadiness() {
  TReadiness r;
  r.longMode = true;
  r.x86_64Level = 1;
  r.windows64Bit = {false, {"NX"}};
  r.windows11_24H2 = {false, {"NX", "POPCNT", "SSE4.2"}};
  r.vtx = true;
  return r;
}

// Standard output that takes no byte: a full disk (/dev/full), or on Windows a pipe
// whose reading end is closed.
std::FILE* UnwritableOutput() {
#ifdef _WIN32
  int ends[2] = {-1, -1};
  EXPECT_EQ(_pipe(ends, 4096, _O_BINARY), 0);
  _close(ends[0]);
  std::FILE* file = _fdopen(ends[1], "wb");
#else
  std::FILE* file = std::fopen("/dev/full", "wb");
#endif
  EXPECT_NE(file, nullptr);
  return file;
}

// A machine for the Windows 11 check: a Core i7-8650U on UEFI with Secure Boot off, 8 GB
// installed, a 256 GB GPT disk, and its TPM 2.0 switched off in the firmware.
windows11::TFacts FixedWindows11Facts() {
  using windows11::TMeasured;
  windows11::TFacts f;
  f.processor = {"GenuineIntel", 6, 0x8E, 0xA};
  f.logicalProcessors = TMeasured<unsigned>::Of(8);
  f.maxMhz = TMeasured<unsigned>::Of(4200);
  f.installedBytes = TMeasured<std::uint64_t>::Of(8 * windows11::kGiB);
  f.usableBytes = TMeasured<std::uint64_t>::Of(7 * windows11::kGiB);
  f.systemDiskBytes = TMeasured<std::uint64_t>::Of(256 * windows11::kGiB);
  f.partitionStyle = TMeasured<windows11::TPartitionStyle>::Of(windows11::TPartitionStyle::kGpt);
  f.firmware = TMeasured<windows11::TFirmware>::Of(windows11::TFirmware::kUefi);
  f.uefiBits = 64;
  f.secureBoot = TMeasured<bool>::Of(false);
  f.setupMode = false;
  f.tableRead = true;
  f.tpmFound = TMeasured<bool>::Of(false);
  f.tableTpmVersion = 2;
  return f;
}

TRun RunCommand(const std::vector<std::string>& args, TableSource machine = test::NoTable(),
                std::FILE* out = std::tmpfile(),
                const windows11::TFacts& facts = FixedWindows11Facts()) {
  std::FILE* err = std::tmpfile();
  const TReportProbes probes{std::move(machine), [] { return true; }, [] { return false; },
                             FixedReadiness};
  const int status = RunReportCommand(args, probes, out, err, [&](const auto&) { return facts; });
  return {status, Contents(out), Contents(err)};
}

const std::string kFixture = std::string(VELMORA_FIXTURES_DIR) + "/dumpbin/Asus-UX305LA.bin";

TEST(ReportCommand, PrintsTheMachinesReportOneLinePerMemoLine) {
  const TRun run = RunCommand({});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "\n  Informaci\xC3\xB3n\n" + std::string(61, '-') +
                "\n  Procesador  \xC2\xBB Desconocido\n  Placa Madre \xC2\xBB Desconocido\n" +
                std::string(61, '-') + "\n\n  Resultados\n" + std::string(61, '-') +
                "\n  Tu Procesador Soporta :  64bits (x64)\n" + texts::kSystem32 + "\n" +
                std::string(61, '-') +
                "\n\n  Tarnwick\xC2\xAE 2017 - Todos los derechos reservados.\n");
}

TEST(ReportCommand, FromDumpReadsTheFileInsteadOfTheMachine) {
  const TableSource machineMustNotBeAsked = []() -> std::optional<TRawSMBiosTable> {
    throw ETableSourceError("asked the machine");
  };
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--from-dump", kFixture}, {"--from-dump=" + kFixture}}) {
    const TRun run = RunCommand(args, machineMustNotBeAsked);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("  Procesador  \xC2\xBB Intel(R) Core(TM) i7-5500U CPU @ 2.40GHz\n"
                           "  Placa Madre \xC2\xBB ASUSTeK COMPUTER INC. UX305LA\n"),
              std::string::npos);
  }
}

TEST(ReportCommand, FailingTablePrintsTheWholeReportThenTheError) {
  test::TTempDir dir;
  const std::string missing = dir / "nada.bin";
  const TRun run = RunCommand({"--from-dump", missing});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, RunCommand({}).out);  // as for a machine without a table
  EXPECT_EQ(run.err,
            "velmora-report: No se puede abrir el archivo \"" + missing + "\": no existe\n");

  // An error without a message text fails all the same.
  const TableSource silent = []() -> std::optional<TRawSMBiosTable> {
    throw ETableSourceError("");
  };
  const TRun quiet = RunCommand({}, silent);
  EXPECT_EQ(quiet.status, 1);
  EXPECT_EQ(quiet.err, "velmora-report: \n");

  // With the requirements too: the whole report and its sections, then the error.
  const TRun requirements = RunCommand({"--from-dump", missing, "--requisitos"});
  EXPECT_EQ(requirements.status, 1);
  EXPECT_NE(requirements.out.find("  Sin comprobar: --from-dump"), std::string::npos);
  EXPECT_EQ(requirements.err, run.err);
}

TEST(ReportCommand, UsageErrorsExitWithTwoAndSayWhy) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--from-dump"}, "a la opción --from-dump le falta el ARCHIVO"},
      {{"--from-dump="}, "el ARCHIVO de --from-dump no puede estar vacío"},
      {{"--from-dump", "a", "--from-dump", "b"}, "la opción --from-dump solo puede darse una vez"},
      {{"--output"}, "a la opción --output le falta el ARCHIVO"},
      {{"--output=a", "--output=b"}, "la opción --output solo puede darse una vez"},
      {{"--verbose"}, "opción desconocida: «--verbose»"},
      {{"--outputx"}, "opción desconocida: «--outputx»"},
      {{"extra"}, "argumento de más: «extra»"},
      {{"--requisitos", "--json"},
       "--json y --csv ya llevan los requisitos: no se combinan con --requisitos"},
      {{"--csv", "--requisitos"},
       "--json y --csv ya llevan los requisitos: no se combinan con --requisitos"},
      {{"--json", "--csv"}, "--json y --csv no se combinan"},
      {{"--veredicto", "--from-dump", "x.bin"},
       "--veredicto no se combina con --from-dump: el volcado es de otro equipo"},
  };
  for (const Case& c : cases) {
    const TRun run = RunCommand(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, std::string("velmora-report: ") + c.message +
                           "\nPrueba «velmora-report --help» para más información.\n");
  }
}

TEST(ReportCommand, OutputWritesTheSameFileAsTheWindow) {
  test::TTempDir dir;
  const std::string file = dir / "informe.txt";
  dir.Write("informe.txt", std::vector<std::uint8_t>(9000, 'x'));  // replaced
  const TRun run = RunCommand({"--from-dump", kFixture, "--output=" + file});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  const auto bytes = test::ReadFileBytes(file);
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_EQ(text.rfind("\r\n  Informaci\xC3\xB3n\r\n", 0), 0u);
  EXPECT_EQ(text.substr(text.size() - 52),
            "  Tarnwick\xC2\xAE 2017 - Todos los derechos reservados.\r\n");
}

// A file that cannot be written: the message says which and why, in Spanish, in every
// format, and the status is 1.
TEST(ReportCommand, OutputThatCannotBeWrittenSaysWhy) {
  test::TTempDir dir;
  std::filesystem::create_directory(dir / "carpeta");
  const std::string missing = platform::JoinPath(dir / "no-existe", "informe.txt");
  const struct {
    std::string path;
    std::string message;
  } cases[] = {
    {dir / "carpeta", "No se puede crear el archivo \"" + dir / "carpeta" + "\": es una carpeta"},
    {missing, "No se puede crear el archivo \"" + missing + "\": la carpeta no existe"},
#if !defined(_WIN32)
    {"/dev/full",
     "No se pudo escribir todo el archivo \"/dev/full\": no queda espacio en el disco"},
#endif
  };
  for (const auto& c : cases) {
    for (const char* format : {"--requisitos", "--json", "--csv"}) {
      SCOPED_TRACE(c.path + " " + format);
      const TRun run = RunCommand({format, "--output", c.path});
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, "velmora-report: " + c.message + "\n");
    }
  }
}

TEST(ReportCommand, OutputThatCannotBeWrittenFailsWithItsMessage) {
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{}, "el informe"},       {{"--requisitos"}, "el informe"},     {{"--json"}, "el informe"},
      {{"--help"}, "la ayuda"}, {{"--version"}, "la versi\xC3\xB3n"},
  };
  for (const auto& [args, what] : cases) {
    SCOPED_TRACE(args.empty() ? "(none)" : args.front());
    const TRun run = RunCommand(args, test::NoTable(), UnwritableOutput());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, std::string("velmora-report: no se pudo escribir ") + what + "\n");
  }
}

TEST(ReportCommand, RequisitosAppendsTheSectionInTheReportsStyle) {
  const TRun run = RunCommand({"--requisitos"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string section =
      "  Tarnwick\xC2\xAE 2017 - Todos los derechos reservados.\n"
      "\n"
      "  Requisitos del juego de instrucciones\n" +
      std::string(61, '-') +
      "\n"
      "  Nivel x86-64          :  x86-64-v1\n"
      "  Instr. Windows 10/11  :  No (falta NX/XD)\n"
      "  Instr. Win 11 24H2    :  No (faltan NX/XD, POPCNT y SSE4.2)\n"
      "  NX/XD suele estar desactivado en la configuraci\xC3\xB3n del\n"
      "  firmware (\"Execute Disable Bit\"): act\xC3\xADvalo ah\xC3\xAD.\n"
      "  Virtualizaci\xC3\xB3n        :  S\xC3\xAD (VT-x)\n"
      "  Bajo un hipervisor    :  No\n" +
      std::string(61, '-') +
      "\n"
      "\n"
      "  Windows 11\n" +
      std::string(61, '-') +
      "\n"
      "  \xC2\xBFWindows 11?          :  S\xC3\xAD, tras activar TPM en el\n"
      "                           firmware\n"
      "  Procesador compatible :  S\xC3\xAD\n"
      "  N\xC3\xBA"
      "cleos y velocidad   :  S\xC3\xAD (8 procesadores, 4,2 GHz)\n"
      "  Memoria               :  S\xC3\xAD (8 GB instalados)\n"
      "  Disco del sistema     :  S\xC3\xAD (256 GB, GPT)\n"
      "  UEFI                  :  S\xC3\xAD\n"
      "  Arranque seguro       :  S\xC3\xAD (est\xC3\xA1 desactivado, y Windows 11\n"
      "                           lo acepta as\xC3\xAD)\n"
      "  Certificados de 2023  :  No se sabe (no se han le\xC3\xAD"
      "do las\n"
      "                           claves del firmware)\n"
      "  TPM 2.0               :  Se puede activar (TPM 2.0\n"
      "                           desactivado)\n"
      "  El arranque seguro se activa en la configuraci\xC3\xB3n del\n"
      "  firmware (\"Secure Boot\").\n"
      "  Busca \"TPM\", \"Intel PTT\" o \"AMD fTPM\" en la configuraci\xC3\xB3n\n"
      "  del firmware y act\xC3\xADvalo.\n" +
      std::string(61, '-') + "\n";
  ASSERT_GE(run.out.size(), section.size());
  EXPECT_EQ(run.out.substr(run.out.size() - section.size()), section);
}

// A dump describes another machine: the instruction set and the Windows 11 check, which
// would measure this one, are left out with a line saying why, right after the report.
TEST(ReportCommand, RequisitosFromADumpLeavesThisMachinesSectionsOut) {
  const TRun run = RunCommand({"--from-dump", kFixture, "--requisitos"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string ending = "reservados.\n\n  Windows 11\n" + std::string(61, '-') +
                             "\n  Sin comprobar: --from-dump describe otro equipo, y el juego\n"
                             "  de instrucciones y los requisitos de Windows 11 se miden en\n"
                             "  el equipo mismo.\n" +
                             std::string(61, '-') + "\n";
  ASSERT_GE(run.out.size(), ending.size());
  EXPECT_EQ(run.out.substr(run.out.size() - ending.size()), ending);
  for (const char* line : {"Procesador compatible", "Requisitos del juego", "Bajo un hipervisor"}) {
    EXPECT_EQ(run.out.find(line), std::string::npos) << line;
  }
}

TEST(ReportCommand, JsonHoldsEverythingTheReportKnows) {
  // Firmware strings that are not UTF-8 (a lone FFh, a cut sequence): the JSON stays
  // valid, with U+FFFD in their place.
  test::TTempDir dir;
  const std::string dump = dir.Write("tabla.bin", test::TTableBuilder()
                                                      .Processor(4, 1, {"Xeon\xFF"})
                                                      .Board(2, 1, 2, {"Ac\xC3me", "Placa\r\n1"})
                                                      .End()
                                                      .bytes());
  const TRun run = RunCommand({"--from-dump", dump, "--json"});
  EXPECT_EQ(run.status, 0) << run.err;
  const nlohmann::json json = nlohmann::json::parse(run.out);
  EXPECT_EQ(json["version"], "1.0.0");
  EXPECT_EQ(json["source"], "dump");
  EXPECT_TRUE(json["smbios_version"].is_null());  // a raw table has no entry point
  EXPECT_EQ(json["processors"], nlohmann::json::array({"Xeon\xEF\xBF\xBD"}));
  EXPECT_EQ(json["baseboards"][0]["manufacturer"], "Ac\xEF\xBF\xBDme");
  EXPECT_EQ(json["baseboards"][0]["product"], "Placa..1");  // as the report shows it
  EXPECT_TRUE(json["error"].is_null());
  // A dump describes another machine: nothing of this one is in its document, not the
  // processor's answers, the system, its width or its name; the file names the machine.
  EXPECT_EQ(json["hostname"], "tabla");
  for (const char* key :
       {"long_mode", "os_64bit", "x86_64_level", "requirements", "virtualization", "windows11"}) {
    EXPECT_TRUE(json[key].is_null()) << key;
  }
  EXPECT_TRUE(json["operating_system"]["name"].is_null());
  const std::string csv = RunCommand({"--from-dump", dump, "--csv"}).out;
  EXPECT_NE(csv.find("\ntabla,"), std::string::npos) << csv;
  EXPECT_EQ(csv.find(",x86-64"), std::string::npos) << csv;

  // This machine's own document has them.
  const nlohmann::json own = nlohmann::json::parse(RunCommand({"--json"}).out);
  EXPECT_EQ(own["long_mode"], true);
  EXPECT_EQ(own["os_64bit"], false);
  EXPECT_EQ(own["x86_64_level"], 1);
  EXPECT_EQ(own["requirements"]["windows_64bit"]["met"], false);
  EXPECT_EQ(own["requirements"]["windows_64bit"]["missing"], nlohmann::json::array({"NX"}));
  EXPECT_EQ(own["requirements"]["windows_11_24h2"]["missing"],
            nlohmann::json::array({"NX", "POPCNT", "SSE4.2"}));
  EXPECT_EQ(own["virtualization"]["hardware"], true);
  EXPECT_EQ(own["virtualization"]["hypervisor"], false);

  // A dump with an entry point gives its version.
  const nlohmann::json real =
      nlohmann::json::parse(RunCommand({"--from-dump", kFixture, "--json"}).out);
  EXPECT_EQ(real["smbios_version"], "2.8");

  // No table on this machine: "none", and no error.
  const nlohmann::json none = nlohmann::json::parse(RunCommand({"--json"}).out);
  EXPECT_EQ(none["source"], "none");
  EXPECT_EQ(none["processors"], nlohmann::json::array());
  // The Windows 11 check of this machine, with what it measured.
  const nlohmann::json& w = none["windows11"];
  EXPECT_EQ(w["verdict"], "capable_after_setup");
  EXPECT_EQ(w["processor"]["state"], "met");
  EXPECT_EQ(w["processor"]["model"], 0x8E);
  EXPECT_EQ(w["processor"]["stepping"], 0xA);
  EXPECT_EQ(w["cores_and_speed"]["logical_processors"], 8);
  EXPECT_EQ(w["memory"]["memory_installed_bytes"], 8 * windows11::kGiB);
  EXPECT_EQ(w["memory"]["memory_usable_bytes"], 7 * windows11::kGiB);
  EXPECT_EQ(w["system_disk"]["partition_style"], "gpt");
  EXPECT_EQ(w["uefi"]["firmware"], "uefi");
  EXPECT_EQ(w["uefi"]["uefi_bits"], 64);
  EXPECT_EQ(w["secure_boot"]["enabled"], false);
  EXPECT_EQ(w["tpm"]["state"], "can_enable");
  EXPECT_EQ(w["tpm"]["found"], false);
  EXPECT_TRUE(w["tpm"]["version"].is_null());
}

// What a fleet needs of one machine: an ASCII document that names the machine, its
// model (SMBIOS type 1, as dmidecode -t 1 shows the ASUS UX305LA's table) and, for each
// requirement, the advice and who acts, with the keys not met in the report's order.
TEST(ReportCommand, JsonForFleetsNamesTheMachineAndWhatToDo) {
  const TRun run = RunCommand({"--json"}, tables::DumpFileSource(kFixture));
  EXPECT_EQ(run.status, 0) << run.err;
  for (const unsigned char c : run.out) {
    ASSERT_LT(c, 0x80) << "a byte outside ASCII";
  }
  const nlohmann::json json = nlohmann::json::parse(run.out);
  EXPECT_TRUE(json["hostname"].is_string() || json["hostname"].is_null());
  EXPECT_EQ(json["system"]["manufacturer"], "ASUSTeK COMPUTER INC.");
  EXPECT_EQ(json["system"]["product"], "UX305LA");
  const nlohmann::json& w = json["windows11"];
  EXPECT_EQ(w["reasons"], nlohmann::json::array());
  EXPECT_EQ(w["tpm"]["action"], "firmware_setup");
  EXPECT_NE(w["tpm"]["advice"].get<std::string>().find("Intel PTT"), std::string::npos);
  EXPECT_EQ(w["secure_boot"]["action"], "firmware_setup");
  EXPECT_TRUE(w["processor"]["advice"].is_null());
  EXPECT_TRUE(w["processor"]["action"].is_null());
  EXPECT_EQ(w["memory"]["memory_installed_bytes"], 8 * windows11::kGiB);
  // Accents as \u escapes, decoded again by any JSON reader.
  EXPECT_NE(run.out.find("\\u00ed"), std::string::npos);
  EXPECT_EQ(w["secure_boot"]["text"],
            "S\xC3\xAD (est\xC3\xA1 desactivado, y Windows 11 lo acepta as\xC3\xAD)");
}

// "reasons" holds exactly the requirements not met, in the report's order: not those
// that are met, unknown or can be switched on beside them.
TEST(ReportCommand, JsonReasonsAreExactlyTheRequirementsNotMet) {
  windows11::TFacts facts = FixedWindows11Facts();  // the TPM can be switched on
  facts.processor = {"GenuineIntel", 6, 0x5E, 3};   // Skylake: refused
  facts.installedBytes = windows11::TMeasured<std::uint64_t>::Of(2 * windows11::kGiB);
  facts.systemDiskBytes = windows11::TMeasured<std::uint64_t>::Unknown("?");
  const nlohmann::json w = nlohmann::json::parse(
      RunCommand({"--json"}, test::NoTable(), std::tmpfile(), facts).out)["windows11"];
  EXPECT_EQ(w["system_disk"]["state"], "unknown");
  EXPECT_EQ(w["tpm"]["state"], "can_enable");
  EXPECT_EQ(w["secure_boot"]["state"], "met");
  EXPECT_EQ(w["reasons"], nlohmann::json::array({"processor", "memory"}));
  EXPECT_EQ(w["verdict"], "not_capable");
}

// The 2023 certificates as the JSON gives them: each certificate's presence from the
// firmware's key databases, and from Windows' servicing record and System log each value
// read, the event's id and time, and the state they tell (values as Microsoft's
// KB5068202 and KB5083344 document them).
TEST(ReportCommand, JsonCarriesTheCertificatesAndWhereTheyWereRead) {
  using windows11::TCertificateServicing;
  windows11::TFacts variables = FixedWindows11Facts();
  variables.secureBootKeys = windows11::TMeasured<windows11::TSecureBootKeys>::Of(
      {{"Microsoft Corporation KEK CA 2011", "Microsoft Corporation KEK 2K CA 2023"},
       {"Microsoft Windows Production PCA 2011", "Windows UEFI CA 2023"}});
  variables.secureBootKeysSource = "firmware_variables";
  windows11::TFacts record = FixedWindows11Facts();
  record.certificateServicing = TCertificateServicing{"Updated", 2, 0x4000, 0, {}, {}};
  record.secureBootKeysSource = "servicing_registry";
  windows11::TFacts running = record;
  running.certificateServicing = TCertificateServicing{"InProgress", 0, 0x5944, {}, {}, {}};
  windows11::TFacts notStarted = record;
  notStarted.certificateServicing = TCertificateServicing{
      "NotStarted", {}, {}, {}, {}, "el registro de eventos no ha respondido"};
  windows11::TFacts blocked = record;
  blocked.certificateServicing =
      TCertificateServicing{"NotStarted",
                            0,
                            0x5944,
                            {},
                            windows11::TSecureBootEvent{1802, "2026-03-06T10:15:00Z", "KI_3"},
                            {}};
  const auto servicing = [](const char* status, nlohmann::json capable, nlohmann::json updates,
                            nlohmann::json error, nlohmann::json event, nlohmann::json eventUnknown,
                            nlohmann::json state, nlohmann::json badge) {
    return nlohmann::json{{"status", status},
                          {"windows_uefi_ca_2023_capable", capable},
                          {"available_updates", updates},
                          {"error", error},
                          {"event", event},
                          {"event_unknown", eventUnknown},
                          {"state", state},
                          {"windows_security_badge", badge}};
  };
  const struct {
    const windows11::TFacts& facts;
    const char* state;
    nlohmann::json kek2023, windowsCa, uefiCa, servicing;
  } cases[] = {
      {variables, "met", true, true, false, nullptr},
      {record, "met", true, true, nullptr,
       servicing("Updated", 2, 0x4000, 0, nullptr, nullptr, "done", "green")},
      // What the record does not tell stays null.
      {running, "not_met", nullptr, false, nullptr,
       servicing("InProgress", 0, 0x5944, nullptr, nullptr, nullptr, "in_progress", "yellow")},
      {notStarted, "unknown", nullptr, nullptr, nullptr,
       servicing("NotStarted", nullptr, nullptr, nullptr, nullptr,
                 "el registro de eventos no ha respondido", nullptr, nullptr)},
      {blocked, "not_met", nullptr, false, nullptr,
       servicing("NotStarted", 0, 0x5944, nullptr,
                 {{"id", 1802}, {"time_utc", "2026-03-06T10:15:00Z"}, {"skip_reason", "KI_3"}},
                 nullptr, "blocked_by_firmware", "red")},
  };
  for (const auto& c : cases) {
    const nlohmann::json c23 =
        nlohmann::json::parse(RunCommand({"--json"}, test::NoTable(), std::tmpfile(), c.facts)
                                  .out)["windows11"]["secure_boot_certificates"];
    SCOPED_TRACE(c23.dump());
    EXPECT_EQ(c23["state"], c.state);
    EXPECT_EQ(c23["source"], c.facts.secureBootKeysSource);
    EXPECT_EQ(c23["kek_2023"], c.kek2023);
    EXPECT_EQ(c23["windows_uefi_ca_2023"], c.windowsCa);
    EXPECT_EQ(c23["microsoft_uefi_ca_2023"], c.uefiCa);
    EXPECT_EQ(c23["servicing"], c.servicing);
  }
  // The maker acts where the firmware blocks Windows Update.
  const nlohmann::json b = nlohmann::json::parse(
      RunCommand({"--json"}, test::NoTable(), std::tmpfile(), blocked).out)["windows11"];
  EXPECT_EQ(b["secure_boot_certificates"]["action"], "firmware_update");
}

TEST(ReportCommand, OutputTakesTheJsonAndTheCsvAsStandardOutputGetsThem) {
  test::TTempDir dir;
  for (const char* format : {"--json", "--csv"}) {
    SCOPED_TRACE(format);
    const std::string file = dir / "salida";
    const TRun printed = RunCommand({format, "--from-dump", kFixture});
    const TRun saved = RunCommand({format, "--from-dump", kFixture, "--output", file});
    EXPECT_EQ(saved.status, 0) << saved.err;
    EXPECT_EQ(saved.out, "");
    const auto bytes = test::ReadFileBytes(file);
    // What a file or a pipe gets: on Windows with CR LF, which reading it back took away.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), platform::WithSystemLineEnds(printed.out));
  }
}

// One header and one line, the columns named as the JSON's fields, so that the lines of
// many machines make one sheet.
TEST(ReportCommand, CsvIsAHeaderAndOneLineNamedAsTheJson) {
  const TRun run = RunCommand({"--csv"}, tables::DumpFileSource(kFixture));
  EXPECT_EQ(run.status, 0) << run.err;
  const std::size_t end = run.out.find('\n');
  ASSERT_NE(end, std::string::npos);
  const std::string header = run.out.substr(0, end);
  const std::string line = run.out.substr(end + 1);
  EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line after the header";
  const auto fields = [](const std::string& text) {
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (const char c : text) {
      if (c == '"') {
        quoted = !quoted;
      } else if (c == ',' && !quoted) {
        cells.emplace_back();
      } else if (c != '\n') {
        cells.back() += c;
      }
    }
    return cells;
  };
  const std::vector<std::string> names = fields(header), values = fields(line);
  ASSERT_EQ(names.size(), values.size());
  const auto value = [&](const std::string& name) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) {
        return values[i];
      }
    }
    ADD_FAILURE() << "no column " << name;
    return std::string();
  };
  EXPECT_EQ(value("system.manufacturer"), "ASUSTeK COMPUTER INC.");
  EXPECT_EQ(value("windows11.verdict"), "capable_after_setup");
  EXPECT_EQ(value("windows11.tpm.state"), "can_enable");
  EXPECT_EQ(value("windows11.reasons"), "");
}

#if !defined(_WIN32)
// The lines of many machines, appended under one header as a fleet collects them, read
// back by Python's csv module (RFC 4180 as spreadsheets read it): host names and board
// strings with quotes and commas stay in their fields, every row has the header's
// columns, and the columns a fleet sorts on hold the JSON's values.
TEST(ReportCommand, CsvLinesOfManyMachinesReadBackWithACsvReader) {
  const struct {
    std::string host, maker, board, processor;
    std::uint64_t installed;
  } machines[] = {
      {"equipo \"Ana\", planta 2", "Placas \"Buenas\"", "B450M, rev 1.0", "Ryzen 5 2400G", 8},
      {"pc,2", "Dell Inc.", "0X3D66", "Intel(R) Core(TM) i5-7200U CPU @ 2.50GHz", 16},
      {"sencillo", "ASUSTeK COMPUTER INC.", "UX305LA", "\"Xeon\"", 4},
  };
  test::TTempDir dir;
  std::string header, sheet;
  std::vector<nlohmann::json> documents;
  for (const auto& m : machines) {
    const test::Bytes table = test::TTableBuilder()
                                  .Board(2, 1, 2, {m.maker, m.board})
                                  .Processor(4, 1, {m.processor})
                                  .End()
                                  .bytes();
    TReportProbes probes{test::SourceOf(table), [] { return true; }, [] { return true; },
                         FixedReadiness, [&m] { return m.host; }};
    windows11::TFacts facts = FixedWindows11Facts();
    facts.installedBytes = windows11::TMeasured<std::uint64_t>::Of(m.installed * windows11::kGiB);
    const TJsonReport report = MakeJsonReport(probes, [&](const auto&) { return facts; });
    const std::size_t end = report.csv.find('\n');
    if (header.empty()) {
      header = report.csv.substr(0, end + 1);
      sheet = header;
    }
    EXPECT_EQ(report.csv.substr(0, end + 1), header) << "one header for every machine";
    sheet += report.csv.substr(end + 1);
    documents.push_back(nlohmann::json::parse(report.text));
  }
  const std::string file =
      dir.Write("flota.csv", std::vector<std::uint8_t>(sheet.begin(), sheet.end()));
  const std::string command =
      "python3 -c 'import csv, json, sys; "
      "print(json.dumps(list(csv.reader(open(sys.argv[1], newline=\"\")))))' " +
      file;
  std::FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string printed;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    printed.append(buffer, got);
  }
  ASSERT_EQ(pclose(pipe), 0) << printed;
  const nlohmann::json rows = nlohmann::json::parse(printed);
  ASSERT_EQ(rows.size(), std::size(machines) + 1);
  const nlohmann::json& names = rows[0];
  const auto column = [&](const std::string& name) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) {
        return i;
      }
    }
    ADD_FAILURE() << "no column " << name;
    return std::size_t{0};
  };
  for (std::size_t i = 0; i < std::size(machines); ++i) {
    const nlohmann::json& row = rows[i + 1];
    const nlohmann::json& w = documents[i]["windows11"];
    SCOPED_TRACE(machines[i].host);
    ASSERT_EQ(row.size(), names.size());
    EXPECT_EQ(row[column("hostname")], machines[i].host);
    EXPECT_EQ(row[column("processors.0")], machines[i].processor);
    EXPECT_EQ(row[column("windows11.memory.memory_installed_bytes")],
              w["memory"]["memory_installed_bytes"].dump());
    EXPECT_EQ(row[column("windows11.cores_and_speed.logical_processors")], "8");
    EXPECT_EQ(row[column("windows11.cores_and_speed.max_mhz")], "4200");
    EXPECT_EQ(row[column("windows11.system_disk.system_disk_bytes")],
              std::to_string(256 * windows11::kGiB));
    EXPECT_EQ(row[column("windows11.system_disk.partition_style")], "gpt");
    EXPECT_EQ(row[column("windows11.tpm.version")], "");
  }
}
#endif

// --veredicto: the exit status says Windows 11's verdict, for detection scripts.
TEST(ReportCommand, VeredictoExitsWithTheVerdict) {
  const struct {
    std::function<void(windows11::TFacts&)> change;
    int status;
  } cases[] = {
      {[](windows11::TFacts& f) {
         f.tpmFound = windows11::TMeasured<bool>::Of(true), f.tpmVersion = 2;
       },
       0},
      {[](windows11::TFacts&) {}, 10},  // the TPM to switch on
      {[](windows11::TFacts& f) {
         f.processor = {"GenuineIntel", 6, 0x5E, 3};
       },
       11},
      {[](windows11::TFacts& f) { f.maxMhz = windows11::TMeasured<unsigned>::Unknown("?"); }, 12},
  };
  for (const auto& c : cases) {
    std::vector<std::string> printed;
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--veredicto"},
                                                 {"--veredicto", "--requisitos"},
                                                 {"--veredicto", "--json"}}) {
      SCOPED_TRACE(c.status);
      std::FILE* out = std::tmpfile();
      std::FILE* err = std::tmpfile();
      const TReportProbes probes{test::NoTable(), [] { return true; }, [] { return false; },
                                 FixedReadiness};
      const int status = RunReportCommand(args, probes, out, err, [&](const auto&) {
        windows11::TFacts facts = FixedWindows11Facts();
        c.change(facts);
        return facts;
      });
      printed.push_back(Contents(out));
      std::fclose(err);
      EXPECT_EQ(status, c.status);
    }
    // The verdict the status gives is in the text alone too.
    EXPECT_EQ(printed[0], printed[1]);
    EXPECT_NE(printed[0].find("\n  Windows 11\n"), std::string::npos);
  }
}

// The Windows 11 check reads no table of its own: it takes the one the report's readers
// got, two readings in all.
TEST(ReportCommand, TheWindows11CheckTakesTheReportsTable) {
  for (const char* option : {"--requisitos", "--json"}) {
    SCOPED_TRACE(option);
    int readings = 0;
    const TableSource source = tables::DumpFileSource(kFixture);
    const TReportProbes probes{[&] { return ++readings, source(); }, [] { return true; },
                               [] { return false; }, FixedReadiness};
    std::size_t given = 0;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    RunReportCommand({option}, probes, out, err, [&](const std::optional<TRawSMBiosTable>& table) {
      given = table ? table->Data.size() : 0;
      return FixedWindows11Facts();
    });
    std::fclose(out);
    std::fclose(err);
    EXPECT_EQ(readings, std::string(option) == "--json" ? 1 : 2);
    EXPECT_EQ(given, source()->Data.size());
  }
}

// The help fits an 80-column console (79 characters and the cursor), Windows' default.
TEST(ReportCommand, HelpFitsSeventyNineColumns) {
  const TRun run = RunCommand({"--help"});
  std::size_t start = 0;
  while (start < run.out.size()) {
    const std::size_t end = run.out.find('\n', start);
    const std::string line = run.out.substr(start, end - start);
    EXPECT_LE(DisplayWidth(line), 79u) << line;
    if (end == std::string::npos) {
      break;  // a last line without its line break: no loop past the end
    }
    start = end + 1;
  }
#if defined(_WIN32)
  EXPECT_EQ(run.out.find("/sys/"), std::string::npos);
  EXPECT_EQ(run.out.find("dmidecode"), std::string::npos);
  EXPECT_NE(run.out.find("MSSmBios_RawSMBiosTables"), std::string::npos);
#else
  EXPECT_NE(run.out.find("/sys/firmware/dmi/tables/DMI"), std::string::npos);
#endif
}

// The JSON's hardware virtualization is VT-x or AMD-V: an AMD processor with AMD-V
// (the Ryzen 7 2700X's registers, InstLatx64) has it, the same without SVM has not.
TEST(ReportCommand, JsonHardwareVirtualizationIsAmdVToo) {
  const std::map<std::uint32_t, TCpuidLeaf> ryzen = {
      {0x0, {0x0000000D, 0x68747541, 0x444D4163, 0x69746E65}},
      {0x1, {0x00800F82, 0x00100800, 0x7ED8320B, 0x178BFBFF}},
      {0x7, {0x00000000, 0x209C01A9, 0x00000000, 0x00000000}},
      {0x80000000, {0x8000001F, 0x68747541, 0x444D4163, 0x69746E65}},
      {0x80000001, {0x00800F82, 0x20000000, 0x35C233FF, 0x2FD3FBFF}}};
  std::map<std::uint32_t, TCpuidLeaf> withoutSvm = ryzen;
  withoutSvm.at(0x80000001).ecx &= ~(1u << 2);
  for (const auto& [leaves, hardware] : {std::pair{ryzen, true}, std::pair{withoutSvm, false}}) {
    const test::TFakeProcessor cpu(leaves, 0x7);
    TReportProbes probes{test::NoTable(), [] { return true; }, [] { return true; },
                         [&] { return AssessProcessor(cpu); }};
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(RunReportCommand({"--json"}, probes, out, err), 0);
    std::fclose(err);
    const nlohmann::json json = nlohmann::json::parse(Contents(out));
    EXPECT_EQ(json["virtualization"]["hardware"], hardware);
  }
}

TEST(ReportCommand, JsonOfAnUnreadableTableCarriesTheErrorAndFails) {
  test::TTempDir dir;
  const TRun run = RunCommand({"--from-dump", dir / "nada.bin", "--json"});
  EXPECT_EQ(run.status, 1);
  const nlohmann::json json = nlohmann::json::parse(run.out);
  EXPECT_EQ(json["error"], "No se puede abrir el archivo \"" + dir / "nada.bin" + "\": no existe");
  EXPECT_EQ(json["source"], "none");
  EXPECT_TRUE(json["x86_64_level"].is_null());  // the dump's processor, not this one
}

// Without a table of this machine's, the processors are the ones the system names, in
// the report and the JSON (whose source says so); never for a dump file, which
// describes another machine.
TEST(ReportCommand, TheSystemNamesThisMachinesProcessorsButNeverADumps) {
  TReportProbes probes{test::NoTable(), [] { return true; }, [] { return false; }, FixedReadiness};
  probes.systemProcessors = {"cpuinfo", [] { return std::vector<std::string>{"AMD EPYC"}; }};
  const auto run = [&](const std::vector<std::string>& args) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = RunReportCommand(args, probes, out, err);
    std::fclose(err);
    return std::pair{status, Contents(out)};
  };
  EXPECT_NE(run({}).second.find("  Procesador  \xC2\xBB AMD EPYC\n"), std::string::npos);
  const nlohmann::json json = nlohmann::json::parse(run({"--json"}).second);
  EXPECT_EQ(json["processors"], nlohmann::json::array({"AMD EPYC"}));
  EXPECT_EQ(json["source"], "cpuinfo");

  // A readable table of this machine's names them alone, and is the source.
  TReportProbes withTable = probes;
  withTable.tableSource = tables::DumpFileSource(kFixture);
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  EXPECT_EQ(RunReportCommand({"--json"}, withTable, out, err), 0);
  std::fclose(err);
  const nlohmann::json table = nlohmann::json::parse(Contents(out));
  EXPECT_EQ(table["processors"],
            nlohmann::json::array({"Intel(R) Core(TM) i7-5500U CPU @ 2.40GHz"}));
  EXPECT_EQ(table["source"], "dump");

  test::TTempDir dir;
  const auto [status, report] = run({"--from-dump", dir / "nada.bin"});
  EXPECT_EQ(status, 1);
  EXPECT_NE(report.find("  Procesador  \xC2\xBB Desconocido\n"), std::string::npos) << report;
  const nlohmann::json dump =
      nlohmann::json::parse(run({"--from-dump", dir / "nada.bin", "--json"}).second);
  EXPECT_EQ(dump["processors"], nlohmann::json::array());
  EXPECT_EQ(dump["source"], "none");
}

TEST(ReportCommand, AFileThatIsNoTableFailsLoudly) {
  test::TTempDir dir;
  const std::string text = "root:x:0:0:root:/root:/bin/bash\n";
  const std::string garbage =
      dir.Write("passwd", std::vector<std::uint8_t>(text.begin(), text.end()));
  const TRun run = RunCommand({"--from-dump", garbage});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(
      run.err.rfind("velmora-report: El archivo \"" + garbage + "\" no es una tabla SMBIOS", 0), 0u)
      << run.err;
  const TRun json = RunCommand({"--from-dump", garbage, "--json"});
  EXPECT_EQ(json.status, 1);
  EXPECT_FALSE(nlohmann::json::parse(json.out)["error"].is_null());
}

TEST(ReportCommand, HelpAndVersion) {
  const TRun help = RunCommand({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Uso: velmora-report [OPCIÓN]...\n", 0), 0u);
  EXPECT_NE(help.out.find("--from-dump ARCHIVO"), std::string::npos);
  EXPECT_EQ(RunCommand({"-h"}).out, help.out);
  const TRun version = RunCommand({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "velmora-report 1.0.0\n");
}

}  // namespace
}  // namespace velmora
