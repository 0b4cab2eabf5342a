#include <exception>

#include "probe/report_texts.h"
#include "probe/results_report.h"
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

void AppendProcessorLines(TLineSink& report, const TableSource& source) {
  const TSMBios reader(source);  // destroyed on leaving the block, on every path
  if (reader.HasProcessorRecords()) {
    for (const auto& processor : reader.ProcessorRecords()) {
      report.Add(texts::kProcessorPrefix + OnOneLine(processor->ProcessorVersionText()));
    }
  } else {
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

void AppendHardwareLines(TLineSink& report, const TableSource& source) {
  report.Add(texts::kHardwareHeading);
  report.Add(texts::kRule);
  // A reader's lines are written only once it holds its table, so a failing source
  // leaves no line of its block: the block then says "Desconocido", as for a machine
  // without a table. A failing first source is not asked again.
  try {
    AppendProcessorLines(report, source);
  } catch (...) {
    report.Add(std::string(texts::kProcessorPrefix) + texts::kUnknown);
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
