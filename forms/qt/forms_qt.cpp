// The form layer on Qt 6 Widgets.
#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include "forms/forms.h"
#include "forms/painter.h"
#include "forms/toolkit.h"
#include "forms/qt/native_widget.h"

namespace velmora::forms {

namespace {

QString Q(const std::string& text) {
  // The length is passed explicitly, so a zero byte inside the text does not cut it short.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
std::string S(const QString& text) {
  return text.toUtf8().toStdString();
}
QColor ToQColor(TColor c) {
  return QColor(c.R, c.G, c.B, c.Opacity);
}
QWidget* W(const TControl* control) {
  // A null control gives a null widget, which Qt takes as "no parent" when it is handed to a
  // constructor.
  return control ? control->Native()->widget.data() : nullptr;
}

using toolkit::RaiseEvent;

// The picture resource `name`, built into the program by rcc.
QString PicturePath(const std::string& name) {
  return ":/pictures/" + Q(name) + ".png";
}

// A painter buffer as an image that shares its pixels.
QImage ImageOf(const painter::TPixelBuffer& buffer) {
  // The image neither copies nor owns the pixels, so the buffer must live until the drawing is
  // done. Both paint handlers below draw it within the same statement.
  return QImage(reinterpret_cast<const uchar*>(buffer.Pixels.data()), buffer.Width, buffer.Height,
                QImage::Format_ARGB32_Premultiplied);
}

QFont ToQFont(const TFontSpec& style, const QFont& base) {
  QFont font = base;
  if (!style.Name.empty()) {
    font.setFamily(Q(style.Name));
  }
  // A negative height is a size in pixels: -13 sets 13 pixels. Zero or a positive height leaves
  // the size of `base`.
  if (style.Height < 0) {
    font.setPixelSize(-style.Height);
  }
  font.setBold(style.Bold);
  font.setItalic(style.Italic);
  // False leaves the pitch of `base` as it is, while bold and italic above are overwritten either
  // way.
  if (style.FixedPitch) {
    font.setFixedPitch(true);
    font.setStyleHint(QFont::TypeWriter);
  }
  return font;
}

// The form's top-level window.
class TFormWidget final : public QWidget {
 public:
  // An empty function lets the window close.
  std::function<bool()> onClose;  // false keeps the window open
  // Not owned. It points to a loop on the stack of ShowModalNative or Run while one of them waits,
  // and both set it back to null before that loop is destroyed.
  QEventLoop* modalLoop = nullptr;

 protected:
  // Only closing ends the window's loop: minimising hides the window too, and the
  // program goes on then.
  void closeEvent(QCloseEvent* event) override {
    // The handler comes first because it can refuse: then the window stays open and the waiting
    // loop keeps running.
    if (onClose && !onClose()) {
      event->ignore();
      return;
    }
    event->accept();
    // Null when nobody waits for this window; closing then just hides it.
    if (modalLoop) {
      modalLoop->quit();
    }
  }
};

// QLabel has no click signal of its own, so this adds one as a callback. Both TLabel and TImage
// are built on it.
class TClickLabel final : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void()> clicked;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    // The button must come up inside the label, so dragging off it before letting go cancels the
    // click. `clicked` is tested too, because calling an empty std::function throws.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        clicked) {
      clicked();
    }
  }
};

// The fields are read afresh at every paint and nothing is cached, unlike in TPanelWidget. A click
// is a left press followed by a release inside the widget.
class TFlatButtonWidget final : public QWidget {
 public:
  QString caption;
  painter::TMaterialButtonLook look;
  int textSize = 18;
  bool pressed = false;
  std::function<void()> clicked;

 protected:
  void paintEvent(QPaintEvent*) override {
    // The caption's coverage, rendered by Qt; the rest is the shared painter's.
    QImage glyphs(size(), QImage::Format_Alpha8);
    // A new QImage has undefined pixels; zero means "not covered" here.
    glyphs.fill(0);
    {
      // The inner block destroys this painter, which ends its work on `glyphs` before the rows are
      // read below.
      QPainter text(&glyphs);
      QFont font = this->font();
      font.setPixelSize(textSize);
      text.setFont(font);
      // The image stores alpha alone, so what counts is that the pen is opaque, not that it is
      // black.
      text.setPen(Qt::black);
      text.drawText(QRect(QPoint(0, 0), size()), Qt::AlignCenter, caption);
    }
    painter::TCoverage coverage(width(), height());
    // Copied row by row because QImage pads each row to a multiple of four bytes, while the
    // coverage has no padding. At width 30 the second row starts at byte 32 of the image but at
    // index 30 of the coverage.
    for (int y = 0; y < height(); ++y) {
      const uchar* row = glyphs.constScanLine(y);
      std::copy(row, row + width(), coverage.Values.begin() + y * width());
    }
    painter::TPixelBuffer buffer(width(), height());
    painter::PaintMaterialButton(buffer, look, pressed, coverage);
    QPainter(this).drawImage(0, 0, ImageOf(buffer));
  }
  void mousePressEvent(QMouseEvent* event) override {
    // Pressing another button while the left one is held clears the flag, so that press no longer
    // ends in a click.
    pressed = event->button() == Qt::LeftButton;
    update();
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    const bool inside = rect().contains(event->position().toPoint());
    // Remembered before the flag is cleared. The flag is reset and a repaint requested ahead of
    // the callback, so the button can already show as released while the callback runs, for
    // example during a message box.
    const bool wasPressed = pressed;
    pressed = false;
    update();
    if (wasPressed && inside && clicked) {
      clicked();
    }
  }
};

class TPanelWidget final : public QWidget {
 public:
  // After changing this, call Restyle: otherwise the cached background stays in use until the size
  // changes.
  painter::TPanelLook look;
  void Restyle() {
    // Dropping the cached buffer makes the size comparison in paintEvent fail, so the next paint
    // renders the panel with the new look.
    buffer_ = {};
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // Repaints at an unchanged size, such as after another window uncovered the panel, reuse the
    // buffer and skip the painter.
    if (buffer_.Width != width() || buffer_.Height != height()) {
      buffer_ = painter::TPixelBuffer(width(), height());
      painter::PaintPanel(buffer_, look);
    }
    QPainter(this).drawImage(0, 0, ImageOf(buffer_));
  }

 private:
  painter::TPixelBuffer buffer_;  // the background, painted once per size
};

// The viewport margins are protected in Qt. They are made public here because TMemo expresses its
// formatting rectangle through them.
class TMemoWidget final : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;
  using QPlainTextEdit::setViewportMargins;
  using QPlainTextEdit::viewportMargins;
};

TMemoWidget* MemoOf(TNativeWidget* native) {
  // The cast is unchecked, so `native` must be one that TMemo's constructor made.
  return static_cast<TMemoWidget*>(native->widget.data());
}

}  // namespace

// ---- TControl -------------------------------------------------------------------

TControl::TControl(TComponent* owner, std::unique_ptr<TNativeWidget> native)
    : TComponent(owner), native_(std::move(native)) {}

// Defaulted here, where TNativeWidget is a complete type, as destroying the unique_ptr requires.
TControl::~TControl() = default;

void TControl::SetBounds(int left, int top, int width, int height) {
  W(this)->setGeometry(left, top, width, height);
}
int TControl::Left() const {
  return W(this)->x();
}
int TControl::Top() const {
  return W(this)->y();
}
int TControl::Width() const {
  return W(this)->width();
}
int TControl::Height() const {
  return W(this)->height();
}
TPoint TControl::ClientToScreen(TPoint point) const {
  const QPoint global = W(this)->mapToGlobal(QPoint(point.X, point.Y));
  return {global.x(), global.y()};
}
void TControl::SetHint(const std::string& hint) {
  W(this)->setToolTip(Q(hint));
}
void TControl::SetHandPointCursor() {
  W(this)->setCursor(Qt::PointingHandCursor);
}
bool TControl::Focused() const {
  return W(this)->hasFocus();
}
void TControl::Invalidate() {
  W(this)->update();
}

// ---- TForm --------------------------------------------------------------------------

TForm::TForm(TComponent* owner)
    : TWinControl(owner, std::make_unique<TNativeWidget>(new TFormWidget)) {
  auto* widget = static_cast<TFormWidget*>(W(this));
  // DoClose runs while the window is still open and before a waiting loop is told to quit. Its
  // outcome does not stop the closing, since the callback returns true.
  widget->onClose = [this] {
    DoClose();
    return true;
  };
}

void TForm::SetCaption(const std::string& caption) {
  W(this)->setWindowTitle(Q(caption));
}
std::string TForm::Caption() const {
  return S(W(this)->windowTitle());
}
void TForm::SetClientSize(int width, int height) {
  // Fixes the minimum and maximum too, so the user cannot resize the form. Qt's widget size leaves
  // out the window frame, which is why ClientWidth and ClientHeight can return it directly.
  W(this)->setFixedSize(width, height);
}
int TForm::ClientWidth() const {
  return W(this)->width();
}
int TForm::ClientHeight() const {
  return W(this)->height();
}

void TForm::SetBorder(TBorderStyle style, bool minimize) {
  // CustomizeWindowHint switches off the default title bar parts, so each wanted one has to be
  // named. No maximise button is named, which suits the fixed size.
  Qt::WindowFlags flags = (style == TBorderStyle::bsDialog ? Qt::Dialog : Qt::Window) |
                          Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint;
  if (minimize) {
    flags |= Qt::WindowMinimizeButtonHint;
  }
  // Qt hides a window when its flags change, so set the border before Show, or show the form again
  // afterwards.
  W(this)->setWindowFlags(flags);
}

void TForm::SetProgramIcon() {
  W(this)->setWindowIcon(QIcon(PicturePath("logo-48x48")));
}

void TForm::Show() {
  QWidget* widget = W(this);
  // Centres the form in the part of the primary screen that task bars leave free, again on each
  // call. With a 1920 x 1040 area at the origin the centre is (959, 519), and a 400 x 300 form
  // goes to (759, 369). Without a screen the position is left alone.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect desk = screen->availableGeometry();
    widget->move(desk.center() - QPoint(widget->width() / 2, widget->height() / 2));
  }
  widget->show();
}

bool TForm::Visible() const {
  return W(this)->isVisible();
}

int TForm::ShowModalNative() {
  auto* widget = static_cast<TFormWidget*>(W(this));
  // Qt applies a change of modality when the window is shown, so this has to come before Show.
  widget->setWindowModality(Qt::ApplicationModal);
  Show();
  QEventLoop loop;
  widget->modalLoop = &loop;
  // If the window was closed again while it was being shown, no later close would end the loop,
  // and exec would wait for good.
  if (widget->isVisible()) {
    loop.exec();
  }
  // The loop dies on return; a later close must not reach it through this pointer.
  widget->modalLoop = nullptr;
  return 2;  // mrCancel: the windows here close without a modal result
}

void TForm::Close() {
  // Takes the same path as the title bar's close button: closeEvent runs, then DoClose, then a
  // waiting loop ends.
  W(this)->close();
}

// ---- Simple controls ----------------------------------------------------------------

TLabel::TLabel(TComponent* owner, TWinControl* parent)
    : TControl(owner, std::make_unique<TNativeWidget>(new TClickLabel(W(parent)))) {
  auto* label = static_cast<TClickLabel*>(W(this));
  label->setFocusPolicy(Qt::NoFocus);
  // OnClick is read at the time of the click, so it can be assigned or replaced after
  // construction.
  label->clicked = [this] { RaiseEvent(OnClick, this); };
}
void TLabel::SetCaption(const std::string& caption) {
  QString text = Q(caption);
  // The program's line ends are "\r\n" and Qt's are "\n". Caption() turns them back, so "a\r\nb"
  // survives the round trip, while a lone "\n" comes back as "\r\n".
  text.replace("\r\n", "\n");
  static_cast<QLabel*>(W(this))->setText(text);
  W(this)->adjustSize();  // labels size themselves to their text
}
std::string TLabel::Caption() const {
  QString text = static_cast<QLabel*>(W(this))->text();
  text.replace("\n", "\r\n");
  return S(text);
}
void TLabel::SetFont(const TFontSpec& style) {
  QLabel* label = static_cast<QLabel*>(W(this));
  label->setFont(ToQFont(style, label->font()));
  // A QFont carries no colour, so the text colour goes in through the palette. The new font also
  // changes the text's extent, hence the adjustSize at the end.
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, ToQColor(style.Color));
  label->setPalette(palette);
  label->adjustSize();
}

TImage::TImage(TComponent* owner, TWinControl* parent)
    : TControl(owner, std::make_unique<TNativeWidget>(new TClickLabel(W(parent)))) {
  auto* label = static_cast<TClickLabel*>(W(this));
  label->setFocusPolicy(Qt::NoFocus);
  label->clicked = [this] { RaiseEvent(OnClick, this); };
}
void TImage::LoadPicture(const std::string& name) {
  auto* label = static_cast<QLabel*>(W(this));
  const QPixmap picture(PicturePath(name));
  // A name without a picture gives a null pixmap; the label then keeps its former picture and
  // size.
  if (!picture.isNull()) {
    label->setPixmap(picture);
    label->resize(picture.size());
  }
}

namespace {

// An edit box that, unlike Qt's default, does not select its whole text when the tab
// key brings the focus.
class TEditWidget final : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void focusInEvent(QFocusEvent* event) override {
    QLineEdit::focusInEvent(event);
    // Must follow the base handler, which makes the selection; the other way round the text would
    // stay selected.
    deselect();
  }
};

}  // namespace

TEdit::TEdit(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, std::make_unique<TNativeWidget>(new TEditWidget(W(parent)))) {
  W(this)->setFocusPolicy(Qt::StrongFocus);
}
void TEdit::SetText(const std::string& text) {
  static_cast<QLineEdit*>(W(this))->setText(Q(text));
}
std::string TEdit::Text() const {
  return S(static_cast<QLineEdit*>(W(this))->text());
}
void TEdit::SetReadOnly(bool readOnly) {
  static_cast<QLineEdit*>(W(this))->setReadOnly(readOnly);
}
void TEdit::SetBorderNone() {
  auto* edit = static_cast<QLineEdit*>(W(this));
  edit->setFrame(false);
  edit->setTextMargins(0, 0, 0, 0);
  // With the frame and margins gone and the background transparent, the parent shows through and
  // just the text remains visible.
  edit->setStyleSheet("QLineEdit { background: transparent; }");
}
void TEdit::SetFont(const TFontSpec& style) {
  W(this)->setFont(ToQFont(style, W(this)->font()));
}

TSpeedButton::TSpeedButton(TComponent* owner, TWinControl* parent)
    : TControl(owner, std::make_unique<TNativeWidget>(new QToolButton(W(parent)))) {
  auto* button = static_cast<QToolButton*>(W(this));
  // Clicking the button leaves the focus where it was, for instance in an edit box, and the tab
  // key skips it.
  button->setFocusPolicy(Qt::NoFocus);
  button->setAutoRaise(true);
  QObject::connect(button, &QToolButton::clicked, [this] { RaiseEvent(OnClick, this); });
}
void TSpeedButton::SetCaption(const std::string& caption) {
  static_cast<QToolButton*>(W(this))->setText(Q(caption));
}
void TSpeedButton::SetFont(const TFontSpec& style) {
  W(this)->setFont(ToQFont(style, W(this)->font()));
}

TBitBtn::TBitBtn(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, std::make_unique<TNativeWidget>(new QPushButton(W(parent)))) {
  auto* button = static_cast<QPushButton*>(W(this));
  button->setFocusPolicy(Qt::StrongFocus);
  button->setAutoDefault(false);
  button->setIconSize(QSize(32, 32));
  QObject::connect(button, &QPushButton::clicked, [this] { RaiseEvent(OnClick, this); });
}
void TBitBtn::SetGlyph(const std::string& pictureName) {
  static_cast<QPushButton*>(W(this))->setIcon(QIcon(PicturePath(pictureName)));
}

TBCMaterialDesignButton::TBCMaterialDesignButton(TComponent* owner, TWinControl* parent)
    : TControl(owner, std::make_unique<TNativeWidget>(new TFlatButtonWidget)) {
  auto* button = static_cast<TFlatButtonWidget*>(W(this));
  // The widget is made without a parent and put into the form here. Qt shows such a child together
  // with its parent, but one added to a parent already on screen stays hidden until shown itself.
  button->setParent(W(parent));
  button->setFocusPolicy(Qt::NoFocus);
  button->clicked = [this] { RaiseEvent(OnClick, this); };
}
void TBCMaterialDesignButton::SetCaption(const std::string& caption) {
  static_cast<TFlatButtonWidget*>(W(this))->caption = Q(caption);
}
void TBCMaterialDesignButton::SetTextSize(int pixels) {
  static_cast<TFlatButtonWidget*>(W(this))->textSize = pixels;
}
void TBCMaterialDesignButton::SetRoundBorders(int radius) {
  static_cast<TFlatButtonWidget*>(W(this))->look.RoundBorders = radius;
}

TBCPanel::TBCPanel(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, std::make_unique<TNativeWidget>(new TPanelWidget)) {
  W(this)->setParent(W(parent));
}
void TBCPanel::SetBackground(const TGradient& gradient1, const TGradient& gradient2,
                             double gradient1EndPercent) {
  auto& look = static_cast<TPanelWidget*>(W(this))->look;
  look.Gradient1 = gradient1;
  look.Gradient2 = gradient2;
  look.Gradient1EndPercent = gradient1EndPercent;
  // `look` was changed in place through the reference, which the widget does not notice, so the
  // cached background must be dropped by hand.
  static_cast<TPanelWidget*>(W(this))->Restyle();
}
void TBCPanel::SetBorder(int width, TColor color) {
  auto& look = static_cast<TPanelWidget*>(W(this))->look;
  look.BorderWidth = width;
  look.BorderColor = color;
  static_cast<TPanelWidget*>(W(this))->Restyle();
}
void TBCPanel::AlignClient() {
  QWidget* panel = W(this);
  // Takes the parent's size once and does not follow it, so call this after the parent has its
  // final size. The panel must have a parent.
  panel->setGeometry(panel->parentWidget()->rect());
}

// ---- TMemo --------------------------------------------------------------------------

void TStrings::Clear() {
  // The list and the widget's document are changed together. Emptying the list also makes the next
  // Add count as the first line again, matching the one empty block that a cleared document keeps.
  lines_.clear();
  MemoOf(memo_)->clear();
}

void TStrings::Add(const std::string& line) {
  lines_.push_back(line);
  // One block per line. (appendPlainText would put a second line into an empty first
  // block, losing the report's leading empty line.)
  QTextCursor cursor(MemoOf(memo_)->document());
  cursor.movePosition(QTextCursor::End);
  // The new line is already counted. Size 1 is the first line, which goes into the block an empty
  // document has; from size 2 on a block is added. So Add("") and Add("x") give two blocks, the
  // first one empty.
  if (lines_.size() > 1) {
    cursor.insertBlock();
  }
  // Qt starts a new block at a newline inside the text, so `line` should hold none if blocks and
  // lines_ are to stay in step.
  cursor.insertText(Q(line));
}

// The base class is built before lines_, so Native() already returns the memo's widget when
// TStrings receives it.
TMemo::TMemo(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, std::make_unique<TNativeWidget>(new TMemoWidget(W(parent)))),
      lines_(std::make_unique<TStrings>(Native())) {
  W(this)->setFocusPolicy(Qt::StrongFocus);
  // The tab key moves on to the next control instead of being typed into the text.
  MemoOf(Native())->setTabChangesFocus(true);
  // The text is laid out in the whole viewport: the formatting rectangle is exactly it.
  MemoOf(Native())->document()->setDocumentMargin(0);
  // Like an edit control, the whole client area (the inset around the text included)
  // has the text background.
  QPalette palette = W(this)->palette();
  // Automatic filling uses the Window colour, while the text area uses Base. Copying one to the
  // other gives the margins around the viewport the colour of the text's background.
  palette.setColor(QPalette::Window, palette.color(QPalette::Base));
  W(this)->setPalette(palette);
  W(this)->setAutoFillBackground(true);
}
TMemo::~TMemo() = default;

void TMemo::SetReadOnly(bool readOnly) {
  // Read-only, but the text can still be selected and copied.
  MemoOf(Native())->setReadOnly(readOnly);
  MemoOf(Native())->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                            Qt::TextSelectableByKeyboard);
}
void TMemo::SetWordWrap(bool wrap) {
  MemoOf(Native())->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}
void TMemo::SetScrollBarsAuto() {
  MemoOf(Native())->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  MemoOf(Native())->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}
void TMemo::SetFont(const TFontSpec& style) {
  TMemoWidget* memo = MemoOf(Native());
  QFont font = ToQFont(style, memo->font());
  font.setStyleStrategy(QFont::PreferDefault);
  memo->setFont(font);
}
void TMemo::SetBorderNone() {
  MemoOf(Native())->setFrameStyle(QFrame::NoFrame);
}
TRect TMemo::ClientRect() const {
  const QRect r = MemoOf(Native())->contentsRect();
  // QRect's right() and bottom() are the last pixels inside, while TRect's edges lie just past
  // them: a width of 200 from 0 has right() 199 and gives Right 200.
  return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}
void TMemo::SetRoundRectShape(const TRect& rect, int ellipseWidth, int ellipseHeight) {
  QPainterPath path;
  path.addRoundedRect(QRectF(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top),
                      ellipseWidth / 2.0, ellipseHeight / 2.0);
  // The ellipse sizes are full diameters and were halved to radii, so 20 gives corners of radius
  // 10. The mask cuts whole pixels, without smoothing, and is in the widget's own coordinates:
  // after a resize it has to be set again.
  MemoOf(Native())->setMask(QRegion(path.toFillPolygon().toPolygon()));
}
TRect TMemo::FormattingRect() const {
  TMemoWidget* memo = MemoOf(Native());
  const QRect r = memo->contentsRect();
  const QMargins m = memo->viewportMargins();
  // The inverse of SetFormattingRect: the contents rectangle shrunk by the viewport margins.
  return {r.left() + m.left(), r.top() + m.top(), r.right() + 1 - m.right(),
          r.bottom() + 1 - m.bottom()};
}
void TMemo::SetFormattingRect(const TRect& rect) {
  TMemoWidget* memo = MemoOf(Native());
  const QRect r = memo->contentsRect();
  // Turns the rectangle into distances from the four edges. For contents of 200 x 100 at the
  // origin, {10, 5, 190, 95} gives left 10, top 5, right 199 + 1 - 190 = 10 and bottom 99 + 1 - 95
  // = 5.
  memo->setViewportMargins(rect.Left - r.left(), rect.Top - r.top(), r.right() + 1 - rect.Right,
                           r.bottom() + 1 - rect.Bottom);
}

// ---- Menus and dialogs --------------------------------------------------------------

TPopupMenu::TPopupMenu(TComponent* owner)
    : TComponent(owner), native_(std::make_unique<TNativeWidget>(new QMenu)) {}
TPopupMenu::~TPopupMenu() = default;
void TPopupMenu::AddNative(TMenuItem* item) {
  QAction* action = static_cast<QMenu*>(native_->widget.data())->addAction(Q(item->Caption()));
  // The connection holds a bare pointer, so the item has to live as long as the action can be
  // triggered.
  QObject::connect(action, &QAction::triggered, [item] { item->Click(); });
}
void TPopupMenu::PopUpNative(int x, int y) {
  // Does not wait for a choice; Click runs later from the event loop.
  static_cast<QMenu*>(native_->widget.data())->popup(QPoint(x, y));
}

bool TSaveDialog::ExecuteNative() {
  QFileDialog dialog(QApplication::activeWindow(), Q(Title), Q(InitialDir));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Qt asks nothing when the chosen file exists: the dialog is accepted and true is returned.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  const std::string::size_type bar = Filter.find('|');
  if (bar != std::string::npos) {
    // Qt wants the pattern in parentheses within the description, so the part after the bar is
    // dropped.
    dialog.setNameFilter(Q(Filter.substr(0, bar)));
  }
  dialog.selectFile(Q(FileName));
  // Cancelling leaves FileName untouched.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return false;
  }
  FileName = S(dialog.selectedFiles().first());
  return true;
}

void toolkit::InformationBox(const std::string& text) {
  QMessageBox::information(QApplication::activeWindow(), "Information", Q(text));
}

bool toolkit::ExceptionBox(const std::string& title, const std::string& text) {
  // Blocks until answered. OK is the default button, and closing the box with Escape counts as
  // Cancel, thus false.
  return QMessageBox::critical(QApplication::activeWindow(), Q(title), Q(text),
                               QMessageBox::Ok | QMessageBox::Cancel,
                               QMessageBox::Ok) == QMessageBox::Ok;
}

// ---- TApplication -------------------------------------------------------------------

struct TApplication::TImpl {
  // QApplication keeps references to argc and argv, so argc is passed on by reference and both
  // must outlive this object.
  TImpl(int& argc, char** argv) : app(argc, argv) {}
  QApplication app;
};

TApplication::TApplication(int& argc, char** argv) : impl_(std::make_unique<TImpl>(argc, argv)) {
  toolkit::SetApplication(this);
  // The program keeps no settings, and neither may the toolkit on its behalf (Qt's file
  // dialog saves its history in the user's configuration folder). The user's settings
  // go below /dev/null, which no one can make a folder in: they read as empty and are
  // never written.
  for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    // Each format has its own path, hence the loop. Qt applies a path to QSettings objects made
    // afterwards, so this belongs here, before a dialog can open.
    QSettings::setPath(format, QSettings::UserScope, "/dev/null/velmora-keeps-no-settings");
  }
  // The report's font: Consolas where it exists, else a close fixed-pitch look-alike.
  QFont::insertSubstitutions("Consolas", {"Inconsolata", "DejaVu Sans Mono", "Liberation Mono"});
}

TApplication::~TApplication() {
  // Cleared in the body, before the members are destroyed, so that whatever the list owns goes
  // while the QApplication in impl_ still exists. Qt widgets must not outlive it.
  forms_.clear();
  toolkit::SetApplication(nullptr);
}

std::string TApplication::Title() const {
  // The program's file name without its folder and last suffix: "/opt/tool.v2.bin" gives
  // "tool.v2".
  return S(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
}

void TApplication::Run() {
  if (!mainForm_) {
    return;
  }
  // The end of the program hangs on the main form alone: its closeEvent quits the loop below. With
  // Qt's default, closing the last visible window would also quit the application.
  QApplication::setQuitOnLastWindowClosed(false);
  auto* widget = static_cast<TFormWidget*>(W(mainForm_));
  QEventLoop loop;
  widget->modalLoop = &loop;
  mainForm_->Show();
  loop.exec();
  // Cleared before the local loop is destroyed, as in ShowModalNative.
  widget->modalLoop = nullptr;
}

}  // namespace velmora::forms
