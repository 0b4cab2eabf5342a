// Fuzz target: arbitrary bytes as the contents of a dump file. The reader either says
// what is wrong with them or yields a table, which a reader then indexes.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "smbios/dump_file.h"
#include "smbios/uSMBIOS.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::optional<velmora::TRawSMBiosTable> table;
  try {
    table = velmora::TableFromDumpBytes({data, size}, "fuzz.bin");
  } catch (const velmora::ETableSourceError&) {
    return 0;  // a clear error is a right answer
  }
  const velmora::TSMBios reader([&] { return table; });
  for (const auto& processor : reader.ProcessorRecords()) {
    (void)processor->ProcessorVersionText();
  }
  for (const auto& board : reader.BoardRecords()) {
    (void)board->BoardManufacturerText();
    (void)board->BoardProductText();
  }
  return 0;
}
