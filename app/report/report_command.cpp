#include "app/report/report_command.h"

#include <optional>
#include <string_view>

#include "app/report/json_report.h"
#include "app/report_file.h"
#include "platform/command_line.h"
#include "probe/requirements_section.h"
#include "tables/dump_file_source.h"
#include "windows11/section.h"

namespace velmora {

namespace {

constexpr const char* kProgram = "velmora-report";

constexpr const char* kHelp =
    "Uso: velmora-report [OPCIÓN]...\n"
    "Muestra el informe de Velmora: el procesador y la placa madre tal como los describe\n"
    "la tabla SMBIOS del firmware, si el procesador soporta 64 bits y si el sistema\n"
    "operativo es de 64 bits. Escribe una línea por cada línea del informe.\n"
    "\n"
    "  --from-dump ARCHIVO  lee la tabla SMBIOS de un volcado en vez de la de este\n"
    "                       equipo: el formato de «dmidecode --dump-bin» o una tabla\n"
    "                       en bruto como /sys/firmware/dmi/tables/DMI\n"
    "  --output ARCHIVO     guarda el informe en ARCHIVO en vez de mostrarlo, como lo\n"
    "                       guarda la ventana: UTF-8, cada línea terminada en CR LF;\n"
    "                       un archivo que ya existe se reemplaza\n"
    "  --requisitos         añade al informe la sección «Requisitos»: el nivel x86-64\n"
    "                       del procesador, si cumple lo que piden Windows 10/11 de 64\n"
    "                       bits y Windows 11 24H2 (y qué le falta), la virtualización;\n"
    "                       y la sección «Windows 11»: si este equipo cumple sus\n"
    "                       requisitos de hardware, uno por línea\n"
    "  --json               en vez del informe, un documento JSON con todo lo que sabe\n"
    "                       (para inventarios de muchos equipos; ver el manual)\n"
    "  -h, --help           muestra esta ayuda y termina\n"
    "  -V, --version        muestra la versión y termina\n"
    "\n"
    "Estado de salida: 0 si todo fue bien; 1 si no se pudo leer la tabla SMBIOS (el\n"
    "informe se muestra igualmente, con «Desconocido» en lugar del hardware); 2 si las\n"
    "opciones no son válidas.\n";

struct TOptions {
  bool help = false;
  bool version = false;
  bool requirements = false;
  bool json = false;
  std::optional<std::string> dumpFile;
  std::optional<std::string> outputFile;
};

class EUsage : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "--from-dump" or "--output" when `arg` is that option, alone or as "--option=VALUE".
const char* OptionWithValue(const std::string& arg) {
  for (const char* name : {"--from-dump", "--output"}) {
    const std::string_view option(name);
    if (arg == option ||
        (arg.starts_with(option) && arg.size() > option.size() && arg[option.size()] == '=')) {
      return name;
    }
  }
  return nullptr;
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
      options.json = true;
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
      std::optional<std::string>& slot =
          std::string_view(name) == "--from-dump" ? options.dumpFile : options.outputFile;
      if (slot) {
        throw EUsage(std::string("la opción ") + name + " solo puede darse una vez");
      }
      slot = value;
    } else if (arg.starts_with("-")) {
      throw EUsage("opción desconocida: «" + arg + "»");
    } else {
      throw EUsage("argumento de más: «" + arg + "»");
    }
  }
  if (options.json && (options.requirements || options.outputFile)) {
    throw EUsage("--json no se combina con --requisitos ni con --output");
  }
  return options;
}

// Standard output that cannot take what was written (a full disk, a closed pipe): the
// message on standard error, and the failure status.
int WriteFailed(std::FILE* err, const char* what) {
  platform::WriteStandardText(err, std::string(kProgram) + ": no se pudo escribir " + what + "\n");
  return kExitFailure;
}

bool WriteLines(std::FILE* out, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += '\n';
  }
  return platform::WriteStandardText(out, text);
}

}  // namespace

int RunReportCommand(const std::vector<std::string>& args, TReportProbes probes, std::FILE* out,
                     std::FILE* err, const TWindows11Probe& windows11) {
  TOptions options;
  try {
    options = ParseOptions(args);
  } catch (const EUsage& usage) {
    platform::WriteStandardText(err, std::string(kProgram) + ": " + usage.what() + "\nPrueba «" +
                                         kProgram + " --help» para más información.\n");
    return kExitUsage;
  }
  if (options.help) {
    const bool written = platform::WriteStandardText(out, kHelp);
    return written ? kExitOk : WriteFailed(err, "la ayuda");
  }
  if (options.version) {
    const bool written =
        platform::WriteStandardText(out, std::string(kProgram) + " " + VELMORA_VERSION + "\n");
    return written ? kExitOk : WriteFailed(err, "la versión");
  }
  // A dump file describes another machine: the Windows 11 check, which measures this
  // one, is left out.
  const TWindows11Probe measured = options.dumpFile ? TWindows11Probe{} : windows11;
  if (options.dumpFile) {
    probes.tableSource = tables::DumpFileSource(*options.dumpFile);
    probes.systemProcessors = {};
  }

  if (options.json) {
    const TJsonReport json = MakeJsonReport(probes, measured);
    if (!platform::WriteStandardText(out, json.text)) {
      return WriteFailed(err, "el informe");
    }
    return json.tableRead ? kExitOk : kExitFailure;
  }

  TStringListSink report;
  std::optional<std::string> failure;  // set on failure, whatever the message holds
  try {
    CollectData(report, probes);
  } catch (const std::exception& error) {
    failure = error.what();  // the whole report is printed first, then the error
  }
  if (options.requirements) {
    AppendRequirementLines(report, probes.assessProcessor());
    if (measured) {
      windows11::AppendSectionLines(report, windows11::Judge(measured()));
    } else {
      windows11::AppendSectionLeftOut(report);
    }
  }
  if (options.outputFile) {
    try {
      SaveReport(report.Lines(), *options.outputFile);
    } catch (const std::exception& error) {
      platform::WriteStandardText(err, std::string(kProgram) + ": " + error.what() + "\n");
      return kExitFailure;
    }
  } else if (!WriteLines(out, report.Lines())) {
    return WriteFailed(err, "el informe");
  }
  if (failure) {
    platform::WriteStandardText(err, std::string(kProgram) + ": " + *failure + "\n");
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace velmora
