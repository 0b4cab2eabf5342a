#include "forms/qt/helpers.h"

#include <QImageReader>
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

QString PicturePath(const std::string& name) {
  return ":/pictures/" + ToQString(name) + ".png";
}

namespace {

QString ScaledPicturePath(const std::string& name, int scale) {
  return scale == 100 ? PicturePath(name)
                      : ":/pictures/" + ToQString(name) + "@" + QString::number(scale) + ".png";
}

}  // namespace

int DpiOf(qreal devicePixelRatio) {
  return static_cast<int>(std::lround(devicePixelRatio * kDesignDpi));
}

QImage PictureAt(const std::string& name, qreal devicePixelRatio) {
  const QSize design = QImageReader(PicturePath(name)).size();
  if (!design.isValid()) {
    return {};
  }
  const int dpi = DpiOf(devicePixelRatio);
  QImage image(ScaledPicturePath(name, PictureScaleFor(dpi)));
  const QSize device(Scaled(design.width(), dpi), Scaled(design.height(), dpi));
  if (!image.isNull() && image.size() != device) {
    image = image.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  image.setDevicePixelRatio(devicePixelRatio);
  return image;
}

QIcon PictureIcon(const std::string& name) {
  QIcon icon;
  for (const int scale : kPictureScales) {
    icon.addFile(ScaledPicturePath(name, scale));
  }
  return icon;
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
