// A DLL that a page could leave in a Downloads folder under a system DLL's name: when any
// process loads it, it leaves a marker file (the path in VELMORA_PLANT_MARKER).
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    wchar_t marker[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"VELMORA_PLANT_MARKER", marker, MAX_PATH);
    if (length > 0 && length < MAX_PATH) {
      const HANDLE file = CreateFileW(marker, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
      if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
      }
    }
  }
  return TRUE;
}
