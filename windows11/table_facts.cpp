#include "windows11/table_facts.h"

namespace velmora::windows11 {

std::optional<unsigned> TableMaxMhz(const TSMBios& table) {
  if (table.ProcessorRecords().empty()) {
    return std::nullopt;
  }
  return table.ProcessorRecords().front()->MaxSpeedMhz();
}

TMeasured<std::uint64_t> TableInstalledBytes(const TSMBios* table) {
  if (!table) {
    return TMeasured<std::uint64_t>::Unknown("sin la tabla del firmware no se ve lo instalado");
  }
  if (table->MemoryDeviceRecords().empty()) {
    return TMeasured<std::uint64_t>::Unknown("la tabla del firmware no describe la memoria");
  }
  std::uint64_t sum = 0;
  bool allKnown = true;
  for (const auto& device : table->MemoryDeviceRecords()) {
    const auto bytes = device->InstalledBytes();
    allKnown = allKnown && bytes.has_value();
    sum += bytes.value_or(0);
  }
  // A module of unknown size adds to the rest: enough with the others is enough.
  return allKnown || sum >= 4ull * 1024 * 1024 * 1024
             ? TMeasured<std::uint64_t>::Of(sum)
             : TMeasured<std::uint64_t>::Unknown("la tabla no da el tama\u00f1o de un m\u00f3dulo");
}

void AddTableFirmwareFacts(TFacts& facts, const TSMBios& table) {
  facts.firmwareHasUefi = table.BiosRecord()->SupportsUefi();
  if (!table.TpmDeviceRecords().empty()) {
    const auto& device = table.TpmDeviceRecords().front();
    if (const auto major = device->MajorSpecVersion(); major == 1 || major == 2) {
      facts.tableTpmVersion = *major;
    }
    facts.tableTpmUpgradable = device->FamilyChangesWithFirmwareUpdate();
  }
}

}  // namespace velmora::windows11
