/*
 * Reads a whole file of limited size into memory. The path is checked first for absence and for
 * being a folder, then the opened handle for being a disk file, and ReadAtMost collects the bytes
 * through a callback around ReadFile.
 */
#include "platform/file_reader.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "platform/bounded_read.h"
#include "platform/windows/error_reason.h"
#include "platform/windows/text_encoding.h"
#include "platform/windows/unique_handle.h"

namespace velmora::platform {

namespace {

// A malformed name or an unreachable network path counts as missing too; other errors, such as
// denied access, are reported even when a missing file is allowed.
bool IsMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
         error == ERROR_INVALID_NAME || error == ERROR_BAD_NETPATH;
}

}  // namespace

TFileContents ReadSmallFile(const std::string& path, std::size_t maxBytes, TMissingFile missing) {
  const std::wstring wide = Utf8ToWide(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    if (missing == TMissingFile::kReturnNothing && IsMissing(error)) {
      return {};
    }
    FailOnFile("No se puede abrir el archivo", path, Win32Reason(error));
  }
  // Checked before opening, because CreateFileW would answer a folder with a plain "access
  // denied".
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    FailOnFile("No se puede leer", path, "es una carpeta, no un archivo");
  }
  // Sharing for writing lets a file be read while another program has it open for writing.
  TUniqueHandle file(CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) {
    FailOnFile("No se puede abrir el archivo", path, Win32Reason(GetLastError()));
  }
  // Device names and pipes can be opened like files, but have no fixed content to read.
  if (GetFileType(file.get()) != FILE_TYPE_DISK) {
    FailOnFile("No se puede leer", path, "no es un archivo normal");
  }

  std::vector<std::uint8_t> bytes =
      ReadAtMost(path, maxBytes, [&](std::uint8_t* into, std::size_t room) {
        DWORD got = 0;
        // Asks for at most 1 MiB (1 << 20) a call, so the size always fits a DWORD; at the end of
        // the file `got` is 0.
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(room, 1 << 20));
        if (!ReadFile(file.get(), into, want, &got, nullptr)) {
          FailOnFile("No se puede leer el archivo", path, Win32Reason(GetLastError()));
        }
        return static_cast<std::size_t>(got);
      });
  TFileContents contents;
  contents.Exists = true;
  contents.Bytes = std::move(bytes);
  return contents;
}

}  // namespace velmora::platform
