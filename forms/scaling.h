// Scaling the designed forms to the display: every coordinate, size, font height,
// radius and band is designed at 96 DPI and shown at the display's DPI, rounded as a
// scaled form rounds (MulDiv: half away from zero). At 96 DPI nothing changes.
#pragma once

#include <array>
#include <cstdint>

namespace velmora::forms {

inline constexpr int kDesignDpi = 96;

// `value` (designed at 96 DPI) at `dpi`.
constexpr int Scaled(int value, int dpi) {
  const std::int64_t product = std::int64_t{value} * dpi;
  const std::int64_t half = kDesignDpi / 2;
  return static_cast<int>(product >= 0 ? (product + half) / kDesignDpi
                                       : -((-product + half) / kDesignDpi));
}

// A length measured at `dpi` in design units (96 DPI).
constexpr int Unscaled(int value, int dpi) {
  if (dpi <= 0) {
    return value;
  }
  const std::int64_t product = std::int64_t{value} * kDesignDpi;
  const std::int64_t half = dpi / 2;
  return static_cast<int>(product >= 0 ? (product + half) / dpi : -((-product + half) / dpi));
}

// The scales, in percent, at which every picture is rendered from its drawing when the
// program is built.
inline constexpr std::array<int, 4> kPictureScales{100, 125, 150, 200};

// The picture scale to show at `dpi`: the one made for it, else the nearest larger one
// (reduced to size when shown), else the largest.
constexpr int PictureScaleFor(int dpi) {
  for (const int scale : kPictureScales) {
    if (scale * kDesignDpi >= dpi * 100) {
      return scale;
    }
  }
  return kPictureScales.back();
}

}  // namespace velmora::forms
