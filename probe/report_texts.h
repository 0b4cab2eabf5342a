// The fixed texts of the results report, UTF-8.
#pragma once

#include <cstddef>

namespace velmora::texts {

inline constexpr const char* kRule =
    "-------------------------------------------------------------";

inline constexpr const char* kHardwareHeading = "  Informaci\u00f3n";
inline constexpr const char* kProcessorPrefix = "  Procesador  \u00bb ";
inline constexpr const char* kBoardPrefix = "  Placa Madre \u00bb ";
inline constexpr const char* kBoardSeparator = " ";
inline constexpr const char* kUnknown = "Desconocido";

inline constexpr const char* kResultsHeading = "  Resultados";
inline constexpr const char* kProcessor64 = "  Tu Procesador Soporta :  64bits (x64)";
inline constexpr const char* kProcessor32 = "  Tu Procesador Soporta :  32bits (x86)";
// The system's width, named as the system that was read: this one, or the one a
// capture was made on.
inline constexpr const char* kWindows64 = "  Tu Windows es de      :  64bits";
inline constexpr const char* kWindows32 = "  Tu Windows es de      :  32bits";
inline constexpr const char* kLinux64 = "  Tu Linux es de        :  64bits";
inline constexpr const char* kLinux32 = "  Tu Linux es de        :  32bits";
#if defined(_WIN32)
inline constexpr const char* kSystem64 = kWindows64;
inline constexpr const char* kSystem32 = kWindows32;
#else
inline constexpr const char* kSystem64 = kLinux64;
inline constexpr const char* kSystem32 = kLinux32;
#endif
inline constexpr const char* kFooter = "  Tarnwick\u00ae 2017 - Todos los derechos reservados.";

// The requirements section (velmora-report --requisitos). The colons line up with the
// results lines' (character 25).
inline constexpr const char* kRequirementsHeading = "  Requisitos del juego de instrucciones";
inline constexpr const char* kLevelLine = "  Nivel x86-64          :  ";
inline constexpr const char* kLevelNone = "ninguno (sin modo de 64 bits)";
inline constexpr const char* kLevelName = "x86-64-v";  // followed by the level
inline constexpr const char* kWindows64Line = "  Instr. Windows 10/11  :  ";
inline constexpr const char* kWindows24H2Line = "  Instr. Win 11 24H2    :  ";
inline constexpr const char* kVirtualizationLine = "  Virtualizaci\u00f3n        :  ";
inline constexpr const char* kHypervisorLine = "  Bajo un hipervisor    :  ";
inline constexpr const char* kYes = "S\u00ed";
inline constexpr const char* kNo = "No";
inline constexpr const char* kMissingOne = "No (falta ";    // the feature, then ")"
inline constexpr const char* kMissingMany = "No (faltan ";  // "A, B y C", then ")"
inline constexpr const char* kAnd = " y ";
// NX as the firmware setup names it: AMD's NX, Intel's XD ("Execute Disable Bit").
inline constexpr const char* kNxSetupName = "NX/XD";
// Under NX/XD missing on a processor with long mode: the firmware setup has it off.
inline constexpr const char* kNxHint1 =
    "  NX/XD suele estar desactivado en la configuraci\u00f3n del";
inline constexpr const char* kNxHint2 =
    "  firmware (\"Execute Disable Bit\"): act\u00edvalo ah\u00ed.";
inline constexpr const char* kHiddenByHypervisor = "Oculta por el hipervisor";
// The report's width in characters: no line of the requirements section is wider.
inline constexpr std::size_t kReportWidth = 61;

}  // namespace velmora::texts
