// What every window test sets up, whatever the toolkit: a scratch folder with a home,
// a desktop and a program folder, the user's folders and the report's probes pointed at
// them and at a real table, and the modal seams answered and recorded (boxes, the save
// dialog, the menu, modal windows, the shell open), so that nothing waits for a person.
// Created before each test and destroyed after it; the window tests of the form layer
// (GoogleTest, every toolkit) and those of Qt (QTest) share it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/velmora/Unit1.h"
#include "platform/shell_open.h"
#include "platform/user_folders.h"
#include "probe/results_report.h"
#include "support/fake_user_folders.h"
#include "support/temp_dir.h"
#include "tables/dump_file_source.h"

namespace velmora::test {

inline const std::string kWindowFixture =
    std::string(VELMORA_FIXTURES_DIR) + "/dumpbin/Asus-UX305LA.bin";

class TWindowSession {
 public:
  // What the session answers in the toolkit's place: the boxes always (a box would wait
  // for a person); the menu, the save dialog and modal windows too, unless a test of the
  // toolkit shows the real ones (kRealMenusAndDialogs).
  enum TModals { kAnswerAll, kRealMenusAndDialogs };

  explicit TWindowSession(forms::TApplication& app, TModals modals = kAnswerAll) : app_(app) {
    const std::string root = dir.path().string();
    folders.home = platform::JoinPath(root, "home");
    folders.desktop = platform::JoinPath(folders.home, "Escritorio");
    folders.program = platform::JoinPath(root, "bin");
    folders.current = root;
    std::filesystem::create_directories(folders.desktop);
    std::filesystem::create_directories(folders.program);
    probes = TReportProbes{tables::DumpFileSource(kWindowFixture), [] { return true; },
                           [] { return true; }};
    Unit1::UserFolders = &folders;
    Unit1::ReportProbes = [this] { return probes; };
    Unit1::ShellOpen = [this](const std::string& target) {
      opened.push_back(target);
      return true;
    };
    hooks.ExceptionBox = [this](const std::string& title, const std::string& text) {
      errorBoxes.emplace_back(title, text);
      return true;  // OK: go on
    };
    hooks.MessageBox = [this](const std::string& text) { messages.push_back(text); };
    if (modals == kAnswerAll) {
      hooks.SaveDialog = [this](forms::TSaveDialog& dialog) {
        return saveAnswer ? saveAnswer(dialog) : false;
      };
      hooks.PopupMenu = [this](forms::TPopupMenu& menu, forms::TPoint) {
        ++menusShown;
        if (menuChoice >= 0) {
          menu.Items().at(static_cast<std::size_t>(menuChoice))->Click();
        }
      };
      hooks.ShowModal = [this](forms::TForm& form) {
        if (modalAnswer) {
          modalAnswer(form);
        }
        return 2;
      };
    }
    forms::SetModalHooks(hooks);
  }

  ~TWindowSession() {
    app_.DestroyForms();
    Unit1::Finalize();
    forms::SetModalHooks({});
    Unit1::ShellOpen = platform::ShellOpen;
    Unit1::UserFolders = &platform::SystemUserFolders();
  }

  TWindowSession(const TWindowSession&) = delete;
  TWindowSession& operator=(const TWindowSession&) = delete;

  // The main window, created as the program creates it.
  TForm1* CreateWindow() {
    app_.CreateForm(Unit1::Form1);
    return Unit1::Form1;
  }

  // The report that the window should show for `probes`.
  std::vector<std::string> ExpectedReport() const {
    TStringListSink sink;
    CollectData(sink, probes);
    return sink.Lines();
  }

  // Sets the seams again after a test changed `hooks`.
  void ApplyHooks() { forms::SetModalHooks(hooks); }

  TTempDir dir;
  TFakeUserFolders folders;
  TReportProbes probes;
  forms::TModalHooks hooks;
  std::vector<std::string> messages;                            // information boxes
  std::vector<std::pair<std::string, std::string>> errorBoxes;  // exception boxes
  std::vector<std::string> opened;                              // what the shell opened
  std::function<bool(forms::TSaveDialog&)> saveAnswer;          // the save dialog's answer
  std::function<void(forms::TForm&)> modalAnswer;               // stands for a modal window
  int menuChoice = -1;                                          // the item the menu chooses
  int menusShown = 0;

 private:
  forms::TApplication& app_;
};

}  // namespace velmora::test
