// The memo on QPlainTextEdit: one text block per line, read-only but selectable.
#include <QPaintEvent>
#include <QPainterPath>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

#include "forms/forms.h"
#include "forms/qt/helpers.h"
#include "forms/qt/widgets.h"
#include "forms/toolkit.h"

namespace velmora::forms {

using namespace qt;
using toolkit::RaiseEvent;

// ---- The rounded shape -----------------------------------------------------------------

namespace qt {
namespace {

// The parent's pixels behind `area` (device pixels of the widget `child`): the panel's
// painted background, or the parent's background colour.
painter::TPixelBuffer BackgroundBehind(const QWidget& child, const QRect& area) {
  painter::TPixelBuffer out(area.width(), area.height());
  const qreal ratio = child.devicePixelRatioF();
  const QPoint origin(qRound(child.x() * ratio) + area.x(), qRound(child.y() * ratio) + area.y());
  auto* panel = dynamic_cast<TPanelWidget*>(child.parentWidget());
  if (panel && !panel->Background().Pixels.empty()) {
    const painter::TPixelBuffer& background = panel->Background();
    for (int y = 0; y < out.Height; ++y) {
      for (int x = 0; x < out.Width; ++x) {
        const int px = std::clamp(origin.x() + x, 0, background.Width - 1);
        const int py = std::clamp(origin.y() + y, 0, background.Height - 1);
        out.Pixels[static_cast<std::size_t>(y * out.Width + x)] = background.At(px, py);
      }
    }
  } else if (const QWidget* parent = child.parentWidget()) {
    const QRgb colour = parent->palette().color(parent->backgroundRole()).rgba();
    std::fill(out.Pixels.begin(), out.Pixels.end(), qPremultiply(colour));
  }
  return out;
}

}  // namespace

TMemoCorners::TMemoCorners(QWidget* memo) : QWidget(memo) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  hide();
}

void TMemoCorners::SetShape(const QRect& shape, qreal radiusX, qreal radiusY) {
  shape_ = shape;
  radiusX_ = std::max<qreal>(0, radiusX);
  radiusY_ = std::max<qreal>(0, radiusY);
  setGeometry(parentWidget()->rect());
  // Only the four corners, one logical pixel more than the arcs: the rest of the memo is
  // never painted over nor waits for this widget.
  const int w = std::min(static_cast<int>(std::ceil(radiusX_)) + 1, shape.width());
  const int h = std::min(static_cast<int>(std::ceil(radiusY_)) + 1, shape.height());
  QRegion corners;
  corners += QRect(shape.left(), shape.top(), w, h);
  corners += QRect(shape.right() + 1 - w, shape.top(), w, h);
  corners += QRect(shape.left(), shape.bottom() + 1 - h, w, h);
  corners += QRect(shape.right() + 1 - w, shape.bottom() + 1 - h, w, h);
  // Outside the shape the parent shows whole.
  setMask(QRegion(rect()) - QRegion(shape) + corners);
  update();
}

void TMemoCorners::paintEvent(QPaintEvent* event) {
  const qreal ratio = devicePixelRatioF();
  const QWidget& memo = *parentWidget();
  QPainter painter(this);
  for (const QRect& logical : event->region()) {
    const QRect area(QPoint(static_cast<int>(std::floor(logical.left() * ratio)),
                            static_cast<int>(std::floor(logical.top() * ratio))),
                     QPoint(static_cast<int>(std::ceil((logical.right() + 1) * ratio)) - 1,
                            static_cast<int>(std::ceil((logical.bottom() + 1) * ratio)) - 1));
    painter::TPixelBuffer pixels = BackgroundBehind(memo, area);
    painter::CutOutRoundRect(
        pixels, shape_.left() * ratio - area.left(), shape_.top() * ratio - area.top(),
        (shape_.right() + 1) * ratio - area.left(), (shape_.bottom() + 1) * ratio - area.top(),
        radiusX_ * ratio, radiusY_ * ratio);
    QImage image = ImageOf(pixels);
    image.setDevicePixelRatio(ratio);
    painter.drawImage(QPointF(area.left() / ratio, area.top() / ratio), image);
  }
}

TMemoWidget::TMemoWidget(QWidget* parent)
    : QPlainTextEdit(parent), corners_(new TMemoCorners(this)) {}

void TMemoWidget::SetRoundRectShape(const QRect& shape, int ellipseWidth, int ellipseHeight) {
  shape_ = shape;
  ellipseWidth_ = ellipseWidth;
  ellipseHeight_ = ellipseHeight;
  ApplyShape();
}

void TMemoWidget::ApplyShape() {
  shapeRatio_ = devicePixelRatioF();
  if (shapeRatio_ == 1) {
    QPainterPath path;
    path.addRoundedRect(QRectF(shape_), ellipseWidth_ / 2.0, ellipseHeight_ / 2.0);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
    corners_->hide();
    return;
  }
  clearMask();
  corners_->SetShape(shape_, ellipseWidth_ / 2.0, ellipseHeight_ / 2.0);
  corners_->show();
  corners_->raise();
}

bool TMemoWidget::event(QEvent* event) {
  const bool handled = QPlainTextEdit::event(event);
  // On another screen the ratio may be another, and the corners' widget covers the whole
  // memo: the shape is made again when either changes.
  const bool otherRatio =
      event->type() == QEvent::ScreenChangeInternal && devicePixelRatioF() != shapeRatio_;
  const bool resized = event->type() == QEvent::Resize && !corners_->isHidden();
  if (!shape_.isNull() && (otherRatio || resized)) {
    ApplyShape();
  }
  return handled;
}

}  // namespace qt

// ---- TMemo --------------------------------------------------------------------------

void toolkit::MemoCleared(TNativeWidget& memo) {
  MemoOf(&memo)->clear();
}

void toolkit::MemoLineAdded(TNativeWidget& memo, const std::string& line, bool first) {
  // One block per line. (appendPlainText would put a second line into an empty first
  // block, losing the report's leading empty line.)
  QTextCursor cursor(MemoOf(&memo)->document());
  cursor.movePosition(QTextCursor::End);
  if (!first) {
    cursor.insertBlock();
  }
  cursor.insertText(ToQString(line));
}

TMemo::TMemo(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, std::make_unique<TNativeWidget>(new TMemoWidget(ContainerOf(parent)))),
      lines_(std::make_unique<TStrings>(Native())) {
  WidgetOf(this)->setFocusPolicy(Qt::StrongFocus);
  MemoOf(Native())->setTabChangesFocus(true);
  // The text is laid out in the whole viewport: the formatting rectangle is exactly it.
  MemoOf(Native())->document()->setDocumentMargin(0);
  // Like an edit control, the whole client area (the inset around the text included)
  // has the text background.
  QPalette palette = WidgetOf(this)->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Base));
  WidgetOf(this)->setPalette(palette);
  WidgetOf(this)->setAutoFillBackground(true);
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
  return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}
void TMemo::SetRoundRectShape(const TRect& rect, int ellipseWidth, int ellipseHeight) {
  MemoOf(Native())->SetRoundRectShape(
      QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top), ellipseWidth,
      ellipseHeight);
}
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
  memo->setViewportMargins(rect.Left - r.left(), rect.Top - r.top(), r.right() + 1 - rect.Right,
                           r.bottom() + 1 - rect.Bottom);
}

}  // namespace velmora::forms
