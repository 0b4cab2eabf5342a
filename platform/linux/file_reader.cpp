#include "platform/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "smbios/table_source.h"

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
  TUniqueFd(const TUniqueFd&) = delete;
  TUniqueFd& operator=(const TUniqueFd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

[[noreturn]] void Fail(const std::string& what, const std::string& path, const std::string& why) {
  throw ETableSourceError(what + " \"" + path + "\": " + why);
}

}  // namespace

std::string ErrorReason(int error) {
  switch (error) {
    case ENOENT:
      return "no existe";
    case EACCES:
    case EPERM:
      return "permiso denegado";
    case EISDIR:
      return "es una carpeta, no un archivo";
    case ENOTDIR:
      return "una parte de la ruta no es una carpeta";
    case ELOOP:
      return "demasiados enlaces simbólicos";
    case ENAMETOOLONG:
      return "la ruta es demasiado larga";
    case EIO:
      return "error de entrada/salida";
    case ENOSPC:
      return "no queda espacio en el disco";
    case EROFS:
      return "el sistema de archivos es de solo lectura";
    case EMFILE:
    case ENFILE:
      return "hay demasiados archivos abiertos";
    case ENOMEM:
      return "no hay memoria suficiente";
    default:
      return std::strerror(error);
  }
}

TFileContents ReadSmallFile(const std::string& path, std::size_t maxBytes, TMissingFile missing) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer.
  TUniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    const int error = errno;
    if (missing == TMissingFile::kReturnNothing && (error == ENOENT || error == ENOTDIR)) {
      return {};
    }
    Fail("No se puede abrir el archivo", path, ErrorReason(error));
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    Fail("No se puede leer el archivo", path, ErrorReason(errno));
  }
  if (S_ISDIR(info.st_mode)) {
    Fail("No se puede leer", path, ErrorReason(EISDIR));
  }
  if (!S_ISREG(info.st_mode)) {
    Fail("No se puede leer", path, "no es un archivo normal");
  }

  TFileContents contents;
  contents.Exists = true;
  std::vector<std::uint8_t>& bytes = contents.Bytes;
  // sysfs reports sizes that are not the content's, so read until end of file; one byte
  // past the cap is enough to tell that a file is too large.
  const std::size_t limit = maxBytes + 1;
  std::size_t used = 0;
  bytes.resize(std::min<std::size_t>(limit, 64 * 1024));
  for (;;) {
    if (used == bytes.size()) {
      if (bytes.size() == limit) {
        break;
      }
      bytes.resize(std::min(limit, bytes.size() * 2));
    }
    const ssize_t got = ::read(fd.get(), bytes.data() + used, bytes.size() - used);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      Fail("No se puede leer el archivo", path, ErrorReason(errno));
    }
    if (got == 0) {
      break;
    }
    used += static_cast<std::size_t>(got);
  }
  if (used > maxBytes) {
    Fail("No se puede leer el archivo", path,
         "es demasiado grande (más de " + std::to_string(maxBytes) + " bytes)");
  }
  bytes.resize(used);
  return contents;
}

}  // namespace velmora::platform
