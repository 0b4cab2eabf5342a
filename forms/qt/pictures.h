// The program's pictures as Qt's: each is built in at 1× and at the scales of
// forms/scaling.h (resources ":/pictures/NAME.png" and ":/pictures/NAME@SCALE.png").
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

#include <string>

namespace velmora::forms::qt {

// The picture resource `name` at 1×, built into the program by rcc.
QString PicturePath(const std::string& name);
// The picture `name` for a device pixel ratio: its rendering made for that scale, or
// the next larger one reduced with a smooth filter, never a smaller one enlarged. Its
// own ratio is set, so it is drawn at its designed size; null when missing.
QImage PictureAt(const std::string& name, qreal devicePixelRatio);
// The picture as an icon with every rendering, for icons: Qt asks for the one of its
// size. A rendering is read only when it is first drawn.
QIcon PictureIcon(const std::string& name);

}  // namespace velmora::forms::qt
