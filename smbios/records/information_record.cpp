/*
 * Turns a STRING field's byte, which is a string number, into text; an absent field gives empty
 * text without a lookup.
 */
#include "smbios/records/information_record.h"

#include "smbios/structure_string.h"

namespace velmora {

std::string TInformationRecord::StringField(std::size_t offset) const {
  const auto number = FieldByte(offset);
  return number ? ReadStructureString(structure_, Length(), *number) : std::string();
}

}  // namespace velmora
