#include "platform/dll_search.h"

namespace velmora::platform {

void RestrictDllSearch() {}  // the dynamic linker does not look beside the program

}  // namespace velmora::platform
