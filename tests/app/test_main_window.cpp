// The main window as Qt shows it (offscreen platform), clicked and typed into as a user
// would: its frame and tab order, the memo's look and text, the menu's place, minimising,
// the real save dialog, the pictures, the About window shown modally, screenshots. What
// the windows do through the form layer alone is in test_window_commands.cpp, run on
// every toolkit.
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyleOptionButton>
#include <QToolTip>
#include <QWindow>
#include <QtTest>

#include <filesystem>
#include <optional>

#include "app/report_file.h"
#include "app/velmora/Unit1.h"
#include "app/velmora/mi_about.h"
#include "forms/qt/native_widget.h"
#include "forms/qt/pictures.h"
#include "forms/scaling.h"
#include "resources/addresses.h"
#include "support/temp_dir.h"
#include "support/window_session.h"
#include "tables/dump_file_source.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {

QWidget* Widget(const forms::TControl* control) {
  return control->Native()->widget.data();
}

std::string Bytes(const std::string& path) {
  const auto bytes = test::ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// Closes a modal window when the checks that inspect it end, early or not: a failing
// check returns from them, and the modal loop must end all the same, or the test would
// wait for its time limit instead of failing.
class TCloseWhenDone {
 public:
  explicit TCloseWhenDone(forms::TForm* form) : form_(form) {}
  ~TCloseWhenDone() {
    if (form_->Visible()) {
      form_->Close();
    }
  }
  TCloseWhenDone(const TCloseWhenDone&) = delete;
  TCloseWhenDone& operator=(const TCloseWhenDone&) = delete;

 private:
  forms::TForm* form_;
};

// A screenshot's file in the artifacts folder; at a device pixel ratio other than 1 its
// name says the ratio ("main-window@2.png"), beside the 1× ones.
QString Artifact(const QString& name) {
  QDir().mkpath(VELMORA_ARTIFACTS_DIR);
  const qreal ratio = qApp->devicePixelRatio();
  QString file = name;
  if (ratio != 1) {
    file.insert(file.lastIndexOf('.'), "@" + QString::number(ratio));
  }
  return QString(VELMORA_ARTIFACTS_DIR) + "/" + file;
}

// Whether the image is a half-size image enlarged by pixel doubling: reducing it to half
// by point sampling and enlarging it back gives it again.
bool PixelDoubled(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != image.pixel(x & ~1, y & ~1)) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

class TestMainWindow : public QObject {
  Q_OBJECT

 public:
  explicit TestMainWindow(forms::TApplication& app) : app_(app) {}

 private:
  forms::TApplication& app_;
  std::optional<test::TWindowSession> session_;  // one for each test

  TForm1* CreateWindow() { return session_->CreateWindow(); }

  // The window's screenshot, saved for people to look at and, at ratio 1, as the BMP that
  // the Windows tests compare the Win32 window with.
  void SaveScreenshot(TForm1* form, const QString& name = "main-window.png") {
    QVERIFY(QTest::qWaitForWindowExposed(Widget(form)));
    // What the screen shows (masks included), not a re-rendering of the widgets; the
    // offscreen screen grabs only the window's logical size, so at another ratio the
    // widgets are rendered.
    QWidget* window = Widget(form);
    QApplication::processEvents();
    QPixmap shot;
    if (qApp->devicePixelRatio() == 1) {
      shot = window->screen()->grabWindow(window->winId());
    }
    if (shot.isNull()) {
      shot = window->grab();
    }
    QVERIFY(shot.save(Artifact(name)));
    if (qApp->devicePixelRatio() == 1 && name == "main-window.png") {
      // The same as BMP, which the Windows tests compare with the Win32 window.
      QVERIFY(shot.save(Artifact("main-window.bmp")));
    }
  }

 private slots:
  void init() { session_.emplace(app_, test::TWindowSession::kRealMenusAndDialogs); }
  void cleanup() { session_.reset(); }

  void windowHasItsSizeFrameAndPlace() {
    TForm1* form = CreateWindow();
    form->Show();
    QWidget* window = Widget(form);
    QCOMPARE(window->windowTitle(), QString("Velmora 1.0"));
    QCOMPARE(window->size(), QSize(570, 437));
    QCOMPARE(window->minimumSize(), window->maximumSize());  // cannot be resized
    QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    const QRect screen = window->screen()->availableGeometry();
    QVERIFY((window->geometry().center() - screen.center()).manhattanLength() <= 3);
    QCOMPARE(Widget(form->Memo1)->geometry(), QRect(32, 72, 512, 287));
    QCOMPARE(Widget(form->BCMaterialDesignButton1)->focusPolicy(), Qt::NoFocus);
    SaveScreenshot(form);
  }

  void tabMovesThroughTheFourFocusableControls() {
    TForm1* form = CreateWindow();
    form->Show();
    QVERIFY(QTest::qWaitForWindowActive(Widget(form)));
    Widget(form->BitBtn4)->setFocus();
    const std::vector<const forms::TControl*> order = {form->BitBtn3, form->BitBtn5, form->Memo1,
                                                       form->BitBtn4, form->BitBtn3};
    for (const forms::TControl* next : order) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QVERIFY2(next->Focused(), qPrintable(QApplication::focusWidget()->metaObject()->className()));
    }
  }

  // What the memo's lines are is the form layer's (test_window_commands); here, what
  // Qt's widget makes of them: one block per line, clicks by the mouse, read-only text
  // that can be copied.
  void memoShowsItsLinesReadOnlyAndCopyable() {
    TForm1* form = CreateWindow();
    auto* memo = static_cast<QPlainTextEdit*>(Widget(form->Memo1));
    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    for (int click = 0; click < 2; ++click) {
      QTest::mouseClick(Widget(form->BCMaterialDesignButton1), Qt::LeftButton);
    }
    QStringList lines;
    for (const std::string& line : session_->ExpectedReport()) {
      lines << QString::fromStdString(line);
    }
    QCOMPARE(memo->toPlainText(), lines.join('\n'));
    QCOMPARE(memo->document()->blockCount(), int(lines.size()));
    QVERIFY(session_->errorBoxes.empty());
    form->Show();
    SaveScreenshot(form, "main-window-report.png");  // the README's picture

    // The text can be selected and copied, not changed.
    const QString text = memo->toPlainText();
    QTest::keyClicks(memo, "xyz");
    QTest::keyClick(memo, Qt::Key_Delete);
    QCOMPARE(memo->toPlainText(), text);
    memo->selectAll();
    memo->copy();
    QCOMPARE(QApplication::clipboard()->text(), text);
  }

  void memoIsRoundedBorderlessAndInset() {
    TForm1* form = CreateWindow();
    form->Show();
    auto* memo = static_cast<QPlainTextEdit*>(Widget(form->Memo1));
    QCOMPARE(memo->frameStyle(), int(QFrame::NoFrame));
    QCOMPARE(form->Memo1->FormattingRect(), (forms::TRect{5, 5, 507, 282}));
    QApplication::processEvents();  // lay the memo out
    // As shown: at the corners the panel, inside them and along the edges the memo.
    const QImage shot = Widget(form)->grab().toImage();
    const QColor base = memo->palette().color(QPalette::Base);
    const auto shown = [&](QPoint memoPoint) {
      const QPoint p = memo->mapTo(Widget(form), memoPoint) * shot.devicePixelRatio();
      return shot.pixelColor(p);
    };
    for (const QPoint corner : {QPoint(0, 0), QPoint(511, 0), QPoint(0, 286), QPoint(511, 286)}) {
      QVERIFY2(shown(corner) != base,
               qPrintable(QString("corner %1,%2").arg(corner.x()).arg(corner.y())));
    }
    for (const QPoint inside : {QPoint(10, 10), QPoint(256, 0), QPoint(0, 143), QPoint(501, 276)}) {
      QCOMPARE(shown(inside), base);
    }
    QCOMPARE(memo->viewport()->geometry(), QRect(5, 5, 502, 277));
  }

  void reportMenuOpensBelowTheButton() {
    TForm1* form = CreateWindow();
    form->Show();
    QTest::mouseClick(Widget(form->BitBtn5), Qt::LeftButton);
    auto* menu = static_cast<QMenu*>(form->PopupMenu1->Native()->widget.data());
    QVERIFY(menu->isVisible());
    const QPoint corner = Widget(form->BitBtn5)->mapToGlobal(QPoint(0, 45));
    QCOMPARE(menu->pos(), corner);
    QCOMPARE(menu->actions().size(), 3);
    QCOMPARE(menu->actions()[0]->text(), QString("ESCRITORIO"));
    QCOMPARE(menu->actions()[2]->text(), QString("ELEGIR UBICACION"));
    menu->close();
  }

  void minimisingKeepsTheProgramRunningUntilClose() {
    TForm1* form = CreateWindow();
    form->BitBtn3->Click();  // the page in the scratch folder, to be removed at close
    QVERIFY(fs::exists(session_->folders.home + "/temp/comentarios.html"));
    QWidget* window = Widget(form);
    bool minimised = false;
    bool closedByTheTest = false;
    // Each step in a turn of the program's own message loop after the one before; the
    // window is the steps' context, so none outlives it if the loop ends early.
    QTimer::singleShot(0, window, [&] {
      window->showMinimized();
      minimised = window->isMinimized();
      QTimer::singleShot(0, window, [&] {
        window->showNormal();
        QTimer::singleShot(0, window, [&] {
          closedByTheTest = true;
          form->Close();
        });
      });
    });
    app_.Run();
    QVERIFY(minimised);
    QVERIFY2(closedByTheTest, "the message loop ended before the window was closed");
    QVERIFY(!fs::exists(session_->folders.home + "/temp"));
  }

  // ---- Contact page -----------------------------------------------------------------

  // ---- Web links ----------------------------------------------------------------------

  void picturesHaveTheirSizesAndTheHandCursor() {
    TForm1* form = CreateWindow();
    form->Show();
    QTest::mouseClick(Widget(form->Image2), Qt::LeftButton);
    QCOMPARE(session_->opened, std::vector<std::string>{addresses::FacebookUrl});
    QCOMPARE(Widget(form->Image2)->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(Widget(form->Image2)->size(), QSize(76, 20));
    QCOMPARE(Widget(form->Image3)->size(), QSize(129, 17));
    QCOMPARE(Widget(form->Image1)->size(), QSize(48, 48));
    QVERIFY(!Widget(form)->windowIcon().isNull());
    for (const forms::TBitBtn* button : {form->BitBtn3, form->BitBtn4, form->BitBtn5}) {
      QVERIFY(!static_cast<QPushButton*>(Widget(button))->icon().isNull());
    }
  }

  // Every picture at every scale it is made for: the window's picture and the icon show
  // that rendering itself, pixel for pixel, not a neighbour reduced or enlarged to its
  // size. (The display's own scale does not matter here: run once.)
  void picturesShowTheRenderingMadeForTheScale_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("scale");
    const QStringList names =
        QDir(":/pictures").entryList({"*.png"}).filter(QRegularExpression("^[^@]+$"));
    QVERIFY(names.size() >= 10);
    for (const QString& file : names) {
      for (const int scale : forms::kPictureScales) {
        const QString name = file.chopped(4);
        QTest::addRow("%s@%d", qPrintable(name), scale) << name << scale;
      }
    }
  }
  void picturesShowTheRenderingMadeForTheScale() {
    if (qApp->devicePixelRatio() != 1) {
      QSKIP("the same at every display scale");
    }
    QFETCH(QString, name);
    QFETCH(int, scale);
    const QString path = scale == 100
                             ? ":/pictures/" + name + ".png"
                             : ":/pictures/" + name + "@" + QString::number(scale) + ".png";
    const QImage rendered = QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QVERIFY(!rendered.isNull());
    QImage shown = forms::qt::PictureAt(name.toStdString(), scale / 100.0)
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    shown.setDevicePixelRatio(1);
    QCOMPARE(shown, rendered);
    const QImage icon = forms::qt::PictureIcon(name.toStdString())
                            .pixmap(rendered.size(), 1.0)
                            .toImage()
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(icon, rendered);
  }

  // ---- About window -------------------------------------------------------------------

  void aboutWindowOpensModallyAndClosesByButtonOrCloseBox() {
    TForm1* form = CreateWindow();
    form->Show();
    const int owned = form->ComponentCount();
    std::vector<TForm_about*> shown;
    const auto inspectAndClose = [&](bool byCloseBox) {
      TForm_about* about = Form_about;
      const TCloseWhenDone guard(about);
      shown.push_back(about);
      QWidget* window = Widget(about);
      QVERIFY(window->isVisible());
      QCOMPARE(QApplication::activeModalWidget(), window);
      QCOMPARE(window->windowTitle(), QString("Information"));
      QCOMPARE(window->size(), QSize(522, 216));
      QCOMPARE(window->minimumSize(), window->maximumSize());
      QVERIFY(!(window->windowFlags() & Qt::WindowMinimizeButtonHint));
      QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
      QCOMPARE(about->Label3->Caption(), std::string(addresses::SiteUrl));  // designed state
      QCOMPARE(Widget(about->Image1)->size(), QSize(79, 80));
      QCOMPARE(Widget(about->Image4)->size(), QSize(113, 64));
      about->Label3->SetCaption("https://otra.example/");
      QTest::mouseClick(Widget(about->Label3), Qt::LeftButton);
      for (forms::TImage* picture : {about->Image2, about->Image3, about->Image4}) {
        QTest::mouseClick(Widget(picture), Qt::LeftButton);
      }
      QVERIFY(window->isVisible());  // links leave it open
      if (byCloseBox) {
        window->close();
      } else {
        about->SpeedButton1->Click();
      }
    };
    QTimer::singleShot(0, [&] { inspectAndClose(false); });
    form->BitBtn4->Click();
    QTimer::singleShot(0, [&] { inspectAndClose(true); });
    form->BitBtn4->Click();

    QCOMPARE(shown.size(), std::size_t{2});
    QVERIFY(shown[0] != shown[1]);
    QCOMPARE(Form_about, shown[1]);
    QVERIFY(!shown[0]->Visible() && !shown[1]->Visible());  // hidden, not freed
    QCOMPARE(form->ComponentCount(), owned + 2);
    const std::vector<std::string> links = {"https://otra.example/", addresses::FacebookUrl,
                                            addresses::TwitterUrl, addresses::DonationUrl};
    std::vector<std::string> twice = links;
    twice.insert(twice.end(), links.begin(), links.end());
    QCOMPARE(session_->opened, twice);
  }

  void aboutWindowTabsOnlyBetweenTheReadOnlyAddresses() {
    TForm1* form = CreateWindow();
    form->Show();
    QTimer::singleShot(0, [&] {
      TForm_about* about = Form_about;
      const TCloseWhenDone guard(about);
      QVERIFY(QTest::qWaitForWindowActive(Widget(about)));
      Widget(about->Edit1)->setFocus();
      for (const forms::TControl* next : {about->Edit2, about->Edit1, about->Edit2}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(next->Focused());
      }
      auto* edit = static_cast<QLineEdit*>(Widget(about->Edit2));
      QVERIFY(!edit->hasSelectedText());
      QTest::keyClicks(edit, "xyz");
      QCOMPARE(about->Edit2->Text(), std::string(addresses::ContactEmail2));
      edit->selectAll();
      QCOMPARE(edit->selectedText().toStdString(), std::string(addresses::ContactEmail2));
      QWidget* window = Widget(about);
      (qApp->devicePixelRatio() == 1 ? window->screen()->grabWindow(window->winId())
                                     : window->grab())
          .save(Artifact("about-window.png"));
    });
    form->BitBtn4->Click();
  }

  // The keyboard: the focus mark shows from the start, Escape closes the About window,
  // and the focus comes back to the button that opened it; a hint goes when its button
  // is pressed.
  void keyboardUsersKeepTheirPlace() {
    TForm1* form = CreateWindow();
    form->Show();
    QVERIFY(QTest::qWaitForWindowActive(Widget(form)));
    QStyleOptionButton option;
    QVERIFY(QApplication::focusWidget() != nullptr);
    option.initFrom(QApplication::focusWidget());
    QVERIFY(option.state & QStyle::State_HasFocus);
    QVERIFY(option.state & QStyle::State_KeyboardFocusChange);  // the mark is drawn

    Widget(form->BitBtn4)->setFocus();
    bool escaped = false;
    QTimer::singleShot(0, [&] {
      TForm_about* about = Form_about;
      const TCloseWhenDone guard(about);
      QVERIFY(QTest::qWaitForWindowActive(Widget(about)));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      escaped = !about->Visible();
    });
    QTest::keyClick(Widget(form->BitBtn4), Qt::Key_Space);  // opens the About window
    QVERIFY(escaped);
    QApplication::processEvents();
    QVERIFY2(form->BitBtn4->Focused(), QApplication::focusWidget()
                                           ? QApplication::focusWidget()->metaObject()->className()
                                           : "nothing");

    QWidget* notepad = Widget(form->BitBtn5);
    QToolTip::showText(notepad->mapToGlobal(QPoint(4, 4)), "Crear Reportes", notepad);
    QTest::mousePress(notepad, Qt::LeftButton);
    QVERIFY(!QToolTip::isVisible());
    QTest::mouseRelease(notepad, Qt::LeftButton);
    if (auto* menu = static_cast<QMenu*>(form->PopupMenu1->Native()->widget.data())) {
      menu->close();
    }
  }

  // The mouse resting on the notepad button shows its hint after the style's delay; a
  // press before the delay ends keeps the hint, still waiting, from showing over the menu.
  void aPressBeforeTheHintsDelayKeepsItAway() {
    TForm1* form = CreateWindow();
    form->Show();
    QVERIFY(QTest::qWaitForWindowActive(Widget(form)));
    QWidget* notepad = Widget(form->BitBtn5);
    const int delay = notepad->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay);
    QTest::mouseMove(notepad, QPoint(10, 10));
    QVERIFY2(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 10000), "the hint never showed");
    QTest::mouseMove(Widget(form->Memo1), QPoint(10, 10));
    QToolTip::hideText();
    QVERIFY(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 10000));

    QTest::mouseMove(notepad, QPoint(12, 12));
    QTest::mouseClick(notepad, Qt::LeftButton, {}, QPoint(12, 12));
    auto* menu = static_cast<QMenu*>(form->PopupMenu1->Native()->widget.data());
    QVERIFY(menu && menu->isVisible());
    // The menu stays open three times the hint's delay: the hint must not come.
    QVERIFY2(!QTest::qWaitFor([] { return QToolTip::isVisible(); }, 3 * delay),
             "the hint showed over the menu");
    menu->close();
  }

  // The real save dialog, confirmed and cancelled: the program keeps no settings, so the
  // configuration folder is the same afterwards; the dialog speaks Spanish (a screenshot
  // of it is saved).
  void saveDialogLeavesTheConfigurationFolderAlone() {
    const fs::path config = qEnvironmentVariable("XDG_CONFIG_HOME").toStdString();
    QVERIFY(!config.empty());
    fs::create_directories(config);
    const auto snapshot = [&] {
      std::vector<std::string> entries;
      for (const auto& entry : fs::recursive_directory_iterator(config)) {
        entries.push_back(entry.path().string());
      }
      std::sort(entries.begin(), entries.end());
      return entries;
    };
    const std::vector<std::string> before = snapshot();
    TForm1* form = CreateWindow();
    form->Show();
    forms::TModalHooks hooks;  // the real dialog
    hooks.MessageBox = [this](const std::string& text) { session_->messages.push_back(text); };
    forms::SetModalHooks(hooks);
    // Save takes the proposed name in the current folder.
    const std::string chosen = session_->folders.current + "/usuario_REPORTE Velmora 1.0.txt";
    QStringList dialogTexts;
    for (const bool confirm : {true, false}) {
      QTimer answer;
      answer.setInterval(20);
      QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
          return;
        }
        answer.stop();
        // Qt's own texts, to be checked once the dialog is closed.
        for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
          dialogTexts << button->text();
        }
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
          dialogTexts << label->text();
        }
        if (confirm) {
          dialog->grab().save(Artifact("save-dialog.png"));
        }
        if (confirm) {
          static_cast<QDialog*>(dialog)->accept();  // as the Save button does
        } else {
          dialog->reject();
        }
      });
      answer.start();
      form->MenuItem3->Click();
    }
    QCOMPARE(Bytes(chosen), ReportFileText(session_->ExpectedReport()));
    QCOMPARE(session_->messages, std::vector<std::string>{"Reporte Creado !!"});
    // Qt's own texts speak Spanish like the window (Debian's qt6-translations-l10n).
    for (const char* spanish : {"&Guardar", "Cancelar", "Ver en:", "&Nombre de fichero:"}) {
      QVERIFY2(dialogTexts.contains(QString::fromUtf8(spanish)),
               qPrintable(dialogTexts.join(" | ")));
    }
    const std::vector<std::string> after = snapshot();
    std::string listing;
    for (const std::string& entry : after) {
      listing += entry + " ";
    }
    QVERIFY2(after == before, listing.c_str());
  }

  // On a scaled display (this test runs at ratios 1, 1.5 and 2) the panel, the flat
  // button with its caption, the memo's corners and the pictures are drawn at the device's pixels,
  // not drawn at 1× and enlarged.
  void drawnAtTheDevicesPixels() {
    if (qApp->devicePixelRatio() == 1) {
      QSKIP("the display is not scaled");
    }
    TForm1* form = CreateWindow();
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Widget(form)));
    ExpectDrawnAtTheDevicesPixels(form);
  }

  // Moved to a display of another scale, the window is drawn at that display's pixels,
  // and back on the first one as it was. (Runs with two screens at ratios 1 and 2; skipped
  // with one.)
  void followsTheScaleOfTheDisplayItMovesTo() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 2 || screens[0]->devicePixelRatio() != 1 ||
        screens[1]->devicePixelRatio() == 1) {
      QSKIP("needs a display at 1× and one scaled");
    }
    TForm1* form = CreateWindow();
    form->Show();
    QWidget* window = Widget(form);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->screen(), screens[0]);
    const QImage before = window->grab().toImage();
    window->windowHandle()->setScreen(screens[1]);
    QTRY_COMPARE(window->devicePixelRatioF(), screens[1]->devicePixelRatio());
    ExpectDrawnAtTheDevicesPixels(form);
    if (QTest::currentTestFailed()) {
      return;
    }
    window->windowHandle()->setScreen(screens[0]);
    QTRY_COMPARE(window->devicePixelRatioF(), 1.0);
    QCOMPARE(window->grab().toImage(), before);
  }

 private:
  // The panel, the flat button with its caption, the pictures, the glyphs and the memo's
  // corners at the window's device pixel ratio: none drawn at 1× and enlarged.
  void ExpectDrawnAtTheDevicesPixels(TForm1* form) {
    const qreal ratio = Widget(form)->devicePixelRatioF();
    const QImage window = Widget(form)->grab().toImage();
    QCOMPARE(window.size(), QSize(qRound(570 * ratio), qRound(437 * ratio)));
    const auto region = [&](const forms::TControl* control, QRect logical = {}) {
      const QRect r = logical.isNull() ? QRect(control->Left(), control->Top(), control->Width(),
                                               control->Height())
                                       : logical;
      return window.copy(qRound(r.x() * ratio), qRound(r.y() * ratio), qRound(r.width() * ratio),
                         qRound(r.height() * ratio));
    };
    // The panel's top-left corner: the gradients' rows and the band's edge.
    QVERIFY(!PixelDoubled(region(form->BCPanel2, QRect(0, 0, 40, 40))));
    QVERIFY(!PixelDoubled(region(form->BCMaterialDesignButton1)));
    for (const forms::TControl* picture : {form->Image1, form->Image2, form->Image3}) {
      QVERIFY(!PixelDoubled(region(picture)));
    }
    // The picture buttons' glyphs and the window's icon come at the device's pixels
    // (drawn smoothly, an enlarged one would not look pixel-doubled).
    for (const forms::TControl* button : {form->BitBtn3, form->BitBtn4, form->BitBtn5}) {
      auto* push = static_cast<QPushButton*>(Widget(button));
      QCOMPARE(push->icon().pixmap(push->iconSize(), ratio).size(), push->iconSize() * ratio);
    }
    QCOMPARE(Widget(form)->windowIcon().pixmap(QSize(48, 48), ratio).size(), QSize(48, 48) * ratio);
    // The memo's rounded corner: which pixels show the memo and which the panel.
    const QColor base = Widget(form->Memo1)->palette().color(QPalette::Base);
    const QPoint memo = Widget(form->Memo1)->mapTo(Widget(form), QPoint(0, 0));
    QImage corner = window.copy(QRect(memo * ratio, QSize(12, 12) * ratio));
    for (int y = 0; y < corner.height(); ++y) {
      for (int x = 0; x < corner.width(); ++x) {
        corner.setPixelColor(x, y, corner.pixelColor(x, y) == base ? Qt::white : Qt::black);
      }
    }
    QVERIFY(!PixelDoubled(corner));
  }
};

int main(int argc, char** argv) {
  // A configuration folder of the test's own, to see that the program writes nothing
  // there; set before the toolkit starts and reads it.
  test::TTempDir config;
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.path().string() + "/config"));
  forms::TApplication app(argc, argv);
  TestMainWindow test(app);
  return QTest::qExec(&test, argc, argv);
}

#include "test_main_window.moc"
