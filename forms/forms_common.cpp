// The form layer's toolkit-neutral part: component ownership, form creation, the
// exception box's text and rules, the memo's lines, the panel's and the flat button's
// looks, the save dialog's default extension and the seams for tests (toolkit.h says
// what each side defines). Each toolkit supplies the native calls.
#include <algorithm>
#include <cstdlib>

#include "forms/forms.h"
#include "forms/toolkit.h"

namespace velmora::forms {

namespace {

TModalHooks& Hooks() {
  static TModalHooks hooks;
  return hooks;
}

// Not owned. While it is null, handlers run unguarded and their exceptions reach whoever raised
// the event.
TApplication* g_application = nullptr;

}  // namespace

void toolkit::SetApplication(TApplication* application) {
  g_application = application;
}

void toolkit::RaiseEvent(const TNotifyEvent& event, TObject* sender) {
  // Calling an empty std::function would throw std::bad_function_call, so an event without a
  // handler ends here.
  if (!event) {
    return;
  }
  if (g_application) {
    g_application->Handle([&] { event(sender); });
  } else {
    event(sender);
  }
}

void SetModalHooks(TModalHooks hooks) {
  // Replaces the whole set: a hook left empty in `hooks` goes back to the toolkit's own behaviour.
  Hooks() = std::move(hooks);
}

// ---- Components ---------------------------------------------------------------------

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) {
    owner_->components_.push_back(this);
  }
}

TComponent::~TComponent() {
  // Each child leaves the list and loses its owner_ before the delete, so its destructor does not
  // reach back into this list. Children must therefore come from `new`, unless they are destroyed
  // before their owner.
  while (!components_.empty()) {
    TComponent* last = components_.back();
    components_.pop_back();
    last->owner_ = nullptr;
    delete last;
  }
  // Still set only when the component is deleted directly, not by its owner; leaving the list
  // keeps the owner from freeing it a second time.
  if (owner_) {
    auto& siblings = owner_->components_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
}

void TControl::Click() {
  toolkit::RaiseEvent(OnClick, this);
}

TMenuItem::TMenuItem(TComponent* owner, const std::string& caption)
    : TComponent(owner), caption_(caption) {}

void TMenuItem::Click() {
  toolkit::RaiseEvent(OnClick, this);
}

// ---- Forms --------------------------------------------------------------------------

void TForm::Loaded() {
  // The controls must exist before OnCreate handlers use them. Only OnCreate is guarded: an
  // exception from CreateDesign goes on to the caller of Loaded.
  CreateDesign();
  toolkit::RaiseEvent(OnCreate, this);
}

void TForm::DoClose() {
  if (!OnClose) {
    return;
  }
  TCloseAction action = TCloseAction::caHide;
  // The same rule as RaiseEvent, written out because OnClose takes a second argument.
  if (g_application) {
    g_application->Handle([&] { OnClose(this, action); });
  } else {
    OnClose(this, action);
  }
}

int TForm::ShowModal() {
  return Hooks().ShowModal ? Hooks().ShowModal(*this) : ShowModalNative();
}

// ---- The memo's lines, the panel's and the flat button's looks ------------------------

void TStrings::Clear() {
  lines_.clear();
  toolkit::MemoCleared(*memo_);
}

void TStrings::Add(const std::string& line) {
  lines_.push_back(line);
  // Tested after the push, so a size of 1 marks the first line since construction or the last
  // Clear.
  toolkit::MemoLineAdded(*memo_, line, lines_.size() == 1);
}

void TBCPanel::SetBackground(const TGradient& gradient1, const TGradient& gradient2,
                             double gradient1EndPercent) {
  look_.Gradient1 = gradient1;
  look_.Gradient2 = gradient2;
  look_.Gradient1EndPercent = gradient1EndPercent;
  // Told last, so that a toolkit reading Look() during the call finds the new values.
  toolkit::LookChanged(*this);
}

void TBCPanel::SetBorder(int width, TColor color) {
  look_.BorderWidth = width;
  look_.BorderColor = color;
  toolkit::LookChanged(*this);
}

void TBCMaterialDesignButton::SetCaption(const std::string& caption) {
  caption_ = caption;
  toolkit::LookChanged(*this);
}

void TBCMaterialDesignButton::SetTextSize(int pixels) {
  textSize_ = pixels;
  toolkit::LookChanged(*this);
}

void TBCMaterialDesignButton::SetRoundBorders(int radius) {
  look_.RoundBorders = radius;
  toolkit::LookChanged(*this);
}

// ---- Menus and dialogs --------------------------------------------------------------

void TPopupMenu::Add(TMenuItem* item) {
  // The menu only refers to the item, which its TComponent owner frees; the item must live as long
  // as the menu uses it.
  items_.push_back(item);
  AddNative(item);
}

void TPopupMenu::PopUp(int x, int y) {
  if (Hooks().PopupMenu) {
    Hooks().PopupMenu(*this, TPoint{x, y});
  } else {
    PopUpNative(x, y);
  }
}

bool TSaveDialog::Execute() {
  const bool confirmed = Hooks().SaveDialog ? Hooks().SaveDialog(*this) : ExecuteNative();
  if (confirmed && !DefaultExt.empty()) {
    // A name typed without an extension gets the default one.
    const std::string name = FileName.substr(FileName.find_last_of("/\\") + 1);
    // Only the part after the last separator is searched: with DefaultExt "txt",
    // "/tmp/v1.2/report" becomes "/tmp/v1.2/report.txt". A name with any dot, even a trailing one,
    // stays as it is.
    if (name.find('.') == std::string::npos) {
      FileName += "." + DefaultExt;
    }
  }
  return confirmed;
}

void ShowMessage(const std::string& text) {
  if (Hooks().MessageBox) {
    Hooks().MessageBox(text);
  } else {
    toolkit::InformationBox(text);
  }
}

// ---- The application ----------------------------------------------------------------

void TApplication::Adopt(TForm* form) {
  // Ownership and the main form are settled before Loaded, so an OnCreate handler already finds
  // MainForm(), and a form whose design throws is still freed with forms_.
  forms_.emplace_back(form);
  if (!mainForm_) {
    mainForm_ = form;
  }
  form->Loaded();
}

TApplication::~TApplication() {
  // The forms go while the application is still registered and impl_ exists, since members are
  // destroyed only after this body.
  forms_.clear();
  toolkit::SetApplication(nullptr);
}

std::string TApplication::Title() const {
  std::string name = toolkit::ProgramFilePath();
  // Without a separator npos + 1 wraps to 0 and nothing is erased. Below, only the last dot
  // counts: "tool.v2.exe" gives "tool.v2".
  name.erase(0, name.find_last_of("/\\") + 1);
  if (const auto dot = name.rfind('.'); dot != std::string::npos) {
    name.resize(dot);
  }
  return name;
}

void TApplication::Run() {
  if (mainForm_) {
    RunNative();
  }
}

void TApplication::DestroyForms() {
  forms_.clear();
  // It pointed into forms_, and Adopt picks a new main form only while this is null.
  mainForm_ = nullptr;
}

std::string ExceptionBoxText(const std::string& message) {
  std::string text = message;
  // The empty test comes first because back() on an empty string is undefined; an empty message
  // becomes a lone full stop.
  if (text.empty() || text.back() != '.') {
    text += '.';
  }
  return text +
         "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.";
}

void TApplication::ShowException(const std::exception& error) {
  const std::string text = ExceptionBoxText(error.what());
  const bool ok = Hooks().ExceptionBox ? Hooks().ExceptionBox(Title(), text)
                                       : toolkit::ExceptionBox(Title(), text);
  if (!ok) {
    // std::exit does not unwind the stack, so destructors of local objects in the calling
    // functions do not run.
    std::exit(EXIT_FAILURE);
  }
}

void TApplication::Handle(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    // After OK this returns normally and the caller carries on as if the handler had finished.
    // Anything thrown that is not a std::exception passes through.
    ShowException(error);
  }
}

}  // namespace velmora::forms
