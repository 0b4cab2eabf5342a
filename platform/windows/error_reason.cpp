/*
 * Turns a Windows error code into a short Spanish reason, giving related codes the same words and
 * leaving the others to SystemMessage.
 */
#include "platform/windows/error_reason.h"

#include <windows.h>

#include "platform/windows/text_encoding.h"

namespace velmora::platform {

// Take the code from GetLastError straight after the failed call, before another call can
// overwrite it.
std::string Win32Reason(unsigned long error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return "no existe";
    case ERROR_ACCESS_DENIED:
      return "permiso denegado";
    // WriteWholeFile also reports this code for a write that took no bytes.
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return "no queda espacio en el disco";
    case ERROR_WRITE_PROTECT:
      return "el disco está protegido contra escritura";
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
      return "el nombre no es válido";
    case ERROR_FILENAME_EXCED_RANGE:
      return "la ruta es demasiado larga";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return "otro programa lo está usando";
    default:
      return SystemMessage(error);
  }
}

}  // namespace velmora::platform
