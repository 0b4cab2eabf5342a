// velmora.exe started as a user starts it, watched from outside through its windows.
// Wine's WMI has no SMBIOS table; the program then reads the firmware table
// (GetSystemFirmwareTable, Wine's own), so the window opens with the whole report and no
// box, and closing it ends the program.
#include <gtest/gtest.h>

#include "probe/report_texts.h"
#include "user_session.h"

using namespace velmora::test;

namespace {

const std::wstring kProgram = L"" VELMORA_PROGRAM;

TEST(ProgramAsUser, WindowOpensWithTheWholeReportFromTheFirmwareTable) {
  const TStartedProgram program(kProgram);
  ASSERT_TRUE(program.Started());
  const HWND window =
      WaitForWindow([&] { return FindTopWindow(program.Id(), L"VelmoraForm"); }, 60000);
  ASSERT_NE(window, nullptr) << "no main window";
  EXPECT_EQ(FindTopWindow(program.Id(), L"#32770"), nullptr);  // no exception box
  EXPECT_EQ(WindowText(window), L"Velmora 1.0");
  const HWND memo = FindChild(window, L"VelmoraEdit");
  ASSERT_NE(memo, nullptr);
  const std::wstring report = WindowText(memo);
  const std::wstring rule(61, L'-');
  EXPECT_EQ(report.rfind(L"\r\n  Informaci\u00f3n\r\n" + rule + L"\r\n  Procesador  \u00bb ", 0),
            0u);
  EXPECT_NE(report.find(L"\r\n  Placa Madre \u00bb "), std::wstring::npos);
  EXPECT_NE(report.find(L"\r\n  Resultados\r\n" + rule + L"\r\n  Tu Procesador Soporta :  "),
            std::wstring::npos);
  // Each build is tested in a Wine prefix of its own width.
  const std::string system =
      sizeof(void*) == 8 ? velmora::texts::kSystem64 : velmora::texts::kSystem32;
  EXPECT_NE(report.find(L"\r\n" + std::wstring(system.begin(), system.end()) + L"\r\n"),
            std::wstring::npos);
  EXPECT_NE(report.find(L"  Tarnwick\u00ae 2017 - Todos los derechos reservados."),
            std::wstring::npos);

  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(program.WaitForExit(30000), 0);
}

}  // namespace
