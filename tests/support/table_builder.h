// Hand-made SMBIOS tables for tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "smbios/table_source.h"

namespace velmora::test {

using Bytes = std::vector<std::uint8_t>;

// A formatted area of `length` bytes (header included) with the given bytes set; the
// header bytes themselves are filled in by TTableBuilder::Add.
inline Bytes Formatted(std::size_t length,
                       std::initializer_list<std::pair<std::size_t, std::uint8_t>> fields = {}) {
  Bytes area(length, 0);
  for (const auto& [offset, value] : fields) {
    area.at(offset) = value;
  }
  return area;
}

inline void PutWord(Bytes& area, std::size_t offset, std::uint16_t value) {
  area.at(offset) = static_cast<std::uint8_t>(value & 0xFF);
  area.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

class TTableBuilder {
 public:
  // Appends a structure: `area` is its formatted area (header included, so its size is
  // the Length), followed by its strings and the closing 0 bytes.
  TTableBuilder& AddFormatted(std::uint8_t type, std::uint16_t handle, Bytes area,
                              std::vector<std::string> strings = {}) {
    area.at(0) = type;
    area.at(1) = static_cast<std::uint8_t>(area.size());
    PutWord(area, 2, handle);
    bytes_.insert(bytes_.end(), area.begin(), area.end());
    for (const std::string& s : strings) {
      bytes_.insert(bytes_.end(), s.begin(), s.end());
      bytes_.push_back(0);
    }
    if (strings.empty()) {
      bytes_.push_back(0);
    }
    bytes_.push_back(0);
    return *this;
  }
  TTableBuilder& Add(std::uint8_t type, std::uint16_t handle,
                     std::vector<std::string> strings = {}) {
    return AddFormatted(type, handle, Formatted(4), std::move(strings));
  }
  // A baseboard (type 2) with Manufacturer and Product string numbers.
  TTableBuilder& Board(std::uint16_t handle, std::uint8_t manufacturer, std::uint8_t product,
                       std::vector<std::string> strings) {
    return AddFormatted(2, handle, Formatted(8, {{4, manufacturer}, {5, product}}),
                        std::move(strings));
  }
  // A processor (type 4, SMBIOS 2.3 length 2Ah) with its Version string number and
  // cache handles.
  TTableBuilder& Processor(std::uint16_t handle, std::uint8_t version,
                           std::vector<std::string> strings, std::uint16_t l1 = 0,
                           std::uint16_t l2 = 0, std::uint16_t l3 = 0) {
    Bytes area = Formatted(0x2A, {{0x10, version}});
    PutWord(area, 0x1A, l1);
    PutWord(area, 0x1C, l2);
    PutWord(area, 0x1E, l3);
    return AddFormatted(4, handle, std::move(area), std::move(strings));
  }
  TTableBuilder& End(std::uint16_t handle = 0xFEFF) { return Add(127, handle); }
  TTableBuilder& Raw(const Bytes& raw) {
    bytes_.insert(bytes_.end(), raw.begin(), raw.end());
    return *this;
  }
  const Bytes& bytes() const { return bytes_; }

 private:
  Bytes bytes_;
};

inline TableSource SourceOf(Bytes table, std::uint8_t major = 3, std::uint8_t minor = 2,
                            std::uint8_t dmi = 0) {
  return [=]() -> std::optional<TRawSMBiosTable> {
    return TRawSMBiosTable{major, minor, dmi, table};
  };
}

inline TableSource NoTable() {
  return []() -> std::optional<TRawSMBiosTable> { return std::nullopt; };
}

}  // namespace velmora::test
