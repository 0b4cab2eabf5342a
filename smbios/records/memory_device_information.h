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

  std::optional<std::uint16_t> PhysicalMemoryArrayHandle() const {
    return FieldWord(kPhysicalArrayHandleOffset);
  }
  const TPhysicalMemoryArrayInformation* PhysicalArray() const { return physicalArray_; }

 private:
  friend class TSMBios;
  const TPhysicalMemoryArrayInformation* physicalArray_ = nullptr;
};

}  // namespace velmora
