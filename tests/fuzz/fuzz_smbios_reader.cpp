// Fuzz target: a reader constructed on arbitrary bytes, then every list, link, field and
// string read that the reader offers. Under ASan any read outside the table is fatal.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "smbios/structure_string.h"
#include "smbios/uSMBIOS.h"

namespace {

volatile std::size_t g_sink;  // keeps the reads from being optimised away

// Reads one record through the generic accessors, whatever its type. Absent values count as 0,
// because only the reads matter, not the sum.
void Touch(const velmora::TInformationRecord& record) {
  const auto bytes = record.StructureBytes();
  if (bytes.empty()) {
    return;
  }
  const std::uint8_t length = record.Length();
  g_sink = g_sink + record.Handle().value_or(0);
  // Goes one past the structure's length: at length 4 the offsets are 0 to 4, and a dword at 1
  // already crosses the end. The counter must be wider than a byte, or a length of 255 would never
  // end the loop.
  for (std::size_t offset = 0; offset <= length; ++offset) {
    g_sink = g_sink + record.FieldByte(offset).value_or(0) + record.FieldWord(offset).value_or(0) +
             record.FieldDword(offset).value_or(0) + record.StringField(offset).size();
  }
  // Tries each value a one-byte string number can hold, 0 included. A one-byte counter would wrap
  // from 255 to 0 and loop forever.
  for (unsigned number = 0; number < 256; ++number) {
    g_sink = g_sink +
             velmora::ReadStructureString(bytes, length, static_cast<std::uint8_t>(number)).size();
  }
}

template <class List>
void TouchAll(const List& list) {
  for (const auto& record : list) {
    Touch(*record);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A heap copy of the input's own size lets ASan catch a read just past its end. It is declared
  // before the reader because the lambda captures it by reference.
  const std::vector<std::uint8_t> table(data, data + size);
  const velmora::TSMBios reader([&]() -> std::optional<velmora::TRawSMBiosTable> {
    return velmora::TRawSMBiosTable{3, 0, 0, table};
  });
  g_sink = g_sink + reader.TableText().size() + reader.TableEntries().size();
  for (const auto& entry : reader.TableEntries()) {
    g_sink = g_sink + reader.CountStructuresOfType(entry.StructHeader.Type) +
             static_cast<std::size_t>(
                 reader.FindNextStructure(entry.StructHeader.Type, entry.TableOffset));
  }
  // Dereferenced unchecked, so this record and the system record must exist for any input, even an
  // empty one.
  Touch(*reader.BiosRecord());
  g_sink = g_sink + reader.BiosRecord()->SupportsUefi().value_or(false);
  Touch(*reader.SystemRecord());
  for (const auto& processor : reader.ProcessorRecords()) {
    g_sink =
        g_sink + processor->ProcessorVersionText().size() + processor->MaxSpeedMhz().value_or(0);
    for (const auto* cache :
         {processor->Level1Cache(), processor->Level2Cache(), processor->Level3Cache()}) {
      // A cache link may be null; one that is set is followed and its target read in full.
      if (cache) {
        Touch(*cache);
      }
    }
  }
  for (const auto& board : reader.BoardRecords()) {
    g_sink = g_sink + board->BoardManufacturerText().size() + board->BoardProductText().size();
  }
  for (const auto& tpm : reader.TpmDeviceRecords()) {
    g_sink = g_sink + tpm->MajorSpecVersion().value_or(0) + tpm->FamilyChangesWithFirmwareUpdate();
  }
  for (const auto& device : reader.MemoryDeviceRecords()) {
    g_sink = g_sink + device->InstalledBytes().value_or(0);
    if (device->PhysicalArray()) {
      Touch(*device->PhysicalArray());
    }
  }
  // Boards and processors come round again here: above through their named getters, now at raw
  // offsets. A new kind of list is fuzzed only once it is added here.
  TouchAll(reader.BoardRecords());
  TouchAll(reader.EnclosureRecords());
  TouchAll(reader.ProcessorRecords());
  TouchAll(reader.CacheRecords());
  TouchAll(reader.PortConnectorRecords());
  TouchAll(reader.SystemSlotRecords());
  TouchAll(reader.OEMStringsRecords());
  TouchAll(reader.BIOSLanguageRecords());
  TouchAll(reader.SystemConfRecords());
  TouchAll(reader.PhysicalMemoryArrayRecords());
  TouchAll(reader.MemoryDeviceRecords());
  TouchAll(reader.BatteryRecords());
  TouchAll(reader.MemoryArrayMappedAddressRecords());
  TouchAll(reader.MemoryDeviceMappedAddressRecords());
  TouchAll(reader.BuiltInPointingDeviceRecords());
  TouchAll(reader.VoltageProbeRecords());
  TouchAll(reader.CoolingDeviceRecords());
  TouchAll(reader.TemperatureProbeRecords());
  TouchAll(reader.ElectricalCurrentProbeRecords());
  TouchAll(reader.OnBoardSystemRecords());
  TouchAll(reader.MemoryControllerRecords());
  TouchAll(reader.MemoryModuleRecords());
  TouchAll(reader.GroupAssociationsRecords());
  TouchAll(reader.TpmDeviceRecords());
  // libFuzzer takes 0 as an input it may keep in its corpus.
  return 0;
}
