// The memo on QPlainTextEdit: one text block per line, read-only but selectable.
#include <QPainterPath>
#include <QTextCursor>
#include <QTextDocument>

#include "forms/forms.h"
#include "forms/qt/helpers.h"
#include "forms/qt/widgets.h"
#include "forms/toolkit.h"

namespace velmora::forms {

using namespace qt;
using toolkit::RaiseEvent;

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
    : TWinControl(owner, std::make_unique<TNativeWidget>(new TMemoWidget(WidgetOf(parent)))),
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
  QPainterPath path;
  path.addRoundedRect(QRectF(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top),
                      ellipseWidth / 2.0, ellipseHeight / 2.0);
  MemoOf(Native())->setMask(QRegion(path.toFillPolygon().toPolygon()));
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
