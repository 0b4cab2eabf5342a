// Fuzz target: arbitrary bytes as the contents of a dump file, and as the buffer that
// Windows' GetSystemFirmwareTable('RSMB') hands over. Each reader either says what is
// wrong with them or yields a table, which a reader then indexes.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "smbios/dump_file.h"
#include "smbios/uSMBIOS.h"
#include "tables/raw_smbios_data.h"

namespace {

void Index(const std::optional<velmora::TRawSMBiosTable>& table) {
  const velmora::TSMBios reader([&] { return table; });
  for (const auto& processor : reader.ProcessorRecords()) {
    (void)processor->ProcessorVersionText();
  }
  for (const auto& board : reader.BoardRecords()) {
    (void)board->BoardManufacturerText();
    (void)board->BoardProductText();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const bool firmwareBuffer : {false, true}) {
    std::optional<velmora::TRawSMBiosTable> table;
    try {
      table = firmwareBuffer
                  ? velmora::tables::TableFromRawSMBiosData({data, size}, "firmware-table")
                  : velmora::TableFromDumpBytes({data, size}, "fuzz.bin");
    } catch (const velmora::ETableSourceError&) {
      continue;  // a clear error is a right answer
    }
    Index(table);
  }
  return 0;
}
