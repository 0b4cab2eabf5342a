// What a screen reader finds in the Win32 windows through MSAA: every control of ours,
// windowed or drawn by its parent, as an accessible object with its name, role, state,
// place and default action. A window answers WM_GETOBJECT with its own object; the
// controls it draws are its accessible children.
#pragma once

#include <windows.h>

#include "forms/win32/native_widget.h"

namespace velmora::forms::win32 {

// The answer to WM_GETOBJECT for a window of ours (0 when the request is not for the
// client object).
LRESULT AnswerGetObject(TNativeWidget& native, WPARAM wParam, LPARAM lParam);

// The message a window is posted to carry out a default action on one of the controls
// it draws (wParam: the control), after the screen reader's call has returned.
inline constexpr UINT kDefaultActionMessage = WM_APP + 0x41;
void DoPostedDefaultAction(TNativeWidget& holder, WPARAM control);

// The controls alive now, so that an accessible object outliving its control answers
// that it is gone.
void ControlCreated(TNativeWidget* native);
void ControlDestroyed(TNativeWidget* native);

}  // namespace velmora::forms::win32
