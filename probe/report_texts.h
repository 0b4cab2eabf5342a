// The fixed texts of the results report, UTF-8.
#pragma once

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
#if defined(_WIN32)
inline constexpr const char* kSystem64 = "  Tu Windows es de      :  64bits";
inline constexpr const char* kSystem32 = "  Tu Windows es de      :  32bits";
#else
inline constexpr const char* kSystem64 = "  Tu Linux es de        :  64bits";
inline constexpr const char* kSystem32 = "  Tu Linux es de        :  32bits";
#endif
inline constexpr const char* kFooter = "  Tarnwick\u00ae 2017 - Todos los derechos reservados.";

}  // namespace velmora::texts
