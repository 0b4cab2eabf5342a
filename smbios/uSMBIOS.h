// The SMBIOS reader: obtains the raw structure table from a table source, indexes its
// structures and offers one read-only information object per structure of the types
// it knows. The reader owns the table and every object; callers only borrow them, and
// only while the reader exists.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "smbios/records/baseboard_information.h"
#include "smbios/records/bios_information.h"
#include "smbios/records/memory_device_information.h"
#include "smbios/records/plain_records.h"
#include "smbios/records/processor_information.h"
#include "smbios/records/system_information.h"
#include "smbios/records/tpm_device_information.h"
#include "smbios/table_entry.h"
#include "smbios/table_source.h"

namespace velmora {

template <class T>
using ArrInformation = std::vector<std::unique_ptr<T>>;

using ArrBaseBoardInfo = ArrInformation<TBaseBoardInformation>;
using ArrEnclosureInfo = ArrInformation<TEnclosureInformation>;
using ArrProcessorInfo = ArrInformation<TProcessorInformation>;
using ArrCacheInfo = ArrInformation<TCacheInformation>;
using ArrPortConnectorInfo = ArrInformation<TPortConnectorInformation>;
using ArrSystemSlotInfo = ArrInformation<TSystemSlotInformation>;
using ArrOEMStringsInfo = ArrInformation<TOEMStringsInformation>;
using ArrBIOSLanguageInfo = ArrInformation<TBIOSLanguageInformation>;
using ArrSystemConfInfo = ArrInformation<TSystemConfInformation>;
using ArrPhysicalMemoryArrayInfo = ArrInformation<TPhysicalMemoryArrayInformation>;
using ArrMemoryDeviceInfo = ArrInformation<TMemoryDeviceInformation>;
using ArrBatteryInfo = ArrInformation<TBatteryInformation>;
using ArrMemoryArrayMappedAddressInfo = ArrInformation<TMemoryArrayMappedAddressInformation>;
using ArrMemoryDeviceMappedAddressInfo = ArrInformation<TMemoryDeviceMappedAddressInformation>;
using ArrBuiltInPointingDeviceInfo = ArrInformation<TBuiltInPointingDeviceInformation>;
using ArrVoltageProbeInfo = ArrInformation<TVoltageProbeInformation>;
using ArrCoolingDeviceInfo = ArrInformation<TCoolingDeviceInformation>;
using ArrTemperatureProbeInfo = ArrInformation<TTemperatureProbeInformation>;
using ArrElectricalCurrentProbeInfo = ArrInformation<TElectricalCurrentProbeInformation>;
using ArrOnBoardSystemInfo = ArrInformation<TOnBoardSystemInformation>;
using ArrMemoryControllerInfo = ArrInformation<TMemoryControllerInformation>;
using ArrMemoryModuleInfo = ArrInformation<TMemoryModuleInformation>;
using ArrGroupAssociationsInfo = ArrInformation<TGroupAssociationsInformation>;
using ArrTpmDeviceInfo = ArrInformation<TTpmDeviceInformation>;

class TSMBios {
 public:
  static constexpr std::uint8_t kEndOfTableType = 127;

  // Reads the table that `source` yields. An error of the source leaves the
  // constructor unchanged; no reader exists then.
  explicit TSMBios(const TableSource& source);
  virtual ~TSMBios();

  TSMBios(const TSMBios&) = delete;
  TSMBios& operator=(const TSMBios&) = delete;

  // What the source yielded; all 0 or empty when it yielded nothing.
  std::uint8_t TableMajorVersion() const { return tableMajorVersion_; }
  std::uint8_t TableMinorVersion() const { return tableMinorVersion_; }
  std::uint8_t TableDmiRevision() const { return tableDmiRevision_; }
  std::uint32_t TableSize() const { return static_cast<std::uint32_t>(tableData_.size()); }
  std::span<const std::uint8_t> TableData() const { return tableData_; }
  // One character per table byte: the byte itself from 32 to 126, "." otherwise.
  const std::string& TableText() const { return tableText_; }

  const ArrSMBiosTableEntry& TableEntries() const { return tableEntries_; }

  // The first BIOS (type 0) and System (type 1) structures. Both objects exist after a
  // parse; their StructureBytes are empty when the table has no such structure.
  const TBiosInformation* BiosRecord() const { return biosRecord_.get(); }
  const TSystemInformation* SystemRecord() const { return systemRecord_.get(); }

  // One list per type, in table order.
  const ArrBaseBoardInfo& BoardRecords() const { return boardRecords_; }
  const ArrEnclosureInfo& EnclosureRecords() const { return enclosureRecords_; }
  const ArrProcessorInfo& ProcessorRecords() const { return processorRecords_; }
  const ArrCacheInfo& CacheRecords() const { return cacheRecords_; }
  const ArrPortConnectorInfo& PortConnectorRecords() const { return portConnectorRecords_; }
  const ArrSystemSlotInfo& SystemSlotRecords() const { return systemSlotRecords_; }
  const ArrOEMStringsInfo& OEMStringsRecords() const { return oemStringsRecords_; }
  const ArrBIOSLanguageInfo& BIOSLanguageRecords() const { return biosLanguageRecords_; }
  const ArrSystemConfInfo& SystemConfRecords() const { return systemConfRecords_; }
  const ArrPhysicalMemoryArrayInfo& PhysicalMemoryArrayRecords() const {
    return physicalMemoryArrayRecords_;
  }
  const ArrMemoryDeviceInfo& MemoryDeviceRecords() const { return memoryDeviceRecords_; }
  const ArrBatteryInfo& BatteryRecords() const { return batteryRecords_; }
  const ArrMemoryArrayMappedAddressInfo& MemoryArrayMappedAddressRecords() const {
    return memoryArrayMappedAddressRecords_;
  }
  const ArrMemoryDeviceMappedAddressInfo& MemoryDeviceMappedAddressRecords() const {
    return memoryDeviceMappedAddressRecords_;
  }
  const ArrBuiltInPointingDeviceInfo& BuiltInPointingDeviceRecords() const {
    return builtInPointingDeviceRecords_;
  }
  const ArrVoltageProbeInfo& VoltageProbeRecords() const { return voltageProbeRecords_; }
  const ArrCoolingDeviceInfo& CoolingDeviceRecords() const { return coolingDeviceRecords_; }
  const ArrTemperatureProbeInfo& TemperatureProbeRecords() const {
    return temperatureProbeRecords_;
  }
  const ArrElectricalCurrentProbeInfo& ElectricalCurrentProbeRecords() const {
    return electricalCurrentProbeRecords_;
  }
  const ArrOnBoardSystemInfo& OnBoardSystemRecords() const { return onBoardSystemRecords_; }
  const ArrMemoryControllerInfo& MemoryControllerRecords() const {
    return memoryControllerRecords_;
  }
  const ArrMemoryModuleInfo& MemoryModuleRecords() const { return memoryModuleRecords_; }
  const ArrGroupAssociationsInfo& GroupAssociationsRecords() const {
    return groupAssociationsRecords_;
  }

  const ArrTpmDeviceInfo& TpmDeviceRecords() const { return tpmDeviceRecords_; }
  bool HasProcessorRecords() const { return !processorRecords_.empty(); }
  bool HasBoardRecords() const { return !boardRecords_.empty(); }

  // The stages of construction, open so that they can be checked one by one.
  void ResetTable();
  std::int32_t CountStructures() const;
  ArrSMBiosTableEntry BuildTableIndex() const;
  std::int32_t CountStructuresOfType(std::uint8_t type) const;
  std::int32_t FindNextStructure(std::uint8_t type, std::int32_t after) const;
  void ParseStructures();
  void ReleaseRecords();

 private:
  void LoadRawTable(const TableSource& source);
  template <class Visit>
  void WalkTable(Visit&& visit) const;
  std::span<const std::uint8_t> StructureAt(std::int32_t offset) const;
  void IndexByType();
  std::span<const std::int32_t> OffsetsOfType(std::uint8_t type) const;
  template <class T>
  void FillRecords(ArrInformation<T>& list);

  std::uint8_t tableMajorVersion_ = 0;
  std::uint8_t tableMinorVersion_ = 0;
  std::uint8_t tableDmiRevision_ = 0;
  std::vector<std::uint8_t> tableData_;  // declared first: the objects below point into it
  std::string tableText_;

  std::unique_ptr<TBiosInformation> biosRecord_;
  std::unique_ptr<TSystemInformation> systemRecord_;
  ArrBaseBoardInfo boardRecords_;
  ArrEnclosureInfo enclosureRecords_;
  ArrProcessorInfo processorRecords_;
  ArrCacheInfo cacheRecords_;
  ArrPortConnectorInfo portConnectorRecords_;
  ArrSystemSlotInfo systemSlotRecords_;
  ArrSMBiosTableEntry tableEntries_;
  ArrOEMStringsInfo oemStringsRecords_;
  ArrBIOSLanguageInfo biosLanguageRecords_;
  ArrSystemConfInfo systemConfRecords_;
  ArrPhysicalMemoryArrayInfo physicalMemoryArrayRecords_;
  ArrMemoryDeviceInfo memoryDeviceRecords_;
  ArrBatteryInfo batteryRecords_;
  ArrTpmDeviceInfo tpmDeviceRecords_;
  ArrMemoryArrayMappedAddressInfo memoryArrayMappedAddressRecords_;
  ArrMemoryDeviceMappedAddressInfo memoryDeviceMappedAddressRecords_;
  ArrBuiltInPointingDeviceInfo builtInPointingDeviceRecords_;
  ArrVoltageProbeInfo voltageProbeRecords_;
  ArrCoolingDeviceInfo coolingDeviceRecords_;
  ArrTemperatureProbeInfo temperatureProbeRecords_;
  ArrElectricalCurrentProbeInfo electricalCurrentProbeRecords_;
  ArrOnBoardSystemInfo onBoardSystemRecords_;
  ArrMemoryControllerInfo memoryControllerRecords_;
  ArrMemoryModuleInfo memoryModuleRecords_;
  ArrGroupAssociationsInfo groupAssociationsRecords_;

  // What the walk recorded, for answers in time linear in the table's size: the
  // structures' offsets grouped by type, in table order within each type, and where
  // each type's group starts (the end-of-table type is not grouped).
  std::vector<std::int32_t> offsetsByType_;
  std::array<std::uint32_t, 257> typeStart_{};
};

}  // namespace velmora
