// BIOS Information, SMBIOS type 0: what the firmware says it supports.
#pragma once

#include <optional>
#include <string>

#include "smbios/records/information_record.h"

namespace velmora {

class TBiosInformation final : public TTypedRecord<0> {
 public:
  using TTypedRecord::TTypedRecord;

  static constexpr std::size_t kVendorOffset = 0x04;                     // SMBIOS 2.0
  static constexpr std::size_t kVersionOffset = 0x05;                    // SMBIOS 2.0
  static constexpr std::size_t kReleaseDateOffset = 0x08;                // SMBIOS 2.0
  static constexpr std::size_t kCharacteristicsExtension2Offset = 0x13;  // SMBIOS 2.4

  // The firmware's maker, version and release date ("mm/dd/yyyy", or "mm/dd/yy" before
  // SMBIOS 2.3), as the table gives them; empty when the structure names none.
  std::string VendorText() const { return StringField(kVendorOffset); }
  std::string VersionText() const { return StringField(kVersionOffset); }
  std::string ReleaseDateText() const { return StringField(kReleaseDateOffset); }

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
