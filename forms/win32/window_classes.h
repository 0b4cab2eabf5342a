// The Win32 form layer's window classes and the windowed controls made of them.
#pragma once

#include <windows.h>

#include <memory>

#include "forms/forms.h"
#include "forms/win32/native_widget.h"

namespace velmora::forms::win32 {

inline constexpr wchar_t kFormClass[] = L"VelmoraForm";
inline constexpr wchar_t kPanelClass[] = L"VelmoraPanel";
inline constexpr wchar_t kEditClass[] = L"VelmoraEdit";
inline constexpr wchar_t kScrollBoxClass[] = L"VelmoraScrollBox";

// Registers the form, panel and edit classes, once.
void RegisterClasses();

// The native object of a window of ours, or null.
TNativeWidget* NativeOf(HWND hwnd);

// A child window of `windowClass` inside `parent`, with the default font.
std::unique_ptr<TNativeWidget> Windowed(TNativeKind kind, TWinControl* parent,
                                        const wchar_t* windowClass, DWORD style, DWORD exStyle);

// The form's cancel button (`cancel`) or its default button, visible and enabled; or
// null.
TNativeWidget* ButtonOf(HWND form, bool cancel);

// Keeps the window that has the keyboard focus while a modal window, box or dialog is
// shown, and gives it the focus back when that closes.
class TFocusKeeper {
 public:
  TFocusKeeper() : focused_(GetFocus()) {}
  ~TFocusKeeper() {
    if (focused_ && IsWindow(focused_) && IsWindowVisible(focused_)) {
      SetFocus(focused_);
    }
  }
  TFocusKeeper(const TFocusKeeper&) = delete;
  TFocusKeeper& operator=(const TFocusKeeper&) = delete;

 private:
  HWND focused_;
};

// A scroll box's content window moved to its position, at the box's width and the
// content's height at the form's DPI; the scroll bar showing only while it scrolls, and
// the box a tab stop only then.
void LayOutScrollBox(TNativeWidget& box);
// Scrolls the box to `position` (designed), kept between 0 and the most it scrolls.
void SetScrollPosition(TNativeWidget& box, int position);

// Shows each of the memo's scroll bars only while its text needs it.
void UpdateMemoScrollBars(HWND memo);

// What the DPI changes in a windowed control, applied again: the memo's shape and text
// rectangle, a picture button's glyph.
void ApplyMemoShape(TNativeWidget& memo);
void SetButtonGlyph(TNativeWidget& button);

// Registers a windowed control's hint with its tooltip, or takes it away: taken away, a
// hint still waiting for its delay never shows (deactivating the tooltip does not stop
// that wait).
void ShowHintOnHover(TNativeWidget& control, bool show);

}  // namespace velmora::forms::win32
