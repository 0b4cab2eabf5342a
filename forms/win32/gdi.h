// GDI and fonts for the Win32 form layer.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "forms/forms.h"
#include "forms/painter.h"
#include "forms/win32/native_widget.h"

namespace velmora::forms::win32 {

// The default user-interface font at `dpi`: the system's message font, scaled from the
// system's DPI. Shared, never deleted.
HFONT DefaultFont(int dpi);
// The control's font: its own, or the default one at its form's DPI.
HFONT FontOf(const TNativeWidget& native);
// Gives the control a font after `style` (the default font where it says nothing) at its
// form's DPI, freeing its previous one, and tells its window.
void SetFontSpec(TNativeWidget& native, const TFontSpec& style, BYTE charset = DEFAULT_CHARSET,
                 BYTE quality = DEFAULT_QUALITY);
// Makes the control's font again at its form's DPI (after the DPI changed).
void RefreshFont(TNativeWidget& native);

// A top-down 32-bit DIB section holding `pixels`, selected into a memory DC.
class TBackBuffer {
 public:
  TBackBuffer(HDC like, const painter::TPixelBuffer& pixels);
  ~TBackBuffer();
  TBackBuffer(const TBackBuffer&) = delete;
  TBackBuffer& operator=(const TBackBuffer&) = delete;
  HDC dc() const { return dc_; }
  const std::uint32_t* bits() const { return static_cast<const std::uint32_t*>(bits_); }
  bool ok() const { return old_ != nullptr; }

 private:
  HDC dc_;
  HBITMAP bitmap_ = nullptr;
  void* bits_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// The flat button's caption as coverage: drawn white on black by GDI with antialiasing.
painter::TCoverage CaptionCoverage(const TNativeWidget& button, int width, int height);

}  // namespace velmora::forms::win32
