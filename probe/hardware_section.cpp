#include "probe/hardware_section.h"

#include <exception>
#include <optional>
#include <vector>

#include "probe/report_texts.h"
#include "smbios/uSMBIOS.h"

namespace velmora {

// As dmidecode shows control characters.
std::string OnOneLine(std::string text) {
  for (char& c : text) {
    if (c == '\r' || c == '\n') {
      c = '.';
    }
  }
  return text;
}

namespace {

// The system's names for its processors as report lines; false when it has none.
bool AppendSystemProcessors(TLineSink& report, const TSystemProcessors& system) {
  const std::vector<std::string> names = system.names ? system.names() : std::vector<std::string>{};
  for (const std::string& name : names) {
    report.Add(texts::kProcessorPrefix + OnOneLine(name));
  }
  return !names.empty();
}

void AppendProcessorLines(TLineSink& report, const TableSource& source,
                          const TSystemProcessors& system) {
  bool tableGiven = false;
  const TableSource noting = [&] {
    std::optional<TRawSMBiosTable> table = source ? source() : std::nullopt;
    tableGiven = table.has_value();
    return table;
  };
  const TSMBios reader(noting);  // destroyed on leaving the block, on every path
  if (reader.HasProcessorRecords()) {
    for (const auto& processor : reader.ProcessorRecords()) {
      report.Add(texts::kProcessorPrefix + OnOneLine(processor->ProcessorVersionText()));
    }
  } else if (tableGiven || !AppendSystemProcessors(report, system)) {
    report.Add(std::string(texts::kProcessorPrefix) + texts::kUnknown);
  }
}

void AppendBoardLines(TLineSink& report, const TableSource& source) {
  const TSMBios reader(source);  // a fresh acquisition, not a reuse of the first
  if (reader.HasBoardRecords()) {
    for (const auto& board : reader.BoardRecords()) {
      report.Add(texts::kBoardPrefix + OnOneLine(board->BoardManufacturerText()) +
                 texts::kBoardSeparator + OnOneLine(board->BoardProductText()));
    }
  } else {
    report.Add(std::string(texts::kBoardPrefix) + texts::kUnknown);
  }
}

}  // namespace

void AppendHardwareLines(TLineSink& report, const TableSource& source,
                         const TSystemProcessors& system) {
  report.Add(texts::kHardwareHeading);
  report.Add(texts::kRule);
  // A reader's lines are written only once it holds its table, so a failing source
  // leaves no line of its block: the block then says "Desconocido", as for a machine
  // without a table. A failing first source is not asked again.
  try {
    AppendProcessorLines(report, source, system);
  } catch (...) {
    if (!AppendSystemProcessors(report, system)) {
      report.Add(std::string(texts::kProcessorPrefix) + texts::kUnknown);
    }
    report.Add(std::string(texts::kBoardPrefix) + texts::kUnknown);
    throw;
  }
  try {
    AppendBoardLines(report, source);
  } catch (...) {
    report.Add(std::string(texts::kBoardPrefix) + texts::kUnknown);
    throw;
  }
}

}  // namespace velmora
