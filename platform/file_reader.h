// Reading a whole small file, safely: never more than a cap, never blocking on a FIFO
// or a device, with Spanish messages that name the file and the reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora::platform {

// A file that cannot be read: the message names what failed, the file and the reason.
// Table sources turn it into their own error (ETableSourceError).
class EFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class TMissingFile { kThrow, kReturnNothing };

struct TFileContents {
  bool Exists = false;
  std::vector<std::uint8_t> Bytes;
};

// Reads the regular file at `path`, at most `maxBytes` bytes of it. Throws EFileError
// when the file cannot be opened or read, is a folder or
// anything but a regular file, or is larger than `maxBytes`. A file that does not
// exist throws too, or with kReturnNothing gives Exists == false.
TFileContents ReadSmallFile(const std::string& path, std::size_t maxBytes,
                            TMissingFile missing = TMissingFile::kThrow);

}  // namespace velmora::platform
