// velmora.exe started as a user starts it, watched from outside through its windows.
// Wine's WMI has no SMBIOS table, so the reader fails while the window is created: the
// exception box comes first, titled with the program file's name; after OK the main
// window opens with the report's lines written before the failure, and closing it ends
// the program.
#include <gtest/gtest.h>

#include "user_session.h"

using namespace velmora::test;

namespace {

const std::wstring kProgram = L"" VELMORA_PROGRAM;

TEST(ProgramAsUser, ExceptionBoxFirstThenTheWindowWithThePartialReport) {
  const TStartedProgram program(kProgram);
  ASSERT_TRUE(program.Started());
  const HWND box =
      WaitForWindow([&] { return FindTopWindow(program.Id(), L"#32770"); }, 60000);
  ASSERT_NE(box, nullptr) << "no exception box";
  EXPECT_EQ(WindowText(box), L"velmora");
  const HWND text = GetDlgItem(box, 0xFFFF);  // the message box's text
  const std::wstring message = WindowText(text);
  EXPECT_NE(message.find(L".\n\nPress OK to ignore and risk data corruption.\nPress Cancel to "
                         L"kill the program."),
            std::wstring::npos)
      << std::string(message.begin(), message.end());
  EXPECT_EQ(message.rfind(L"Error", 0), 0u);  // the platform's text (Wine: "Error 0x...")
  EXPECT_EQ(FindTopWindow(program.Id(), L"VelmoraForm"), nullptr);  // not before the box

  PostMessageW(box, WM_COMMAND, IDOK, 0);
  const HWND window =
      WaitForWindow([&] { return FindTopWindow(program.Id(), L"VelmoraForm"); }, 30000);
  ASSERT_NE(window, nullptr) << "no main window after OK";
  EXPECT_EQ(WindowText(window), L"Velmora 1.0");
  const HWND memo = FindChild(window, L"VelmoraEdit");
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(WindowText(memo), L"\r\n  Informaci\u00f3n\r\n" + std::wstring(61, L'-'));

  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(program.WaitForExit(30000), 0);
}

}  // namespace
