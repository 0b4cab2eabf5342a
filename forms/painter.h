// The look that no native control has, drawn the same way for every toolkit into a
// 32-bit pixel buffer: the gradient panel TBCPanel and the flat button
// TBCMaterialDesignButton. Each toolkit shows the buffer as it is, so both windows have
// the same pixels.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "forms/forms.h"

namespace velmora::forms::painter {

// Pixels 0xAARRGGBB with premultiplied alpha, rows from the top: the layout of Qt's
// QImage::Format_ARGB32_Premultiplied and of a Windows 32-bit top-down DIB.
struct TPixelBuffer {
  TPixelBuffer() = default;
  TPixelBuffer(int width, int height)
      : Width(width),
        Height(height),
        Pixels(static_cast<std::size_t>(width > 0 && height > 0 ? width * height : 0), 0) {}
  std::uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y * Width + x)]; }
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;
};

// 8-bit coverage (0 to 255) per pixel, as a toolkit renders a text into it.
struct TCoverage {
  TCoverage() = default;
  TCoverage(int width, int height)
      : Width(width),
        Height(height),
        Values(static_cast<std::size_t>(width > 0 && height > 0 ? width * height : 0), 0) {}
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Values;
};

// The panel's background: the colour, gradient 1 over the top Gradient1EndPercent of the
// height and gradient 2 below it, each interpolated in linear light (colour correction),
// then the border band.
void PaintPanel(TPixelBuffer& buffer, const TPanelLook& look);

// The flat button over a transparent buffer of its size: a grey shadow ShadowSize pixels
// wide around a face with rounded corners, then the caption (`text`: its coverage, as
// the toolkit rendered it over the buffer's whole area) with its blurred shadow.
void PaintMaterialButton(TPixelBuffer& buffer, const TMaterialButtonLook& look, bool pressed,
                         const TCoverage& text);

// Draws `picture` with its top-left corner at (x, y) over `target` (source over),
// clipped to the target.
void DrawPicture(TPixelBuffer& target, int x, int y, const TPixelBuffer& picture);

// Of `background` (the pixels behind a control whose shape is a rounded rectangle), what
// the control leaves showing: the pixels outside the rectangle [left, right) × [top,
// bottom) with quarter ellipses of radii radiusX, radiusY as corners, the edge's pixels
// in the part they lie outside (anti-aliased); transparent inside.
void CutOutRoundRect(TPixelBuffer& background, double left, double top, double right, double bottom,
                     double radiusX, double radiusY);

// `picture` resized to width × height, each new pixel the mean of the area it covers
// (a box filter over premultiplied pixels): a larger picture reduced without aliasing.
TPixelBuffer Resized(const TPixelBuffer& picture, int width, int height);

// The looks designed at 96 DPI, with every length at `dpi` (see forms/scaling.h).
TPanelLook Scaled(const TPanelLook& look, int dpi);
TMaterialButtonLook Scaled(const TMaterialButtonLook& look, int dpi);

// Channels of a premultiplied pixel, for tests and toolkits.
inline TColor Unpremultiplied(std::uint32_t pixel) {
  const int a = static_cast<int>(pixel >> 24);
  const auto channel = [&](int shift) {
    const int c = static_cast<int>((pixel >> shift) & 0xFF);
    return static_cast<std::uint8_t>(a == 0 ? 0 : std::min(255, (c * 255 + a / 2) / a));
  };
  return TColor{channel(16), channel(8), channel(0), static_cast<std::uint8_t>(a)};
}

}  // namespace velmora::forms::painter
