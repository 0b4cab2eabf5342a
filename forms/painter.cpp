#include "forms/painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "forms/scaling.h"

namespace velmora::forms::painter {

namespace {

// sRGB transfer: 8-bit values to linear light and back.
const std::array<float, 256>& LinearTable() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    for (int i = 0; i < 256; ++i) {
      const float c = static_cast<float>(i) / 255.0f;
      t[static_cast<std::size_t>(i)] =
          c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    }
    return t;
  }();
  return table;
}

float ToLinear(std::uint8_t value) {
  return LinearTable()[value];
}

// Linear light back to 8-bit sRGB, through a table fine enough to stay within one level.
std::uint8_t ToSrgb(float linear) {
  constexpr int kSteps = 8192;
  static const std::array<std::uint8_t, kSteps + 1> table = [] {
    std::array<std::uint8_t, kSteps + 1> t{};
    for (int i = 0; i <= kSteps; ++i) {
      const double c = static_cast<double>(i) / kSteps;
      const double s = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
      t[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(std::lround(s * 255.0));
    }
    return t;
  }();
  const float c = std::clamp(linear, 0.0f, 1.0f);
  return table[static_cast<std::size_t>(std::lround(c * kSteps))];
}

// A colour in linear light with its opacity (0 to 1).
struct TLinear {
  float R = 0, G = 0, B = 0, A = 0;
};

TLinear Linear(TColor c) {
  return {ToLinear(c.R), ToLinear(c.G), ToLinear(c.B), static_cast<float>(c.Opacity) / 255.0f};
}

std::uint32_t Opaque(const TLinear& c) {
  return 0xFF000000u | (std::uint32_t{ToSrgb(c.R)} << 16) | (std::uint32_t{ToSrgb(c.G)} << 8) |
         ToSrgb(c.B);
}

TLinear OfOpaque(std::uint32_t pixel) {
  return {ToLinear(static_cast<std::uint8_t>(pixel >> 16)),
          ToLinear(static_cast<std::uint8_t>(pixel >> 8)),
          ToLinear(static_cast<std::uint8_t>(pixel)), 1.0f};
}

// `over` drawn with its opacity over an opaque pixel, blended in linear light.
std::uint32_t BlendOver(std::uint32_t below, const TLinear& over) {
  const TLinear b = OfOpaque(below);
  const float a = over.A;
  return Opaque(
      {over.R * a + b.R * (1 - a), over.G * a + b.G * (1 - a), over.B * a + b.B * (1 - a), 1.0f});
}

// Where pixel (x, y) lies on a linear gradient, from 0 at point 1 to 1 at point 2.
// Two equal points make no direction: every pixel lies past the end.
class TGradientAxis {
 public:
  TGradientAxis(const TBCPanel::TGradient& g, int width, int height)
      : x1_(width * g.Point1XPercent / 100),
        y1_(height * g.Point1YPercent / 100),
        dx_(width * g.Point2XPercent / 100 - x1_),
        dy_(height * g.Point2YPercent / 100 - y1_),
        length2_(dx_ * dx_ + dy_ * dy_) {}
  // Whether the place on the gradient depends on the row alone.
  bool Vertical() const { return length2_ <= 0 || dx_ == 0; }
  float At(int x, int y) const {
    if (length2_ <= 0) {
      return 1.0f;
    }
    const double t = ((x + 0.5 - x1_) * dx_ + (y + 0.5 - y1_) * dy_) / length2_;
    return static_cast<float>(std::clamp(t, 0.0, 1.0));
  }

 private:
  double x1_, y1_, dx_, dy_, length2_;
};

TLinear Mix(const TLinear& a, const TLinear& b, float t) {
  return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t,
          a.A + (b.A - a.A) * t};
}

// Coverage (0 to 1) of a pixel by a rounded rectangle whose corners are quarter ellipses
// of radii rx across and ry down, sampled 4 × 4 times.
float RoundRectCoverage(int x, int y, double left, double top, double right, double bottom,
                        double rx, double ry) {
  // Most pixels lie wholly inside or outside: only the edges and corners are sampled.
  if (x + 1 <= left || x >= right || y + 1 <= top || y >= bottom) {
    return 0.0f;
  }
  const bool insideAcross = x >= left && x + 1 <= right;
  const bool insideDown = y >= top && y + 1 <= bottom;
  // How far the pixel's nearest and farthest points lie from the arcs' centres, across
  // and down (none away from the corners). When even the farthest is on the ellipse every
  // sample is, when even the nearest is outside none is: the samples would say the same.
  const auto reach = [](double from, double to, double low, double high) {
    const double nearest = std::max({low - to, from - high, 0.0});
    const double farthest = std::max(std::abs(from - std::clamp(from, low, high)),
                                     std::abs(to - std::clamp(to, low, high)));
    return std::pair{nearest, farthest};
  };
  const auto [nearX, farX] = reach(x, x + 1, left + rx, right - rx);
  const auto [nearY, farY] = reach(y, y + 1, top + ry, bottom - ry);
  const auto onEllipse = [&](double dx, double dy) {
    return dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry;
  };
  if (insideAcross && insideDown && onEllipse(farX, farY)) {
    return 1.0f;
  }
  if (!onEllipse(nearX, nearY)) {
    return 0.0f;
  }
  int inside = 0;
  for (int sy = 0; sy < 4; ++sy) {
    for (int sx = 0; sx < 4; ++sx) {
      const double px = x + (sx + 0.5) / 4;
      const double py = y + (sy + 0.5) / 4;
      if (px < left || px > right || py < top || py > bottom) {
        continue;
      }
      // Distance outside the inner rectangle whose corners are the arcs' centres.
      const double dx = px - std::clamp(px, left + rx, right - rx);
      const double dy = py - std::clamp(py, top + ry, bottom - ry);
      // (dx / rx)² + (dy / ry)² ≤ 1 without dividing: exact for the quarter-pixel samples.
      if (dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry) {
        ++inside;
      }
    }
  }
  return static_cast<float>(inside) / 16.0f;
}

// A box blur of `values` (width × height) of the given radius, twice: near a Gaussian.
std::vector<float> Blurred(std::vector<float> values, int width, int height, int radius) {
  if (radius <= 0) {
    return values;
  }
  std::vector<float> tmp(values.size());
  // A running sum along each line: the window [i - radius, i + radius], clipped.
  const auto pass = [&](const std::vector<float>& in, std::vector<float>& out, bool horizontal) {
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    const auto at = [&](int line, int i) {
      return static_cast<std::size_t>(horizontal ? line * width + i : i * width + line);
    };
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    for (int line = 0; line < lines; ++line) {
      float sum = 0;
      for (int k = 0; k < std::min(radius, length); ++k) {
        sum += in[at(line, k)];
      }
      for (int i = 0; i < length; ++i) {
        if (i + radius < length) {
          sum += in[at(line, i + radius)];
        }
        if (i - radius - 1 >= 0) {
          sum -= in[at(line, i - radius - 1)];
        }
        out[at(line, i)] = sum * scale;
      }
    }
  };
  for (int round = 0; round < 2; ++round) {
    pass(values, tmp, true);
    pass(tmp, values, false);
  }
  return values;
}

// Source over for premultiplied pixels: `colour` with coverage `alpha` (0 to 1).
void Over(std::uint32_t& pixel, TColor colour, float alpha) {
  const float a = std::clamp(alpha * static_cast<float>(colour.Opacity) / 255.0f, 0.0f, 1.0f);
  if (a <= 0) {
    return;
  }
  const auto channel = [&](int shift, std::uint8_t source) {
    const float below = static_cast<float>((pixel >> shift) & 0xFF);
    // Non-negative: adding a half rounds.
    return static_cast<std::uint32_t>(source * a + below * (1 - a) + 0.5f) << shift;
  };
  pixel = channel(24, 255) | channel(16, colour.R) | channel(8, colour.G) | channel(0, colour.B);
}

}  // namespace

void PaintPanel(TPixelBuffer& buffer, const TPanelLook& look) {
  const int w = buffer.Width;
  const int h = buffer.Height;
  const TLinear background = Linear(look.Background);
  std::fill(buffer.Pixels.begin(), buffer.Pixels.end(), Opaque(background));
  const double split = h * look.Gradient1EndPercent / 100;
  const TGradientAxis axis1(look.Gradient1, w, h);
  const TGradientAxis axis2(look.Gradient2, w, h);
  const TLinear start1 = Linear(look.Gradient1.StartColor), end1 = Linear(look.Gradient1.EndColor);
  const TLinear start2 = Linear(look.Gradient2.StartColor), end2 = Linear(look.Gradient2.EndColor);
  const std::uint32_t below = Opaque(background);
  // Neighbouring pixels mostly share their place on the gradient (a vertical gradient
  // has one per row): a colour is worked out only when that place changes.
  float lastT = -1;
  std::uint32_t lastColour = 0;
  for (int y = 0; y < h; ++y) {
    const bool first = y + 0.5 < split;
    const TGradientAxis& axis = first ? axis1 : axis2;
    if (first != (y == 0 || y - 0.5 < split)) {
      lastT = -1;  // the other gradient from this row on
    }
    const bool vertical = axis.Vertical();
    for (int x = 0; x < w; ++x) {
      const float t = axis.At(x, y);
      if (t != lastT) {
        // Gradient 1 is drawn over the background; gradient 2 replaces it, an opacity
        // below 255 letting the background show.
        lastColour =
            first ? BlendOver(below, Mix(start1, end1, t)) : BlendOver(below, Mix(start2, end2, t));
        lastT = t;
      }
      if (vertical) {  // the whole row has this colour
        const auto row = buffer.Pixels.begin() + static_cast<std::ptrdiff_t>(y * w);
        std::fill(row, row + w, lastColour);
        break;
      }
      buffer.Pixels[static_cast<std::size_t>(y * w + x)] = lastColour;
    }
  }
  if (look.BorderWidth > 0) {
    const TLinear band = Linear(look.BorderColor);
    std::uint32_t lastBelow = 0;
    std::uint32_t lastBlended = BlendOver(0, band);
    const int b = look.BorderWidth;
    for (int y = 0; y < h; ++y) {
      // The whole row in the top and bottom bands, else its two ends.
      const bool wholeRow = y < b || y >= h - b;
      for (int x = 0; x < w; ++x) {
        if (!wholeRow && x == b && w - b > b) {
          x = w - b;  // skip the inside
        }
        std::uint32_t& pixel = buffer.Pixels[static_cast<std::size_t>(y * w + x)];
        if (pixel != lastBelow) {
          lastBelow = pixel;
          lastBlended = BlendOver(pixel, band);
        }
        pixel = lastBlended;
      }
    }
  }
}

void PaintMaterialButton(TPixelBuffer& buffer, const TMaterialButtonLook& look, bool pressed,
                         const TCoverage& text) {
  const int w = buffer.Width;
  const int h = buffer.Height;
  const double s = look.ShadowSize;
  const double left = s, top = s, right = w - s, bottom = h - s;
  const double radius =
      std::max(0.0, std::min<double>(look.RoundBorders, std::min(right - left, bottom - top) / 2));
  std::vector<float> face(static_cast<std::size_t>(w * h));
  std::vector<float> shadow(face.size());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      face[static_cast<std::size_t>(y * w + x)] =
          RoundRectCoverage(x, y, left, top, right, bottom, radius, radius);
      // The shadow falls a little below the face.
      shadow[static_cast<std::size_t>(y * w + x)] =
          RoundRectCoverage(x, y, left, top + s / 2, right, bottom + s / 2, radius, radius);
    }
  }
  shadow = Blurred(std::move(shadow), w, h, look.ShadowSize / 2 + 1);
  std::vector<float> glyphs(face.size(), 0.0f);
  if (text.Width == w && text.Height == h) {
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      glyphs[i] = static_cast<float>(text.Values[i]) / 255.0f;
    }
  }
  const std::vector<float> textShadow = Blurred(glyphs, w, h, look.TextShadowSize / 2 + 1);
  const TColor faceColour = pressed ? look.Effect : look.Face;
  for (std::size_t i = 0; i < buffer.Pixels.size(); ++i) {
    std::uint32_t& pixel = buffer.Pixels[i];
    Over(pixel, look.Shadow, shadow[i] * 0.7f);
    Over(pixel, faceColour, face[i]);
    Over(pixel, look.TextShadow, textShadow[i] * 0.35f);
    Over(pixel, look.Text, glyphs[i]);
  }
}

void DrawPicture(TPixelBuffer& target, int x, int y, const TPixelBuffer& picture) {
  for (int row = std::max(0, -y); row < picture.Height && y + row < target.Height; ++row) {
    for (int col = std::max(0, -x); col < picture.Width && x + col < target.Width; ++col) {
      const std::uint32_t src = picture.At(col, row);
      const std::uint32_t a = src >> 24;
      std::uint32_t& dst =
          target.Pixels[static_cast<std::size_t>((y + row) * target.Width + x + col)];
      if (a == 255) {
        dst = src;
      } else if (a != 0) {
        std::uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
          const std::uint32_t d = (dst >> shift) & 0xFF;
          const std::uint32_t sc = (src >> shift) & 0xFF;
          out |= std::min<std::uint32_t>(255, sc + (d * (255 - a) + 127) / 255) << shift;
        }
        dst = out;
      }
    }
  }
}

void CutOutRoundRect(TPixelBuffer& background, double left, double top, double right, double bottom,
                     double radiusX, double radiusY) {
  const double rx = std::clamp(radiusX, 0.0, std::max(0.0, (right - left) / 2));
  const double ry = std::clamp(radiusY, 0.0, std::max(0.0, (bottom - top) / 2));
  for (int y = 0; y < background.Height; ++y) {
    for (int x = 0; x < background.Width; ++x) {
      const float inside = RoundRectCoverage(x, y, left, top, right, bottom, rx, ry);
      std::uint32_t& pixel = background.Pixels[static_cast<std::size_t>(y * background.Width + x)];
      if (inside >= 1.0f) {
        pixel = 0;
      } else if (inside > 0.0f) {
        const auto keep = static_cast<std::uint32_t>(std::lround((1.0f - inside) * 256));
        std::uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
          out |= ((((pixel >> shift) & 0xFF) * keep) >> 8) << shift;
        }
        pixel = out;
      }
    }
  }
}

TPixelBuffer Resized(const TPixelBuffer& picture, int width, int height) {
  TPixelBuffer out(width, height);
  if (out.Pixels.empty() || picture.Pixels.empty()) {
    return out;
  }
  // Each output pixel covers [x0, x1) × [y0, y1) of the picture; partly covered source
  // pixels count with the part covered.
  const double sx = static_cast<double>(picture.Width) / width;
  const double sy = static_cast<double>(picture.Height) / height;
  for (int y = 0; y < height; ++y) {
    const double y0 = y * sy, y1 = (y + 1) * sy;
    for (int x = 0; x < width; ++x) {
      const double x0 = x * sx, x1 = (x + 1) * sx;
      double sum[4] = {0, 0, 0, 0};
      double area = 0;
      for (int py = static_cast<int>(y0); py < picture.Height && py < y1; ++py) {
        const double wy = std::min<double>(py + 1, y1) - std::max<double>(py, y0);
        for (int px = static_cast<int>(x0); px < picture.Width && px < x1; ++px) {
          const double w = wy * (std::min<double>(px + 1, x1) - std::max<double>(px, x0));
          const std::uint32_t p = picture.At(px, py);
          for (int c = 0; c < 4; ++c) {
            sum[c] += w * static_cast<double>((p >> (8 * c)) & 0xFF);
          }
          area += w;
        }
      }
      std::uint32_t pixel = 0;
      for (int c = 0; c < 4; ++c) {
        const long value = area > 0 ? std::lround(sum[c] / area) : 0;
        pixel |= static_cast<std::uint32_t>(std::clamp(value, 0L, 255L)) << (8 * c);
      }
      out.Pixels[static_cast<std::size_t>(y * width + x)] = pixel;
    }
  }
  return out;
}

TPanelLook Scaled(const TPanelLook& look, int dpi) {
  TPanelLook scaled = look;  // the gradients' points are in percent of the size
  scaled.BorderWidth = forms::Scaled(look.BorderWidth, dpi);
  return scaled;
}

TMaterialButtonLook Scaled(const TMaterialButtonLook& look, int dpi) {
  TMaterialButtonLook scaled = look;
  scaled.ShadowSize = forms::Scaled(look.ShadowSize, dpi);
  scaled.RoundBorders = forms::Scaled(look.RoundBorders, dpi);
  scaled.TextShadowSize = forms::Scaled(look.TextShadowSize, dpi);
  return scaled;
}

}  // namespace velmora::forms::painter
