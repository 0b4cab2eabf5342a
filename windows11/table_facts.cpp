/*
 * Turns a CPUID snapshot and the SMBIOS table into facts for the Windows 11 check.
 * ProcessorIdentityFacts starts a fresh TFacts, AddTableFirmwareFacts fills further fields of an
 * existing one, and the two functions between them return single values for the caller to place. A
 * value that the table lacks stays unset or becomes an Unknown with a reason and an action for the
 * user.
 */
#include "windows11/table_facts.h"

#include <algorithm>

#include "probe/brand_string.h"
#include "probe/readiness.h"
#include "windows11/rules.h"

namespace velmora::windows11 {

TFacts ProcessorIdentityFacts(const TCpuidSnapshot& processor) {
  TFacts f;
  f.processor = ReadProcessorSignature(processor);
  f.brand = ProcessorBrandString(processor);
  const TReadiness readiness = AssessProcessor(processor);
  f.hypervisor = readiness.hypervisor;
  // What 24H2 adds to 64-bit Windows 10's list, and this processor lacks.
  const std::vector<std::string>& base = readiness.windows64Bit.missing;
  // A set difference that keeps the order of the 24H2 list: if the base lacks A and 24H2 lacks A
  // and B, only B is reported.
  for (const std::string& name : readiness.windows11_24H2.missing) {
    if (std::find(base.begin(), base.end(), name) == base.end()) {
      f.missing24H2Instructions.push_back(name);
    }
  }
  return f;
}

std::optional<unsigned> TableMaxMhz(const TSMBios& table) {
  if (table.ProcessorRecords().empty()) {
    return std::nullopt;
  }
  // Only the first record is asked; later processors are not tried when it gives no speed.
  return table.ProcessorRecords().front()->MaxSpeedMhz();
}

TMeasured<std::uint64_t> TableInstalledBytes(const TSMBios* table) {
  if (!table) {
    return TMeasured<std::uint64_t>::Unknown("como root, la tabla del firmware dice lo instalado",
                                             TAction::kMoreRights);
  }
  if (table->MemoryDeviceRecords().empty()) {
    return TMeasured<std::uint64_t>::Unknown(
        "la tabla del firmware no describe la memoria: la configuraci\u00f3n del firmware la "
        "muestra",
        TAction::kFirmwareSetup);
  }
  // An unknown size counts as 0, so the sum is a lower bound. With a 4 GB minimum, 8 GB plus an
  // unknown module gives 8 GB as known, while 2 GB plus an unknown one stays Unknown.
  std::uint64_t sum = 0;
  bool allKnown = true;
  for (const auto& device : table->MemoryDeviceRecords()) {
    const auto bytes = device->InstalledBytes();
    allKnown = allKnown && bytes.has_value();
    sum += bytes.value_or(0);
  }
  // A module of unknown size adds to the rest: enough with the others is enough.
  return allKnown || sum >= kMinMemoryBytes
             ? TMeasured<std::uint64_t>::Of(sum)
             : TMeasured<std::uint64_t>::Unknown(
                   "la tabla no da el tama\u00f1o de un m\u00f3dulo: la configuraci\u00f3n del "
                   "firmware lo muestra",
                   TAction::kFirmwareSetup);
}

void AddTableFirmwareFacts(TFacts& facts, const TSMBios& table) {
  // BIOS Characteristics Extension Byte 2 bit 3 means UEFI only from SMBIOS 2.7 on:
  // an older table's clear bit says nothing.
  const unsigned version = table.TableMajorVersion() * 0x100u + table.TableMinorVersion();
  // Major and minor share one number so that one comparison orders them: 2.7 gives 0x0207, 2.4
  // gives 0x0204 and 3.0 gives 0x0300. Below 2.7 firmwareHasUefi keeps its earlier value.
  if (version >= 0x0207) {
    facts.firmwareHasUefi = table.BiosRecord()->SupportsUefi();
  }
  facts.systemManufacturer = table.SystemRecord()->ManufacturerText();
  facts.systemProduct = table.SystemRecord()->ProductNameText();
  if (!table.TpmDeviceRecords().empty()) {
    const auto& device = table.TpmDeviceRecords().front();
    // A missing major version, or one other than 1 and 2, leaves tableTpmVersion as it was; the
    // upgrade flag is still taken from the same device.
    if (const auto major = device->MajorSpecVersion(); major == 1 || major == 2) {
      facts.tableTpmVersion = *major;
    }
    facts.tableTpmUpgradable = device->FamilyChangesWithFirmwareUpdate();
  }
}

}  // namespace velmora::windows11
