#include "smbios/uSMBIOS.h"

#include <algorithm>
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
  IndexByType();
  ParseStructures();
}

TSMBios::~TSMBios() {
  ReleaseRecords();
  // The table goes last, with the object: nothing points into it any more.
}

void TSMBios::ResetTable() {
  ReleaseRecords();
  tableEntries_.clear();
  offsetsByType_.clear();
  typeStart_.fill(0);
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
  // The source's bytes become the reader's, of exactly the table's size: nothing past
  // it is ever addressable.
  tableData_ = std::move(raw->Data);
  tableData_.shrink_to_fit();
  tableText_.resize(tableData_.size());
  std::transform(tableData_.begin(), tableData_.end(), tableText_.begin(), PrintableByte);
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

void TSMBios::IndexByType() {
  // A counting sort of the index by type: table order is kept within each type.
  typeStart_.fill(0);
  for (const TSMBiosTableEntry& entry : tableEntries_) {
    if (entry.StructHeader.Type != kEndOfTableType) {
      ++typeStart_[entry.StructHeader.Type + 1u];
    }
  }
  for (std::size_t t = 1; t < typeStart_.size(); ++t) {
    typeStart_[t] += typeStart_[t - 1];
  }
  offsetsByType_.assign(typeStart_.back(), 0);
  std::array<std::uint32_t, 256> next{};
  std::copy(typeStart_.begin(), typeStart_.end() - 1, next.begin());
  for (const TSMBiosTableEntry& entry : tableEntries_) {
    if (entry.StructHeader.Type != kEndOfTableType) {
      offsetsByType_[next[entry.StructHeader.Type]++] = entry.TableOffset;
    }
  }
}

std::span<const std::int32_t> TSMBios::OffsetsOfType(std::uint8_t type) const {
  if (offsetsByType_.empty()) {
    return {};
  }
  return std::span<const std::int32_t>(offsetsByType_)
      .subspan(typeStart_[type], typeStart_[type + 1u] - typeStart_[type]);
}

std::int32_t TSMBios::CountStructuresOfType(std::uint8_t type) const {
  return static_cast<std::int32_t>(OffsetsOfType(type).size());
}

std::int32_t TSMBios::FindNextStructure(std::uint8_t type, std::int32_t after) const {
  const std::span<const std::int32_t> offsets = OffsetsOfType(type);
  const auto next = std::upper_bound(offsets.begin(), offsets.end(), after);
  return next == offsets.end() ? -1 : *next;
}

std::span<const std::uint8_t> TSMBios::StructureAt(std::int32_t offset) const {
  if (offset < 0) {
    return {};
  }
  return std::span<const std::uint8_t>(tableData_).subspan(static_cast<std::size_t>(offset));
}

namespace {

// The records of a list by handle, for links: sorted by handle, and among equal handles
// in list order, so that the first one in the table wins.
template <class T>
class THandleLookup {
 public:
  explicit THandleLookup(const ArrInformation<T>& list) {
    byHandle_.reserve(list.size());
    for (const auto& record : list) {
      if (const auto handle = record->Handle()) {
        byHandle_.emplace_back(*handle, record.get());
      }
    }
    std::stable_sort(byHandle_.begin(), byHandle_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  // The record a link's handle names; 0 names none, and neither does a missing field.
  const T* Find(std::optional<std::uint16_t> handle) const {
    if (!handle || *handle == 0) {
      return nullptr;
    }
    const auto found = std::lower_bound(byHandle_.begin(), byHandle_.end(), *handle,
                                        [](const std::pair<std::uint16_t, const T*>& entry,
                                           std::uint16_t h) { return entry.first < h; });
    return found != byHandle_.end() && found->first == *handle ? found->second : nullptr;
  }

 private:
  std::vector<std::pair<std::uint16_t, const T*>> byHandle_;
};

}  // namespace

template <class T>
void TSMBios::FillRecords(ArrInformation<T>& list) {
  const std::span<const std::int32_t> offsets = OffsetsOfType(T::kType);
  list.reserve(offsets.size());
  for (const std::int32_t offset : offsets) {
    list.push_back(std::make_unique<T>(StructureAt(offset)));
  }
}

void TSMBios::ParseStructures() {
  ReleaseRecords();
  biosRecord_ = std::make_unique<TBiosInformation>(
      StructureAt(FindNextStructure(TBiosInformation::kType, -1)));
  systemRecord_ = std::make_unique<TSystemInformation>(
      StructureAt(FindNextStructure(TSystemInformation::kType, -1)));

  // Caches come before processors and arrays before memory devices, so every object a
  // link can name exists when the links are made.
  FillRecords(oemStringsRecords_);
  FillRecords(boardRecords_);
  FillRecords(enclosureRecords_);
  FillRecords(cacheRecords_);
  FillRecords(processorRecords_);
  const THandleLookup caches(cacheRecords_);
  for (const auto& processor : processorRecords_) {
    processor->level1Cache_ = caches.Find(processor->L1CacheHandle());
    processor->level2Cache_ = caches.Find(processor->L2CacheHandle());
    processor->level3Cache_ = caches.Find(processor->L3CacheHandle());
  }
  FillRecords(portConnectorRecords_);
  FillRecords(systemSlotRecords_);
  FillRecords(biosLanguageRecords_);
  FillRecords(systemConfRecords_);
  FillRecords(physicalMemoryArrayRecords_);
  FillRecords(memoryDeviceRecords_);
  const THandleLookup arrays(physicalMemoryArrayRecords_);
  for (const auto& device : memoryDeviceRecords_) {
    device->physicalArray_ = arrays.Find(device->PhysicalMemoryArrayHandle());
  }
  FillRecords(memoryModuleRecords_);
  FillRecords(groupAssociationsRecords_);
  FillRecords(batteryRecords_);
  FillRecords(tpmDeviceRecords_);
  FillRecords(memoryArrayMappedAddressRecords_);
  FillRecords(memoryDeviceMappedAddressRecords_);
  FillRecords(builtInPointingDeviceRecords_);
  FillRecords(voltageProbeRecords_);
  FillRecords(coolingDeviceRecords_);
  FillRecords(temperatureProbeRecords_);
  FillRecords(electricalCurrentProbeRecords_);
  FillRecords(onBoardSystemRecords_);
  FillRecords(memoryControllerRecords_);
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
  tpmDeviceRecords_.clear();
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
