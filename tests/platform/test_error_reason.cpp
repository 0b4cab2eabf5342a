// Why a file operation failed, said in Spanish from the system's error number (errno(3),
// POSIX): each reason sends the user to what fixes it.
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/linux/error_reason.h"

namespace velmora::platform {
namespace {

TEST(ErrorReason, EachErrorSaysWhatHappened) {
  const struct {
    int error;
    const char* reason;
  } cases[] = {
      {ENOENT, "no existe"},
      {EACCES, "permiso denegado"},
      {EPERM, "permiso denegado"},
      // A read-only file system is no matter of permissions: sudo would not help.
      {EROFS, "el sistema de archivos es de solo lectura"},
      {ENOSPC, "no queda espacio en el disco"},
      {EISDIR, "es una carpeta, no un archivo"},
      {EDQUOT, "se ha superado la cuota de disco"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorReason(c.error), c.reason) << c.error;
  }
}

}  // namespace
}  // namespace velmora::platform
