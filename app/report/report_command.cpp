#include "app/report/report_command.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "app/fleet/summary.h"
#include "app/report/json_report.h"
#include "app/report_file.h"
#include "app/requirements_report.h"
#include "capture/document.h"
#include "capture/replay.h"
#include "platform/command_line.h"
#include "platform/file_stream.h"
#include "tables/dump_file_source.h"

namespace velmora {

namespace {

constexpr const char* kProgram = "velmora-report";

// Every line within 79 columns: an 80-column console (Windows' default) breaks longer
// ones mid-word.
constexpr const char* kHelpStart =
    "Uso: velmora-report [OPCIÓN]...\n"
    "Muestra el informe de Velmora: el procesador y la placa madre según la tabla\n"
    "SMBIOS del firmware, si el procesador soporta 64 bits y si el sistema operativo\n"
    "es de 64 bits.\n"
    "\n"
    "  --requisitos         añade qué juegos de instrucciones cumple el procesador\n"
    "                       (x86-64, Windows 10/11, Windows 11 24H2) y la sección\n"
    "                       «Windows 11»: si este equipo puede pasar a Windows 11,\n"
    "                       requisito por requisito, y qué hacer\n"
    "  --json               en vez del informe, un documento JSON (ASCII) con todo\n"
    "                       lo que sabe, para inventarios de muchos equipos\n"
    "  --csv                en vez del informe, una cabecera y una línea CSV con lo\n"
    "                       mismo, para juntar muchos equipos en una hoja de cálculo\n"
    "  --veredicto          el estado de salida es el veredicto de Windows 11: 0 sí,\n"
    "                       10 sí tras un ajuste (del firmware o de la máquina\n"
    "                       virtual), 11 no, 12 no se sabe (para scripts de\n"
    "                       detección); sin --json ni --csv, el informe lleva los\n"
    "                       requisitos\n"
    "  --output ARCHIVO     guarda la salida en ARCHIVO en vez de mostrarla (el\n"
    "                       informe como lo guarda la ventana: UTF-8, cada línea con\n"
    "                       CR LF); un archivo que ya existe se reemplaza\n"
    "  --capturar ARCHIVO   guarda en ARCHIVO todo lo que este equipo responde al\n"
    "                       informe y a Windows 11, sin números de serie, UUID ni\n"
    "                       nombre del equipo, para enviarlo si la respuesta no es\n"
    "                       la correcta\n"
    "  --desde-captura ARCHIVO\n"
    "                       el informe del equipo capturado en ARCHIVO en vez del\n"
    "                       de este (con --requisitos, --json, --csv, --veredicto)\n"
    "  --resumen RUTA...    el resumen de muchos equipos: lee los documentos --json,\n"
    "                       las cachés de hechos de Ansible y las capturas de cada\n"
    "                       RUTA (archivos y carpetas, con sus subcarpetas); con\n"
    "                       --csv, una línea por equipo; con --html ARCHIVO, además\n"
    "                       una página con gráficos y todos los equipos\n";
#if defined(_WIN32)
constexpr const char* kHelpSources =
    "  --from-dump ARCHIVO  lee la tabla SMBIOS de un volcado en vez de la de este\n"
    "                       equipo: una tabla en bruto, como la que da WMI\n"
    "                       (MSSmBios_RawSMBiosTables), o el volcado de otro equipo\n"
    "  -h, --help           muestra esta ayuda y termina\n"
    "  -V, --version        muestra la versión y termina\n"
    "\n"
    "La tabla de este equipo es la que da WMI (MSSmBios_RawSMBiosTables), o si no\n"
    "GetSystemFirmwareTable; ninguna pide ser administrador. Abierto con doble clic\n"
    "o desde un acceso directo, espera a que se pulse Intro antes de cerrar.\n";
#else
constexpr const char* kHelpSources =
    "  --from-dump ARCHIVO  lee la tabla SMBIOS de un volcado en vez de la de este\n"
    "                       equipo: el formato de «dmidecode --dump-bin» o una tabla\n"
    "                       en bruto como /sys/firmware/dmi/tables/DMI\n"
    "  -h, --help           muestra esta ayuda y termina\n"
    "  -V, --version        muestra la versión y termina\n"
    "\n"
    "La tabla de este equipo es /sys/firmware/dmi/tables/DMI, que solo root lee; sin\n"
    "ella, lo que el núcleo deja leer a todos.\n";
#endif
constexpr const char* kHelpEnd =
    "\n"
    "Estado de salida: 0 si todo fue bien; 1 si no se pudo leer la tabla SMBIOS (el\n"
    "informe se muestra igualmente, con «Desconocido» en lugar del hardware) o no se\n"
    "pudo escribir la salida; 2 si las opciones no son válidas; 3 con --resumen si\n"
    "algún archivo no se pudo leer (el resumen de los demás se escribe igual). Con\n"
    "--veredicto, el del veredicto (salvo 1 y 2 como arriba).\n";

enum class TFormat { kReport, kJson, kCsv };

struct TOptions {
  bool help = false;
  bool version = false;
  bool requirements = false;
  bool verdictStatus = false;
  TFormat format = TFormat::kReport;
  std::optional<std::string> dumpFile;
  std::optional<std::string> outputFile;
  std::optional<std::string> captureFile;  // --capturar
  std::optional<std::string> replayFile;   // --desde-captura
  bool summary = false;                    // --resumen
  std::vector<std::string> summaryPaths;
  std::optional<std::string> pageFile;  // --html
};

class EUsage : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The options that take a file, when `arg` is one, alone or as "--option=VALUE".
const char* OptionWithValue(const std::string& arg) {
  for (const char* name : {"--from-dump", "--output", "--capturar", "--desde-captura", "--html"}) {
    const std::string_view option(name);
    if (arg == option ||
        (arg.starts_with(option) && arg.size() > option.size() && arg[option.size()] == '=')) {
      return name;
    }
  }
  return nullptr;
}

void SetFormat(TOptions& options, TFormat format) {
  if (options.format != TFormat::kReport && options.format != format) {
    throw EUsage("--json y --csv no se combinan");
  }
  options.format = format;
}

TOptions ParseOptions(const std::vector<std::string>& args) {
  TOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-h" || arg == "--help") {
      options.help = true;
    } else if (arg == "-V" || arg == "--version") {
      options.version = true;
    } else if (arg == "--requisitos") {
      options.requirements = true;
    } else if (arg == "--json") {
      SetFormat(options, TFormat::kJson);
    } else if (arg == "--csv") {
      SetFormat(options, TFormat::kCsv);
    } else if (arg == "--veredicto") {
      options.verdictStatus = true;
    } else if (const char* name = OptionWithValue(arg)) {
      std::string value;
      if (arg == name) {
        if (i + 1 == args.size()) {
          throw EUsage(std::string("a la opción ") + name + " le falta el ARCHIVO");
        }
        value = args[++i];
      } else {
        value = arg.substr(std::string_view(name).size() + 1);
      }
      if (value.empty()) {
        throw EUsage(std::string("el ARCHIVO de ") + name + " no puede estar vacío");
      }
      const std::string_view option(name);
      std::optional<std::string>& slot = option == "--from-dump"  ? options.dumpFile
                                         : option == "--output"   ? options.outputFile
                                         : option == "--capturar" ? options.captureFile
                                         : option == "--html"     ? options.pageFile
                                                                  : options.replayFile;
      if (slot) {
        throw EUsage(std::string("la opción ") + name + " solo puede darse una vez");
      }
      slot = value;
    } else if (arg == "--resumen") {
      options.summary = true;
    } else if (arg.starts_with("-")) {
      throw EUsage("opción desconocida: «" + arg + "»");
    } else if (options.summary) {
      options.summaryPaths.push_back(arg);
    } else {
      throw EUsage("argumento de más: «" + arg + "»");
    }
  }
  if (options.summary) {
    if (options.summaryPaths.empty()) {
      throw EUsage("a --resumen le falta al menos una RUTA");
    }
    if (options.requirements || options.verdictStatus || options.format == TFormat::kJson ||
        options.dumpFile || options.captureFile || options.replayFile) {
      throw EUsage("--resumen solo se combina con --csv, --html y --output");
    }
    return options;
  }
  if (options.pageFile) {
    throw EUsage("--html va con --resumen");
  }
  if (options.format != TFormat::kReport && options.requirements) {
    throw EUsage("--json y --csv ya llevan los requisitos: no se combinan con --requisitos");
  }
  if (options.verdictStatus && options.dumpFile) {
    throw EUsage("--veredicto no se combina con --from-dump: el volcado es de otro equipo");
  }
  if (options.dumpFile && options.replayFile) {
    throw EUsage("--from-dump y --desde-captura no se combinan: la captura ya lleva su tabla");
  }
  if (options.captureFile &&
      (options.dumpFile || options.replayFile || options.outputFile || options.requirements ||
       options.verdictStatus || options.format != TFormat::kReport)) {
    throw EUsage("--capturar no se combina con otras opciones: guarda todo lo de este equipo");
  }
  // The status is the Windows 11 verdict: the report shows the section it comes from.
  if (options.verdictStatus && options.format == TFormat::kReport) {
    options.requirements = true;
  }
  return options;
}

// Standard output that cannot take what was written (a full disk, a closed pipe): the
// message on standard error, and the failure status.
int WriteFailed(std::FILE* err, const char* what) {
  platform::WriteStandardText(err, std::string(kProgram) + ": no se pudo escribir " + what + "\n");
  return kExitFailure;
}

std::string JoinedLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += '\n';
  }
  return text;
}

// The verdict as --veredicto's exit status.
int VerdictStatus(windows11::TVerdict verdict) {
  switch (verdict) {
    case windows11::TVerdict::kCapable:
      return kExitCapable;
    case windows11::TVerdict::kCapableAfterSetup:
      return kExitCapableAfterSetup;
    case windows11::TVerdict::kNotCapable:
      return kExitNotCapable;
    default:
      return kExitUndetermined;
  }
}

// --resumen: the fleet's summary on `out` (or --output), the page in --html's file; each
// file left out named on `err`.
int WriteSummary(const TOptions& options, std::FILE* out, std::FILE* err) {
  const fleet::TFleet read = fleet::ReadFleet(options.summaryPaths);
  for (const fleet::TProblem& problem : read.problems) {
    platform::WriteStandardText(
        err, std::string(kProgram) + ": " + problem.file + ": " + problem.reason + "\n");
  }
  const auto now = std::chrono::system_clock::now();
  const std::string text = options.format == TFormat::kCsv ? fleet::SummaryCsv(read, now)
                                                           : fleet::SummaryText(read, now);
  try {
    if (options.pageFile) {
      platform::WriteWholeFile(*options.pageFile, fleet::SummaryPage(read, now));
    }
    if (options.outputFile) {
      platform::WriteWholeFile(*options.outputFile, text);
    }
  } catch (const std::exception& error) {
    platform::WriteStandardText(
        err, std::string(kProgram) + ": " + platform::SpanishFileError(error) + "\n");
    return kExitFailure;
  }
  if (!options.outputFile && !platform::WriteStandardText(out, text)) {
    return WriteFailed(err, "el resumen");
  }
  return read.problems.empty() ? kExitOk : kExitSomeLeftOut;
}

// --capturar: this machine's answers into `path`, and where they went on `out`.
int WriteCapture(const std::string& path, const std::function<capture::TCapture()>& captureMachine,
                 std::FILE* out, std::FILE* err) {
  if (!captureMachine) {
    platform::WriteStandardText(err, std::string(kProgram) + ": este programa no puede capturar\n");
    return kExitFailure;
  }
  try {
    platform::WriteWholeFile(path, capture::CaptureText(captureMachine()));
  } catch (const std::exception& error) {
    platform::WriteStandardText(
        err, std::string(kProgram) + ": " + platform::SpanishFileError(error) + "\n");
    return kExitFailure;
  }
  const bool written = platform::WriteStandardText(
      out, "Captura guardada en «" + path +
               "». No lleva números de serie, UUID ni el nombre del equipo; puedes\n"
               "abrirla con un editor de texto antes de enviarla.\n");
  return written ? kExitOk : WriteFailed(err, "el aviso");
}

}  // namespace

int RunReportCommand(const std::vector<std::string>& args, TReportProbes probes, std::FILE* out,
                     std::FILE* err, TWindows11Probe windows11,
                     const std::function<capture::TCapture()>& captureMachine) {
  TOptions options;
  try {
    options = ParseOptions(args);
  } catch (const EUsage& usage) {
    platform::WriteStandardText(err, std::string(kProgram) + ": " + usage.what() + "\nPrueba «" +
                                         kProgram + " --help» para más información.\n");
    return kExitUsage;
  }
  if (options.help) {
    const bool written =
        platform::WriteStandardText(out, std::string(kHelpStart) + kHelpSources + kHelpEnd);
    return written ? kExitOk : WriteFailed(err, "la ayuda");
  }
  if (options.version) {
    const bool written =
        platform::WriteStandardText(out, std::string(kProgram) + " " + VELMORA_VERSION + "\n");
    return written ? kExitOk : WriteFailed(err, "la versión");
  }
  if (options.captureFile) {
    return WriteCapture(*options.captureFile, captureMachine, out, err);
  }
  if (options.summary) {
    return WriteSummary(options, out, err);
  }
  if (options.replayFile) {
    // The captured machine stands in for this one, every answer from the capture.
    try {
      capture::TReplayedMachine machine =
          capture::ReplayedMachine(capture::ReadCaptureFile(*options.replayFile));
      probes = std::move(machine.probes);
      windows11 = std::move(machine.windows11);
    } catch (const capture::ECaptureError& error) {
      platform::WriteStandardText(err, std::string(kProgram) + ": no se puede usar la captura \"" +
                                           *options.replayFile + "\": " + error.what() + "\n");
      return kExitFailure;
    }
  }
  // A dump file describes another machine: the Windows 11 check, which measures this
  // one, is left out.
  const TWindows11Probe measured = options.dumpFile ? TWindows11Probe{} : windows11;
  if (options.dumpFile) {
    probes.tableSource = tables::DumpFileSource(*options.dumpFile);
    probes.systemProcessors = {};
    probes.describesThisMachine = false;
    // The machine is named by its file ("t480s" for t480s.bin), never as this one.
    probes.hostName = [name = std::filesystem::path(*options.dumpFile).stem().u8string()] {
      return std::string(name.begin(), name.end());
    };
  }
  // The Windows 11 check takes the table the report's last reader got: no reading of
  // its own.
  auto lastTable = std::make_shared<std::optional<TRawSMBiosTable>>();
  if (probes.tableSource) {
    probes.tableSource = [source = probes.tableSource, lastTable] {
      *lastTable = std::nullopt;
      *lastTable = source();
      return *lastTable;
    };
  }

  std::string text;
  bool failed = false;
  std::optional<std::string> failure;  // a message for standard error, whatever it holds
  std::optional<windows11::TVerdict> verdict;
  if (options.format != TFormat::kReport) {
    TWindows11Probe judged = measured;
    if (measured && options.verdictStatus) {
      judged = [&](const std::optional<TRawSMBiosTable>& table) {
        windows11::TFacts facts = measured(table);
        verdict = windows11::Judge(facts).verdict;
        return facts;
      };
    }
    const TJsonReport report = MakeJsonReport(probes, judged);
    text = options.format == TFormat::kJson ? report.text : report.csv;
    failed = !report.tableRead;  // the document says why
  } else {
    std::vector<std::string> lines;
    if (options.requirements) {
      TRequirementsReport report = CollectRequirementsReport(probes, measured);
      lines = std::move(report.lines);
      failure = std::move(report.failure);
      if (report.windows11) {
        verdict = report.windows11->verdict;
      }
    } else {
      TStringListSink report;
      try {
        CollectData(report, probes);
      } catch (const std::exception& error) {
        failure = error.what();  // the whole report is printed first, then the error
      }
      if (options.verdictStatus && measured) {
        verdict = windows11::Judge(measured(*lastTable)).verdict;
      }
      lines = report.Lines();
    }
    failed = failure.has_value();
    text = options.outputFile ? ReportFileText(lines) : JoinedLines(lines);
  }

  if (options.outputFile) {
    try {
      platform::WriteWholeFile(*options.outputFile, options.format == TFormat::kReport
                                                        ? text
                                                        : platform::WithSystemLineEnds(text));
    } catch (const std::exception& error) {
      platform::WriteStandardText(
          err, std::string(kProgram) + ": " + platform::SpanishFileError(error) + "\n");
      return kExitFailure;
    }
  } else if (!platform::WriteStandardText(out, text)) {
    return WriteFailed(err, "el informe");
  }
  if (failure) {
    platform::WriteStandardText(err, std::string(kProgram) + ": " + *failure + "\n");
  }
  if (options.verdictStatus && verdict) {
    return VerdictStatus(*verdict);
  }
  return failed ? kExitFailure : kExitOk;
}

}  // namespace velmora
