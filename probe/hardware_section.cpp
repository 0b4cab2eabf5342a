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

void AppendHardwareLines(TLineSink& memo, const TableSource& source) {
  memo.Add(texts::kHardwareHeading);
  memo.Add(texts::kRule);
  {
    const TSMBios reader(source);  // destroyed on leaving the block, on every path
    if (reader.HasProcessorRecords()) {
      for (const auto& processor : reader.ProcessorRecords()) {
        memo.Add(texts::kProcessorPrefix + OnOneLine(processor->ProcessorVersionText()));
      }
    } else {
      memo.Add(std::string(texts::kProcessorPrefix) + texts::kUnknown);
    }
  }
  {
    const TSMBios reader(source);  // a fresh acquisition, not a reuse of the first
    if (reader.HasBoardRecords()) {
      for (const auto& board : reader.BoardRecords()) {
        memo.Add(texts::kBoardPrefix + OnOneLine(board->BoardManufacturerText()) +
                 texts::kBoardSeparator + OnOneLine(board->BoardProductText()));
      }
    } else {
      memo.Add(std::string(texts::kBoardPrefix) + texts::kUnknown);
    }
  }
}

}  // namespace velmora
