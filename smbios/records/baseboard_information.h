// Baseboard (or Module) Information, SMBIOS type 2.
#pragma once

#include <string>

#include "smbios/records/information_record.h"

namespace velmora {

// Gives a baseboard's maker and product as text: the byte at each offset is a string number, which
// StringField looks up in the strings after the formatted area.
class TBaseBoardInformation final : public TTypedRecord<2> {
 public:
  using TTypedRecord::TTypedRecord;

  static constexpr std::size_t kManufacturerOffset = 0x04;
  static constexpr std::size_t kProductOffset = 0x05;

  std::string BoardManufacturerText() const { return StringField(kManufacturerOffset); }
  std::string BoardProductText() const { return StringField(kProductOffset); }
};

}  // namespace velmora
