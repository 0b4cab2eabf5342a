#include "platform/file_stream.h"

#include <windows.h>

#include "platform/windows/text_encoding.h"

namespace velmora::platform {

void WriteWholeFile(const std::string& path, std::string_view bytes) {
  const HANDLE file = CreateFileW(Utf8ToWide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    throw EFCreateError("Unable to create file \"" + path + "\"");
  }
  std::size_t written = 0;
  bool ok = true;
  while (ok && written < bytes.size()) {
    DWORD done = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1 << 20));
    ok = WriteFile(file, bytes.data() + written, want, &done, nullptr) && done > 0;
    written += done;
  }
  const bool closed = CloseHandle(file);
  if (!ok || !closed) {
    throw EWriteError("Stream write error");
  }
}

void ReplaceWholeFile(const std::string& path, std::string_view bytes) {
  const std::wstring target = Utf8ToWide(path);
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) &&
      !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    throw EFCreateError("Unable to create file \"" + path + "\"");
  }
  const std::string::size_type slash = path.find_last_of("\\/");
  const std::string temporary =
      (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "~velmora-" +
      std::to_string(GetCurrentProcessId()) + ".tmp";
  try {
    WriteWholeFile(temporary, bytes);
  } catch (const EFCreateError&) {
    throw EFCreateError("Unable to create file \"" + path + "\"");
  } catch (...) {
    DeleteFileW(Utf8ToWide(temporary).c_str());
    throw;
  }
  // Replaces a link at `path` itself, never its target.
  if (!MoveFileExW(Utf8ToWide(temporary).c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileW(Utf8ToWide(temporary).c_str());
    throw EFCreateError("Unable to create file \"" + path + "\"");
  }
}

bool FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Utf8ToWide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace velmora::platform
