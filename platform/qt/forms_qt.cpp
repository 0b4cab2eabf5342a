// The form layer on Qt 6 Widgets.
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>
#include <cstdlib>

#include "platform/forms/forms.h"
#include "platform/qt/native_widget.h"

namespace velmora::forms {

namespace {

// The replaceable dialogs, shared by the whole process. Being a function's static, they are built
// at first use, whatever the order in which other statics start.
TModalHooks& Hooks() {
  static TModalHooks hooks;
  return hooks;
}

// Set by the TApplication constructor and cleared by its destructor; null outside that span, when
// handlers run without the exception box.
TApplication* g_application = nullptr;

QString Q(const std::string& text) {
  // The size is passed along, so a zero byte inside the text does not cut it short.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
std::string S(const QString& text) {
  return text.toUtf8().toStdString();
}
QColor ToQColor(TColor c) {
  return QColor(c.R, c.G, c.B, c.Opacity);
}
// The Qt widget behind a control, or null for a null control, so that a control without a parent
// can be built with the same expression. Callers cast the result to the class their constructor
// created.
QWidget* W(const TControl* control) {
  return control ? control->Native()->widget.data() : nullptr;
}

// The way the controls' OnClick and a form's OnCreate are called. Inside an application the call
// goes through Handle, so an exception ends in the error box and does not unwind through Qt's
// event loop, which does not support that.
void RunHandler(const TNotifyEvent& event, TObject* sender) {
  if (!event) {
    return;
  }
  if (g_application) {
    g_application->Handle([&] { event(sender); });
  } else {
    event(sender);
  }
}

// Lays a style over the font the widget already has: an empty name keeps its family, and a height
// of 0 or more keeps its size. Only a negative height sets one, in pixels: -13 gives 13.
QFont ToQFont(const TFontSpec& style, const QFont& base) {
  QFont font = base;
  if (!style.Name.empty()) {
    font.setFamily(Q(style.Name));
  }
  if (style.Height < 0) {
    font.setPixelSize(-style.Height);
  }
  font.setBold(style.Bold);
  font.setItalic(style.Italic);
  if (style.FixedPitch) {
    font.setFixedPitch(true);
    // The hint steers Qt to a monospaced family when the named one is not installed.
    font.setStyleHint(QFont::TypeWriter);
  }
  return font;
}

// The form's top-level window.
class TFormWidget final : public QWidget {
 public:
  std::function<bool()> onClose;  // false keeps the window open
  // Points to a loop on the stack of Run or ShowModal, which set it before showing the window and
  // clear it after the loop ends.
  QEventLoop* modalLoop = nullptr;

 protected:
  // Only closing ends the window's loop: minimising hides the window too, and the
  // program goes on then.
  void closeEvent(QCloseEvent* event) override {
    if (onClose && !onClose()) {
      event->ignore();
      return;
    }
    event->accept();
    if (modalLoop) {
      modalLoop->quit();
    }
  }
};

// A label that reports left clicks, used for both TLabel and TImage. The click counts at the
// button's release, and only if the pointer is still over the label.
class TClickLabel final : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void()> clicked;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        clicked) {
      clicked();
    }
  }
};

// A rounded button painted by hand, with its own press state. The fields are plain data that
// TBCMaterialDesignButton fills in; paintEvent reads them at each repaint.
class TFlatButtonWidget final : public QWidget {
 public:
  QString caption;
  int textSize = 18;
  int round = 22;
  bool pressed = false;
  std::function<void()> clicked;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int shadow = 5;
    // Leaves room around the face for the shadow, more below than above: a widget of 100 by 50
    // gets a face from (5, 3) to (95, 44).
    const QRectF face = QRectF(rect()).adjusted(shadow, shadow - 2, -shadow, -shadow - 1);
    // The grey shadow, 5 pixels, fading outwards.
    for (int i = shadow; i > 0; --i) {
      // The widest and faintest ring comes first and the narrower ones go over it: alpha is 20 at
      // i = 5 and 60 at i = 1, so the grey darkens towards the face.
      QColor grey(128, 128, 128, 120 / (i + 1));
      p.setPen(Qt::NoPen);
      p.setBrush(grey);
      p.drawRoundedRect(face.adjusted(-i, -i + 2, i, i + 2), round / 2.0 + i, round / 2.0 + i);
    }
    p.setBrush(pressed ? QColor(192, 192, 192) : QColor(255, 255, 255));
    // The field round serves as the corner's diameter: 22 gives a radius of 11.
    p.drawRoundedRect(face, round / 2.0, round / 2.0);
    QFont font = this->font();
    font.setPixelSize(textSize);
    p.setFont(font);
    // Black text with a soft black shadow of 2 pixels at offset 0, 0.
    p.setPen(QColor(0, 0, 0, 40));
    // Nine faint copies, moved by at most one pixel each way, add up to a blur: where all nine
    // overlap, the black is about 78 percent opaque. The sharp text goes on top.
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        p.drawText(face.translated(dx, dy), Qt::AlignCenter, caption);
      }
    }
    p.setPen(Qt::black);
    p.drawText(face, Qt::AlignCenter, caption);
  }
  void mousePressEvent(QMouseEvent* event) override {
    // Pressing another button while the left one is held clears the state, so that click is
    // dropped.
    pressed = event->button() == Qt::LeftButton;
    update();
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    const bool inside = rect().contains(event->position().toPoint());
    // The state is copied, reset and a repaint asked for before the handler runs, so the button
    // does not stay drawn as pressed while a handler opens a dialog. The handler comes last, and
    // no member is touched after it.
    const bool wasPressed = pressed;
    pressed = false;
    update();
    if (wasPressed && inside && clicked) {
      clicked();
    }
  }
};

// Paints the panel's background, two stacked gradients and a border. TBCPanel fills in the fields;
// the gradients' points and gradient1End are percentages, so the picture scales with the widget.
class TPanelWidget final : public QWidget {
 public:
  TBCPanel::TGradient gradient1, gradient2;
  double gradient1End = 1;
  int borderWidth = 0;
  TColor borderColor;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QRectF area(rect());
    // The plain button colour goes first, as gradient colours may be partly transparent and let it
    // show.
    p.fillRect(area, palette().color(QPalette::Button));  // clBtnFace
    // The points are measured on the whole panel, not on the part a gradient fills, so each part
    // shows only its slice of its gradient.
    const auto linear = [&](const TBCPanel::TGradient& g) {
      QLinearGradient lg(
          area.width() * g.Point1XPercent / 100, area.height() * g.Point1YPercent / 100,
          area.width() * g.Point2XPercent / 100, area.height() * g.Point2YPercent / 100);
      lg.setColorAt(0, ToQColor(g.StartColor));
      lg.setColorAt(1, ToQColor(g.EndColor));
      return lg;
    };
    // Gradient 1 covers the top gradient1End percent, gradient 2 the rest.
    const double split = area.height() * gradient1End / 100;
    p.fillRect(QRectF(0, split, area.width(), area.height() - split), linear(gradient2));
    p.fillRect(QRectF(0, 0, area.width(), split), linear(gradient1));
    if (borderWidth > 0) {
      QPen pen(ToQColor(borderColor), borderWidth);
      pen.setJoinStyle(Qt::MiterJoin);
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      // Qt centres a pen on the line it draws. Moving the rectangle in by half the width, 2 pixels
      // for a border of 4, keeps the whole border inside the panel.
      const double half = borderWidth / 2.0;
      p.drawRect(area.adjusted(half, half, -half, -half));
    }
  }
};

// Makes the viewport margins public, which are protected in the base class; TMemo's formatting
// rectangle is built on them.
class TMemoWidget final : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;
  using QPlainTextEdit::setViewportMargins;
  using QPlainTextEdit::viewportMargins;
};

// The cast is unchecked: only for the native widget of a TMemo.
TMemoWidget* MemoOf(TNativeWidget* native) {
  return static_cast<TMemoWidget*>(native->widget.data());
}

}  // namespace

// ---- TComponent, TControl -----------------------------------------------------------

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  // The owner deletes what is registered here, so a component with an owner must be created with
  // new.
  if (owner_) {
    owner_->components_.push_back(this);
  }
}

// Deletes the owned components from the last created to the first. One that is deleted earlier by
// other means takes itself out of its owner's list, so it is not deleted twice.
TComponent::~TComponent() {
  while (!components_.empty()) {
    TComponent* last = components_.back();
    components_.pop_back();
    // Cut loose before the delete, so that the child's destructor does not search the list being
    // emptied here.
    last->owner_ = nullptr;
    delete last;
  }
  if (owner_) {
    auto& siblings = owner_->components_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
}

TControl::TControl(TComponent* owner, std::unique_ptr<TNativeWidget> native)
    : TComponent(owner), native_(std::move(native)) {}

TControl::~TControl() = default;

// In pixels, relative to the parent widget; for a form, relative to the screen.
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
  // Runs inside closeEvent, before the window's loop is told to quit. An exception from OnClose is
  // shown by Handle and does not keep the window open, as the result is true either way.
  widget->onClose = [this] {
    TCloseAction action = TCloseAction::caHide;
    if (OnClose) {
      if (g_application) {
        g_application->Handle([&] { OnClose(this, action); });
      } else {
        OnClose(this, action);
      }
    }
    return true;
  };
}

// The design comes first, so that OnCreate finds its controls in place. Adopt calls this once the
// form is fully constructed.
void TForm::Loaded() {
  CreateDesign();
  RunHandler(OnCreate, this);
}

void TForm::SetCaption(const std::string& caption) {
  W(this)->setWindowTitle(Q(caption));
}
std::string TForm::Caption() const {
  return S(W(this)->windowTitle());
}
void TForm::SetClientSize(int width, int height) {
  // A fixed size also keeps the user from resizing the window, which the layout in absolute
  // coordinates relies on.
  W(this)->setFixedSize(width, height);
}
int TForm::ClientWidth() const {
  return W(this)->width();
}
int TForm::ClientHeight() const {
  return W(this)->height();
}

void TForm::SetBorder(TBorderStyle style, bool minimize) {
  // CustomizeWindowHint switches off the default decorations, so only those listed appear and
  // there is no maximise button.
  Qt::WindowFlags flags = (style == TBorderStyle::bsDialog ? Qt::Dialog : Qt::Window) |
                          Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint;
  if (minimize) {
    flags |= Qt::WindowMinimizeButtonHint;
  }
  // Qt hides a visible window when its flags change, so this belongs before Show.
  W(this)->setWindowFlags(flags);
}

void TForm::SetPosition(TPosition position) {
  position_ = position;
}
void TForm::SetIconFile(const std::string& path) {
  W(this)->setWindowIcon(QIcon(Q(path)));
}

void TForm::Show() {
  QWidget* widget = W(this);
  // Centres on the part of the main screen that panels leave free. A free area of 1920 by 1040 at
  // the origin has its centre at (959, 519), which puts a window of 400 by 300 at (759, 369).
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect desk = screen->availableGeometry();
    widget->move(desk.center() - QPoint(widget->width() / 2, widget->height() / 2));
  }
  widget->show();
}

bool TForm::Visible() const {
  return W(this)->isVisible();
}

// Shows the window and blocks in a loop of its own until closeEvent ends it; events go on being
// handled meanwhile, but the modality keeps the user out of the other windows.
int TForm::ShowModal() {
  auto* widget = static_cast<TFormWidget*>(W(this));
  widget->setWindowModality(Qt::ApplicationModal);
  Show();
  QEventLoop loop;
  widget->modalLoop = &loop;
  // If a handler already closed the window while it was being shown, its quit came before exec and
  // had no effect; the loop would then wait for a close that does not come.
  if (widget->isVisible()) {
    loop.exec();
  }
  // The loop dies with this call, so a later close must not find the pointer.
  widget->modalLoop = nullptr;
  return 2;  // mrCancel: the windows here close without a modal result
}

// Goes through closeEvent like the user's own click, so OnClose runs and the window's loop ends.
void TForm::Close() {
  W(this)->close();
}

// ---- Simple controls ----------------------------------------------------------------

TLabel::TLabel(TComponent* owner, TWinControl* parent)
    : TControl(owner, std::make_unique<TNativeWidget>(new TClickLabel(W(parent)))) {
  auto* label = static_cast<TClickLabel*>(W(this));
  label->setFocusPolicy(Qt::NoFocus);
  label->clicked = [this] { RunHandler(OnClick, this); };
}
void TLabel::SetCaption(const std::string& caption) {
  QString text = Q(caption);
  // Qt breaks lines at "\n", and Caption turns them back: "a\r\nb" is stored as "a\nb" and read as
  // "a\r\nb". A caption set with a bare "\n" also comes back with "\r\n".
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
  // A QFont carries no colour, so it goes into the palette. The size is fitted again afterwards,
  // as the text's extent changes with the font.
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, ToQColor(style.Color));
  label->setPalette(palette);
  label->adjustSize();
}

TImage::TImage(TComponent* owner, TWinControl* parent)
    : TControl(owner, std::make_unique<TNativeWidget>(new TClickLabel(W(parent)))) {
  auto* label = static_cast<TClickLabel*>(W(this));
  label->setFocusPolicy(Qt::NoFocus);
  label->clicked = [this] { RunHandler(OnClick, this); };
}
void TImage::LoadPicture(const std::string& path) {
  auto* label = static_cast<QLabel*>(W(this));
  const QPixmap picture(Q(path));
  // A picture that cannot be loaded leaves the previous one and the control's size as they were.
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
    // After the base class, since that is what selects the text.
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
  edit->setStyleSheet("QLineEdit { background: transparent; }");
}
void TEdit::SetFont(const TFontSpec& style) {
  W(this)->setFont(ToQFont(style, W(this)->font()));
}

TSpeedButton::TSpeedButton(TComponent* owner, TWinControl* parent)
    : TControl(owner, std::make_unique<TNativeWidget>(new QToolButton(W(parent)))) {
  auto* button = static_cast<QToolButton*>(W(this));
  // Without focus, a click leaves the keyboard where it was, for instance in an edit box.
  button->setFocusPolicy(Qt::NoFocus);
  button->setAutoRaise(true);
  // Connected without a context object, so the link lasts as long as the button; this control must
  // not go before its widget.
  QObject::connect(button, &QToolButton::clicked, [this] { RunHandler(OnClick, this); });
}
void TSpeedButton::SetCaption(const std::string& caption) {
  static_cast<QToolButton*>(W(this))->setText(Q(caption));
}
void TSpeedButton::SetFont(const TFontSpec& style) {
  W(this)->setFont(ToQFont(style, W(this)->font()));
}
// Goes through Qt's button, so the handler runs by the same path as a mouse click, and not at all
// while the button is disabled.
void TSpeedButton::Click() {
  static_cast<QToolButton*>(W(this))->click();
}

TBitBtn::TBitBtn(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, std::make_unique<TNativeWidget>(new QPushButton(W(parent)))) {
  auto* button = static_cast<QPushButton*>(W(this));
  // Unlike TSpeedButton, it takes the focus from the tab key and from a click.
  button->setFocusPolicy(Qt::StrongFocus);
  button->setAutoDefault(false);
  button->setIconSize(QSize(32, 32));
  QObject::connect(button, &QPushButton::clicked, [this] { RunHandler(OnClick, this); });
}
void TBitBtn::SetGlyph(const std::string& pngPath) {
  static_cast<QPushButton*>(W(this))->setIcon(QIcon(Q(pngPath)));
}
void TBitBtn::Click() {
  static_cast<QPushButton*>(W(this))->click();
}

TBCMaterialDesignButton::TBCMaterialDesignButton(TComponent* owner, TWinControl* parent)
    : TControl(owner, std::make_unique<TNativeWidget>(new TFlatButtonWidget)) {
  auto* button = static_cast<TFlatButtonWidget*>(W(this));
  // TFlatButtonWidget has no constructor that takes a parent, so it is attached here. Qt shows a
  // child together with a parent shown later, but not under one already visible: controls are
  // created before their form is shown.
  button->setParent(W(parent));
  button->setFocusPolicy(Qt::NoFocus);
  button->clicked = [this] { RunHandler(OnClick, this); };
}
// This and the two setters below only store the value; it appears at the next repaint.
void TBCMaterialDesignButton::SetCaption(const std::string& caption) {
  static_cast<TFlatButtonWidget*>(W(this))->caption = Q(caption);
}
void TBCMaterialDesignButton::SetTextSize(int pixels) {
  static_cast<TFlatButtonWidget*>(W(this))->textSize = pixels;
}
void TBCMaterialDesignButton::SetRoundBorders(int radius) {
  static_cast<TFlatButtonWidget*>(W(this))->round = radius;
}
// Calls the handler directly: the widget is not a Qt button and has no click of its own.
void TBCMaterialDesignButton::Click() {
  RunHandler(OnClick, this);
}

TBCPanel::TBCPanel(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, std::make_unique<TNativeWidget>(new TPanelWidget)) {
  W(this)->setParent(W(parent));
}
void TBCPanel::SetBackground(const TGradient& gradient1, const TGradient& gradient2,
                             double gradient1EndPercent) {
  auto* panel = static_cast<TPanelWidget*>(W(this));
  panel->gradient1 = gradient1;
  panel->gradient2 = gradient2;
  panel->gradient1End = gradient1EndPercent;
}
void TBCPanel::SetBorder(int width, TColor color) {
  auto* panel = static_cast<TPanelWidget*>(W(this));
  panel->borderWidth = width;
  panel->borderColor = color;
}
void TBCPanel::AlignClient() {
  QWidget* panel = W(this);
  // Takes the parent's size of this moment and does not follow later changes, so the parent must
  // have its size already.
  panel->setGeometry(panel->parentWidget()->rect());
}

// ---- TMemo --------------------------------------------------------------------------

void TStrings::Clear() {
  // The list and the document are emptied together: Add tells by the list's size whether the
  // document is still blank.
  lines_.clear();
  MemoOf(memo_)->clear();
}

void TStrings::Add(const std::string& line) {
  lines_.push_back(line);
  // One block per line. (appendPlainText would put a second line into an empty first
  // block, losing the report's leading empty line.)
  QTextCursor cursor(MemoOf(memo_)->document());
  cursor.movePosition(QTextCursor::End);
  // An empty document already has one block, which takes the first line; each later line opens a
  // new one. Adding "" and then "A" gives two blocks, the first one empty.
  if (lines_.size() > 1) {
    cursor.insertBlock();
  }
  cursor.insertText(Q(line));
}

TMemo::TMemo(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, std::make_unique<TNativeWidget>(new TMemoWidget(W(parent)))),
      lines_(std::make_unique<TStrings>(Native())) {
  W(this)->setFocusPolicy(Qt::StrongFocus);
  // The tab key moves on to the next control and is not typed into the text.
  MemoOf(Native())->setTabChangesFocus(true);
  // The text is laid out in the whole viewport: the formatting rectangle is exactly it.
  MemoOf(Native())->document()->setDocumentMargin(0);
  // Like an edit control, the whole client area (the inset around the text included)
  // has the text background.
  QPalette palette = W(this)->palette();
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
// Contents area without the frame, with right and bottom exclusive. QRect's right() is the last
// pixel inside, hence the + 1: an area at (1, 1) of 198 by 98 gives {1, 1, 199, 99}.
TRect TMemo::ClientRect() const {
  const QRect r = MemoOf(Native())->contentsRect();
  return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}
// Clips the widget to a rounded rectangle given in its own coordinates; outside it nothing is
// drawn and the mouse passes through. The ellipse sizes are diameters, halved for Qt's radii. The
// mask does not follow a later change of size.
void TMemo::SetRoundRectShape(const TRect& rect, int ellipseWidth, int ellipseHeight) {
  QPainterPath path;
  path.addRoundedRect(QRectF(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top),
                      ellipseWidth / 2.0, ellipseHeight / 2.0);
  MemoOf(Native())->setMask(QRegion(path.toFillPolygon().toPolygon()));
}
// The inverse of SetFormattingRect: the contents area less the viewport margins, again with
// exclusive right and bottom.
TRect TMemo::FormattingRect() const {
  TMemoWidget* memo = MemoOf(Native());
  const QRect r = memo->contentsRect();
  const QMargins m = memo->viewportMargins();
  return {r.left() + m.left(), r.top() + m.top(), r.right() + 1 - m.right(),
          r.bottom() + 1 - m.bottom()};
}
void TMemo::SetFormattingRect(const TRect& rect) {
  TMemoWidget* memo = MemoOf(Native());
  const QRect r = memo->contentsRect();
  // The rectangle is kept as four margins: in a contents area of {0, 0, 200, 100}, {10, 5, 190,
  // 95} gives margins of 10, 5, 10 and 5. They are worked out from the present size and frame, so
  // both must be settled first; afterwards the margins stay and the rectangle changes with the
  // widget.
  memo->setViewportMargins(rect.Left - r.left(), rect.Top - r.top(), r.right() + 1 - rect.Right,
                           r.bottom() + 1 - rect.Bottom);
}

// ---- Menus and dialogs --------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* owner, const std::string& caption)
    : TComponent(owner), caption_(caption) {}
void TMenuItem::Click() {
  RunHandler(OnClick, this);
}

TPopupMenu::TPopupMenu(TComponent* owner)
    : TComponent(owner), native_(std::make_unique<TNativeWidget>(new QMenu)) {}
TPopupMenu::~TPopupMenu() = default;
// The caption is read once, here. The action keeps a plain pointer to the item, which must live as
// long as the menu can be used.
void TPopupMenu::Add(TMenuItem* item) {
  items_.push_back(item);
  QAction* action = static_cast<QMenu*>(native_->widget.data())->addAction(Q(item->Caption()));
  QObject::connect(action, &QAction::triggered, [item] { item->Click(); });
}
// Takes screen coordinates, as ClientToScreen gives them, and returns at once; the choice arrives
// later through the item's Click.
void TPopupMenu::PopUp(int x, int y) {
  static_cast<QMenu*>(native_->widget.data())->popup(QPoint(x, y));
}

// Asks for a file name, through the hook if one is set, and completes it. The extension is added
// for both ways, so a hook may return a bare name.
bool TSaveDialog::Execute() {
  const bool confirmed = Hooks().SaveDialog ? Hooks().SaveDialog(*this) : ExecuteNative();
  if (confirmed && !DefaultExt.empty()) {
    // A name typed without an extension gets the default one.
    const std::string name = FileName.substr(FileName.rfind('/') + 1);
    if (name.find('.') == std::string::npos) {
      FileName += "." + DefaultExt;
    }
  }
  return confirmed;
}

bool TSaveDialog::ExecuteNative() {
  QFileDialog dialog(QApplication::activeWindow(), Q(Title), Q(InitialDir));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The dialog does not ask before an existing file is chosen. It would see the name before
  // Execute adds the extension, so that question belongs to the caller, after Execute.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  const std::string::size_type bar = Filter.find('|');
  if (bar != std::string::npos) {
    // Only the description before the first bar goes to Qt, which takes the pattern from its
    // brackets: "Texto (*.txt)|*.txt" gives "Texto (*.txt)".
    dialog.setNameFilter(Q(Filter.substr(0, bar)));
  }
  dialog.selectFile(Q(FileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    // FileName keeps its old value when the user cancels.
    return false;
  }
  FileName = S(dialog.selectedFiles().first());
  return true;
}

void ShowMessage(const std::string& text) {
  if (Hooks().MessageBox) {
    Hooks().MessageBox(text);
    return;
  }
  QMessageBox::information(QApplication::activeWindow(), "Information", Q(text));
}

bool ShellOpen(const std::string& target) {
  if (Hooks().ShellOpen) {
    return Hooks().ShellOpen(target);
  }
  // A web address goes as it is; anything else is a local file.
  const QUrl url = QUrl(Q(target));
  const bool isAddress = url.isValid() && url.scheme().size() > 1;
  return QDesktopServices::openUrl(isAddress ? url : QUrl::fromLocalFile(Q(target)));
}

std::string ResourcePicture(const std::string& name) {
  // A path starting with ":/" lies in the resources built into the program, so no file on disk is
  // needed.
  return ":/pictures/" + name;
}

// Replaces the whole set at once; a default-constructed TModalHooks brings the native dialogs
// back.
void SetModalHooks(TModalHooks hooks) {
  Hooks() = std::move(hooks);
}

// ---- TApplication -------------------------------------------------------------------

struct TApplication::TImpl {
  // QApplication keeps the reference to argc and the argv pointer, so both must outlive it.
  TImpl(int& argc, char** argv) : app(argc, argv) {}
  QApplication app;
};

TApplication::TApplication(int& argc, char** argv) : impl_(std::make_unique<TImpl>(argc, argv)) {
  // Only now, with QApplication built, do handlers start to go through Handle.
  g_application = this;
  // The program keeps no settings, and neither may the toolkit on its behalf (Qt's file
  // dialog saves its history in the user's configuration folder). The user's settings
  // go below /dev/null, which no one can make a folder in: they read as empty and are
  // never written.
  for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    // The path affects only QSettings objects created later, so it is set here, before any dialog
    // can open.
    QSettings::setPath(format, QSettings::UserScope, "/dev/null/velmora-keeps-no-settings");
  }
  // The report's font: Consolas where it exists, else a close fixed-pitch look-alike.
  QFont::insertSubstitutions("Consolas", {"Inconsolata", "DejaVu Sans Mono", "Liberation Mono"});
}

TApplication::~TApplication() {
  // The forms go while impl_, and with it QApplication, still exists: widgets must not outlive it.
  // The global pointer is cleared after them, so code that runs while they are destroyed still
  // finds the application.
  forms_.clear();
  g_application = nullptr;
}

TApplication* TApplication::Current() {
  return g_application;
}

std::string TApplication::Title() const {
  // Drops only the last extension: "informe.x86.exe" gives "informe.x86".
  return S(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
}

// Takes ownership of the form. The first one adopted becomes the main form, and that is settled
// before Loaded, so its OnCreate already sees it as such.
void TApplication::Adopt(TForm* form) {
  forms_.emplace_back(form);
  if (!mainForm_) {
    mainForm_ = form;
  }
  form->Loaded();
}

void TApplication::DestroyForms() {
  forms_.clear();
  // Run then returns at once, and the next form adopted becomes the main one.
  mainForm_ = nullptr;
}

void TApplication::Run() {
  if (!mainForm_) {
    return;
  }
  // The program's life hangs on the main form alone: its closeEvent ends the loop below, and
  // closing some other last visible window does not.
  QApplication::setQuitOnLastWindowClosed(false);
  auto* widget = static_cast<TFormWidget*>(W(mainForm_));
  QEventLoop loop;
  widget->modalLoop = &loop;
  mainForm_->Show();
  loop.exec();
  widget->modalLoop = nullptr;
}

std::string ExceptionBoxText(const std::string& message) {
  std::string text = message;
  // "No data" becomes "No data." and "Done." stays as it is; an empty message becomes a single
  // full stop.
  if (text.empty() || text.back() != '.') {
    text += '.';
  }
  return text +
         "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.";
}

// OK returns to the caller and the program goes on; Cancel ends it with a failure status.
// std::exit does not unwind the stack, so local objects of the functions running then are not
// destroyed.
void TApplication::ShowException(const std::exception& error) {
  const std::string text = ExceptionBoxText(error.what());
  bool ok;
  if (Hooks().ExceptionBox) {
    ok = Hooks().ExceptionBox(Title(), text);
  } else {
    ok = QMessageBox::critical(QApplication::activeWindow(), Q(Title()), Q(text),
                               QMessageBox::Ok | QMessageBox::Cancel,
                               QMessageBox::Ok) == QMessageBox::Ok;
  }
  if (!ok) {
    std::exit(EXIT_FAILURE);
  }
}

// The handler is abandoned where it threw, and what it did before stays done. Only exceptions
// derived from std::exception are caught; others pass on to the caller.
void TApplication::Handle(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    ShowException(error);
  }
}

}  // namespace velmora::forms
