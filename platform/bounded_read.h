// Reading a stream to its end, but never more than a cap: the loop shared by the
// platforms' file readers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace velmora::platform {

// Calls readChunk(into, room), which returns how many bytes it read (0 at the end, and
// throws on an error), until the end. Returns the bytes, or nothing when more than
// `maxBytes` came. The buffer grows as the data comes, so a small file costs little.
template <class ReadChunk>
std::optional<std::vector<std::uint8_t>> ReadAtMost(std::size_t maxBytes, ReadChunk&& readChunk) {
  const std::size_t limit = maxBytes + 1;  // one byte past the cap tells "too large"
  std::vector<std::uint8_t> bytes(std::min<std::size_t>(limit, 64 * 1024));
  std::size_t used = 0;
  for (;;) {
    if (used == bytes.size()) {
      if (bytes.size() == limit) {
        break;
      }
      bytes.resize(std::min(limit, bytes.size() * 2));
    }
    const std::size_t got = readChunk(bytes.data() + used, bytes.size() - used);
    if (got == 0) {
      break;
    }
    used += got;
  }
  if (used > maxBytes) {
    return std::nullopt;
  }
  bytes.resize(used);
  return bytes;
}

}  // namespace velmora::platform
