// System Information, SMBIOS type 1: who made the machine and which model it is.
#pragma once

#include <string>

#include "smbios/records/information_record.h"

namespace velmora {

class TSystemInformation final : public TTypedRecord<1> {
 public:
  using TTypedRecord::TTypedRecord;

  static constexpr std::size_t kManufacturerOffset = 0x04;  // SMBIOS 2.0
  static constexpr std::size_t kProductNameOffset = 0x05;   // SMBIOS 2.0
  static constexpr std::size_t kSerialNumberOffset = 0x07;  // SMBIOS 2.0

  // The strings; empty when the structure is missing or names none.
  std::string ManufacturerText() const { return StringField(kManufacturerOffset); }
  std::string ProductNameText() const { return StringField(kProductNameOffset); }
  std::string SerialNumberText() const { return StringField(kSerialNumberOffset); }
};

}  // namespace velmora
