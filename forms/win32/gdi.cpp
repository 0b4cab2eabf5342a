// GDI and fonts for the Win32 form layer: the default font, fonts made from a font
// description, back buffers and the flat button's caption as coverage.
#include "forms/win32/gdi.h"

#include <algorithm>
#include <map>

#include "forms/win32/dpi.h"
#include "forms/win32/wide_text.h"

namespace velmora::forms::win32 {

namespace {

// The system's message font, as the system gives it at its own DPI.
LOGFONTW SystemMessageFont() {
  // cbSize must be filled in before the call, because the system reads it to tell which layout of
  // the structure it is given.
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
    return metrics.lfMessageFont;
  }
  // The stock GUI font stands in when the system gives no metrics, so there is still a font
  // description to scale from.
  LOGFONTW font{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
  return font;
}

// Falls back to kDesignDpi when the device reports no DPI, so the result, which DefaultFont
// divides by, is not 0.
int SystemDpi() {
  const TWindowDC screen;
  const int dpi = GetDeviceCaps(screen.get(), LOGPIXELSY);
  return dpi > 0 ? dpi : kDesignDpi;
}

}  // namespace

// The default user-interface font: the system's message font, one per DPI.
HFONT DefaultFont(int dpi) {
  static std::map<int, HFONT> fonts;
  static const LOGFONTW system = SystemMessageFont();
  static const int systemDpi = SystemDpi();
  // A DPI seen for the first time gets a null entry here, filled just below. If creation fails the
  // entry stays null and the next call tries again.
  HFONT& font = fonts[dpi];
  if (!font) {
    LOGFONTW scaled = system;
    // With a message font height of -12 at a system DPI of 96, a request for 144 gives -18. MulDiv
    // keeps the sign, so a negative height still means character height. Width 0 lets GDI choose
    // the width that suits the new height.
    scaled.lfHeight = MulDiv(system.lfHeight, dpi, systemDpi);
    scaled.lfWidth = 0;
    font = CreateFontIndirectW(&scaled);
  }
  return font;
}

namespace {

// The cast is unchecked: `native` must belong to a TBCMaterialDesignButton.
const TBCMaterialDesignButton& Button(const TNativeWidget& native) {
  return *static_cast<const TBCMaterialDesignButton*>(native.control);
}

constexpr COLORREF kWhite = RGB(255, 255, 255);

// A new font after `style` at `dpi`, owned by the caller.
HFONT MakeFont(const TFontSpec& style, int dpi, BYTE charset, BYTE quality) {
  LOGFONTW font{};
  // Starts from the default font's description, so a height or face that `style` leaves out keeps
  // the default value.
  GetObjectW(DefaultFont(dpi), sizeof(font), &font);
  const std::wstring defaultFace = font.lfFaceName;
  if (style.Height != 0) {
    font.lfHeight = Scaled(style.Height, dpi);
    font.lfWidth = 0;
  }
  font.lfWeight = style.Bold ? FW_BOLD : FW_NORMAL;
  font.lfItalic = style.Italic ? TRUE : FALSE;
  font.lfCharSet = charset;
  font.lfQuality = quality;
  if (style.FixedPitch) {
    font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  }
  const std::wstring face = style.Name.empty() ? defaultFace : Wide(style.Name);
  // LF_FACESIZE counts the terminating null, so a longer face name is cut to fit.
  lstrcpynW(font.lfFaceName, face.c_str(), LF_FACESIZE);
  return CreateFontIndirectW(&font);
}

}  // namespace

HFONT FontOf(const TNativeWidget& native) {
  return native.font ? native.font : DefaultFont(DpiOf(native));
}

// The description is stored, not just the font made from it, so that RefreshFont can build the
// font again at another DPI.
void SetFontSpec(TNativeWidget& native, const TFontSpec& style, BYTE charset, BYTE quality) {
  native.fontSpec = style;
  native.fontCharset = charset;
  native.fontQuality = quality;
  RefreshFont(native);
}

void RefreshFont(TNativeWidget& native) {
  // Only the control's own font is deleted. The shared one from DefaultFont is never stored in
  // this field, and other controls may be using it.
  if (native.font) {
    DeleteObject(native.font);
    native.font = nullptr;
  }
  if (native.fontSpec) {
    native.font = MakeFont(*native.fontSpec, DpiOf(native), native.fontCharset, native.fontQuality);
  }
  // Graphic controls have no window to tell; PaintContainer asks FontOf for their font at each
  // paint.
  if (native.hwnd) {
    SendMessageW(native.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(native)), TRUE);
  }
}

TBackBuffer::TBackBuffer(HDC like, const painter::TPixelBuffer& pixels)
    : dc_(CreateCompatibleDC(like)) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = pixels.Width;
  // A negative height makes the rows run top-down, so they can be copied from `pixels` in one run.
  info.bmiHeader.biHeight = -pixels.Height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  bitmap_ = CreateDIBSection(like, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
  if (bitmap_ && bits_) {
    std::copy(pixels.Pixels.begin(), pixels.Pixels.end(), static_cast<std::uint32_t*>(bits_));
    old_ = SelectObject(dc_, bitmap_);
  }
}

TBackBuffer::~TBackBuffer() {
  // A bitmap can't be deleted while it is selected, so the old one goes back first.
  if (old_) {
    SelectObject(dc_, old_);
  }
  if (bitmap_) {
    DeleteObject(bitmap_);
  }
  DeleteDC(dc_);
}

TOwnedGdiObject<HFONT> CaptionFont(const TNativeWidget& button) {
  LOGFONTW logical{};
  const int dpi = DpiOf(button);
  GetObjectW(DefaultFont(dpi), sizeof(logical), &logical);
  // Negative, so the text size is the height of the characters and not of the whole line cell.
  logical.lfHeight = -Scaled(Button(button).TextSize(), dpi);
  logical.lfWidth = 0;
  logical.lfQuality = ANTIALIASED_QUALITY;
  return TOwnedGdiObject<HFONT>(CreateFontIndirectW(&logical));
}

// The flat button's caption as coverage: drawn white on black by GDI with antialiasing.
painter::TCoverage CaptionCoverage(const TNativeWidget& button, int width, int height) {
  painter::TCoverage coverage(width, height);
  painter::TPixelBuffer black(width, height);
  std::fill(black.Pixels.begin(), black.Pixels.end(), 0xFF000000u);
  const TWindowDC screen;
  const TBackBuffer target(screen.get(), black);
  // Without a bitmap to draw on, the coverage is returned as constructed.
  if (!target.ok()) {
    return coverage;
  }
  {
    const TOwnedGdiObject<HFONT> font = CaptionFont(button);
    const TSelectedObject selected(target.dc(), font.get());
    SetBkMode(target.dc(), TRANSPARENT);
    SetTextColor(target.dc(), kWhite);
    RECT area{0, 0, width, height};
    const std::wstring text = Wide(Button(button).Caption());
    DrawTextW(target.dc(), text.c_str(), static_cast<int>(text.size()), &area,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  // GDI may batch its drawing, so it is flushed before the bitmap's memory is read directly.
  GdiFlush();
  for (std::size_t i = 0; i < coverage.Values.size(); ++i) {
    // White on black makes the colour channels equal to the coverage, so green alone is enough:
    // 0x00808080 gives 128, about half covered.
    coverage.Values[i] = static_cast<std::uint8_t>((target.bits()[i] >> 8) & 0xFF);
  }
  return coverage;
}

int TTextMetrics::Width(const wchar_t* text, int length) const {
  SIZE size{};
  GetTextExtentPoint32W(dc_.get(), text, length, &size);
  return size.cx;
}

int TTextMetrics::LineHeight() const {
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc_.get(), &metrics);
  return metrics.tmHeight;
}

// DT_CALCRECT only measures and draws nothing. DT_NOPREFIX counts an ampersand as a plain
// character, as the painting code does.
RECT TTextMetrics::Bounds(const std::wstring& text) const {
  RECT area{0, 0, 0, 0};
  DrawTextW(dc_.get(), text.c_str(), static_cast<int>(text.size()), &area,
            DT_CALCRECT | DT_NOPREFIX);
  return area;
}

RECT TTextMetrics::WrappedBounds(const std::wstring& text, int width) const {
  RECT area{0, 0, width, 0};
  DrawTextW(dc_.get(), text.c_str(), static_cast<int>(text.size()), &area,
            DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK);
  return area;
}

}  // namespace velmora::forms::win32
