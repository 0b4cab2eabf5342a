// Why a file operation failed, in Spanish, from Windows' error code.
#pragma once

#include <string>

namespace velmora::platform {

// "permiso denegado", "no existe", "no queda espacio en el disco", ...; for a code not
// named here, Windows' own message.
std::string Win32Reason(unsigned long error);

}  // namespace velmora::platform
