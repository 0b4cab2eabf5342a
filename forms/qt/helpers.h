// What the Qt form layer's files share: text and colour conversions, the widget behind
// a control, the pictures.
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QString>
#include <QWidget>

#include <string>

#include "forms/forms.h"
#include "forms/painter.h"
#include "forms/qt/native_widget.h"

namespace velmora::forms::qt {

// The program's UTF-8 text as Qt's, and back.
QString ToQString(const std::string& text);
std::string ToUtf8(const QString& text);
QColor ToQColor(TColor color);
// The widget behind a control (null for none).
QWidget* WidgetOf(const TControl* control);
// The picture resource `name` at 1×, built into the program by rcc.
QString PicturePath(const std::string& name);
// The picture `name` for a device pixel ratio: its rendering made for that scale, or
// the next larger one reduced with a smooth filter, never a smaller one enlarged. Its
// own ratio is set, so it is drawn at its designed size; null when missing.
QImage PictureAt(const std::string& name, qreal devicePixelRatio);
// The picture with every rendering, for icons: Qt picks the one for the icon's size.
QIcon PictureIcon(const std::string& name);
// A device pixel ratio as the DPI that forms/scaling.h scales by.
int DpiOf(qreal devicePixelRatio);
// A painter buffer as an image that shares its pixels.
QImage ImageOf(const painter::TPixelBuffer& buffer);
// `base` changed as the font description says.
QFont ToQFont(const TFontSpec& style, const QFont& base);

}  // namespace velmora::forms::qt
