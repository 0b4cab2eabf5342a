// Why a file operation failed, in Spanish, from its errno value.
#pragma once

#include <string>

namespace velmora::platform {

// "permiso denegado", "no existe", "no queda espacio en el disco", ...
std::string ErrorReason(int error);

}  // namespace velmora::platform
