// Reading a stream to its end, but never more than a cap: the loop shared by the
// platforms' file readers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_reader.h"

namespace velmora::platform {

// The error of a file that cannot be read: what failed, the file, the reason.
[[noreturn]] inline void FailOnFile(const std::string& what, const std::string& path,
                                    const std::string& why) {
  throw EFileError(what + " \"" + path + "\": " + why);
}

// Calls readChunk(into, room), which returns how many bytes it read (0 at the end, and
// throws on an error), until the end, and returns the bytes. More than `maxBytes` of
// them: an error that names the file at `path`. The buffer starts at the size the file
// says it has (`expected`, 0 when unknown) and grows as the data comes, so a small file
// costs little.
template <class ReadChunk>
std::vector<std::uint8_t> ReadAtMost(const std::string& path, std::size_t maxBytes,
                                     ReadChunk&& readChunk, std::size_t expected = 0) {
  const std::size_t limit = maxBytes + 1;  // one byte past the cap tells "too large"
  std::vector<std::uint8_t> bytes(
      std::min<std::size_t>(limit, expected > 0 ? expected + 1 : 64 * 1024));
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
    FailOnFile("No se puede leer el archivo", path,
               "es demasiado grande (más de " + std::to_string(maxBytes) + " bytes)");
  }
  bytes.resize(used);
  return bytes;
}

}  // namespace velmora::platform
