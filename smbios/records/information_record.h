// What every SMBIOS information object has: a view of its structure inside the
// reader's table, and field reads that never leave the structure or the table.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace velmora {

class TInformationRecord {
 public:
  TInformationRecord() = default;
  // `structure` runs from the structure's first byte to the end of the table.
  explicit TInformationRecord(std::span<const std::uint8_t> structure) : structure_(structure) {}

  // The view of the structure; empty when the object has no structure.
  std::span<const std::uint8_t> StructureBytes() const { return structure_; }
  bool HasStructure() const { return !structure_.empty(); }

  // The structure's Length byte (offset 01h), or 0 when it cannot be read.
  std::uint8_t Length() const { return structure_.size() > 1 ? structure_[1] : 0; }
  // The structure's Handle (offset 02h), when the header lies inside the table.
  std::optional<std::uint16_t> Handle() const {
    if (structure_.size() < 4) {
      return std::nullopt;
    }
    return static_cast<std::uint16_t>(structure_[2] | (structure_[3] << 8));
  }

  // A field of the formatted area: present only when the structure's Length covers
  // every byte of it and they lie inside the table. Little-endian words.
  std::optional<std::uint8_t> FieldByte(std::size_t offset) const {
    if (offset >= Length() || offset >= structure_.size()) {
      return std::nullopt;
    }
    return structure_[offset];
  }
  std::optional<std::uint16_t> FieldWord(std::size_t offset) const {
    const auto low = FieldByte(offset);
    const auto high = FieldByte(offset + 1);
    if (!low || !high) {
      return std::nullopt;
    }
    return static_cast<std::uint16_t>(*low | (*high << 8));
  }
  std::optional<std::uint32_t> FieldDword(std::size_t offset) const {
    const auto low = FieldWord(offset);
    const auto high = FieldWord(offset + 2);
    if (!low || !high) {
      return std::nullopt;
    }
    return static_cast<std::uint32_t>(*low | (static_cast<std::uint32_t>(*high) << 16));
  }
  // The text of a STRING field; empty when the field is absent or names no string.
  std::string StringField(std::size_t offset) const;

 private:
  std::span<const std::uint8_t> structure_;
};

// An information class of one SMBIOS structure type, which it names as kType; the
// reader fills each class's list with the structures of that type.
template <std::uint8_t Type>
class TTypedRecord : public TInformationRecord {
 public:
  static constexpr std::uint8_t kType = Type;
  using TInformationRecord::TInformationRecord;
};

}  // namespace velmora
