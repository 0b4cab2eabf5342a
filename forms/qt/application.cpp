// Forms and the event loop: the windows, showing and closing them, modal showing, and
// the application object.
#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "forms/forms.h"
#include "forms/qt/accessibility.h"
#include "forms/qt/helpers.h"
#include "forms/qt/widgets.h"
#include "forms/toolkit.h"

namespace velmora::forms {

using namespace qt;
using toolkit::RaiseEvent;

// ---- TForm --------------------------------------------------------------------------

TForm::TForm(TComponent* owner)
    : TWinControl(owner, std::make_unique<TNativeWidget>(new TFormWidget)) {
  auto* widget = static_cast<TFormWidget*>(WidgetOf(this));
  widget->onClose = [this] {
    DoClose();
    return true;
  };
}

void TForm::SetCaption(const std::string& caption) {
  WidgetOf(this)->setWindowTitle(ToQString(caption));
}
std::string TForm::Caption() const {
  return ToUtf8(WidgetOf(this)->windowTitle());
}
void TForm::SetClientSize(int width, int height) {
  WidgetOf(this)->setFixedSize(width, height);
}
int TForm::ClientWidth() const {
  return WidgetOf(this)->width();
}
int TForm::ClientHeight() const {
  return WidgetOf(this)->height();
}

TPoint TForm::LargestClientSize() const {
  QScreen* screen = QGuiApplication::primaryScreen();  // where Show centres the form
  if (!screen) {
    return {ClientWidth(), ClientHeight()};
  }
  // The window manager's frame is only known once the window shows: the title bar's
  // height as the style draws it, and a border, are kept free.
  const QRect work = screen->availableGeometry();
  const int border = 2 * WidgetOf(this)->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8;
  const int title = WidgetOf(this)->style()->pixelMetric(QStyle::PM_TitleBarHeight);
  return {work.width() - border, work.height() - title - border};
}

void TForm::SetBorder(TBorderStyle style, bool minimize) {
  Qt::WindowFlags flags = (style == TBorderStyle::bsDialog ? Qt::Dialog : Qt::Window) |
                          Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint;
  if (minimize) {
    flags |= Qt::WindowMinimizeButtonHint;
  }
  WidgetOf(this)->setWindowFlags(flags);
}

void TForm::SetProgramIcon() {
  WidgetOf(this)->setWindowIcon(PictureIcon("logo-48x48"));
}

void TForm::Show() {
  QWidget* widget = WidgetOf(this);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect desk = screen->availableGeometry();
    widget->move(desk.center() - QPoint(widget->width() / 2, widget->height() / 2));
  }
  widget->show();
  // The default button has the focus first: Enter presses it, as in a dialog.
  if (QPushButton* button = static_cast<TFormWidget*>(widget)->DefaultButton()) {
    button->setFocus(Qt::OtherFocusReason);
  }
}

bool TForm::Visible() const {
  return WidgetOf(this)->isVisible();
}

int TForm::ShowModalNative() {
  auto* widget = static_cast<TFormWidget*>(WidgetOf(this));
  const TFocusKeeper focus;  // the control that had the focus gets it back
  widget->setWindowModality(Qt::ApplicationModal);
  Show();
  QEventLoop loop;
  widget->modalLoop = &loop;
  widget->modal = true;
  if (widget->isVisible()) {
    loop.exec();
  }
  widget->modalLoop = nullptr;
  widget->modal = false;
  return 2;  // mrCancel: the windows here close without a modal result
}

void TForm::Close() {
  WidgetOf(this)->close();
}

// ---- TApplication -------------------------------------------------------------------

namespace {

// What Qt says while it connects to the display, kept: when it cannot (no graphical
// session, an ssh login, a display that does not answer) it ends the program with an
// abort and English texts. Then the program ends with its own words and status 1.
std::string gProgramName;
std::vector<std::pair<QtMsgType, QString>> gStartMessages;
QtMessageHandler gPreviousHandler = nullptr;

void StartMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtFatalMsg) {
    gStartMessages.emplace_back(type, message);
    return;
  }
  const std::string text =
      gProgramName +
      ": no se puede abrir la ventana: no hay pantalla gr\u00e1fica (ni DISPLAY ni "
      "WAYLAND_DISPLAY llevan a una).\nEn la consola: velmora-report (el informe) o "
      "velmora-report --requisitos (Windows 11).\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::_Exit(1);
}

std::string ProgramName(const char* path) {
  const std::string name = path ? path : "velmora";
  const std::string::size_type slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Installs the start's handler for as long as it lives, then hands what Qt said to the
// handler that was there.
class TStartMessages {
 public:
  explicit TStartMessages(const char* program) {
    gProgramName = ProgramName(program);
    gPreviousHandler = qInstallMessageHandler(StartMessageHandler);
  }
  ~TStartMessages() {
    qInstallMessageHandler(gPreviousHandler);
    for (const auto& [type, message] : gStartMessages) {
      gPreviousHandler ? gPreviousHandler(type, QMessageLogContext(), message)
                       : qt_message_output(type, QMessageLogContext(), message);
    }
    gStartMessages.clear();
  }
  TStartMessages(const TStartMessages&) = delete;
  TStartMessages& operator=(const TStartMessages&) = delete;
};

}  // namespace

struct TApplication::TImpl {
  TImpl(int& argc, char** argv) : start(argc > 0 ? argv[0] : nullptr), app(argc, argv) {
    start.reset();
  }
  std::optional<TStartMessages> start;
  QApplication app;
};

void TApplication::TImplDeleter::operator()(TImpl* impl) const {
  delete impl;
}

TApplication::TApplication(int& argc, char** argv) : impl_(new TImpl(argc, argv)) {
  toolkit::SetApplication(this);
  // The program keeps no settings, and neither may the toolkit on its behalf (Qt's file
  // dialog saves its history in the user's configuration folder). The user's settings
  // go below /dev/null, which no one can make a folder in: they read as empty and are
  // never written.
  for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    QSettings::setPath(format, QSettings::UserScope, "/dev/null/velmora-keeps-no-settings");
  }
  // Qt's own texts (the save dialog, the boxes' buttons) in Spanish, like the rest of the
  // window: Debian's qt6-translations-l10n, where it is installed.
  auto* translator = new QTranslator(&impl_->app);
  if (translator->load(QLocale(QLocale::Spanish), "qtbase", "_",
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
  }
  InstallAccessibility();
  // The report's font: Consolas where it exists, else a close fixed-pitch look-alike.
  QFont::insertSubstitutions("Consolas", {"Inconsolata", "DejaVu Sans Mono", "Liberation Mono"});
}

std::string toolkit::ProgramFilePath() {
  return ToUtf8(QCoreApplication::applicationFilePath());
}

void TApplication::RunNative() {
  QApplication::setQuitOnLastWindowClosed(false);
  auto* widget = static_cast<TFormWidget*>(WidgetOf(mainForm_));
  QEventLoop loop;
  widget->modalLoop = &loop;
  mainForm_->Show();
  loop.exec();
  widget->modalLoop = nullptr;
}

}  // namespace velmora::forms
