// Controls without a window of their own (labels, pictures, the speed button, the flat
// button): drawn by the window that holds them, in one back buffer, and clicked
// through it.
#include "forms/win32/graphic_controls.h"

#include <algorithm>

#include "forms/toolkit.h"
#include "forms/win32/dpi.h"
#include "forms/win32/gdi.h"
#include "forms/win32/pictures.h"
#include "forms/win32/wide_text.h"

namespace velmora::forms {

namespace win32 {

namespace {
TNativeWidget* g_captured = nullptr;  // the graphic control the mouse went down on
}  // namespace

TNativeWidget*& CapturedGraphic() {
  return g_captured;
}

void PaintContainer(TNativeWidget& native, HDC dc) {
  RECT client{};
  GetClientRect(native.hwnd, &client);
  const int width = client.right;
  const int height = client.bottom;
  if (width <= 0 || height <= 0) {
    return;
  }
  const int dpi = DpiOf(native);
  painter::TPixelBuffer pixels;
  if (native.kind == TNativeKind::kPanel) {
    painter::TPixelBuffer& background = native.Data<TPanelData>().background;
    if (background.Width != width || background.Height != height) {
      background = painter::TPixelBuffer(width, height);
      painter::PaintPanel(
          background, painter::Scaled(static_cast<const TBCPanel*>(native.control)->Look(), dpi));
    }
    pixels = background;
  } else {
    pixels = painter::TPixelBuffer(width, height);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    std::fill(pixels.Pixels.begin(), pixels.Pixels.end(),
              0xFF000000u | (std::uint32_t{GetRValue(face)} << 16) |
                  (std::uint32_t{GetGValue(face)} << 8) | GetBValue(face));
  }
  for (const TNativeWidget* g : native.graphics) {
    if (g->kind == TNativeKind::kImage) {
      painter::DrawPicture(pixels, g->bounds.left, g->bounds.top, g->Data<TImageData>().picture);
    } else if (g->kind == TNativeKind::kMaterialButton) {
      const int w = g->bounds.right - g->bounds.left;
      const int h = g->bounds.bottom - g->bounds.top;
      painter::TPixelBuffer face(w, h);
      painter::PaintMaterialButton(
          face,
          painter::Scaled(static_cast<const TBCMaterialDesignButton*>(g->control)->Look(), dpi),
          g->pressed, CaptionCoverage(*g, w, h));
      painter::DrawPicture(pixels, g->bounds.left, g->bounds.top, face);
    }
  }
  const TBackBuffer back(dc, pixels);
  if (!back.ok()) {
    return;
  }
  SetBkMode(back.dc(), TRANSPARENT);
  for (const TNativeWidget* g : native.graphics) {
    if (g->kind != TNativeKind::kLabel && g->kind != TNativeKind::kSpeedButton) {
      continue;
    }
    RECT area = g->bounds;
    if (g->kind == TNativeKind::kSpeedButton && (g->pressed || g->hovered)) {
      DrawEdge(back.dc(), &area, g->pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    }
    const TSelectedObject font(back.dc(), FontOf(*g));
    SetTextColor(back.dc(), g->textColor);
    const std::wstring text = Wide(g->caption);
    const UINT format = g->kind == TNativeKind::kLabel
                            ? DT_LEFT | DT_TOP | DT_NOPREFIX | (g->wrapWidth > 0 ? DT_WORDBREAK : 0)
                            : DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    DrawTextW(back.dc(), text.c_str(), static_cast<int>(text.size()), &area, format);
  }
  // A scroll box with the focus: the frame around the part that shows.
  if (native.kind == TNativeKind::kScrollContent && native.parent &&
      GetFocus() == native.parent->hwnd) {
    RECT shown{};
    GetClientRect(native.parent->hwnd, &shown);
    MapWindowPoints(native.parent->hwnd, native.hwnd, reinterpret_cast<POINT*>(&shown), 2);
    InflateRect(&shown, -1, -1);
    DrawFocusRect(back.dc(), &shown);
  }
  BitBlt(dc, 0, 0, width, height, back.dc(), 0, 0, SRCCOPY);
}

TNativeWidget* GraphicAt(TNativeWidget& native, POINT point) {
  for (auto it = native.graphics.rbegin(); it != native.graphics.rend(); ++it) {
    if (PtInRect(&(*it)->bounds, point)) {
      return *it;
    }
  }
  return nullptr;
}

std::unique_ptr<TNativeWidget> Graphic(TNativeKind kind, TWinControl* parent) {
  return std::make_unique<TNativeWidget>(kind, parent->Native()->Container());
}

void AutoSizeToText(TNativeWidget& native) {
  const TTextMetrics metrics(nullptr, FontOf(native));
  const std::wstring text = Wide(native.caption);
  RECT area{};
  if (native.wrapWidth > 0) {
    const int width = Scaled(native.wrapWidth, DpiOf(native));
    area = metrics.WrappedBounds(text, width);
    area.right = width;
  } else {
    area = metrics.Bounds(text);
  }
  native.Repaint();
  native.bounds.right = native.bounds.left + area.right;
  native.bounds.bottom = native.bounds.top + area.bottom;
  native.Repaint();
}

}  // namespace win32

using namespace win32;

// ---- Graphic controls -------------------------------------------------------------------

TLabel::TLabel(TComponent* owner, TWinControl* parent)
    : TControl(owner, Graphic(TNativeKind::kLabel, parent)) {}
void TLabel::SetCaption(const std::string& caption) {
  Native()->caption = caption;
  AutoSizeToText(*Native());  // labels size themselves to their text
}
std::string TLabel::Caption() const {
  return Native()->caption;
}
void TLabel::SetFont(const TFontSpec& font) {
  SetFontSpec(*Native(), font);
  Native()->textColor = RGB(font.Color.R, font.Color.G, font.Color.B);
  AutoSizeToText(*Native());
}
void TLabel::SetWordWrap(int width) {
  Native()->wrapWidth = width;
  AutoSizeToText(*Native());
}

TImage::TImage(TComponent* owner, TWinControl* parent)
    : TControl(owner, Graphic(TNativeKind::kImage, parent)) {}
void TImage::LoadPicture(const std::string& name) {
  TNativeWidget& native = *Native();
  painter::TPixelBuffer& picture = native.Data<TImageData>().picture;
  native.pictureName = name;
  const int dpi = DpiOf(native);
  picture = win32::LoadPictureResource(name, dpi);
  if (picture.Width > 0) {  // the designed size is the 1× picture's
    const RECT& design = native.design;
    SetBounds(design.left, design.top, Unscaled(picture.Width, dpi), Unscaled(picture.Height, dpi));
  }
}

TSpeedButton::TSpeedButton(TComponent* owner, TWinControl* parent)
    : TControl(owner, Graphic(TNativeKind::kSpeedButton, parent)) {}
void TSpeedButton::SetCaption(const std::string& caption) {
  Native()->caption = caption;
  Native()->Repaint();
}
void TSpeedButton::SetFont(const TFontSpec& font) {
  SetFontSpec(*Native(), font);
  Native()->textColor = RGB(font.Color.R, font.Color.G, font.Color.B);
  Native()->Repaint();
}

TBCMaterialDesignButton::TBCMaterialDesignButton(TComponent* owner, TWinControl* parent)
    : TControl(owner, Graphic(TNativeKind::kMaterialButton, parent)) {}
void toolkit::LookChanged(TControl& control) {
  TNativeWidget& native = *control.Native();
  if (auto* panel = std::get_if<TPanelData>(&native.data)) {
    panel->background = {};  // painted again with the new look
  }
  native.Repaint();
}

}  // namespace velmora::forms
