// The Windows 11 window on every toolkit (Qt offscreen on Linux, Win32 under Wine): for
// machines modelled to give each verdict, and a 32-bit system, the window says what
// velmora-report --requisitos prints for the same facts; "Guardar informe…" and
// "Copiar" give the command's text; Escape, Enter and "Cerrar" close it and Tab moves
// between the buttons; with the longest texts it still fits a 1024 × 768 screen.
// Screenshots of each verdict go to the artifacts folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/machine_probes.h"
#include "app/report/report_command.h"
#include "app/report_file.h"
#include "app/windows11_window/windows11_form.h"
#include "capture/capture.h"
#include "probe/text_layout.h"
#include "support/fake_user_folders.h"
#include "support/modelled_machines.h"
#include "support/temp_dir.h"
#include "tables/dump_file_source.h"
#include "windows11/section.h"

#if defined(_WIN32)
#include <windows.h>

#include "forms/win32/native_widget.h"
#include "support/win32_accessible_tree.h"
#include "support/win32_dpi.h"
#include "support/win32_screenshot.h"
#else
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include "forms/qt/native_widget.h"
#endif

using namespace velmora;
using test::Capable;
using test::Known;
using windows11::TFacts;

namespace {

forms::TApplication* g_app = nullptr;

const std::string kFixture = std::string(VELMORA_FIXTURES_DIR) + "/dumpbin/Asus-UX305LA.bin";

// ---- What differs between the toolkits: keys, the clipboard, screenshots ----------------

enum class TKey { kEscape, kEnter, kTab, kHome, kEnd };

#if defined(_WIN32)
HWND Hwnd(const forms::TControl* control) {
  return control->Native()->hwnd;
}
WPARAM KeyCode(TKey key) {
  switch (key) {
    case TKey::kEscape:
      return VK_ESCAPE;
    case TKey::kEnter:
      return VK_RETURN;
    case TKey::kHome:
      return VK_HOME;
    case TKey::kEnd:
      return VK_END;
    case TKey::kTab:
      break;
  }
  return VK_TAB;
}
// A key pressed on the control, handled before this returns.
void PressKey(const forms::TControl* control, TKey key) {
  SendMessageW(Hwnd(control), WM_KEYDOWN, KeyCode(key), 0);
}
// The keys reach the control that has the focus once the window's loop runs, as typed:
// each goes to the window that has the focus when the one before it has been handled (a
// timer's message comes only once the queue is empty).
std::vector<WPARAM> g_keys;
std::size_t g_nextKey = 0;
void CALLBACK TypeNextKey(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (g_nextKey == g_keys.size()) {
    return;
  }
  if (const HWND focus = GetFocus()) {  // none until the window is active
    PostMessageW(focus, WM_KEYDOWN, g_keys[g_nextKey++], 0);
  }
  SetTimer(nullptr, 0, 0, TypeNextKey);
}
void TypeOnceShown(forms::TForm*, forms::TControl*, std::vector<TKey> keys) {
  g_keys.clear();
  g_nextKey = 0;
  for (TKey key : keys) {
    g_keys.push_back(KeyCode(key));
  }
  SetTimer(nullptr, 0, 0, TypeNextKey);
}
std::string ClipboardText() {
  std::string text;
  if (OpenClipboard(nullptr)) {
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
        text.resize(static_cast<std::size_t>(size > 0 ? size - 1 : 0));
        WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
        GlobalUnlock(data);
      }
    }
    CloseClipboard();
  }
  return text;
}
// The window as the screen shows it, saved as a BMP; the DPI in its name.
void SaveScreenshot(forms::TForm* form, const std::string& name) {
  form->Show();
  RedrawWindow(Hwnd(form), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  std::filesystem::create_directories(std::filesystem::path(VELMORA_ARTIFACTS_DIR));
  test::SaveBmp(test::Screenshot(Hwnd(form)), std::string(VELMORA_ARTIFACTS_DIR) + "/windows11-" +
                                                  name + "-" + std::to_string(dpi) + "dpi.bmp");
}
// The screen's work area, in the units ClientToScreen gives (the display's pixels).
forms::TRect WorkArea() {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return {work.left, work.top, work.right, work.bottom};
}
// A window still open after this long has not taken the keys: it is closed, the test
// fails.
bool g_timedOut = false;
void CALLBACK Watchdog(HWND, UINT, UINT_PTR, DWORD) {
  g_timedOut = true;
  if (g_app && g_app->MainForm()) {
    g_app->MainForm()->Close();
  }
}
void RunWithWatchdog() {
  g_timedOut = false;
  const UINT_PTR timer = SetTimer(nullptr, 0, 20000, Watchdog);
  g_app->Run();
  KillTimer(nullptr, timer);
}
#else
QWidget* Widget(const forms::TControl* control) {
  return control->Native()->widget.data();
}
Qt::Key KeyCode(TKey key) {
  switch (key) {
    case TKey::kEscape:
      return Qt::Key_Escape;
    case TKey::kEnter:
      return Qt::Key_Return;
    case TKey::kHome:
      return Qt::Key_Home;
    case TKey::kEnd:
      return Qt::Key_End;
    case TKey::kTab:
      break;
  }
  return Qt::Key_Tab;
}
void PressKey(const forms::TControl* control, TKey key) {
  QTest::keyClick(Widget(control), KeyCode(key));
}
// The keys go to the window's focus widget, as they would once it is active.
void TypeOnceShown(forms::TForm* form, forms::TControl*, std::vector<TKey> keys) {
  QTimer::singleShot(0, [form, keys] {
    for (TKey key : keys) {
      QWidget* focused = Widget(form)->focusWidget();
      if (!focused) {
        return;  // the watchdog ends the test
      }
      QTest::keyClick(focused, KeyCode(key));
    }
  });
}
std::string ClipboardText() {
  return QGuiApplication::clipboard()->text().toStdString();
}
forms::TRect WorkArea() {
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  return {work.left(), work.top(), work.left() + work.width(), work.top() + work.height()};
}
void SaveScreenshot(forms::TForm* form, const std::string& name) {
  QCoreApplication::sendPostedEvents();  // the layouts the last changes asked for
  QDir().mkpath(VELMORA_ARTIFACTS_DIR);
  const qreal ratio = qApp->devicePixelRatio();
  const std::string scale = ratio == 1 ? "" : "@" + QString::number(ratio).toStdString();
  Widget(form)->grab().save(QString::fromStdString(std::string(VELMORA_ARTIFACTS_DIR) +
                                                   "/windows11-" + name + scale + ".png"));
}
bool g_timedOut = false;
void RunWithWatchdog() {
  g_timedOut = false;
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [] {
    g_timedOut = true;
    g_app->MainForm()->Close();
  });
  watchdog.start(20000);
  g_app->Run();
}
#endif

// ---- The machine, the command and the window ----------------------------------------

// The report's probes on a real table; the Windows 11 facts as modelled.
TReportProbes Probes() {
  TReportProbes probes{tables::DumpFileSource(kFixture), [] { return true; }, [] { return true; }};
  probes.assessProcessor = [] { return TReadiness{}; };
  return probes;
}

// What velmora-report --requisitos prints for `probes` and the Windows 11 facts, line by
// line.
std::vector<std::string> CommandLines(const TReportProbes& probes, const TWindows11Probe& facts) {
  test::TTempDir dir;
  const std::string out = (dir.path() / "out.txt").string();
  std::FILE* file = std::fopen(out.c_str(), "wb");
  std::FILE* err = std::tmpfile();
  RunReportCommand({"--requisitos"}, probes, file, err, facts);
  std::fclose(file);
  std::fclose(err);
  const auto bytes = test::ReadFileBytes(out);
  std::vector<std::string> lines;
  std::string line;
  for (const char c : bytes) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') {
        line.pop_back();
      }
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  return lines;
}
std::vector<std::string> CommandLines(const TFacts& facts) {
  return CommandLines(Probes(), [facts](const std::optional<TRawSMBiosTable>&) { return facts; });
}

// `label` and `text` laid out as the command lays out a line.
std::vector<std::string> AsReportLines(const std::string& label, const std::string& text) {
  TStringListSink sink;
  AddLabelledLines(sink, label, text);
  return sink.Lines();
}

// Whether `part` stands in `lines` as consecutive lines, after line `from`; where it ends.
std::size_t FindRun(const std::vector<std::string>& lines, const std::vector<std::string>& part,
                    std::size_t from) {
  for (std::size_t i = from; i + part.size() <= lines.size(); ++i) {
    if (std::equal(part.begin(), part.end(), lines.begin() + static_cast<std::ptrdiff_t>(i))) {
      return i + part.size();
    }
  }
  return std::string::npos;
}

// Every control inside its area, none over another: the question, the verdict, the
// box of rows and advice and the buttons inside the client area; the rows one below
// the other inside the box's content, the texts wrapped within their columns; the
// buttons in a row below the box.
void ExpectApart(const std::vector<const forms::TControl*>& controls, int width, int height,
                 const char* area) {
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const forms::TControl& a = *controls[i];
    EXPECT_GE(a.Left(), 0) << area << " " << i;
    EXPECT_GE(a.Top(), 0) << area << " " << i;
    EXPECT_LE(a.Left() + a.Width(), width) << area << " " << i;
    EXPECT_LE(a.Top() + a.Height(), height) << area << " " << i;
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      const forms::TControl& b = *controls[j];
      const bool apart = a.Left() + a.Width() <= b.Left() || b.Left() + b.Width() <= a.Left() ||
                         a.Top() + a.Height() <= b.Top() || b.Top() + b.Height() <= a.Top();
      EXPECT_TRUE(apart) << area << ": controls " << i << " and " << j << " overlap";
    }
  }
}

void ExpectLaidOut(const TWindows11Form& form) {
  std::vector<const forms::TControl*> window = {
      form.VerdictPicture, form.QuestionLabel, form.VerdictLabel, form.Details,
      form.SaveButton,     form.CopyButton,    form.CloseButton};
  for (const forms::TControl* label : {form.RunningWindowsLabel, form.CleanInstallLabel}) {
    if (label) {
      window.push_back(label);
    }
  }
  ExpectApart(window, form.ClientWidth(), form.ClientHeight(), "window");
  std::vector<const forms::TControl*> details;
  for (const TWindows11Form::TRow& row : form.Rows) {
    details.insert(details.end(), {row.Picture, row.Label, row.Text});
  }
  for (const forms::TControl* label : form.AdviceLabels) {
    details.push_back(label);
  }
  if (form.AdviceHeading) {
    details.push_back(form.AdviceHeading);
  }
  ExpectApart(details, form.Details->Width(), form.Details->ContentHeight(), "details");
  // The answer in large type: its line taller than a row's.
  EXPECT_GT(form.VerdictLabel->Height(), form.Rows.at(1).Text->Height());
  EXPECT_EQ(form.VerdictPicture->Width(), 48);
  EXPECT_EQ(form.Rows.at(0).Picture->Width(), 24);
  EXPECT_EQ(form.SaveButton->Caption(), "Guardar informe\u2026");
  EXPECT_EQ(form.CopyButton->Caption(), "Copiar");
  EXPECT_EQ(form.CloseButton->Caption(), "Cerrar");
}

class Windows11Window : public ::testing::Test {
 protected:
  Windows11Window() {
    folders_.home = dir_.path().string();
    folders_.desktop = (dir_.path() / "Escritorio").string();
    std::filesystem::create_directories(folders_.desktop);
    windows11_window::UserFolders = &folders_;
    hooks_.SaveDialog = [this](forms::TSaveDialog& dialog) {
      dialogs_.push_back({dialog.InitialDir, dialog.FileName, dialog.Filter, dialog.DefaultExt});
      if (saveTo_.empty()) {
        return false;
      }
      dialog.FileName = saveTo_;
      return true;
    };
    forms::SetModalHooks(hooks_);
  }
  ~Windows11Window() override {
    g_app->DestroyForms();
    windows11_window::Check = machineCheck_;
    forms::SetModalHooks({});
    windows11_window::UserFolders = &platform::SystemUserFolders();
  }

  TWindows11Form* Open(const TFacts& facts) {
    windows11_window::Check = [this, facts] {
      return CollectRequirementsReport(Probes(),
                                       [this, facts](const std::optional<TRawSMBiosTable>& table) {
                                         tableGiven_ = table.has_value();
                                         return facts;
                                       });
    };
    TWindows11Form* form = nullptr;
    g_app->CreateForm(form);
    return form;
  }

  const std::function<TRequirementsReport()> machineCheck_ = windows11_window::Check;
  test::TTempDir dir_;
  test::TFakeUserFolders folders_;
  forms::TModalHooks hooks_;
  struct TDialogShown {
    std::string InitialDir, FileName, Filter, DefaultExt;
  };
  std::vector<TDialogShown> dialogs_;
  std::string saveTo_;
  bool tableGiven_ = false;  // the check was given the table the report read
};

TFacts AfterSetup() {
  TFacts f = Capable();  // Secure Boot and TPM 2.0 switched off, booting the legacy way
  f.firmware = Known(windows11::TFirmware::kBios);
  f.secureBoot = {};
  f.tpmFound = Known(false);
  f.tpmVersion.reset();
  return f;
}
TFacts NotCapable() {
  TFacts f = Capable();  // a Core i7-7500U: family 6, model 8Eh, stepping 9
  f.processor = {"GenuineIntel", 6, 0x8E, 9};
  f.brand = "Intel(R) Core(TM) i7-7500U CPU @ 2.70GHz";
  return f;
}
TFacts Undetermined() {
  TFacts f = Capable();  // read without root, in a container
  f.tableRead = false;
  f.tpmFound = windows11::TMeasured<bool>::Unknown("no se ve /sys: se ve fuera de un contenedor",
                                                   windows11::TAction::kMoreRights);
  return f;
}
TFacts OnWindows10() {
  TFacts f = NotCapable();  // the Windows 10 22H2 it runs keeps its updates with ESU
  f.runningWindows = windows11::TWindowsRelease{10, 0, 19045};
  return f;
}
TFacts ThirtyTwoBit() {
  TFacts f = Capable();
  f.system64Bit = false;
  return f;
}
// The longest texts: every requirement unknown or failing for its longest reason, with
// advice for each, under a hypervisor, on a 32-bit system.
TFacts Longest() {
  TFacts f;
  f.processor = {"GenuineIntel", 6, 0x8E, 9};
  f.brand = "Intel(R) Pentium(R) CPU 4415Y @ 1.60GHz";
  f.hypervisor = true;
  f.system64Bit = false;
  f.logicalProcessors = windows11::TMeasured<unsigned>::Unknown(
      "/proc/cpuinfo no cuenta los procesadores", windows11::TAction::kMoreRights);
  f.maxMhz = Known(800u);
  f.installedBytes = windows11::TMeasured<std::uint64_t>::Unknown(
      "como root, la tabla del firmware dice lo instalado", windows11::TAction::kMoreRights);
  f.usableBytes = Known(3 * windows11::kGiB + windows11::kGiB / 2);
  f.systemDiskBytes = Known(std::uint64_t{32} * windows11::kGiB);
  f.partitionStyle = Known(windows11::TPartitionStyle::kMbr);
  f.firmware = Known(windows11::TFirmware::kBios);
  f.tpmFound = Known(true);
  f.tpmVersion = 1;
  f.tableTpmUpgradable = true;
  return f;
}

const struct {
  const char* name;
  TFacts (*facts)();
  windows11::TVerdict verdict;
} kMachines[] = {
    {"capable", Capable, windows11::TVerdict::kCapable},
    {"after-setup", AfterSetup, windows11::TVerdict::kCapableAfterSetup},
    {"not-capable", NotCapable, windows11::TVerdict::kNotCapable},
    {"undetermined", Undetermined, windows11::TVerdict::kUndetermined},
    {"32-bit", ThirtyTwoBit, windows11::TVerdict::kCapable},
    {"windows-10", OnWindows10, windows11::TVerdict::kNotCapable},
    {"longest", Longest, windows11::TVerdict::kNotCapable},
};

TEST_F(Windows11Window, SaysWhatTheCommandPrintsForEachVerdict) {
  for (const auto& machine : kMachines) {
    SCOPED_TRACE(machine.name);
    const TFacts facts = machine.facts();
    const std::vector<std::string> command = CommandLines(facts);
    TWindows11Form* form = Open(facts);
    ASSERT_TRUE(form->Report().windows11);
    EXPECT_EQ(form->Report().windows11->verdict, machine.verdict);
    EXPECT_EQ(form->Report().lines, command);
    EXPECT_TRUE(tableGiven_);
    EXPECT_EQ(form->Caption(), "Velmora: \u00bfWindows 11?");

    // What the window shows, laid out as the command lays out its lines, stands in the
    // command's output in the same order.
    std::size_t at = FindRun(command, {"  Windows 11"}, 0);
    at = FindRun(command, AsReportLines(windows11::kVerdictLabel, form->VerdictLabel->Caption()),
                 at);
    EXPECT_NE(at, std::string::npos) << form->VerdictLabel->Caption();
    // The running Windows, where one runs ("Tu Windows: …").
    EXPECT_EQ(form->RunningWindowsLabel != nullptr, facts.runningWindows.has_value());
    if (form->RunningWindowsLabel) {
      const std::string caption = form->RunningWindowsLabel->Caption();
      ASSERT_EQ(caption.rfind("Tu Windows: ", 0), 0u) << caption;
      at = FindRun(command, AsReportLines(windows11::kRunningWindowsLabel, caption.substr(12)), at);
      EXPECT_NE(at, std::string::npos) << caption;
    }
    EXPECT_EQ(form->CleanInstallLabel != nullptr, facts.system64Bit == false);
    if (form->CleanInstallLabel) {
      at = FindRun(command, AsReportLines("  ", form->CleanInstallLabel->Caption()), at);
      EXPECT_NE(at, std::string::npos);
    }
    // The requirements, and the 2023 certificates' line after Secure Boot's.
    const std::vector<windows11::TRequirementResult> requirements =
        windows11::SectionLines(*form->Report().windows11);
    ASSERT_EQ(form->Rows.size(), form->Report().windows11->requirements.size() + 1);
    ASSERT_EQ(form->Rows.size(), requirements.size());
    for (std::size_t i = 0; i < form->Rows.size(); ++i) {
      const TWindows11Form::TRow& row = form->Rows[i];
      EXPECT_EQ(row.Label->Caption(), PlainLabel(requirements[i].label));
      at = FindRun(command, AsReportLines(requirements[i].label, row.Text->Caption()), at);
      EXPECT_NE(at, std::string::npos) << row.Text->Caption();
    }
    // "Qué hacer": each advice line of the command, in the rows' order, with who acts.
    std::size_t advice = 0;
    for (const auto& requirement : windows11::SectionAdvice(*form->Report().windows11)) {
      ASSERT_LT(advice, form->AdviceLabels.size());
      const std::string caption = form->AdviceLabels[advice++]->Caption();
      const std::string sentence = caption.substr(0, caption.find("\r\n"));
      at = FindRun(command, AsReportLines("  ", sentence), at);
      EXPECT_NE(at, std::string::npos) << sentence;
      EXPECT_NE(
          caption.find("\r\nQui\u00e9n: " + std::string(windows11::ActionText(requirement.action))),
          std::string::npos);
    }
    if (const std::string& note = form->Report().windows11->runningWindowsNote; !note.empty()) {
      ASSERT_LT(advice, form->AdviceLabels.size());
      EXPECT_EQ(form->AdviceLabels[advice++]->Caption(), note);
      at = FindRun(command, AsReportLines("  ", note), at);
      EXPECT_NE(at, std::string::npos) << note;
    }
    EXPECT_EQ(advice, form->AdviceLabels.size());
    EXPECT_EQ(form->AdviceHeading != nullptr, advice > 0);
    ExpectLaidOut(*form);

    // The whole window on a 1024 × 768 screen's work area (less a task bar and the
    // window's frame), at the display's pixels.
    EXPECT_LE(form->ClientWidth(), 1000);
    EXPECT_LE(form->ClientHeight(), 768 - 48 - 40);
    SaveScreenshot(form, machine.name);
    g_app->DestroyForms();
  }
}

// This machine as the program itself measures it (under Wine, the prefix's answers):
// the window and the command say the same.
TEST_F(Windows11Window, SaysWhatTheCommandSaysOnThisMachine) {
  const TCpuidSnapshot processor = ReadCpuidSnapshot();
  const std::vector<std::string> command =
      CommandLines(MachineProbes(processor), [&processor](const std::optional<TRawSMBiosTable>& t) {
        return MachineWindows11Facts(processor, t);
      });
  TWindows11Form* form = nullptr;
  g_app->CreateForm(form);
  EXPECT_EQ(form->Report().lines, command);
  ASSERT_TRUE(form->Report().windows11);
  EXPECT_EQ(form->VerdictLabel->Caption(), form->Report().windows11->verdictText);
}

// On Windows 11 the question is not whether the machine can move to it, but whether it
// meets the requirements of its next versions; the section names this Windows.
TEST_F(Windows11Window, OnWindows11ItAsksAboutTheNextVersions) {
  TFacts facts = Capable();
  facts.runningWindows = windows11::TWindowsRelease{10, 0, 26100};  // Windows 11 24H2
  facts.windowsIdentity =
      windows11::TWindowsIdentity{"Professional", "24H2", "Client", 2605, 0x8664};
  facts.today = std::chrono::sys_days(std::chrono::year(2026) / 12 / 18);
  TWindows11Form* form = Open(facts);
  EXPECT_EQ(form->QuestionLabel->Caption(),
            "\u00bfCumple este equipo los requisitos de las pr\u00f3ximas versiones de Windows "
            "11?");
  std::string flat;
  for (const std::string& line : form->Report().lines) {
    flat += line + "\n";
  }
  EXPECT_NE(flat.find("  Tu Windows            :  Windows 11 Pro 24H2 (26100.2605,"),
            std::string::npos)
      << flat;
  // Whether this Windows 11 still gets updates, beside the answer (Microsoft's lifecycle
  // page for Windows 11 Home and Pro: 24H2's end on 13 October 2026).
  ASSERT_TRUE(form->RunningWindowsLabel);
  EXPECT_EQ(form->RunningWindowsLabel->Caption(),
            "Tu Windows: Windows 11 Pro 24H2 (26100.2605, x64); sin actualizaciones desde el 13 "
            "de octubre de 2026: Windows Update instala la versi\u00f3n nueva");
  facts.runningWindows = windows11::TWindowsRelease{10, 0, 19045};  // Windows 10 22H2
  EXPECT_EQ(Open(facts)->QuestionLabel->Caption(), "\u00bfPuede este equipo pasar a Windows 11?");
}

// A captured machine (velmora-windows11 --desde-captura): the window says what the
// machine printed when it was captured, on this system too.
TEST_F(Windows11Window, ShowsACapturedMachineAsItPrintedIt) {
  const std::filesystem::path machine =
      std::filesystem::path(VELMORA_FIXTURES_DIR) / "captures" / "vm-uefi-snake";
  windows11_window::Check = windows11_window::CaptureCheck((machine / "capture.json").string());
  TWindows11Form* form = nullptr;
  g_app->CreateForm(form);
  std::ifstream in(machine / "requisitos.txt", std::ios::binary);
  std::vector<std::string> printed;
  for (std::string line; std::getline(in, line);) {
    printed.push_back(line);
  }
  EXPECT_EQ(form->Report().lines, printed);
  ASSERT_TRUE(form->Report().windows11);
  EXPECT_EQ(form->VerdictLabel->Caption(), form->Report().windows11->verdictText);
  EXPECT_THROW(windows11_window::CaptureCheck((machine / "origin.txt").string()),
               capture::ECaptureError);
}

TEST_F(Windows11Window, SavesAndCopiesTheCommandsText) {
  const TFacts facts = NotCapable();
  const std::string expected = ReportFileText(CommandLines(facts));
  TWindows11Form* form = Open(facts);

  form->SaveButton->Click();  // cancelled: nothing written
  ASSERT_EQ(dialogs_.size(), 1u);
  EXPECT_EQ(dialogs_[0].InitialDir, folders_.desktop);
  EXPECT_EQ(dialogs_[0].FileName, "usuario_WINDOWS11.txt");
  EXPECT_EQ(dialogs_[0].Filter, "Texto (*.txt)|*.txt");
  EXPECT_EQ(dialogs_[0].DefaultExt, "txt");
  EXPECT_TRUE(std::filesystem::is_empty(folders_.desktop));

  saveTo_ = platform::JoinPath(folders_.desktop, "usuario_WINDOWS11.txt");
  form->SaveButton->Click();
  const auto bytes = test::ReadFileBytes(saveTo_);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
  // Where it went: the file's name and its folder's.
  EXPECT_EQ(form->StatusLabel->Caption(),
            "Informe guardado: \u00abusuario_WINDOWS11.txt\u00bb, en \u00ab" +
                std::filesystem::path(folders_.desktop).filename().string() + "\u00bb.");

  // A place that cannot be written: the window says so, and nothing else happens.
  saveTo_ = platform::JoinPath(platform::JoinPath(folders_.desktop, "no-existe"), "x.txt");
  form->SaveButton->Click();
  EXPECT_EQ(form->StatusLabel->Caption(), "No se pudo guardar: la carpeta no existe.");

  form->CopyButton->Click();
  std::string copied = expected;
#if !defined(_WIN32)
  for (std::size_t at; (at = copied.find("\r\n")) != std::string::npos;) {
    copied.erase(at, 1);  // the system's line breaks
  }
#endif
  EXPECT_EQ(ClipboardText(), copied);
  EXPECT_EQ(form->StatusLabel->Caption(), "Informe copiado.");
}

TEST_F(Windows11Window, KeysAndCerrarCloseItAndTabMovesBetweenTheButtons) {
  const struct {
    const char* what;
    std::vector<TKey> keys;
    std::size_t dialogs;  // save dialogs shown (answered: cancelled)
  } typed[] = {
      {"Tab from \"Cerrar\", which has the focus first, round to \"Guardar informe\u2026\"; "
       "Enter presses it, Escape closes the window",
       {TKey::kTab, TKey::kEnter, TKey::kEscape},
       1},
      {"Enter alone presses the default button, \"Cerrar\"", {TKey::kEnter}, 0},
  };
  TWindows11Form* form = nullptr;
  for (const auto& t : typed) {
    SCOPED_TRACE(t.what);
    dialogs_.clear();
    form = Open(Capable());
    std::vector<TKey> keys = t.keys;
    if (form->Details->ContentHeight() > form->Details->Height() && keys.front() == TKey::kTab) {
      keys.insert(keys.begin(), TKey::kTab);  // a box that scrolls is a tab stop before them
    }
    TypeOnceShown(form, form->CloseButton, keys);
    RunWithWatchdog();
    EXPECT_FALSE(g_timedOut);
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(dialogs_.size(), t.dialogs);
    g_app->DestroyForms();
  }

  form = Open(Capable());
  form->Show();
  form->CloseButton->Click();
  EXPECT_FALSE(form->Visible());
}

// On the screen it opens on, the whole window fits the work area, whatever the
// display's size and scale (the runs on 1024 × 768 and 1366 × 768 at 100 % to 200 %):
// the question, the verdict and the buttons show; the rows and advice that do not fit
// scroll, to the last advice, and the keys scroll them.
TEST_F(Windows11Window, FitsTheWorkAreaAndScrollsTheRest) {
  TWindows11Form* form = Open(Longest());
  form->Show();
  const forms::TRect work = WorkArea();
  const forms::TPoint topLeft = form->ClientToScreen({0, 0});
  const forms::TPoint bottomRight =
      form->CloseButton->ClientToScreen({form->CloseButton->Width(), form->CloseButton->Height()});
  EXPECT_GE(topLeft.X, work.Left);
  EXPECT_GE(topLeft.Y, work.Top);
  EXPECT_LE(bottomRight.X, work.Right);
  EXPECT_LE(bottomRight.Y, work.Bottom);
  const forms::TPoint saveLeft = form->SaveButton->ClientToScreen({0, 0});
  EXPECT_GE(saveLeft.X, work.Left);

  forms::TScrollBox& details = *form->Details;
  const forms::TControl& last = *form->AdviceLabels.back();
  EXPECT_LE(last.Top() + last.Height(), details.ContentHeight());
  if (details.ContentHeight() > details.Height()) {
    details.SetScrollPosition(1 << 20);  // as far as it goes: the last advice shows
    // (designed units: at 120 DPI a pixel is 0.8 of one, and rounding may take one off)
    EXPECT_NEAR(details.ScrollPosition(), details.ContentHeight() - details.Height(), 1);
    EXPECT_LE(last.Top() + last.Height() - details.ScrollPosition(), details.Height());
    details.SetScrollPosition(-5);
    EXPECT_EQ(details.ScrollPosition(), 0);
    PressKey(&details, TKey::kEnd);  // and by the keys
    EXPECT_NEAR(details.ScrollPosition(), details.ContentHeight() - details.Height(), 1);
    PressKey(&details, TKey::kHome);
    EXPECT_EQ(details.ScrollPosition(), 0);
  } else {
    EXPECT_EQ(details.Height(), details.ContentHeight());  // all of it shows
  }
  SaveScreenshot(form, "longest-in-" + std::to_string(work.Right - work.Left) + "x" +
                           std::to_string(work.Bottom - work.Top));
}

#if defined(_WIN32)
// Through MSAA, as a screen reader on Windows walks the window: the verdict and each row
// one static text named "label: text", the advice readable, the buttons named and
// pressable, no state picture and no row label of its own.
TEST_F(Windows11Window, ScreenReadersReadTheVerdictAndEachRowAsOneObject) {
  TWindows11Form* form = Open(AfterSetup());
  form->Show();
  const test::TAccessibleTree tree(Hwnd(form));
  const auto wide = [](const std::string& text) {
    std::wstring result(text.size(), L'\0');
    result.resize(static_cast<std::size_t>(
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
                            static_cast<int>(result.size()))));
    return result;
  };
  const windows11::TResult& result = *form->Report().windows11;
  EXPECT_NE(tree.Find(ROLE_SYSTEM_STATICTEXT, wide("\u00bfWindows 11?: " + result.verdictText)),
            nullptr);
  for (const auto& requirement : result.requirements) {
    const std::string label = PlainLabel(requirement.label);
    EXPECT_NE(tree.Find(ROLE_SYSTEM_STATICTEXT, wide(label + ": " + requirement.text)), nullptr)
        << label;
    EXPECT_EQ(tree.Find(ROLE_SYSTEM_STATICTEXT, wide(label)), nullptr) << label;
  }
  for (const forms::TLabel* advice : form->AdviceLabels) {
    EXPECT_NE(tree.Find(ROLE_SYSTEM_STATICTEXT, wide(advice->Caption())), nullptr);
  }
  for (const char* button : {"Guardar informe\u2026", "Copiar", "Cerrar"}) {
    const test::TAccessibleNode* node = tree.Find(ROLE_SYSTEM_PUSHBUTTON, wide(button));
    ASSERT_NE(node, nullptr) << button;
    EXPECT_FALSE(node->action.empty());
    EXPECT_TRUE(node->state & STATE_SYSTEM_FOCUSABLE);
  }
  for (const test::TAccessibleNode& node : tree.Nodes()) {
    EXPECT_NE(node.role, ROLE_SYSTEM_GRAPHIC);
  }
}
#endif

TEST_F(Windows11Window, NamesTheFilesAndPicturesOfEachState) {
  EXPECT_EQ(Windows11ReportFileName("ana"), "ana_WINDOWS11.txt");
  EXPECT_EQ(PlainLabel("  TPM 2.0               :  "), "TPM 2.0");
  EXPECT_EQ(PlainLabel("  X :  "), "X");
  EXPECT_EQ(PlainLabel("   :  "), "");
  EXPECT_EQ(PlainLabel(windows11::kVerdictLabel), "\u00bfWindows 11?");
  EXPECT_EQ(StatePicture(windows11::TCheckState::kMet, 24), "estado-cumple-24x24");
  EXPECT_EQ(StatePicture(windows11::TCheckState::kNotMet, 48), "estado-no-cumple-48x48");
  EXPECT_EQ(StatePicture(windows11::TCheckState::kCanEnable, 24), "estado-activar-24x24");
  EXPECT_EQ(StatePicture(windows11::TCheckState::kUnknown, 24), "estado-desconocido-24x24");
  EXPECT_EQ(StatePicture(windows11::TCheckState::kNotApplicable, 24), "estado-no-aplica-24x24");
}

}  // namespace

int main(int argc, char** argv) {
#if defined(_WIN32)
  // With --at-144-dpi (or --at-dpi=N), at 150 % (N) in a run of its own (the display's
  // scale is read at start).
  const std::string first = argc > 1 ? argv[1] : "";
  if (!test::IsScaledRun()) {
    if (first == "--at-144-dpi") {
      return test::RunAgainAtDpi(144);
    }
    if (first.rfind("--at-dpi=", 0) == 0) {
      return test::RunAgainAtDpi(static_cast<DWORD>(std::stoul(first.substr(9))));
    }
  }
#endif
  ::testing::InitGoogleTest(&argc, argv);
  forms::TApplication app(argc, argv);
  g_app = &app;
  return RUN_ALL_TESTS();
}
