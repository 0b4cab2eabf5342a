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

// A window's device context (the screen's for no window), released when it goes.
class TWindowDC {
 public:
  explicit TWindowDC(HWND window = nullptr) : window_(window), dc_(GetDC(window)) {}
  ~TWindowDC() {
    if (dc_) {
      ReleaseDC(window_, dc_);
    }
  }
  TWindowDC(const TWindowDC&) = delete;
  TWindowDC& operator=(const TWindowDC&) = delete;
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// A GDI object (a font, a bitmap) owned by its scope and deleted when it goes. Declare
// it before any TSelectedObject that selects it: the selection is undone first.
template <typename THandle>
class TOwnedGdiObject {
 public:
  explicit TOwnedGdiObject(THandle object) : object_(object) {}
  ~TOwnedGdiObject() {
    if (object_) {
      DeleteObject(object_);
    }
  }
  TOwnedGdiObject(const TOwnedGdiObject&) = delete;
  TOwnedGdiObject& operator=(const TOwnedGdiObject&) = delete;
  THandle get() const { return object_; }

 private:
  THandle object_;
};

// A GDI object (a font) selected into a device context; the one it replaced is selected
// again when it goes.
class TSelectedObject {
 public:
  TSelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
  ~TSelectedObject() {
    if (old_) {
      SelectObject(dc_, old_);
    }
  }
  TSelectedObject(const TSelectedObject&) = delete;
  TSelectedObject& operator=(const TSelectedObject&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// Text measured in one font on a window's device context (the screen's for no window).
class TTextMetrics {
 public:
  TTextMetrics(HWND window, HFONT font) : dc_(window), font_(dc_.get(), font) {}
  // The width of `length` characters of `text`.
  int Width(const wchar_t* text, int length) const;
  // The height of a line.
  int LineHeight() const;
  // The rectangle DrawTextW would fill with `text` (its lines, at 0, 0).
  RECT Bounds(const std::wstring& text) const;
  // The same with the lines broken at spaces within `width` pixels.
  RECT WrappedBounds(const std::wstring& text, int width) const;

 private:
  TWindowDC dc_;
  TSelectedObject font_;
};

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

// The flat button's caption font: the default face at the button's text size and DPI,
// antialiased.
TOwnedGdiObject<HFONT> CaptionFont(const TNativeWidget& button);
// The flat button's caption as coverage: drawn white on black by GDI with antialiasing.
painter::TCoverage CaptionCoverage(const TNativeWidget& button, int width, int height);

}  // namespace velmora::forms::win32
