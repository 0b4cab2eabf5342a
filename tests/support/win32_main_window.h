// What the in-process Win32 window tests share: the main window on a fixture table,
// shown, with boxes answered and no page opened, and the message pump between steps.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/velmora/Unit1.h"
#include "forms/win32/native_widget.h"
#include "tables/dump_file_source.h"

namespace velmora::test {

// The test program's application object, set by its main().
inline forms::TApplication* g_app = nullptr;

inline HWND Hwnd(const forms::TControl* control) {
  return control->Native()->hwnd;
}

// Lets the windows process what is pending (painting, sizes).
inline void Pump() {
  MSG message;
  for (int round = 0; round < 5; ++round) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(20);
  }
}

class TMainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::TModalHooks hooks;
    hooks.ExceptionBox = [](const std::string&, const std::string&) { return true; };
    Unit1::ShellOpen = [](const std::string&) { return true; };
    forms::SetModalHooks(hooks);
    Unit1::ReportProbes = [] {
      return TReportProbes{
          tables::DumpFileSource(std::string(VELMORA_FIXTURES_DIR) + "/dumpbin/Asus-UX305LA.bin"),
          [] { return true; }, [] { return true; }};
    };
    g_app->CreateForm(Unit1::Form1);
    form_ = Unit1::Form1;
    form_->Show();
    Pump();
  }
  void TearDown() override {
    g_app->DestroyForms();
    Unit1::Finalize();
    forms::SetModalHooks({});
  }

  TForm1* form_ = nullptr;
};

}  // namespace velmora::test
