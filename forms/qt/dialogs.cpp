// The pop-up menu, the save dialog and the message boxes.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>

#include "forms/forms.h"
#include "forms/qt/helpers.h"
#include "forms/qt/widgets.h"
#include "forms/toolkit.h"

namespace velmora::forms {

using namespace qt;
using toolkit::RaiseEvent;

// ---- Menus and dialogs --------------------------------------------------------------

TPopupMenu::TPopupMenu(TComponent* owner)
    : TComponent(owner), native_(std::make_unique<TNativeWidget>(new QMenu)) {}
TPopupMenu::~TPopupMenu() = default;
void TPopupMenu::AddNative(TMenuItem* item) {
  // Actions appear in the menu in the order in which the items are added.
  QAction* action =
      static_cast<QMenu*>(native_->widget.data())->addAction(ToQString(item->Caption()));
  // The item is captured as a bare pointer, so it must outlive the action.
  QObject::connect(action, &QAction::triggered, [item] { item->Click(); });
}
void TPopupMenu::PopUpNative(int x, int y) {
  // Returns as soon as the menu is up; the choice arrives later through the action's triggered
  // signal.
  static_cast<QMenu*>(native_->widget.data())->popup(QPoint(x, y));
}

bool TSaveDialog::ExecuteNative() {
  const TFocusKeeper focus;
  QFileDialog dialog(QApplication::activeWindow(), ToQString(Title), ToQString(InitialDir));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  // Just the text before the first bar reaches Qt, which takes the pattern from its parentheses:
  // "Text (*.txt)|*.txt" becomes "Text (*.txt)". Without a bar no name filter is set.
  const std::string::size_type bar = Filter.find('|');
  if (bar != std::string::npos) {
    dialog.setNameFilter(ToQString(Filter.substr(0, bar)));
  }
  dialog.selectFile(ToQString(FileName));
  // On cancel FileName keeps its old value, which a caller can offer again.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return false;
  }
  FileName = ToUtf8(dialog.selectedFiles().first());
  return true;
}

void toolkit::InformationBox(const std::string& text) {
  const TFocusKeeper focus;
  QMessageBox::information(QApplication::activeWindow(), "Information", ToQString(text));
}

bool SetClipboardText(const std::string& text) {
  QString plain = ToQString(text);
  // Windows line ends become single newlines: "a\r\nb" goes to the clipboard as "a\nb".
  plain.replace("\r\n", "\n");
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) {
    return false;
  }
  clipboard->setText(plain);
  return true;
}

bool toolkit::ExceptionBox(const std::string& title, const std::string& text) {
  const TFocusKeeper focus;
  // True for OK alone. Escape counts as Cancel, because the box has such a button, and gives
  // false.
  return QMessageBox::critical(QApplication::activeWindow(), ToQString(title), ToQString(text),
                               QMessageBox::Ok | QMessageBox::Cancel,
                               QMessageBox::Ok) == QMessageBox::Ok;
}

}  // namespace velmora::forms
