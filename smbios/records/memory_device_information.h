// Memory Device, SMBIOS type 17, with its link to the physical memory array that its
// Physical Memory Array Handle names.
#pragma once

#include <optional>

#include "smbios/records/information_record.h"
#include "smbios/records/plain_records.h"

namespace velmora {

class TSMBios;

class TMemoryDeviceInformation final : public TTypedRecord<17> {
 public:
  using TTypedRecord::TTypedRecord;

  static constexpr std::size_t kPhysicalArrayHandleOffset = 0x04;
  static constexpr std::size_t kSizeOffset = 0x0C;          // SMBIOS 2.1
  static constexpr std::size_t kExtendedSizeOffset = 0x1C;  // SMBIOS 2.7

  // The installed device's size in bytes: 0 for an empty socket; none when the table
  // says it is unknown, or does not hold the field it points to. The Size word counts
  // megabytes, or kilobytes with bit 15 set; 7FFFh sends to the Extended Size dword
  // (megabytes, bits 30:0).
  std::optional<std::uint64_t> InstalledBytes() const {
    const auto size = FieldWord(kSizeOffset);
    if (!size || *size == 0xFFFF) {
      return std::nullopt;
    }
    constexpr std::uint64_t kKiB = 1024;
    constexpr std::uint64_t kMiB = 1024 * kKiB;
    if (*size == 0x7FFF) {
      const auto extended = FieldDword(kExtendedSizeOffset);
      if (!extended) {
        return std::nullopt;
      }
      return (*extended & 0x7FFFFFFFu) * kMiB;
    }
    return (*size & 0x8000u) != 0 ? (*size & 0x7FFFu) * kKiB : *size * kMiB;
  }

  std::optional<std::uint16_t> PhysicalMemoryArrayHandle() const {
    return FieldWord(kPhysicalArrayHandleOffset);
  }
  const TPhysicalMemoryArrayInformation* PhysicalArray() const { return physicalArray_; }

 private:
  friend class TSMBios;
  const TPhysicalMemoryArrayInformation* physicalArray_ = nullptr;
};

}  // namespace velmora
