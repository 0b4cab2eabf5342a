// Processor Information, SMBIOS type 4, with its links to the cache structures that
// its L1, L2 and L3 Cache Handle fields name.
#pragma once

#include <optional>
#include <string>

#include "smbios/records/information_record.h"
#include "smbios/records/plain_records.h"

namespace velmora {

class TSMBios;

class TProcessorInformation final : public TTypedRecord<4> {
 public:
  using TTypedRecord::TTypedRecord;

  static constexpr std::size_t kVersionOffset = 0x10;
  static constexpr std::size_t kMaxSpeedOffset = 0x14;
  static constexpr std::size_t kL1CacheHandleOffset = 0x1A;
  static constexpr std::size_t kL2CacheHandleOffset = 0x1C;
  static constexpr std::size_t kL3CacheHandleOffset = 0x1E;

  std::string ProcessorVersionText() const { return StringField(kVersionOffset); }
  // The fastest the processor runs, in MHz, as the firmware states it; none when the
  // field is absent or 0 (unknown).
  std::optional<std::uint16_t> MaxSpeedMhz() const {
    const auto speed = FieldWord(kMaxSpeedOffset);
    return speed && *speed != 0 ? speed : std::nullopt;
  }

  // The cache handle words; absent in structures too short to hold them (the oldest
  // layout ends before offset 20h).
  std::optional<std::uint16_t> L1CacheHandle() const { return FieldWord(kL1CacheHandleOffset); }
  std::optional<std::uint16_t> L2CacheHandle() const { return FieldWord(kL2CacheHandleOffset); }
  std::optional<std::uint16_t> L3CacheHandle() const { return FieldWord(kL3CacheHandleOffset); }

  // Cache objects of the same reader, or null.
  const TCacheInformation* Level1Cache() const { return level1Cache_; }
  const TCacheInformation* Level2Cache() const { return level2Cache_; }
  const TCacheInformation* Level3Cache() const { return level3Cache_; }

 private:
  friend class TSMBios;
  const TCacheInformation* level1Cache_ = nullptr;
  const TCacheInformation* level2Cache_ = nullptr;
  const TCacheInformation* level3Cache_ = nullptr;
};

}  // namespace velmora
