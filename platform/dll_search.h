// Where the program's DLLs come from. On Windows a DLL that is not one of the system's
// KnownDLLs is looked for first beside the program, where a downloaded file may lie:
// the search is restricted to the system folder, first thing at start.
#pragma once

namespace velmora::platform {

// Restricts the DLL search of the process to the system folder (SetDefaultDllDirectories,
// where Windows has it: 7 with its 2011 update and later); elsewhere takes the current
// folder out of it. Nothing to do on Linux.
void RestrictDllSearch();

}  // namespace velmora::platform
