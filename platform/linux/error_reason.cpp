/*
 * Maps an errno value to a short Spanish reason that callers append to their own message.
 */
#include "platform/linux/error_reason.h"

#include <cerrno>
#include <string>

namespace velmora::platform {

// The value comes as an argument, so a caller can save errno before a cleanup call such as close
// or unlink changes it.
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
    case EDQUOT:
      return "se ha superado la cuota de disco";
    case EFBIG:
      return "el archivo sería demasiado grande";
    case EBUSY:
    case ETXTBSY:
      return "otro programa lo está usando";
    case EPIPE:
      return "quien lo leía ya no lo lee";
    default:
      // Any other value keeps its number, so that it can still be looked up: 22 gives "error del
      // sistema 22".
      return "error del sistema " + std::to_string(error);
  }
}

}  // namespace velmora::platform
