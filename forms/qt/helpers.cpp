#include "forms/qt/helpers.h"

#include <QScrollArea>

#include <cmath>

#include "forms/scaling.h"

namespace velmora::forms::qt {

QString ToQString(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
std::string ToUtf8(const QString& text) {
  return text.toUtf8().toStdString();
}
QColor ToQColor(TColor c) {
  return QColor(c.R, c.G, c.B, c.Opacity);
}
QWidget* WidgetOf(const TControl* control) {
  return control ? control->Native()->widget.data() : nullptr;
}

QWidget* ContainerOf(const TControl* control) {
  QWidget* widget = WidgetOf(control);
  if (auto* area = qobject_cast<QScrollArea*>(widget)) {
    return area->widget();
  }
  return widget;
}

int DpiOf(qreal devicePixelRatio) {
  return static_cast<int>(std::lround(devicePixelRatio * kDesignDpi));
}

QImage ImageOf(const painter::TPixelBuffer& buffer) {
  return QImage(reinterpret_cast<const uchar*>(buffer.Pixels.data()), buffer.Width, buffer.Height,
                QImage::Format_ARGB32_Premultiplied);
}

QFont ToQFont(const TFontSpec& style, const QFont& base) {
  QFont font = base;
  if (!style.Name.empty()) {
    font.setFamily(ToQString(style.Name));
  }
  if (style.Height < 0) {
    font.setPixelSize(-style.Height);
  }
  font.setBold(style.Bold);
  font.setItalic(style.Italic);
  if (style.FixedPitch) {
    font.setFixedPitch(true);
    font.setStyleHint(QFont::TypeWriter);
  }
  return font;
}

}  // namespace velmora::forms::qt
