/*
 * Writes whole files, either directly or by way of a temporary file that then takes the target's
 * place. Failures to create and failures to write are thrown as different exceptions, and the
 * replacing function relies on that to decide whether a temporary file is left to delete.
 */
#include "platform/file_stream.h"

#include <windows.h>

#include "platform/windows/error_reason.h"
#include "platform/windows/text_encoding.h"

namespace velmora::platform {

namespace {

// The reason a file could not be created: Windows answers "access denied" for a folder
// in the way too, and "path not found" for a missing folder.
[[noreturn]] void ThrowCreateError(const std::string& path, DWORD error) {
  // Looks at the path again after the failure, since the attributes tell a folder or a read-only
  // file from other causes that share the same error code.
  const DWORD attributes = GetFileAttributesW(Utf8ToWide(path).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    throw EFCreateError(path, "es una carpeta");
  }
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
    throw EFCreateError(path, "es un archivo de solo lectura");
  }
  throw EFCreateError(path,
                      error == ERROR_PATH_NOT_FOUND ? "la carpeta no existe" : Win32Reason(error));
}

}  // namespace

// An existing file is emptied as soon as it is opened, so a failed write leaves it incomplete;
// ReplaceWholeFile keeps the old content until the new is fully written.
void WriteWholeFile(const std::string& path, std::string_view bytes) {
  const HANDLE file = CreateFileW(Utf8ToWide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    ThrowCreateError(path, GetLastError());
  }
  std::size_t written = 0;
  DWORD error = ERROR_SUCCESS;
  while (error == ERROR_SUCCESS && written < bytes.size()) {
    DWORD done = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1 << 20));
    if (!WriteFile(file, bytes.data() + written, want, &done, nullptr)) {
      error = GetLastError();
    } else if (done == 0) {
      // A successful write of no bytes would repeat forever, so it ends the loop as a full disk.
      error = ERROR_DISK_FULL;
    }
    written += done;
  }
  // The file is closed after a failed write too, and the first error is the one kept.
  if (!CloseHandle(file) && error == ERROR_SUCCESS) {
    error = GetLastError();
  }
  if (error != ERROR_SUCCESS) {
    throw EWriteError(path, Win32Reason(error));
  }
}

void ReplaceWholeFile(const std::string& path, std::string_view bytes) {
  const std::wstring target = Utf8ToWide(path);
  const DWORD attributes = GetFileAttributesW(target.c_str());
  // Refuses a folder or read-only file before anything is written. A link passes whatever its
  // other attributes, leaving the outcome to the move below.
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) &&
      !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    throw EFCreateError(path, (attributes & FILE_ATTRIBUTE_DIRECTORY)
                                  ? "es una carpeta"
                                  : "es un archivo de solo lectura");
  }
  // The temporary file shares the target's folder, so the move stays on one volume and needs no
  // copying. For process 4120, "C:\data\a.txt" gives "C:\data\~velmora-4120.tmp"; a bare name
  // gives a file in the current folder.
  const std::string::size_type slash = path.find_last_of("\\/");
  const std::string temporary =
      (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "~velmora-" +
      std::to_string(GetCurrentProcessId()) + ".tmp";
  try {
    WriteWholeFile(temporary, bytes);
  } catch (const EFCreateError& error) {
    throw EFCreateError(path, error.Reason());  // the file's name, not the temporary one's
  } catch (...) {
    // Here the temporary file was created but not completed, so it is removed before the error
    // goes on.
    DeleteFileW(Utf8ToWide(temporary).c_str());
    throw;
  }
  // Replaces a link at `path` itself, never its target.
  if (!MoveFileExW(Utf8ToWide(temporary).c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    // Read before DeleteFileW, which may overwrite the code.
    const DWORD error = GetLastError();
    DeleteFileW(Utf8ToWide(temporary).c_str());
    ThrowCreateError(path, error);
  }
}

// False for a folder, and also when the attributes cannot be read for whatever reason.
bool FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Utf8ToWide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace velmora::platform
