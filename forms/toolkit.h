// The seam between the form layer's toolkit-neutral part (forms_common.cpp, painter.cpp)
// and a toolkit (forms/qt/, forms/win32/). Not for the windows' code: they see forms.h
// only.
//
// What each toolkit defines:
//   - the native part of every control of forms.h: the constructors (each makes the
//     control's TNativeWidget), TControl's geometry, hint, cursor, focus and Invalidate,
//     and every setter of forms.h that the neutral part does not define;
//   - TForm's frame, Show, Visible, Close and ShowModalNative; TPopupMenu's constructor,
//     destructor, AddNative and PopUpNative; TSaveDialog::ExecuteNative;
//   - TApplication's constructor (which calls SetApplication(this)), TImplDeleter and
//     RunNative;
//   - the functions below marked "toolkit".
// What the neutral part defines: ownership (TComponent), Click, OnCreate and OnClose,
// modal showing through the seams, the memo's lines (TStrings), the looks and captions of
// the panel and the flat button, the save dialog's default extension, the exception box's
// text and rules, TApplication's destructor, Title and the guard of Run, and the
// functions below marked "neutral".
//
// Ordering rules between the two sides:
//   - TPopupMenu::Add puts the item into Items() before AddNative is called, so the
//     item's command number (its 1-based index) is Items().size();
//   - TStrings holds a line before the toolkit is told of it, and has dropped its lines
//     before MemoCleared;
//   - a look or caption is stored on the control before LookChanged;
//   - TApplication's destructor frees every form, then clears the application
//     (SetApplication(nullptr)), then frees the toolkit's state.
#pragma once

#include <string>

#include "forms/forms.h"

namespace velmora::forms::toolkit {

// Neutral: the application object whose exception box catches what leaves an event
// handler (set by its constructor, cleared by its destructor).
void SetApplication(TApplication* application);

// Neutral: raises `event` for `sender` through the application's exception box; what a
// toolkit calls when the user clicks or closes something.
void RaiseEvent(const TNotifyEvent& event, TObject* sender);

// Toolkit: the native exception box: title, text, buttons OK and Cancel; true for OK.
bool ExceptionBox(const std::string& title, const std::string& text);

// Toolkit: the native information box titled "Information" with the single button OK.
void InformationBox(const std::string& text);

// Toolkit: the memo `memo` lost all its lines; `line` was appended to it (`first`: it
// is the only one).
void MemoCleared(TNativeWidget& memo);
void MemoLineAdded(TNativeWidget& memo, const std::string& line, bool first);

// Toolkit: the look or caption of the panel or flat button `control` changed; it is
// painted again.
void LookChanged(TControl& control);

// Toolkit: the full path of the running program's file, UTF-8.
std::string ProgramFilePath();

}  // namespace velmora::forms::toolkit
