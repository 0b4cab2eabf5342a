#include "smbios/uSMBIOS.h"

#include <limits>

namespace velmora {

namespace {

// Offsets are signed 32-bit numbers in the index; a larger table could not be indexed.
constexpr std::size_t kLargestTable =
    static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());

char PrintableByte(std::uint8_t byte) {
  return byte >= 32 && byte <= 126 ? static_cast<char>(byte) : '.';
}

}  // namespace

TSMBios::TSMBios(const TableSource& source) {
  ResetTable();
  LoadRawTable(source);
  tableEntries_ = BuildTableIndex();
  ParseStructures();
}

TSMBios::~TSMBios() {
  ReleaseRecords();
  // The table goes last, with the object: nothing points into it any more.
}

void TSMBios::ResetTable() {
  ReleaseRecords();
  tableEntries_.clear();
  tableData_.clear();
  tableText_.clear();
}

void TSMBios::LoadRawTable(const TableSource& source) {
  tableMajorVersion_ = tableMinorVersion_ = tableDmiRevision_ = 0;
  tableData_.clear();
  tableText_.clear();

  std::optional<TRawSMBiosTable> raw = source ? source() : std::nullopt;
  if (!raw) {
    return;  // no table on this machine: an empty reader, not an error
  }
  if (raw->Data.size() > kLargestTable) {
    throw ETableSourceError("La tabla SMBIOS es demasiado grande para leerla");
  }
  tableMajorVersion_ = raw->MajorVersion;
  tableMinorVersion_ = raw->MinorVersion;
  tableDmiRevision_ = raw->DmiRevision;
  // A copy of exactly the table's size: nothing past it is ever addressable.
  tableData_ = std::vector<std::uint8_t>(raw->Data.begin(), raw->Data.end());
  tableText_.reserve(tableData_.size());
  for (std::uint8_t byte : tableData_) {
    tableText_.push_back(PrintableByte(byte));
  }
}

// The table walk behind CountStructures and BuildTableIndex. It calls visit(header,
// offset) for every structure in table order and never reads outside the table.
template <class Visit>
void TSMBios::WalkTable(Visit&& visit) const {
  const std::uint8_t* data = tableData_.data();
  const std::size_t size = tableData_.size();
  std::size_t offset = 0;
  while (offset + 4 <= size) {
    const TSMBiosStructHeader header{
        data[offset], data[offset + 1],
        static_cast<std::uint16_t>(data[offset + 2] | (data[offset + 3] << 8))};
    if (header.Length < 4) {
      // A header shorter than itself: the table is damaged from here on (the kernel
      // and dmidecode stop here too). Whatever follows would be garbage structures.
      return;
    }
    visit(header, static_cast<std::int32_t>(offset));
    if (header.Type == kEndOfTableType) {
      return;
    }
    // The string set ends at the first pair of 0 bytes after the formatted area.
    std::size_t p = offset + header.Length;
    while (p + 1 < size && (data[p] != 0 || data[p + 1] != 0)) {
      ++p;
    }
    if (p + 1 >= size) {
      return;
    }
    offset = p + 2;
  }
}

std::int32_t TSMBios::CountStructures() const {
  std::int32_t count = 0;
  WalkTable([&count](const TSMBiosStructHeader&, std::int32_t) { ++count; });
  return count;
}

ArrSMBiosTableEntry TSMBios::BuildTableIndex() const {
  ArrSMBiosTableEntry entries(static_cast<std::size_t>(CountStructures()));
  std::size_t next = 0;
  WalkTable([&](const TSMBiosStructHeader& header, std::int32_t offset) {
    entries[next++] = TSMBiosTableEntry{header, offset};
  });
  return entries;
}

std::int32_t TSMBios::CountStructuresOfType(std::uint8_t type) const {
  std::int32_t count = 0;
  for (const TSMBiosTableEntry& entry : tableEntries_) {
    if (entry.StructHeader.Type != kEndOfTableType && entry.StructHeader.Type == type) {
      ++count;
    }
  }
  return count;
}

std::int32_t TSMBios::FindNextStructure(std::uint8_t type, std::int32_t after) const {
  for (const TSMBiosTableEntry& entry : tableEntries_) {
    if (entry.StructHeader.Type == type && entry.TableOffset > after) {
      return entry.TableOffset;
    }
  }
  return -1;
}

std::span<const std::uint8_t> TSMBios::StructureAt(std::int32_t offset) const {
  if (offset < 0) {
    return {};
  }
  return std::span<const std::uint8_t>(tableData_).subspan(static_cast<std::size_t>(offset));
}

template <class T>
const T* TSMBios::FindByHandle(const ArrInformation<T>& list, std::optional<std::uint16_t> handle) {
  if (!handle || *handle == 0) {
    return nullptr;  // 0 names no structure; a missing field names none either
  }
  for (const auto& record : list) {
    if (record->Handle() == handle) {
      return record.get();
    }
  }
  return nullptr;
}

void TSMBios::LinkCaches(TProcessorInformation& processor) const {
  processor.level1Cache_ = FindByHandle(cacheRecords_, processor.L1CacheHandle());
  processor.level2Cache_ = FindByHandle(cacheRecords_, processor.L2CacheHandle());
  processor.level3Cache_ = FindByHandle(cacheRecords_, processor.L3CacheHandle());
}

void TSMBios::LinkPhysicalArray(TMemoryDeviceInformation& device) const {
  device.physicalArray_ =
      FindByHandle(physicalMemoryArrayRecords_, device.PhysicalMemoryArrayHandle());
}

template <class T>
void TSMBios::FillRecords(std::uint8_t type, ArrInformation<T>& list) {
  list.reserve(static_cast<std::size_t>(CountStructuresOfType(type)));
  for (std::int32_t p = FindNextStructure(type, -1); p >= 0; p = FindNextStructure(type, p)) {
    auto record = std::make_unique<T>(StructureAt(p));
    if constexpr (std::is_same_v<T, TProcessorInformation>) {
      LinkCaches(*record);
    } else if constexpr (std::is_same_v<T, TMemoryDeviceInformation>) {
      LinkPhysicalArray(*record);
    }
    list.push_back(std::move(record));
  }
}

void TSMBios::ParseStructures() {
  ReleaseRecords();
  biosRecord_ = std::make_unique<TBiosInformation>(StructureAt(FindNextStructure(0, -1)));
  systemRecord_ = std::make_unique<TSystemInformation>(StructureAt(FindNextStructure(1, -1)));

  // Caches (7) come before processors (4) and arrays (16) before memory devices (17),
  // so every object a link can name exists when the link is made.
  FillRecords(11, oemStringsRecords_);
  FillRecords(2, boardRecords_);
  FillRecords(3, enclosureRecords_);
  FillRecords(7, cacheRecords_);
  FillRecords(4, processorRecords_);
  FillRecords(8, portConnectorRecords_);
  FillRecords(9, systemSlotRecords_);
  FillRecords(13, biosLanguageRecords_);
  FillRecords(12, systemConfRecords_);
  FillRecords(16, physicalMemoryArrayRecords_);
  FillRecords(17, memoryDeviceRecords_);
  FillRecords(6, memoryModuleRecords_);
  FillRecords(14, groupAssociationsRecords_);
  FillRecords(22, batteryRecords_);
  FillRecords(19, memoryArrayMappedAddressRecords_);
  FillRecords(20, memoryDeviceMappedAddressRecords_);
  FillRecords(21, builtInPointingDeviceRecords_);
  FillRecords(26, voltageProbeRecords_);
  FillRecords(27, coolingDeviceRecords_);
  FillRecords(28, temperatureProbeRecords_);
  FillRecords(29, electricalCurrentProbeRecords_);
  FillRecords(10, onBoardSystemRecords_);
  FillRecords(5, memoryControllerRecords_);
}

void TSMBios::ReleaseRecords() {
  // Links are plain references into these lists, so the linking objects go first.
  processorRecords_.clear();
  memoryDeviceRecords_.clear();
  biosRecord_.reset();
  systemRecord_.reset();
  boardRecords_.clear();
  enclosureRecords_.clear();
  cacheRecords_.clear();
  portConnectorRecords_.clear();
  systemSlotRecords_.clear();
  oemStringsRecords_.clear();
  biosLanguageRecords_.clear();
  systemConfRecords_.clear();
  physicalMemoryArrayRecords_.clear();
  batteryRecords_.clear();
  memoryArrayMappedAddressRecords_.clear();
  memoryDeviceMappedAddressRecords_.clear();
  builtInPointingDeviceRecords_.clear();
  voltageProbeRecords_.clear();
  coolingDeviceRecords_.clear();
  temperatureProbeRecords_.clear();
  electricalCurrentProbeRecords_.clear();
  onBoardSystemRecords_.clear();
  memoryControllerRecords_.clear();
  memoryModuleRecords_.clear();
  groupAssociationsRecords_.clear();
}

}  // namespace velmora
