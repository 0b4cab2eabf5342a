#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_stream.h"
#include "platform/linux/error_reason.h"

namespace velmora::platform {

namespace {

// The reason a file could not be created: a missing folder is named as such.
[[noreturn]] void ThrowCreateError(const std::string& path, int error) {
  throw EFCreateError(path, error == ENOENT   ? "la carpeta no existe"
                            : error == EISDIR ? "es una carpeta"
                                              : ErrorReason(error));
}

// Writes all of `bytes` to `fd` and closes it; EWriteError when either fails.
void WriteAllAndClose(int fd, std::string_view bytes, const std::string& path) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t got = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      const int error = got < 0 ? errno : ENOSPC;
      ::close(fd);
      throw EWriteError(path, ErrorReason(error));
    }
    written += static_cast<std::size_t>(got);
  }
  if (::close(fd) != 0) {
    throw EWriteError(path, ErrorReason(errno));
  }
}

}  // namespace

void WriteWholeFile(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) {
    ThrowCreateError(path, errno);
  }
  WriteAllAndClose(fd, bytes, path);
}

void ReplaceWholeFile(const std::string& path, std::string_view bytes) {
  struct stat existing {};
  if (::lstat(path.c_str(), &existing) == 0) {
    // A folder is never replaced; nor is a file that nobody may write (the owner's
    // read-only mark counts for root too, as the read-only attribute does on Windows).
    const bool replaceable =
        S_ISLNK(existing.st_mode) || (S_ISREG(existing.st_mode) && (existing.st_mode & 0222) != 0 &&
                                      ::access(path.c_str(), W_OK) == 0);
    if (!replaceable) {
      throw EFCreateError(
          path, S_ISDIR(existing.st_mode) ? "es una carpeta" : "es un archivo de solo lectura");
    }
  }
  const std::string::size_type slash = path.rfind('/');
  std::string temporary =
      (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + ".velmora-XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    ThrowCreateError(path, errno);
  }
  ::fchmod(fd, 0644);
  try {
    WriteAllAndClose(fd, bytes, path);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    ThrowCreateError(path, error);
  }
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

}  // namespace velmora::platform
