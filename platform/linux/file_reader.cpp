/*
 * Opens the file first and then checks, through the descriptor, that it is a regular one, so that
 * what was checked is what gets read. ReadAtMost holds the cap and calls back for each chunk;
 * failures leave through FailOnFile, and TUniqueFd closes the descriptor then too.
 */
#include "platform/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/bounded_read.h"
#include "platform/linux/error_reason.h"

namespace velmora::platform {

namespace {

// Closes its descriptor on every path.
class TUniqueFd {
 public:
  explicit TUniqueFd(int fd) : fd_(fd) {}
  ~TUniqueFd() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  // A copy would close the same descriptor twice.
  TUniqueFd(const TUniqueFd&) = delete;
  TUniqueFd& operator=(const TUniqueFd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

TFileContents ReadSmallFile(const std::string& path, std::size_t maxBytes, TMissingFile missing) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer.
  TUniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    // Saved at once, as later calls may change errno.
    const int error = errno;
    // ENOTDIR counts as missing too: a part of the path is a file, so nothing can exist below it.
    if (missing == TMissingFile::kReturnNothing && (error == ENOENT || error == ENOTDIR)) {
      return {};
    }
    FailOnFile("No se puede abrir el archivo", path, ErrorReason(error));
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    FailOnFile("No se puede leer el archivo", path, ErrorReason(errno));
  }
  if (S_ISDIR(info.st_mode)) {
    FailOnFile("No se puede leer", path, ErrorReason(EISDIR));
  }
  if (!S_ISREG(info.st_mode)) {
    FailOnFile("No se puede leer", path, "no es un archivo normal");
  }

  std::vector<std::uint8_t> bytes = ReadAtMost(
      path, maxBytes,
      [&](std::uint8_t* into, std::size_t room) {
        // A signal may interrupt read before any byte arrives (EINTR); only then is it tried
        // again. A result of 0 is the end of the file.
        for (;;) {
          const ssize_t got = ::read(fd.get(), into, room);
          if (got >= 0) {
            return static_cast<std::size_t>(got);
          }
          if (errno != EINTR) {
            FailOnFile("No se puede leer el archivo", path, ErrorReason(errno));
          }
        }
      },
      static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)));
  TFileContents contents;
  contents.Exists = true;
  contents.Bytes = std::move(bytes);
  return contents;
}

}  // namespace velmora::platform
