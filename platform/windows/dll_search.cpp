/*
 * Narrows the folders searched for DLLs loaded after the call. SetDefaultDllDirectories is looked
 * up at run time, so that the program still starts on a Windows without it.
 */
#include "platform/dll_search.h"

#include <windows.h>

namespace velmora::platform {

void RestrictDllSearch() {
  using TSetDefaultDllDirectories = BOOL(WINAPI*)(DWORD);
  const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
  const auto setDefault =
      kernel32 ? reinterpret_cast<TSetDefaultDllDirectories>(
                     reinterpret_cast<void*>(GetProcAddress(kernel32, "SetDefaultDllDirectories")))
               : nullptr;
  if (!setDefault || !setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) {
    SetDllDirectoryW(L"");  // at least not the current folder
  }
}

}  // namespace velmora::platform
