#include "platform/os_bitness.h"

#include <windows.h>

#include "platform/windows/text_encoding.h"

namespace velmora::platform {

bool DirectoryExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Utf8ToWide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The fixed path: only 64-bit Windows has the folder for its 32-bit programs.
bool OperatingSystemIs64Bit() {
  return DirectoryExists("c:\\windows\\syswow64");
}

}  // namespace velmora::platform
