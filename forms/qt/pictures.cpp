/*
 * Turns the built-in pictures into Qt images and icons at the display's scale. PictureAt decodes
 * one rendering at once and fits it to the scaled design size; PictureIcon wraps a name in an icon
 * engine that waits until Qt asks for a size. The engine picks a rendering by the sizes in the
 * file headers, decodes it on first use and keeps sizes and images in arrays indexed as
 * kPictureScales is.
 */
#include "forms/qt/pictures.h"

#include <QApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <array>
#include <cstddef>

#include "forms/qt/helpers.h"
#include "forms/scaling.h"

namespace velmora::forms::qt {

namespace {

QString ScaledPicturePath(const std::string& name, int scale) {
  return scale == 100 ? PicturePath(name)
                      : ":/pictures/" + ToQString(name) + "@" + QString::number(scale) + ".png";
}

// An icon that reads a rendering when it is first asked for one of its size (what the
// display shows is one of them; decoding all of them would slow the start).
class TPictureIconEngine final : public QIconEngine {
 public:
  explicit TPictureIconEngine(std::string name) : name_(std::move(name)) {}

  QIconEngine* clone() const override { return new TPictureIconEngine(*this); }
  // Judged by the 1× file's header alone, so asking decodes no picture.
  bool isNull() override { return !SizeOf(0).isValid(); }

  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> sizes;
    for (std::size_t i = 0; i < kPictureScales.size(); ++i) {
      if (SizeOf(i).isValid()) {
        sizes.append(SizeOf(i));
      }
    }
    return sizes;
  }

  // The rendering for `size`, reduced to fit it when larger; never enlarged.
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    // With renderings of 16, 20, 24 and 32 pixels, a request for 18×18 takes the 20 and reduces it
    // to 18×18; one for 48×48 stays at 32×32.
    const QSize best = SizeOf(IndexFor(size));
    return best.width() > size.width() || best.height() > size.height()
               ? best.scaled(size, Qt::KeepAspectRatio)
               : best;
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    const std::size_t index = IndexFor(size);
    if (renderings_[index].isNull()) {
      renderings_[index] = QImage(ScaledPicturePath(name_, kPictureScales[index]));
    }
    QImage image = renderings_[index];
    const QSize fit = actualSize(size, mode, state);
    // `fit` already has the right proportions; ignoring them here makes the result exactly that
    // size.
    if (!image.isNull() && image.size() != fit) {
      image = image.scaled(fit, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    if (mode != QIcon::Normal && !pixmap.isNull() && qApp) {  // greyed out, selected
      QStyleOption option;
      option.palette = QApplication::palette();
      pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
    }
    return pixmap;
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal ratio = painter->device()->devicePixelRatio();
    // Asked for in device pixels: a 16×16 rectangle at a ratio of 1.5 needs 24×24. Setting the
    // ratio afterwards brings the drawn size back to logical pixels, and a picture smaller than
    // the rectangle is centred.
    QPixmap pixmap = this->pixmap(rect.size() * ratio, mode, state);
    pixmap.setDevicePixelRatio(ratio);
    const QSize shown = pixmap.deviceIndependentSize().toSize();
    painter->drawPixmap(QRect(rect.center() - QPoint(shown.width(), shown.height()) / 2, shown),
                        pixmap);
  }

 private:
  // The size of rendering `index` (kPictureScales), read from its header only.
  QSize SizeOf(std::size_t index) {
    if (!sizes_[index].isValid()) {
      sizes_[index] = QImageReader(ScaledPicturePath(name_, kPictureScales[index])).size();
    }
    return sizes_[index];
  }
  // The smallest rendering that covers `size`, else the largest.
  std::size_t IndexFor(const QSize& size) {
    // Relies on kPictureScales ascending: the first rendering that covers is then the smallest.
    for (std::size_t i = 0; i < kPictureScales.size(); ++i) {
      const QSize rendering = SizeOf(i);
      if (rendering.width() >= size.width() && rendering.height() >= size.height()) {
        return i;
      }
    }
    return kPictureScales.size() - 1;
  }

  std::string name_;
  std::array<QSize, kPictureScales.size()> sizes_;
  std::array<QImage, kPictureScales.size()> renderings_;
};

}  // namespace

QString PicturePath(const std::string& name) {
  return ":/pictures/" + ToQString(name) + ".png";
}

QImage PictureAt(const std::string& name, qreal devicePixelRatio) {
  const QSize design = QImageReader(PicturePath(name)).size();
  if (!design.isValid()) {
    return {};
  }
  const int dpi = DpiOf(devicePixelRatio);
  QImage image(ScaledPicturePath(name, PictureScaleFor(dpi)));
  // Derived from the 1× size, so that it rounds as the form's coordinates do: 25 pixels at 120 DPI
  // give (3000 + 48) / 96 = 31.
  const QSize device(Scaled(design.width(), dpi), Scaled(design.height(), dpi));
  if (!image.isNull() && image.size() != device) {
    image = image.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  image.setDevicePixelRatio(devicePixelRatio);
  return image;
}

QIcon PictureIcon(const std::string& name) {
  // The icon owns the engine and deletes it.
  return QIcon(new TPictureIconEngine(name));
}

}  // namespace velmora::forms::qt
