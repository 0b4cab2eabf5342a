// The SMBIOS entry point: the small structure in front of the table that gives its
// version, address and length. Dump files begin with one, and the kernel exposes the
// firmware's own beside the table.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace velmora {

struct TEntryPoint {
  enum class Kind { kSmbios2, kSmbios3, kLegacyDmi };  // "_SM_", "_SM3_", "_DMI_"
  Kind kind = Kind::kSmbios2;
  std::uint8_t MajorVersion = 0;
  std::uint8_t MinorVersion = 0;
  std::uint8_t DmiRevision = 0;  // 0 for "_SM3_", which has none
  std::uint64_t TableAddress = 0;
  std::uint32_t TableLength = 0;  // for "_SM3_" the table's maximum size
};

// Raised with a short Spanish description of what is wrong with an entry point.
class EEntryPointError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// True when `bytes` begin with one of the three anchors.
bool HasEntryPointAnchor(std::span<const std::uint8_t> bytes);

// Decodes the entry point at the start of `bytes`, checking its length and
// checksums. Throws EEntryPointError when there is no anchor or the rest is wrong.
TEntryPoint DecodeEntryPoint(std::span<const std::uint8_t> bytes);

}  // namespace velmora
