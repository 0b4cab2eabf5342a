// velmora.exe started from a folder where DLLs with the names of the system DLLs it uses
// (comctl32, oleacc, windowscodecs: not among the KnownDLLs) have been planted, and Wine
// told to prefer such native DLLs: none of them is loaded (each would leave a marker
// file), and the window still shows its pictures, decoded by the system's codecs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dll_search.h"
#include "user_session.h"

using namespace velmora::test;

namespace {

// The program under test; another one (say, an older build) as the first argument.
std::wstring g_program = L"" VELMORA_PROGRAM;
const std::wstring kPlanted = L"" VELMORA_PLANTED_DLL;
const wchar_t* const kNames[] = {L"comctl32.dll", L"oleacc.dll", L"windowscodecs.dll"};

std::wstring TempFolder() {
  wchar_t base[MAX_PATH];
  GetTempPathW(MAX_PATH, base);
  const std::wstring folder =
      std::wstring(base) + L"velmora-downloads-" + std::to_wstring(GetCurrentProcessId());
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// How many different colours the screen shows in the window's client rectangle.
int Colours(HWND window, RECT area) {
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&area), 2);
  const HDC dc = GetDC(nullptr);
  std::vector<COLORREF> seen;
  for (int y = area.top; y < area.bottom; y += 2) {
    for (int x = area.left; x < area.right; x += 2) {
      const COLORREF c = GetPixel(dc, x, y);
      if (std::find(seen.begin(), seen.end(), c) == seen.end()) {
        seen.push_back(c);
      }
    }
  }
  ReleaseDC(nullptr, dc);
  return static_cast<int>(seen.size());
}

TEST(DllPlanting, DllsBesideTheProgramAreNeverLoaded) {
  const std::wstring folder = TempFolder();
  const std::wstring program = folder + L"\\velmora.exe";
  const std::wstring marker = folder + L"\\planted-dll-was-loaded";
  ASSERT_TRUE(CopyFileW(g_program.c_str(), program.c_str(), FALSE));
  for (const wchar_t* name : kNames) {
    ASSERT_TRUE(CopyFileW(kPlanted.c_str(), (folder + L"\\" + name).c_str(), FALSE));
  }
  SetEnvironmentVariableW(L"VELMORA_PLANT_MARKER", marker.c_str());
  // The planted DLL does leave its marker when something loads it (under a name of its
  // own: Wine would give its own DLL for a system DLL's name).
  const std::wstring check = folder + L"\\plant-check.dll";
  ASSERT_TRUE(CopyFileW(kPlanted.c_str(), check.c_str(), FALSE));
  const HMODULE planted = LoadLibraryW(check.c_str());
  ASSERT_NE(planted, nullptr);
  FreeLibrary(planted);
  ASSERT_TRUE(Exists(marker));
  DeleteFileW(marker.c_str());
  DeleteFileW(check.c_str());

  // Wine prefers native DLLs for these names, as a real Windows would take the planted
  // ones: WINEDLLOVERRIDES comes with the test's environment (Wine reads it when a
  // process starts, from the Unix environment).
  const DWORD overrides = GetEnvironmentVariableW(L"WINEDLLOVERRIDES", nullptr, 0);
  ASSERT_GT(overrides, 0u) << "run with WINEDLLOVERRIDES=comctl32,oleacc,windowscodecs=n,b";
  {
    const TStartedProgram started(program);
    ASSERT_TRUE(started.Started());
    const HWND window =
        WaitForWindow([&] { return FindTopWindow(started.Id(), L"VelmoraForm"); }, 60000);
    ASSERT_NE(window, nullptr);
    // The logo (32, 16, 48 × 48 in the panel that fills the window) is painted, a
    // picture of many colours, not the panel's gradient alone.
    const HWND panel = FindChild(window, L"VelmoraPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return Colours(panel, RECT{32, 16, 80, 64}) > 20; }, 60000));
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(started.WaitForExit(30000), 0);
  }
  EXPECT_FALSE(Exists(marker)) << "a DLL planted beside the program was loaded";

  for (const wchar_t* name : kNames) {
    DeleteFileW((folder + L"\\" + name).c_str());
  }
  DeleteFileW(program.c_str());
  DeleteFileW(marker.c_str());
  RemoveDirectoryW(folder.c_str());
}

// The restriction itself, in this process: a DLL beside the program is found by its bare
// name before it and not after it. (It cannot be undone: the last test of the program.)
TEST(DllPlanting, AfterTheRestrictionABareNameIsNotLookedForBesideTheProgram) {
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  ASSERT_GT(length, 0u);
  std::wstring beside(self, length);
  beside = beside.substr(0, beside.find_last_of(L'\\') + 1) + L"velmora-beside.dll";
  ASSERT_TRUE(CopyFileW(kPlanted.c_str(), beside.c_str(), FALSE));
  SetEnvironmentVariableW(L"VELMORA_PLANT_MARKER", nullptr);
  const HMODULE before = LoadLibraryW(L"velmora-beside.dll");
  EXPECT_NE(before, nullptr) << "the test's own DLL is not found beside it";
  if (before) {
    FreeLibrary(before);
  }
  velmora::platform::RestrictDllSearch();
  const HMODULE after = LoadLibraryW(L"velmora-beside.dll");
  EXPECT_EQ(after, nullptr) << "a DLL beside the program was loaded by its bare name";
  if (after) {
    FreeLibrary(after);
  }
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  DeleteFileW(beside.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc > 1) {
    const std::string other = argv[1];
    g_program.assign(other.begin(), other.end());
  }
  return RUN_ALL_TESTS();
}
