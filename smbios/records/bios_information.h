// BIOS Information, SMBIOS type 0: what the firmware says it supports.
#pragma once

#include <optional>

#include "smbios/records/information_record.h"

namespace velmora {

class TBiosInformation final : public TTypedRecord<0> {
 public:
  using TTypedRecord::TTypedRecord;

  static constexpr std::size_t kCharacteristicsExtension2Offset = 0x13;  // SMBIOS 2.4

  // Whether the firmware supports UEFI (BIOS Characteristics Extension Byte 2, bit 3);
  // none when the structure is older than the byte.
  std::optional<bool> SupportsUefi() const {
    const auto byte2 = FieldByte(kCharacteristicsExtension2Offset);
    if (!byte2) {
      return std::nullopt;
    }
    return (*byte2 & 0x08) != 0;
  }
};

}  // namespace velmora
