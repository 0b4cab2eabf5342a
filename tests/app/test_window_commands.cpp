// The main window and the About window driven through our form layer alone, so that the
// same cases run on every toolkit: Qt on Linux, Win32 under Wine. The report in the memo,
// the export menu and its three destinations, the exception box, the contact page and
// the scratch folder, the web links and the About window. Modal boxes, the menu, the
// save dialog and modal windows are answered through the form layer's seams, so nothing
// waits for a person.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#if !defined(_WIN32)
#include <unistd.h>
#endif

#include "app/report_file.h"
#include "app/velmora/Unit1.h"
#include "app/velmora/mi_about.h"
#include "platform/user_folders.h"
#include "resources/addresses.h"
#include "resources/contact_page.h"
#include "support/temp_dir.h"
#include "support/window_session.h"
#include "tables/dump_file_source.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {

const std::string kSep = platform::kPathSeparator;

std::string Bytes(const std::string& path) {
  const auto bytes = test::ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

forms::TApplication* g_app = nullptr;

const std::string kReportName = "usuario_REPORTE Velmora 1.0.txt";

// A new session for each test (GoogleTest makes a new fixture for each), ended with it.
class WindowCommands : public ::testing::Test {
 protected:
  TForm1* CreateWindow() { return session_.CreateWindow(); }
  std::vector<std::string> ExpectedReport() const { return session_.ExpectedReport(); }

  // The report menu as the user meets it: BitBtn5, then the item.
  void ChooseFromReportMenu(TForm1* form, int item) {
    session_.menuChoice = item;
    form->BitBtn5->Click();
    session_.menuChoice = -1;
  }

  std::string PagePath() const {
    return platform::JoinPath(platform::JoinPath(folders_.home, "temp"), "comentarios.html");
  }

  // "JUNTO APP" where the program's folder refuses the report for `reason`: a Spanish
  // message that says why, then the save dialog on the desktop, confirmed there.
  TForm1* SaveBesideARefusingProgramFolder(const std::string& reason) {
    TForm1* form = CreateWindow();
    const std::string chosen = folders_.desktop + kSep + kReportName;
    saveAnswer_ = [&, chosen](forms::TSaveDialog& dialog) {
      EXPECT_EQ(dialog.InitialDir, folders_.desktop);
      dialog.FileName = chosen;
      return true;
    };
    ChooseFromReportMenu(form, 1);
    EXPECT_TRUE(errorBoxes_.empty());
    EXPECT_EQ(messages_, (std::vector<std::string>{
                             "No se puede guardar el reporte junto al programa, en \u00ab" +
                                 folders_.program + "\u00bb: " + reason +
                                 ". Elige d\u00f3nde guardarlo (se propone el escritorio).",
                             "Reporte Creado !!"}));
    EXPECT_EQ(Bytes(chosen), ReportFileText(ExpectedReport()));
    return form;
  }

  test::TWindowSession session_{*g_app};
  // Short names for what the session records and answers.
  test::TTempDir& dir_ = session_.dir;
  test::TFakeUserFolders& folders_ = session_.folders;
  TReportProbes& probes_ = session_.probes;
  forms::TModalHooks& hooks_ = session_.hooks;
  std::vector<std::string>& messages_ = session_.messages;
  std::vector<std::pair<std::string, std::string>>& errorBoxes_ = session_.errorBoxes;
  std::vector<std::string>& opened_ = session_.opened;
  std::function<bool(forms::TSaveDialog&)>& saveAnswer_ = session_.saveAnswer;
  std::function<void(forms::TForm&)>& modalAnswer_ = session_.modalAnswer;
  int& menusShown_ = session_.menusShown;
};

TEST_F(WindowCommands, MemoHoldsTheReportAfterCreationAndAfterTwoClicks) {
  TForm1* form = CreateWindow();
  const std::vector<std::string> expected = ExpectedReport();
  ASSERT_EQ(expected.size(), 14u);
  EXPECT_EQ(expected[4], "  Placa Madre \xC2\xBB ASUSTeK COMPUTER INC. UX305LA");
  EXPECT_EQ(form->Memo1->Lines().Lines(), expected);
  form->BCMaterialDesignButton1->Click();
  form->BCMaterialDesignButton1->Click();
  EXPECT_EQ(form->Memo1->Lines().Lines(), expected);
  EXPECT_TRUE(errorBoxes_.empty());
  EXPECT_EQ(form->Caption(), "Velmora 1.0");
  EXPECT_EQ(form->ClientWidth(), 570);
  EXPECT_EQ(form->ClientHeight(), 437);
}

TEST_F(WindowCommands, EachDestinationOfTheMenuWritesTheExactBytes) {
  TForm1* form = CreateWindow();
  const std::string bytes = ReportFileText(ExpectedReport());
  EXPECT_EQ(bytes.rfind("\r\n  Informaci\xC3\xB3n\r\n", 0), 0u);
  EXPECT_NE(bytes.find("\xC2\xAE 2017"), std::string::npos);

  form->BitBtn5->Click();  // closed without a choice: nothing happens
  EXPECT_EQ(menusShown_, 1);
  ChooseFromReportMenu(form, 0);
  EXPECT_EQ(Bytes(folders_.desktop + kSep + kReportName), bytes);
  ChooseFromReportMenu(form, 1);
  EXPECT_EQ(Bytes(folders_.program + kSep + kReportName), bytes);

  const std::string chosen = dir_.path().string() + kSep + "elegido";
  saveAnswer_ = [&](forms::TSaveDialog& dialog) {
    EXPECT_EQ(dialog.Title, "Respaldo de Archivo en Formato TXT");
    EXPECT_EQ(dialog.FileName, kReportName);
    EXPECT_EQ(dialog.InitialDir, folders_.current);
    EXPECT_EQ(dialog.Filter, "Texto (delimitado por tabulaciones) (*.txt)|*.txt");
    EXPECT_EQ(dialog.DefaultExt, "txt");
    EXPECT_EQ(dialog.FilterIndex, 1);
    dialog.FileName = chosen;  // typed without an extension
    return true;
  };
  ChooseFromReportMenu(form, 2);
  EXPECT_EQ(Bytes(chosen + ".txt"), bytes);
  EXPECT_EQ(messages_, std::vector<std::string>(3, "Reporte Creado !!"));
  EXPECT_TRUE(errorBoxes_.empty());
}

// "JUNTO APP" where the program's folder cannot be written (an installed package's
// /usr/bin): a Spanish message that says why, then the save dialog on the desktop; the
// report is saved where the user confirms, and nothing when the user cancels.
TEST_F(WindowCommands, AProgramFolderThatCannotBeWrittenOffersTheSaveDialog) {
  folders_.program = dir_.path().string() + kSep + "no-existe";
  TForm1* form = SaveBesideARefusingProgramFolder("la carpeta no existe");
  saveAnswer_ = [&](forms::TSaveDialog& dialog) {
    EXPECT_EQ(dialog.InitialDir, folders_.desktop);
    return false;
  };
  ChooseFromReportMenu(form, 1);
  EXPECT_EQ(messages_.size(), 3u);  // the reason again, and no "Reporte Creado" when cancelled
  EXPECT_TRUE(errorBoxes_.empty());
}

#if !defined(_WIN32)
// As a user of the installed package meets it: the program's folder (/usr/bin) is
// another owner's, to read and not to write; nothing is left in it. Root writes in any
// folder: ctest runs this case again as an ordinary user (as_a_user.sh).
TEST_F(WindowCommands, AProgramFolderOfAnotherOwnerSaysPermissionDenied) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "root writes in any folder; as_a_user.sh runs this as another user";
  }
  folders_.program = dir_.path().string() + kSep + "bin";
  fs::create_directory(folders_.program);
  fs::permissions(folders_.program, fs::perms::owner_read | fs::perms::owner_exec |
                                        fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
  SaveBesideARefusingProgramFolder("permiso denegado");
  EXPECT_TRUE(fs::is_empty(folders_.program));
  fs::permissions(folders_.program, fs::perms::owner_all);
}
#endif

// The default extension goes onto a name typed without one, whatever the folders'
// names hold; a name that has one keeps it, in any case.
TEST_F(WindowCommands, TheDialogsDefaultExtensionLooksAtTheFileNameOnly) {
  TForm1* form = CreateWindow();
  const std::string folder = dir_.path().string() + kSep + "v1.2";
  fs::create_directory(folder);
  const std::pair<std::string, std::string> cases[] = {
      {"informe", "informe.txt"},
      {"informe.txt", "informe.txt"},
      {"INFORME.TXT", "INFORME.TXT"},
      {"informe.log", "informe.log"},
  };
  for (const auto& [typed, saved] : cases) {
    SCOPED_TRACE(typed);
    saveAnswer_ = [&, typed = typed](forms::TSaveDialog& dialog) {
      dialog.FileName = folder + kSep + typed;
      return true;
    };
    ChooseFromReportMenu(form, 2);
    EXPECT_EQ(Bytes(folder + kSep + saved), ReportFileText(ExpectedReport()));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1);
    fs::remove(folder + kSep + saved);
  }
  EXPECT_TRUE(errorBoxes_.empty());
}

TEST_F(WindowCommands, SavingAgainReplacesWithoutAsking) {
  TForm1* form = CreateWindow();
  dir_.Write("home/Escritorio/" + kReportName, std::vector<std::uint8_t>(5000, 'x'));
  form->MenuItem1->Click();
  form->MenuItem1->Click();
  EXPECT_EQ(Bytes(folders_.desktop + kSep + kReportName), ReportFileText(ExpectedReport()));
  EXPECT_EQ(messages_.size(), 2u);
}

TEST_F(WindowCommands, CancellingTheDialogWritesNothingAndFreesIt) {
  TForm1* form = CreateWindow();
  const int owned = form->ComponentCount();
  saveAnswer_ = [](forms::TSaveDialog&) { return false; };
  form->MenuItem3->Click();
  EXPECT_TRUE(messages_.empty());
  EXPECT_TRUE(fs::is_empty(folders_.desktop));
  EXPECT_EQ(form->ComponentCount(), owned);
}

TEST_F(WindowCommands, FolderInTheWayShowsTheErrorBoxAndNoConfirmation) {
  TForm1* form = CreateWindow();
  const std::string path = folders_.desktop + kSep + kReportName;
  fs::create_directory(path);
  const auto before = form->Memo1->Lines().Lines();
  form->MenuItem1->Click();
  EXPECT_TRUE(messages_.empty());
  ASSERT_EQ(errorBoxes_.size(), 1u);
  EXPECT_EQ(errorBoxes_[0].first, "test_window_commands");  // the program file's name
  EXPECT_EQ(errorBoxes_[0].second, "Unable to create file \"" + path +
                                       "\".\n\nPress OK to ignore and risk data "
                                       "corruption.\nPress Cancel to kill the program.");
  EXPECT_EQ(form->Memo1->Lines().Lines(), before);
}

TEST_F(WindowCommands, CancelInTheExceptionBoxEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  hooks_.ExceptionBox = [](const std::string&, const std::string&) { return false; };
  forms::SetModalHooks(hooks_);
  EXPECT_EXIT(g_app->ShowException(std::runtime_error("Fallo")), ::testing::ExitedWithCode(1), "");
}

// The answer comes all the same: the box, then the whole report with "Desconocido"
// for the hardware, both at start-up and when "Obtener Datos" is pressed.
TEST_F(WindowCommands, FailingTableShowsTheBoxThenTheWholeReport) {
  probes_.tableSource = tables::DumpFileSource(dir_.path().string() + kSep + "nada.bin");
  std::vector<std::string> expected;
  hooks_.ExceptionBox = [&](const std::string& title, const std::string& text) {
    errorBoxes_.emplace_back(title, text);
    expected = Unit1::Form1->Memo1->Lines().Lines();  // the report is there before the box
    return true;
  };
  forms::SetModalHooks(hooks_);
  TForm1* form = CreateWindow();
  ASSERT_EQ(errorBoxes_.size(), 1u);
  EXPECT_NE(errorBoxes_[0].second.find("nada.bin\": no existe.\n\nPress OK"), std::string::npos);
  ASSERT_EQ(expected.size(), 14u);
  EXPECT_EQ(expected[3], "  Procesador  \xC2\xBB Desconocido");
  EXPECT_EQ(expected[4], "  Placa Madre \xC2\xBB Desconocido");
  EXPECT_EQ(expected[9], "  Tu Procesador Soporta :  64bits (x64)");
  EXPECT_EQ(expected[13], "  Tarnwick\xC2\xAE 2017 - Todos los derechos reservados.");
  EXPECT_EQ(form->Memo1->Lines().Lines(), expected);
  form->BCMaterialDesignButton1->Click();
  EXPECT_EQ(errorBoxes_.size(), 2u);
  EXPECT_EQ(form->Memo1->Lines().Lines(), expected);
  EXPECT_EQ(Unit1::WorkDir, folders_.home + kSep + "temp");  // set before the report
}

// ---- Contact page and scratch folder ------------------------------------------------

TEST_F(WindowCommands, ContactPageIsWrittenByteForByteOpenedAndRemovedAtClose) {
  TForm1* form = CreateWindow();
  form->BitBtn3->Click();
  const std::string written = Bytes(PagePath());
  EXPECT_EQ(written, std::string(kContactPage));
  EXPECT_EQ(written.rfind("<!doctype html>\n", 0), 0u);
  EXPECT_TRUE(written.ends_with("</html>\n") && !written.ends_with("\n\n"));
  EXPECT_EQ(written.find('\r'), std::string::npos);
  EXPECT_NE(written.find("Cont\xC3\xA1"
                         "cto!"),
            std::string::npos);
  EXPECT_EQ(opened_, std::vector<std::string>{PagePath()});

  // Again: the file is written anew and opened again.
  dir_.Write("home/temp/comentarios.html", {'o', 'l', 'd'});
  form->BitBtn3->Click();
  EXPECT_EQ(Bytes(PagePath()), std::string(kContactPage));
  EXPECT_EQ(opened_, (std::vector<std::string>{PagePath(), PagePath()}));
  form->Close();
  EXPECT_FALSE(fs::exists(folders_.home + kSep + "temp"));  // ours, and gone at close
}

TEST_F(WindowCommands, ContactPageGoesIntoAnExistingFolderWithBlanksInItsPath) {
  folders_.home = dir_.path().string() + kSep + "casa de Ana";
  dir_.Write("casa de Ana/temp/notas.txt", {'n'});
  TForm1* form = CreateWindow();
  form->BitBtn3->Click();
  EXPECT_EQ(opened_, std::vector<std::string>{PagePath()});
  EXPECT_EQ(Bytes(PagePath()), std::string(kContactPage));
  form->Close();
  EXPECT_FALSE(fs::exists(PagePath()));
  EXPECT_TRUE(fs::exists(folders_.home + kSep + "temp" + kSep + "notas.txt"));
}

TEST_F(WindowCommands, FolderInTheWayOfThePageShowsTheErrorAndOpensNothing) {
  TForm1* form = CreateWindow();
  fs::create_directories(PagePath());
  form->BitBtn3->Click();
  EXPECT_TRUE(opened_.empty());
  ASSERT_EQ(errorBoxes_.size(), 1u);
  EXPECT_EQ(errorBoxes_[0].second.rfind("Unable to create file \"" + PagePath() + "\".\n\n", 0),
            0u);
  form->Close();
  EXPECT_TRUE(fs::is_directory(PagePath()));  // not ours to remove
}

TEST_F(WindowCommands, ReadOnlyPageOfTheUsersIsKeptAtClose) {
  const std::string page = dir_.Write("home/temp/comentarios.html", {'m', 'i', 'o'});
  fs::permissions(page, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  TForm1* form = CreateWindow();
  form->BitBtn3->Click();
  EXPECT_TRUE(opened_.empty());
  ASSERT_EQ(errorBoxes_.size(), 1u);
  EXPECT_EQ(errorBoxes_[0].second.rfind("Unable to create file \"" + PagePath() + "\".", 0), 0u);
  form->Close();
  EXPECT_EQ(Bytes(page), "mio");  // not ours: never written, never removed
  fs::permissions(page, fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(WindowCommands, LinkInPlaceOfThePageIsReplacedNotFollowed) {
  const std::string document = dir_.Write("documento.txt", {'d', 'o', 'c'});
  fs::create_directories(folders_.home + kSep + "temp");
  std::error_code error;
  fs::create_symlink(document, PagePath(), error);
  if (error) {
    GTEST_SKIP() << "no symbolic links here: " << error.message();
  }
  TForm1* form = CreateWindow();
  form->BitBtn3->Click();
  EXPECT_EQ(Bytes(document), "doc");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(PagePath())));
  EXPECT_EQ(Bytes(PagePath()), std::string(kContactPage));
  EXPECT_EQ(opened_, std::vector<std::string>{PagePath()});
  // Nothing but the page is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(folders_.home + kSep + "temp"), {}), 1);
  form->Close();
  EXPECT_FALSE(fs::exists(fs::symlink_status(PagePath())));
  EXPECT_EQ(Bytes(document), "doc");
}

// A temp folder of the user's, empty or with files of theirs, is left as it was: the
// same files, the folder itself too when it was empty.
TEST_F(WindowCommands, ATempFolderThatWasThereIsLeftAsItWas) {
  const std::string temp = folders_.home + kSep + "temp";
  for (const bool empty : {true, false}) {
    SCOPED_TRACE(empty ? "empty" : "with a file");
    fs::create_directories(temp);
    if (!empty) {
      dir_.Write("home/temp/notas.txt", {'n'});
    }
    TForm1* form = CreateWindow();
    form->BitBtn3->Click();
    EXPECT_TRUE(fs::exists(PagePath()));
    form->Close();
    g_app->DestroyForms();
    ASSERT_TRUE(fs::is_directory(temp));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(temp)) {
      left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, empty ? std::vector<std::string>{} : std::vector<std::string>{"notas.txt"});
    fs::remove_all(temp);
  }
}

TEST_F(WindowCommands, ClosingKeepsTheUsersTempFolderAndRemovesOnlyOurs) {
  dir_.Write("home/temp/mine.txt", {'m'});
  TForm1* form = CreateWindow();
  form->BitBtn3->Click();
  form->Close();
  EXPECT_TRUE(fs::exists(folders_.home + kSep + "temp" + kSep + "mine.txt"));
  EXPECT_FALSE(fs::exists(PagePath()));

  // Closing without using the command removes nothing.
  g_app->DestroyForms();
  form = CreateWindow();
  form->Close();
  EXPECT_TRUE(fs::exists(folders_.home + kSep + "temp" + kSep + "mine.txt"));
}

// ---- Web links and the About window -------------------------------------------------

TEST_F(WindowCommands, MainWindowPicturesOpenTheirAddresses) {
  TForm1* form = CreateWindow();
  form->Image2->Click();
  form->Image3->Click();
  EXPECT_EQ(opened_, (std::vector<std::string>{addresses::FacebookUrl, addresses::SiteUrl}));
}

TEST_F(WindowCommands, AboutWindowOpensInItsDesignedStateEachTimeAndStaysOwned) {
  TForm1* form = CreateWindow();
  const int owned = form->ComponentCount();
  std::vector<TForm_about*> shown;
  modalAnswer_ = [&](forms::TForm& modal) {
    auto* about = dynamic_cast<TForm_about*>(&modal);
    ASSERT_NE(about, nullptr);
    shown.push_back(about);
    EXPECT_EQ(about->Caption(), "Information");
    EXPECT_EQ(about->ClientWidth(), 522);
    EXPECT_EQ(about->ClientHeight(), 216);
    EXPECT_EQ(about->Label3->Caption(), addresses::SiteUrl);  // designed state
    EXPECT_EQ(about->Edit1->Text(), addresses::ContactEmail1);
    EXPECT_EQ(about->Edit2->Text(), addresses::ContactEmail2);
    about->Label3->SetCaption("https://otra.example/");
    for (forms::TControl* link : std::initializer_list<forms::TControl*>{
             about->Label3, about->Image2, about->Image3, about->Image4}) {
      link->Click();
    }
    about->SpeedButton1->Click();
    EXPECT_FALSE(about->Visible());
  };
  form->BitBtn4->Click();
  form->BitBtn4->Click();

  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[0], shown[1]);
  EXPECT_EQ(Form_about, shown[1]);
  EXPECT_EQ(form->ComponentCount(), owned + 2);  // hidden, not freed
  const std::vector<std::string> links = {"https://otra.example/", addresses::FacebookUrl,
                                          addresses::TwitterUrl, addresses::DonationUrl};
  std::vector<std::string> twice = links;
  twice.insert(twice.end(), links.begin(), links.end());
  EXPECT_EQ(opened_, twice);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  forms::TApplication app(argc, argv);
  g_app = &app;
  return RUN_ALL_TESTS();
}
