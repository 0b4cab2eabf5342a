// What the form layer's toolkit-neutral code (forms_common.cpp) and each toolkit's
// implementation (platform/qt, platform/win32) ask of each other. Not for the windows'
// code: they see forms.h only.
#pragma once

#include <string>

#include "forms/forms.h"

namespace velmora::forms::toolkit {

// The application object whose exception box catches what leaves an event handler
// (set by its constructor, cleared by its destructor).
void SetApplication(TApplication* application);

// Raises `event` for `sender` through the application's exception box: what a toolkit
// calls when the user clicks or closes something.
void RaiseEvent(const TNotifyEvent& event, TObject* sender);

// The native exception box: title, text, buttons OK and Cancel; true for OK.
bool ExceptionBox(const std::string& title, const std::string& text);

// The native information box titled "Information" with the single button OK.
void InformationBox(const std::string& text);

}  // namespace velmora::forms::toolkit
