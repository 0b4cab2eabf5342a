// Functions of the system DLLs that are not among Windows' KnownDLLs (comctl32, oleacc,
// windowscodecs, tbs), and functions newer than the oldest Windows the programs start
// on. The program does not import them: an imported DLL of that kind is looked for
// beside the program first, where any page can leave a file in a Downloads folder, and
// an imported function that the system lacks keeps the program from starting. They are
// loaded at first use from the system folder alone.
#pragma once

#include <windows.h>

namespace velmora::platform {

// The DLL `name` from the system folder (null when it cannot be loaded). Loaded once and
// kept for the life of the program.
HMODULE SystemLibrary(const wchar_t* name);

// The function `function` of the system DLL `library`, as a pointer of type F; null when
// either is missing.
template <class F>
F SystemFunction(const wchar_t* library, const char* function) {
  const HMODULE module = SystemLibrary(library);
  return module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, function)))
                : nullptr;
}

}  // namespace velmora::platform
