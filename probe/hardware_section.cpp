#include "probe/report_texts.h"
#include "probe/results_report.h"
#include "smbios/uSMBIOS.h"

namespace velmora {

void AppendHardwareLines(TLineSink& memo, const TableSource& source) {
  memo.Add(texts::kHardwareHeading);
  memo.Add(texts::kRule);
  {
    const TSMBios reader(source);  // destroyed on leaving the block, on every path
    if (reader.HasProcessorRecords()) {
      for (const auto& processor : reader.ProcessorRecords()) {
        memo.Add(texts::kProcessorPrefix + processor->ProcessorVersionText());
      }
    } else {
      memo.Add(std::string(texts::kProcessorPrefix) + texts::kUnknown);
    }
  }
  {
    const TSMBios reader(source);  // a fresh acquisition, not a reuse of the first
    if (reader.HasBoardRecords()) {
      for (const auto& board : reader.BoardRecords()) {
        memo.Add(texts::kBoardPrefix + board->BoardManufacturerText() + texts::kBoardSeparator +
                 board->BoardProductText());
      }
    } else {
      memo.Add(std::string(texts::kBoardPrefix) + texts::kUnknown);
    }
  }
}

}  // namespace velmora
