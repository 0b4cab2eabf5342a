// The Qt widgets behind the form layer's controls where Qt has none of their kind: the
// form's window, clickable labels and pictures, the flat button and the panel drawn by
// the shared painter, the memo and the edit box.
#pragma once

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "forms/painter.h"
#include "forms/qt/helpers.h"
#include "forms/qt/native_widget.h"
#include "forms/scaling.h"

namespace velmora::forms::qt {

// Dynamic properties the controls carry: a decorative control (invisible to a screen
// reader), the form's default button and its cancel button.
inline constexpr const char* kDecorativeProperty = "velmoraDecorative";
inline constexpr const char* kDefaultButtonProperty = "velmoraDefault";
inline constexpr const char* kCancelButtonProperty = "velmoraCancel";

// The form's top-level window.
class TFormWidget final : public QWidget {
 public:
  std::function<bool()> onClose;    // false keeps the window open
  QEventLoop* modalLoop = nullptr;  // the loop that runs while the window is open
  bool modal = false;               // shown by ShowModal: a dialog, which Escape closes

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
  // The focus mark shows from the start, not only once a key has moved the focus (Qt
  // draws it only then, and forgets it when the window is activated).
  bool event(QEvent* event) override {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) {
      setAttribute(Qt::WA_KeyboardFocusChange);
      if (QWidget* focused = focusWidget()) {
        focused->update();
      }
    }
    return handled;
  }
  // Escape presses the cancel button, or else closes a form shown modally, as it does a
  // dialog; Enter that no button took presses the default button.
  void keyPressEvent(QKeyEvent* event) override {
    const int key = event->key();
    if (key == Qt::Key_Escape) {
      if (QPushButton* cancel = ButtonWith(kCancelButtonProperty)) {
        cancel->click();
        return;
      }
      if (modal) {
        close();
        return;
      }
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (QPushButton* button = ButtonWith(kDefaultButtonProperty)) {
        button->click();
        return;
      }
    }
    QWidget::keyPressEvent(event);
  }

 public:
  QPushButton* DefaultButton() const { return ButtonWith(kDefaultButtonProperty); }

 private:
  QPushButton* ButtonWith(const char* property) const {
    for (QPushButton* button : findChildren<QPushButton*>()) {
      if (button->property(property).toBool() && button->isVisible() && button->isEnabled()) {
        return button;
      }
    }
    return nullptr;
  }
};

// Keeps the widget that has the keyboard focus while a modal window, box or dialog is
// shown, and gives it the focus back when that closes.
class TFocusKeeper {
 public:
  TFocusKeeper() : focused_(QApplication::focusWidget()) {}
  ~TFocusKeeper() {
    if (focused_ && focused_->isVisible()) {
      focused_->activateWindow();
      focused_->setFocus(Qt::OtherFocusReason);
    }
  }
  TFocusKeeper(const TFocusKeeper&) = delete;
  TFocusKeeper& operator=(const TFocusKeeper&) = delete;

 private:
  QPointer<QWidget> focused_;
};

class TClickLabel final : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void()> clicked;
  const TControl* control = nullptr;  // a link when it has a click event
  int wrapWidth = 0;                  // wraps within this width; 0: sized to its text

  // The label's size for its text: its lines, or its wrapped text at its width.
  void FitText() {
    if (wrapWidth > 0) {
      resize(wrapWidth, heightForWidth(wrapWidth));
    } else {
      adjustSize();
    }
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        clicked) {
      clicked();
    }
  }
};

// The size of a widget in device pixels.
inline QSize DeviceSize(const QWidget& widget) {
  const qreal ratio = widget.devicePixelRatioF();
  return {static_cast<int>(std::lround(widget.width() * ratio)),
          static_cast<int>(std::lround(widget.height() * ratio))};
}

// A picture, drawn at the device's pixels from the rendering made for its scale; a click
// on it is its click.
class TPictureWidget final : public QWidget {
 public:
  using QWidget::QWidget;
  std::function<void()> clicked;
  const TControl* control = nullptr;  // a link when it has a click event

  void Load(const std::string& name) {
    name_ = name;
    image_ = PictureAt(name_, devicePixelRatioF());
    if (!image_.isNull()) {
      resize(image_.deviceIndependentSize().toSize());
    }
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (name_.empty()) {
      return;
    }
    if (image_.devicePixelRatio() != devicePixelRatioF()) {  // moved to another screen
      image_ = PictureAt(name_, devicePixelRatioF());
    }
    QPainter(this).drawImage(QRectF(rect()), image_);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        clicked) {
      clicked();
    }
  }

 private:
  std::string name_;
  QImage image_;
};

class TFlatButtonWidget final : public QWidget {
 public:
  const TBCMaterialDesignButton* button = nullptr;  // its caption and look
  bool pressed = false;
  std::function<void()> clicked;

 protected:
  void paintEvent(QPaintEvent*) override {
    // Everything at the device's pixels: the caption's coverage, rendered by Qt, and the
    // rest, the shared painter's.
    const QSize device = DeviceSize(*this);
    const int dpi = DpiOf(devicePixelRatioF());
    QImage glyphs(device, QImage::Format_Alpha8);
    glyphs.fill(0);
    {
      QPainter text(&glyphs);
      QFont font = this->font();
      font.setPixelSize(Scaled(button->TextSize(), dpi));
      text.setFont(font);
      text.setPen(Qt::black);
      text.drawText(QRect(QPoint(0, 0), device), Qt::AlignCenter, ToQString(button->Caption()));
    }
    painter::TCoverage coverage(device.width(), device.height());
    for (int y = 0; y < device.height(); ++y) {
      const uchar* row = glyphs.constScanLine(y);
      std::copy(row, row + device.width(), coverage.Values.begin() + y * device.width());
    }
    painter::TPixelBuffer buffer(device.width(), device.height());
    painter::PaintMaterialButton(buffer, painter::Scaled(button->Look(), dpi), pressed, coverage);
    QImage image = ImageOf(buffer);
    image.setDevicePixelRatio(devicePixelRatioF());
    QPainter(this).drawImage(QRectF(rect()), image);
  }
  void mousePressEvent(QMouseEvent* event) override {
    pressed = event->button() == Qt::LeftButton;
    update();
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    const bool inside = rect().contains(event->position().toPoint());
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
  const painter::TPanelLook* look = nullptr;  // the panel control's
  void Restyle() {
    buffer_ = {};
    update();
  }

  // The background at the device's pixels, painted once per size.
  const painter::TPixelBuffer& Background() {
    const QSize device = DeviceSize(*this);
    if (buffer_.Width != device.width() || buffer_.Height != device.height()) {
      buffer_ = painter::TPixelBuffer(device.width(), device.height());
      painter::PaintPanel(buffer_, painter::Scaled(*look, DpiOf(devicePixelRatioF())));
    }
    return buffer_;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QImage image = ImageOf(Background());
    image.setDevicePixelRatio(devicePixelRatioF());
    QPainter(this).drawImage(QRectF(rect()), image);
  }

 private:
  painter::TPixelBuffer buffer_;  // the background, painted once per size
};

// What a scroll box's controls stand in: it draws the focus frame around the part that
// shows while the box has the focus.
class TScrollContentWidget final : public QWidget {
 public:
  explicit TScrollContentWidget(QScrollArea* area) : area_(area) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!area_->hasFocus()) {
      return;
    }
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = QRect(0, area_->verticalScrollBar()->value(), area_->viewport()->width(),
                        area_->viewport()->height())
                      .adjusted(1, 1, -1, -1);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
  }

 private:
  QScrollArea* area_;
};

// The scroll box: its content as wide as what shows of it (less the scroll bar while
// there is one), as tall as its controls stand; the focus only while it scrolls.
class TScrollBoxWidget final : public QScrollArea {
 public:
  TScrollBoxWidget() {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(new TScrollContentWidget(this));
    setFocusPolicy(Qt::NoFocus);
  }
  void SetContentHeight(int height) {
    contentHeight_ = std::max(height, 0);
    Fit();
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QScrollArea::resizeEvent(event);
    Fit();
  }
  // Home and End too, beside the arrows and the page keys that the area takes.
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Home || event->key() == Qt::Key_End) {
      QScrollBar* bar = verticalScrollBar();
      bar->setValue(event->key() == Qt::Key_Home ? bar->minimum() : bar->maximum());
      return;
    }
    QScrollArea::keyPressEvent(event);
  }
  void focusInEvent(QFocusEvent* event) override {
    QScrollArea::focusInEvent(event);
    widget()->update();
  }
  void focusOutEvent(QFocusEvent* event) override {
    QScrollArea::focusOutEvent(event);
    widget()->update();
  }

 private:
  void Fit() {
    const bool scrolls = contentHeight_ > height();
    const int bar = scrolls ? verticalScrollBar()->sizeHint().width() : 0;
    widget()->resize(std::max(width() - bar, 0), contentHeight_);
    setFocusPolicy(scrolls ? Qt::StrongFocus : Qt::NoFocus);
  }

  int contentHeight_ = 0;
};

// Over a memo with rounded corners on a scaled display, above its viewport and scroll
// bars: what the memo leaves showing of its parent, at the device's pixels. (A widget's
// mask is in logical pixels: at a ratio of 2 its edge would step by two.) Screen readers
// do not see it.
class TMemoCorners final : public QWidget {
 public:
  explicit TMemoCorners(QWidget* memo);
  void SetShape(const QRect& shape, qreal radiusX, qreal radiusY);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QRect shape_;
  qreal radiusX_ = 0;
  qreal radiusY_ = 0;
};

class TMemoWidget final : public QPlainTextEdit {
 public:
  explicit TMemoWidget(QWidget* parent);
  using QPlainTextEdit::setViewportMargins;
  using QPlainTextEdit::viewportMargins;

  // The memo's shape: a rounded rectangle with corners of the ellipse's size. At a
  // device pixel ratio of 1 it is the widget's mask; otherwise the corners are drawn over.
  void SetRoundRectShape(const QRect& shape, int ellipseWidth, int ellipseHeight);

 protected:
  bool event(QEvent* event) override;

 private:
  void ApplyShape();

  TMemoCorners* corners_;
  QRect shape_;
  int ellipseWidth_ = 0;
  int ellipseHeight_ = 0;
  qreal shapeRatio_ = 0;  // the device pixel ratio the shape was applied at
};

// An edit box that, unlike Qt's default, does not select its whole text when the tab
// key brings the focus.
class TEditWidget final : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void focusInEvent(QFocusEvent* event) override {
    QLineEdit::focusInEvent(event);
    deselect();
  }
};

inline TMemoWidget* MemoOf(TNativeWidget* native) {
  return static_cast<TMemoWidget*>(native->widget.data());
}

}  // namespace velmora::forms::qt
