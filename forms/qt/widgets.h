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
#include <QWidget>

#include <functional>

#include "forms/painter.h"
#include "forms/qt/helpers.h"
#include "forms/qt/native_widget.h"

namespace velmora::forms::qt {

// The form's top-level window.
class TFormWidget final : public QWidget {
 public:
  std::function<bool()> onClose;  // false keeps the window open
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
  // Escape closes a form shown modally, as it does a dialog.
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape && modalLoop) {
      close();
      return;
    }
    QWidget::keyPressEvent(event);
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

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        clicked) {
      clicked();
    }
  }
};

class TFlatButtonWidget final : public QWidget {
 public:
  const TBCMaterialDesignButton* button = nullptr;  // its caption and look
  bool pressed = false;
  std::function<void()> clicked;

 protected:
  void paintEvent(QPaintEvent*) override {
    // The caption's coverage, rendered by Qt; the rest is the shared painter's.
    QImage glyphs(size(), QImage::Format_Alpha8);
    glyphs.fill(0);
    {
      QPainter text(&glyphs);
      QFont font = this->font();
      font.setPixelSize(button->TextSize());
      text.setFont(font);
      text.setPen(Qt::black);
      text.drawText(QRect(QPoint(0, 0), size()), Qt::AlignCenter, ToQString(button->Caption()));
    }
    painter::TCoverage coverage(width(), height());
    for (int y = 0; y < height(); ++y) {
      const uchar* row = glyphs.constScanLine(y);
      std::copy(row, row + width(), coverage.Values.begin() + y * width());
    }
    painter::TPixelBuffer buffer(width(), height());
    painter::PaintMaterialButton(buffer, button->Look(), pressed, coverage);
    QPainter(this).drawImage(0, 0, ImageOf(buffer));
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

 protected:
  void paintEvent(QPaintEvent*) override {
    if (buffer_.Width != width() || buffer_.Height != height()) {
      buffer_ = painter::TPixelBuffer(width(), height());
      painter::PaintPanel(buffer_, *look);
    }
    QPainter(this).drawImage(0, 0, ImageOf(buffer_));
  }

 private:
  painter::TPixelBuffer buffer_;  // the background, painted once per size
};

class TMemoWidget final : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;
  using QPlainTextEdit::setViewportMargins;
  using QPlainTextEdit::viewportMargins;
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
