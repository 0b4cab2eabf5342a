// The display scale on Windows: each form is laid out at its window's DPI (per-monitor
// aware, see the manifest), every designed length scaled as forms/scaling.h says, and
// laid out again when Windows moves it to a display of another scale.
#pragma once

#include <windows.h>

#include "forms/scaling.h"
#include "forms/win32/native_widget.h"

namespace velmora::forms::win32 {

// The window's DPI: GetDpiForWindow where it exists (Windows 10), else the screen's.
int WindowDpi(HWND hwnd);

// The DPI of the form that holds the control (96 outside any form).
int DpiOf(const TNativeWidget& native);

// The window rectangle around a client rectangle, at `dpi` (AdjustWindowRectExForDpi
// where it exists).
void AdjustFrame(RECT& frame, DWORD style, DWORD exStyle, int dpi);

// Sizes the form's window so that its client area is its designed client size at its DPI.
void ApplyClientSize(TNativeWidget& form);

// Puts the control where its design says, at its form's DPI.
void Place(TNativeWidget& native);

// Lays the form and everything in it out again at `dpi`: places, fonts, pictures, the
// memo's shape and text rectangle; then the frame around the scaled client size.
void RescaleForm(TNativeWidget& form, int dpi);

}  // namespace velmora::forms::win32
