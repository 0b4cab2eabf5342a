// Controls without a window of their own, drawn and clicked through their parent.
#pragma once

#include <windows.h>

#include <memory>

#include "forms/forms.h"
#include "forms/win32/native_widget.h"

namespace velmora::forms::win32 {

// A graphic control inside `parent`.
std::unique_ptr<TNativeWidget> Graphic(TNativeKind kind, TWinControl* parent);

// Paints a window that holds graphic controls: its background (the panel's look, or the
// dialog colour) and its graphic children, in one back buffer.
void PaintContainer(TNativeWidget& native, HDC dc);

// The topmost graphic control under the point, or null.
TNativeWidget* GraphicAt(TNativeWidget& native, POINT point);

// The graphic control the mouse went down on, or null.
TNativeWidget*& CapturedGraphic();

// A label's bounds fitted to its text.
void AutoSizeToText(TNativeWidget& native);

}  // namespace velmora::forms::win32
