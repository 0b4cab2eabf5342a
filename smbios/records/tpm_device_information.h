// TPM Device, SMBIOS type 43: the TPM the firmware knows of, even when the firmware
// setup has it switched off and the system sees none.
#pragma once

#include <optional>

#include "smbios/records/information_record.h"

namespace velmora {

class TTpmDeviceInformation final : public TTypedRecord<43> {
 public:
  using TTypedRecord::TTypedRecord;

  static constexpr std::size_t kMajorSpecVersionOffset = 0x08;
  static constexpr std::size_t kCharacteristicsOffset = 0x13;

  // The major version of the TPM standard it follows: 1 (TPM 1.2) or 2 (TPM 2.0).
  std::optional<std::uint8_t> MajorSpecVersion() const {
    return FieldByte(kMajorSpecVersionOffset);
  }
  // Characteristics bit 3, "Family configurable via firmware update": a firmware
  // update can change the TPM's family (1.2 to 2.0). Bit 2 says the characteristics
  // are not supported, and then no other bit counts.
  bool FamilyChangesWithFirmwareUpdate() const {
    const auto low = FieldDword(kCharacteristicsOffset);
    return low && (*low & kNotSupported) == 0 && (*low & kFirmwareUpdate) != 0;
  }

 private:
  static constexpr std::uint32_t kNotSupported = 1u << 2;
  static constexpr std::uint32_t kFirmwareUpdate = 1u << 3;
};

}  // namespace velmora
