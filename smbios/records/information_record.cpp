#include "smbios/records/information_record.h"

#include "smbios/structure_string.h"

namespace velmora {

std::optional<std::uint16_t> TInformationRecord::Handle() const {
  if (structure_.size() < 4) {
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(structure_[2] | (structure_[3] << 8));
}

std::optional<std::uint8_t> TInformationRecord::FieldByte(std::size_t offset) const {
  if (offset >= Length() || offset >= structure_.size()) {
    return std::nullopt;
  }
  return structure_[offset];
}

std::optional<std::uint16_t> TInformationRecord::FieldWord(std::size_t offset) const {
  const auto low = FieldByte(offset);
  const auto high = FieldByte(offset + 1);
  if (!low || !high) {
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(*low | (*high << 8));
}

std::string TInformationRecord::StringField(std::size_t offset) const {
  const auto number = FieldByte(offset);
  return number ? ReadStructureString(structure_, Length(), *number) : std::string();
}

}  // namespace velmora
