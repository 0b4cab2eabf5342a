// The look that the form layer draws itself, the same for every toolkit: the panel's two
// gradients in linear light with the yellow band, and the flat button's rounded face,
// shadow, press effect and caption.
#include <gtest/gtest.h>

#include <cmath>

#include "forms/painter.h"
#include "forms/scaling.h"

using namespace velmora::forms;
using namespace velmora::forms::painter;

namespace {

// The main window's panel, 570 × 437.
TPanelLook MainPanel(int border = 23) {
  TPanelLook look;
  look.Gradient1 = {TColor{255, 125, 125, 100}, TColor{255, 70, 70, 255}, 0, 0, 0, 0};
  look.Gradient2 = {TColor{240, 240, 240, 255}, TColor{255, 125, 125, 255}, 10, 50, 10, 0};
  look.Gradient1EndPercent = 1;
  look.Background = {240, 240, 240, 255};
  look.BorderWidth = border;
  look.BorderColor = {255, 255, 0, 12};
  return look;
}

void ExpectColour(std::uint32_t pixel, int r, int g, int b, int tolerance = 1) {
  const TColor c = Unpremultiplied(pixel);
  EXPECT_NEAR(c.R, r, tolerance);
  EXPECT_NEAR(c.G, g, tolerance);
  EXPECT_NEAR(c.B, b, tolerance);
  EXPECT_EQ(c.Opacity, 255);
}

// An sRGB value from the mean of two others in linear light.
int LinearMidpoint(int a, int b) {
  const auto lin = [](double c) {
    c /= 255;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  const double m = (lin(a) + lin(b)) / 2;
  const double s = m <= 0.0031308 ? m * 12.92 : 1.055 * std::pow(m, 1 / 2.4) - 0.055;
  return static_cast<int>(std::lround(s * 255));
}

}  // namespace

TEST(Painter, PanelGradientsAreInterpolatedInLinearLight) {
  TPixelBuffer buffer(570, 437);
  PaintPanel(buffer, MainPanel(0));
  // The top rows (1 % of the height): gradient 1, whose points coincide: its end colour.
  ExpectColour(buffer.At(300, 1), 255, 70, 70);
  // Gradient 2 from the form colour at half height up to light red at the top edge: a
  // quarter of the height is half way, in linear light (sRGB values would give 182).
  ExpectColour(buffer.At(300, 437 / 4), LinearMidpoint(240, 255), LinearMidpoint(240, 125),
               LinearMidpoint(240, 125), 2);
  EXPECT_GT(Unpremultiplied(buffer.At(300, 437 / 4)).G, 188);
  // Below half height: the form colour.
  ExpectColour(buffer.At(300, 300), 240, 240, 240);
  ExpectColour(buffer.At(5, 436), 240, 240, 240);
}

TEST(Painter, PanelBorderIsAFaintYellowBand23PixelsWide) {
  TPixelBuffer plain(570, 437), banded(570, 437);
  PaintPanel(plain, MainPanel(0));
  PaintPanel(banded, MainPanel());
  for (const auto& [x, y] : {std::pair{0, 300}, {22, 300}, {300, 436}, {569, 200}, {300, 414}}) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    const TColor under = Unpremultiplied(plain.At(x, y));
    const TColor over = Unpremultiplied(banded.At(x, y));
    EXPECT_GE(over.R, under.R);
    EXPECT_GE(over.G, under.G);
    EXPECT_LT(over.B, under.B);       // yellow takes some blue away
    EXPECT_LE(under.B - over.B, 12);  // at opacity 12 it stays faint
  }
  for (const auto& [x, y] : {std::pair{23, 300}, {300, 413}, {546, 200}}) {
    EXPECT_EQ(plain.At(x, y), banded.At(x, y));  // inside the band: untouched
  }
}

TEST(Painter, FlatButtonHasRoundedFaceShadowAndPressEffect) {
  const TMaterialButtonLook look;
  TPixelBuffer normal(216, 51), pressed(216, 51);
  PaintMaterialButton(normal, look, false, {});
  PaintMaterialButton(pressed, look, true, {});
  ExpectColour(normal.At(108, 25), 255, 255, 255);
  ExpectColour(pressed.At(108, 25), 192, 192, 192);
  // The face spans 5 to 211 across and 5 to 46 down, corners rounded by 20.5 (22 capped
  // to half the face's height): 3 pixels in from the corner lies outside the face,
  // where corners rounded by 11 would still be inside it.
  EXPECT_LT(Unpremultiplied(normal.At(8, 8)).R, 250);
  ExpectColour(normal.At(25, 8), 255, 255, 255);
  // The grey shadow shows below the face, and the corners stay transparent.
  const TColor below = Unpremultiplied(normal.At(108, 48));
  EXPECT_GT(below.Opacity, 20);
  EXPECT_LT(below.R, 200);
  EXPECT_EQ(normal.At(0, 0) >> 24, 0u);
}

TEST(Painter, CaptionIsBlackWithASoftShadow) {
  TCoverage text(216, 51);
  for (int x = 100; x < 110; ++x) {
    text.Values[static_cast<std::size_t>(25 * 216 + x)] = 255;  // a stroke of the caption
  }
  TPixelBuffer buffer(216, 51);
  PaintMaterialButton(buffer, TMaterialButtonLook{}, false, text);
  ExpectColour(buffer.At(105, 25), 0, 0, 0);
  const TColor halo = Unpremultiplied(buffer.At(105, 27));  // the shadow, 2 pixels off
  EXPECT_LT(halo.R, 255);
  EXPECT_GT(halo.R, 128);
  ExpectColour(buffer.At(105, 35), 255, 255, 255);
}

TEST(Painter, PicturesAreDrawnOverWithTheirAlphaAndClipped) {
  TPixelBuffer target(4, 4);
  std::fill(target.Pixels.begin(), target.Pixels.end(), 0xFF0000FFu);  // blue
  TPixelBuffer picture(2, 2);
  picture.Pixels = {0xFFFF0000u, 0x80800000u, 0x00000000u, 0xFF00FF00u};  // red, half red
  DrawPicture(target, 3, 3, picture);  // only its first pixel lands
  EXPECT_EQ(target.At(3, 3), 0xFFFF0000u);
  DrawPicture(target, 0, 0, picture);
  EXPECT_EQ(target.At(1, 0), 0xFF80007Fu);  // half red over blue
  EXPECT_EQ(target.At(0, 1), 0xFF0000FFu);  // transparent: the blue stays
  EXPECT_EQ(target.At(1, 1), 0xFF00FF00u);
}

TEST(Scaling, LengthsScaleAsAScaledFormRoundsThem) {
  struct {
    int value, dpi, scaled;
  } cases[] = {
      {570, 96, 570}, {570, 144, 855}, {437, 144, 656}, {113, 120, 141}, {113, 144, 170},
      {17, 144, 26},  {-16, 144, -24}, {-13, 120, -16}, {5, 192, 10},    {23, 168, 40},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Scaled(c.value, c.dpi), c.scaled) << c.value << " at " << c.dpi;
    EXPECT_EQ(Unscaled(c.scaled, c.dpi), c.value) << c.scaled << " at " << c.dpi;
  }
  // Exact halves go away from zero, as MulDiv rounds them, in both directions; a
  // quarter either side goes to the nearest.
  struct {
    int value, dpi, scaled, unscaled;
  } halves[] = {
      {1, 144, 2, 1}, {-1, 144, -2, -1}, {3, 144, 5, 2},  {-3, 144, -5, -2},
      {2, 120, 3, 2}, {-2, 120, -3, -2}, {6, 120, 8, 5},  {-6, 120, -8, -5},
      {5, 120, 6, 4}, {7, 120, 9, 6},    {1, 192, 2, 1},  {-1, 192, -2, -1},
      {3, 192, 6, 2}, {-3, 192, -6, -2}, {5, 192, 10, 3}, {-5, 192, -10, -3},
  };
  for (const auto& c : halves) {
    EXPECT_EQ(Scaled(c.value, c.dpi), c.scaled) << c.value << " at " << c.dpi;
    EXPECT_EQ(Unscaled(c.value, c.dpi), c.unscaled) << c.value << " measured at " << c.dpi;
  }
  // The picture made for the scale, else the next larger one, else the largest.
  EXPECT_EQ(PictureScaleFor(96), 100);
  EXPECT_EQ(PictureScaleFor(72), 100);
  EXPECT_EQ(PictureScaleFor(120), 125);
  EXPECT_EQ(PictureScaleFor(144), 150);
  EXPECT_EQ(PictureScaleFor(168), 200);
  EXPECT_EQ(PictureScaleFor(288), 200);
  const TMaterialButtonLook button = Scaled(TMaterialButtonLook{}, 144);
  EXPECT_EQ(button.ShadowSize, 8);
  EXPECT_EQ(button.RoundBorders, 33);
  EXPECT_EQ(Scaled(MainPanel(), 144).BorderWidth, 35);
}

TEST(Painter, ResizingAveragesTheAreaEachPixelCovers) {
  TPixelBuffer stripes(4, 2);  // opaque white and transparent columns
  stripes.Pixels = {0xFFFFFFFFu, 0, 0xFFFFFFFFu, 0, 0xFFFFFFFFu, 0, 0xFFFFFFFFu, 0};
  const TPixelBuffer half = Resized(stripes, 2, 1);
  EXPECT_EQ(half.At(0, 0), 0x80808080u);  // half covered, premultiplied
  EXPECT_EQ(half.At(1, 0), 0x80808080u);
  const TPixelBuffer three = Resized(stripes, 3, 2);  // 4 to 3: thirds of a pixel
  EXPECT_EQ(three.At(0, 0), 0xBFBFBFBFu);             // one white pixel and a third of a clear one
  EXPECT_NEAR(static_cast<int>(three.At(1, 0) >> 24), 128, 1);  // two thirds of each
  const TPixelBuffer same = Resized(stripes, 4, 2);
  EXPECT_EQ(same.Pixels, stripes.Pixels);
}

TEST(Painter, RoundedCutOutKeepsOnlyWhatLiesOutsideTheShape) {
  // A rounded rectangle [2, 22) × [2, 14) with corners of radii 8 across and 4 down, over
  // an opaque background of 24 × 16.
  TPixelBuffer background(24, 16);
  std::fill(background.Pixels.begin(), background.Pixels.end(), 0xFF204060u);
  CutOutRoundRect(background, 2, 2, 22, 14, 8, 4);
  EXPECT_EQ(background.At(0, 0), 0xFF204060u);  // outside the rectangle
  EXPECT_EQ(background.At(23, 15), 0xFF204060u);
  EXPECT_EQ(background.At(2, 2), 0xFF204060u);  // the corner, cut away
  EXPECT_EQ(background.At(12, 8), 0u);          // inside
  EXPECT_EQ(background.At(12, 2), 0u);          // the straight edges are whole pixels
  EXPECT_EQ(background.At(2, 8), 0u);
  EXPECT_EQ(background.At(21, 13) >> 24, 0xFFu);  // the far corner too
  // Along the arc, part of the pixel: the same part of each premultiplied channel.
  const std::uint32_t edge = background.At(4, 3);
  const std::uint32_t alpha = edge >> 24;
  EXPECT_GT(alpha, 0u);
  EXPECT_LT(alpha, 255u);
  EXPECT_NEAR(static_cast<double>((edge >> 8) & 0xFF), 0x40 * alpha / 255.0, 1);
  // The ellipse, not a circle: 8 pixels across from the corner but 4 down.
  EXPECT_EQ(background.At(9, 2) >> 24, 0u);
  EXPECT_GT(background.At(2, 5) >> 24, 0u);
  EXPECT_EQ(background.At(2, 6) >> 24, 0u);
}
