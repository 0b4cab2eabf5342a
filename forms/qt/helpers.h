// What the Qt form layer's files share: text and colour conversions, the widget behind
// a control, device pixels and fonts; the pictures (forms/qt/pictures.h).
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>

#include <string>

#include "forms/forms.h"
#include "forms/painter.h"
#include "forms/qt/native_widget.h"
#include "forms/qt/pictures.h"

namespace velmora::forms::qt {

// The program's UTF-8 text as Qt's, and back.
QString ToQString(const std::string& text);
std::string ToUtf8(const QString& text);
QColor ToQColor(TColor color);
// The widget behind a control (null for none).
QWidget* WidgetOf(const TControl* control);
// The widget a control's children go into: a scroll box's content, else its own widget.
QWidget* ContainerOf(const TControl* control);
// A device pixel ratio as the DPI that forms/scaling.h scales by.
int DpiOf(qreal devicePixelRatio);
// A painter buffer as an image that shares its pixels.
QImage ImageOf(const painter::TPixelBuffer& buffer);
// `base` changed as the font description says.
QFont ToQFont(const TFontSpec& style, const QFont& base);

}  // namespace velmora::forms::qt
