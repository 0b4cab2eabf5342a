// The program's pictures on Windows: PNG resources of type "PNG" in the program file,
// named after the picture in capitals with "_" for "-" ("logo-48x48" is LOGO_48X48),
// decoded with the Windows Imaging Component.
#pragma once

#include <windows.h>

#include <string>

#include "forms/painter.h"

namespace velmora::forms::win32 {

// The picture's pixels (premultiplied) at `dpi`: its rendering made for that scale
// (resource NAME_125, _150, _200), or the next larger one reduced, never a smaller one
// enlarged; empty when the resource is missing or cannot be decoded.
painter::TPixelBuffer LoadPictureResource(const std::string& name, int dpi);

// An icon with the picture's alpha, for a push button's glyph; null when empty.
HICON IconFromPicture(const painter::TPixelBuffer& picture);

}  // namespace velmora::forms::win32
