// The Qt controls: what every control has, labels, pictures, edit boxes, buttons and
// the panel.
#include <QAccessible>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>

#include "forms/forms.h"
#include "forms/qt/helpers.h"
#include "forms/qt/widgets.h"
#include "forms/toolkit.h"

namespace velmora::forms {

using namespace qt;
using toolkit::RaiseEvent;

// ---- TControl -------------------------------------------------------------------

TControl::TControl(TComponent* owner, std::unique_ptr<TNativeWidget> native)
    : TComponent(owner), native_(std::move(native)) {}

TControl::~TControl() = default;

void TControl::SetBounds(int left, int top, int width, int height) {
  WidgetOf(this)->setGeometry(left, top, width, height);
}
int TControl::Left() const {
  return WidgetOf(this)->x();
}
int TControl::Top() const {
  return WidgetOf(this)->y();
}
int TControl::Width() const {
  return WidgetOf(this)->width();
}
int TControl::Height() const {
  return WidgetOf(this)->height();
}
TPoint TControl::ClientToScreen(TPoint point) const {
  const QPoint global = WidgetOf(this)->mapToGlobal(QPoint(point.X, point.Y));
  return {global.x(), global.y()};
}
void TControl::SetHint(const std::string& hint) {
  WidgetOf(this)->setToolTip(ToQString(hint));
  if (WidgetOf(this)->accessibleName().isEmpty()) {
    WidgetOf(this)->setAccessibleName(ToQString(hint));  // a picture button's only name
  }
}
void TControl::SetAccessibleName(const std::string& name) {
  WidgetOf(this)->setAccessibleName(ToQString(name));
}
void TControl::SetDecorative() {
  QWidget* widget = WidgetOf(this);
  widget->setProperty(kDecorativeProperty, true);
  // An interface made before (a caption set earlier announces itself) is made again,
  // now as decoration.
  if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget)) {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
  }
}
void TControl::SetHandPointCursor() {
  WidgetOf(this)->setCursor(Qt::PointingHandCursor);
}
bool TControl::Focused() const {
  return WidgetOf(this)->hasFocus();
}
void TControl::Invalidate() {
  WidgetOf(this)->update();
}

// ---- Simple controls ----------------------------------------------------------------

TLabel::TLabel(TComponent* owner, TWinControl* parent)
    : TControl(owner, std::make_unique<TNativeWidget>(new TClickLabel(ContainerOf(parent)))) {
  auto* label = static_cast<TClickLabel*>(WidgetOf(this));
  label->setFocusPolicy(Qt::NoFocus);
  label->clicked = [this] { RaiseEvent(OnClick, this); };
  label->control = this;
}
void TLabel::SetCaption(const std::string& caption) {
  QString text = ToQString(caption);
  text.replace("\r\n", "\n");
  static_cast<QLabel*>(WidgetOf(this))->setText(text);
  static_cast<TClickLabel*>(WidgetOf(this))->FitText();  // labels size themselves to their text
}
std::string TLabel::Caption() const {
  QString text = static_cast<QLabel*>(WidgetOf(this))->text();
  text.replace("\n", "\r\n");
  return ToUtf8(text);
}
void TLabel::SetFont(const TFontSpec& style) {
  QLabel* label = static_cast<QLabel*>(WidgetOf(this));
  label->setFont(ToQFont(style, label->font()));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, ToQColor(style.Color));
  label->setPalette(palette);
  static_cast<TClickLabel*>(label)->FitText();
}
void TLabel::SetWordWrap(int width) {
  auto* label = static_cast<TClickLabel*>(WidgetOf(this));
  label->wrapWidth = width;
  label->setWordWrap(width > 0);
  label->FitText();
}

TImage::TImage(TComponent* owner, TWinControl* parent)
    : TControl(owner, std::make_unique<TNativeWidget>(new TPictureWidget(ContainerOf(parent)))) {
  auto* picture = static_cast<TPictureWidget*>(WidgetOf(this));
  picture->setFocusPolicy(Qt::NoFocus);
  picture->clicked = [this] { RaiseEvent(OnClick, this); };
  picture->control = this;
}
void TImage::LoadPicture(const std::string& name) {
  static_cast<TPictureWidget*>(WidgetOf(this))->Load(name);
}

TEdit::TEdit(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, std::make_unique<TNativeWidget>(new TEditWidget(ContainerOf(parent)))) {
  WidgetOf(this)->setFocusPolicy(Qt::StrongFocus);
}
void TEdit::SetText(const std::string& text) {
  static_cast<QLineEdit*>(WidgetOf(this))->setText(ToQString(text));
}
std::string TEdit::Text() const {
  return ToUtf8(static_cast<QLineEdit*>(WidgetOf(this))->text());
}
void TEdit::SetReadOnly(bool readOnly) {
  static_cast<QLineEdit*>(WidgetOf(this))->setReadOnly(readOnly);
}
void TEdit::SetBorderNone() {
  auto* edit = static_cast<QLineEdit*>(WidgetOf(this));
  edit->setFrame(false);
  edit->setTextMargins(0, 0, 0, 0);
  edit->setStyleSheet("QLineEdit { background: transparent; }");
}
void TEdit::SetFont(const TFontSpec& style) {
  WidgetOf(this)->setFont(ToQFont(style, WidgetOf(this)->font()));
}

TSpeedButton::TSpeedButton(TComponent* owner, TWinControl* parent)
    : TControl(owner, std::make_unique<TNativeWidget>(new QToolButton(ContainerOf(parent)))) {
  auto* button = static_cast<QToolButton*>(WidgetOf(this));
  button->setFocusPolicy(Qt::NoFocus);
  button->setAutoRaise(true);
  QObject::connect(button, &QToolButton::clicked, [this] { RaiseEvent(OnClick, this); });
}
void TSpeedButton::SetCaption(const std::string& caption) {
  static_cast<QToolButton*>(WidgetOf(this))->setText(ToQString(caption));
}
void TSpeedButton::SetFont(const TFontSpec& style) {
  WidgetOf(this)->setFont(ToQFont(style, WidgetOf(this)->font()));
}

TBitBtn::TBitBtn(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, std::make_unique<TNativeWidget>(new QPushButton(ContainerOf(parent)))) {
  auto* button = static_cast<QPushButton*>(WidgetOf(this));
  button->setFocusPolicy(Qt::StrongFocus);
  button->setAutoDefault(false);
  button->setIconSize(QSize(32, 32));
  QObject::connect(button, &QPushButton::pressed, [] { QToolTip::hideText(); });  // the hint goes
  QObject::connect(button, &QPushButton::clicked, [this] { RaiseEvent(OnClick, this); });
}
void TBitBtn::SetGlyph(const std::string& pictureName) {
  static_cast<QPushButton*>(WidgetOf(this))->setIcon(PictureIcon(pictureName));
}

TButton::TButton(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, std::make_unique<TNativeWidget>(new QPushButton(ContainerOf(parent)))) {
  auto* button = static_cast<QPushButton*>(WidgetOf(this));
  button->setFocusPolicy(Qt::StrongFocus);
  button->setAutoDefault(true);  // Enter presses the button that has the focus
  QObject::connect(button, &QPushButton::clicked, [this] { RaiseEvent(OnClick, this); });
}
void TButton::SetCaption(const std::string& caption) {
  static_cast<QPushButton*>(WidgetOf(this))->setText(ToQString(caption));
}
std::string TButton::Caption() const {
  return ToUtf8(static_cast<QPushButton*>(WidgetOf(this))->text());
}
void TButton::SetDefault() {
  static_cast<QPushButton*>(WidgetOf(this))->setDefault(true);
  WidgetOf(this)->setProperty(kDefaultButtonProperty, true);
}
void TButton::SetCancel() {
  WidgetOf(this)->setProperty(kCancelButtonProperty, true);
}

TBCMaterialDesignButton::TBCMaterialDesignButton(TComponent* owner, TWinControl* parent)
    : TControl(owner, std::make_unique<TNativeWidget>(new TFlatButtonWidget)) {
  auto* button = static_cast<TFlatButtonWidget*>(WidgetOf(this));
  button->setParent(ContainerOf(parent));
  button->setFocusPolicy(Qt::NoFocus);
  button->clicked = [this] { RaiseEvent(OnClick, this); };
  button->button = this;
}
TBCPanel::TBCPanel(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, std::make_unique<TNativeWidget>(new TPanelWidget)) {
  WidgetOf(this)->setParent(ContainerOf(parent));
  static_cast<TPanelWidget*>(WidgetOf(this))->look = &look_;
}
void toolkit::LookChanged(TControl& control) {
  if (auto* panel = dynamic_cast<TPanelWidget*>(WidgetOf(&control))) {
    panel->Restyle();
  } else {
    WidgetOf(&control)->update();
  }
}
TScrollBox::TScrollBox(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, std::make_unique<TNativeWidget>(new TScrollBoxWidget)) {
  WidgetOf(this)->setParent(ContainerOf(parent));
}
void TScrollBox::SetContentHeight(int height) {
  contentHeight_ = height;
  static_cast<TScrollBoxWidget*>(WidgetOf(this))->SetContentHeight(height);
}
int TScrollBox::ScrollPosition() const {
  return static_cast<QScrollArea*>(WidgetOf(this))->verticalScrollBar()->value();
}
void TScrollBox::SetScrollPosition(int position) {
  static_cast<QScrollArea*>(WidgetOf(this))->verticalScrollBar()->setValue(position);
}

void TBCPanel::AlignClient() {
  QWidget* panel = WidgetOf(this);
  panel->setGeometry(panel->parentWidget()->rect());
}

}  // namespace velmora::forms
