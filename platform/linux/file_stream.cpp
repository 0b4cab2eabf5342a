#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_stream.h"

namespace velmora::platform {

namespace {

[[noreturn]] void ThrowCreateError(const std::string& path) {
  throw EFCreateError("Unable to create file \"" + path + "\"");
}

// Writes all of `bytes` to `fd` and closes it; EWriteError when either fails.
void WriteAllAndClose(int fd, std::string_view bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t got = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      ::close(fd);
      throw EWriteError("Stream write error");
    }
    written += static_cast<std::size_t>(got);
  }
  if (::close(fd) != 0) {
    throw EWriteError("Stream write error");
  }
}

}  // namespace

void WriteWholeFile(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) {
    ThrowCreateError(path);
  }
  WriteAllAndClose(fd, bytes);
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
      ThrowCreateError(path);
    }
  }
  const std::string::size_type slash = path.rfind('/');
  std::string temporary =
      (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + ".velmora-XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    ThrowCreateError(path);
  }
  ::fchmod(fd, 0644);
  try {
    WriteAllAndClose(fd, bytes);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    ThrowCreateError(path);
  }
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

}  // namespace velmora::platform
