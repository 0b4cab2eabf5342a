// Our small form layer: the application object, forms and the controls that Velmora's
// windows are made of, with the names and settings its window code expects. No toolkit
// header appears here. What does not depend on a toolkit is in forms_common.cpp and
// painter.cpp; the Linux implementation is Qt Widgets (forms/qt/), the Windows one the
// Win32 API (forms/win32/), and each control's toolkit object stays behind the opaque
// TNativeWidget. toolkit.h says what each side defines.
//
// Where the toolkits differ, on purpose:
//   - TMemo::SetWordWrap: Win32 never wraps (the multi-line edit box scrolls
//     horizontally from its creation on) and ignores its argument; Qt follows it.
//   - TControl::SetHint: on Win32 only windowed controls (TBitBtn, TEdit, TMemo, TBCPanel)
//     show a hint, graphic controls ignore it; Qt shows it on every control.
//   - Fonts: TFontSpec's Name is taken as the family; where it is missing, Qt picks a
//     substitute of the same pitch (Consolas: Inconsolata), Win32 the system's.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora::forms {

class TObject {
 public:
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* sender)>;

struct TPoint {
  int X = 0;
  int Y = 0;
};

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool operator==(const TRect&) const = default;
};

struct TColor {
  std::uint8_t R = 0;
  std::uint8_t G = 0;
  std::uint8_t B = 0;
  std::uint8_t Opacity = 255;
};

struct TFontSpec {
  std::string Name;  // empty: the default user-interface font
  int Height = 0;    // negative: characters this many pixels high; 0: default
  bool Bold = false;
  bool Italic = false;
  bool FixedPitch = false;
  TColor Color{0, 0, 0, 255};
};

// A linear gradient from StartColor at point 1 to EndColor at point 2, the points given
// in percent of the control's width and height.
struct TGradient {
  TColor StartColor;
  TColor EndColor;
  double Point1XPercent = 0, Point1YPercent = 0, Point2XPercent = 0, Point2YPercent = 0;
};

namespace painter {

// How the panel looks (TBCPanel); painted by painter::PaintPanel.
struct TPanelLook {
  TGradient Gradient1;             // drawn with transparency over the background
  TGradient Gradient2;             // replaces what is below it
  double Gradient1EndPercent = 0;  // gradient 1 covers this much of the height from the top
  TColor Background{240, 240, 240, 255};
  int BorderWidth = 0;  // a band along all four edges, blended over the rest
  TColor BorderColor;
};

// How the flat button looks (TBCMaterialDesignButton); painted by
// painter::PaintMaterialButton.
struct TMaterialButtonLook {
  TColor Face{255, 255, 255, 255};
  TColor Effect{192, 192, 192, 255};  // the face while pressed
  TColor Shadow{128, 128, 128, 255};
  int ShadowSize = 5;
  int RoundBorders = 22;  // corner radius in pixels
  TColor Text{0, 0, 0, 255};
  int TextShadowSize = 2;
  TColor TextShadow{0, 0, 0, 255};
};

}  // namespace painter

struct TNativeWidget;  // the toolkit's object behind a control

// Owns the components created with it as owner and frees them with itself, the last
// created first.
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }

 private:
  TComponent* owner_;
  std::vector<TComponent*> components_;
};

class TWinControl;

// A visible control inside a parent control.
class TControl : public TComponent {
 public:
  ~TControl() override;

  void SetBounds(int left, int top, int width, int height);
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  TPoint ClientToScreen(TPoint point) const;
  void SetHint(const std::string& hint);  // shown while the mouse rests on the control;
                                          // also the name of a control without one
  // What a screen reader calls the control (a picture, a link, the memo, an edit box).
  void SetAccessibleName(const std::string& name);
  // The control only draws what another control's accessible name says (a state's
  // picture, a row's label): a screen reader passes over it.
  void SetDecorative();
  void SetHandPointCursor();
  // Whether the control has the keyboard focus. Controls that take the focus follow
  // each other in creation order.
  bool Focused() const;
  void Invalidate();
  // Raises OnClick as a mouse click would (an exception goes to the exception box).
  void Click();

  TNotifyEvent OnClick;

  TNativeWidget* Native() const { return native_.get(); }

 protected:
  TControl(TComponent* owner, std::unique_ptr<TNativeWidget> native);

 private:
  std::unique_ptr<TNativeWidget> native_;
};

class TWinControl : public TControl {
 protected:
  using TControl::TControl;
};

enum class TBorderStyle { bsSingle, bsDialog };
enum class TCloseAction { caHide };

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner);

  void SetCaption(const std::string& caption);
  std::string Caption() const;
  void SetClientSize(int width, int height);
  int ClientWidth() const;
  int ClientHeight() const;
  // The largest client area that fits, with the form's frame, in the work area (the
  // screen less its task bars) of the display the form opens on, in designed units.
  TPoint LargestClientSize() const;
  // A fixed frame; `minimize` adds the minimise box (bsSingle), the close box is always
  // there and the maximise box never.
  void SetBorder(TBorderStyle style, bool minimize);
  // The program's icon (the picture "logo-48x48"; on Windows the icon resource MAINICON).
  void SetProgramIcon();

  // Shows the form centred on the desktop, whatever its designed place.
  void Show();
  bool Visible() const;
  // Shows the form modally: the other forms take no input until it closes. Returns the
  // modal result (2, mrCancel: these forms close without another).
  int ShowModal();
  void Close();

  // Builds the design and raises OnCreate (an exception from it goes to the
  // application's exception box). TApplication::CreateForm and CreateOwnedForm call it.
  void Loaded();
  // Closing: raises OnClose (an exception goes to the exception box).
  void DoClose();

  // Raised by Loaded once the form's design is in place.
  TNotifyEvent OnCreate;
  std::function<void(TObject* sender, TCloseAction& action)> OnClose;

 protected:
  // Builds the controls of the form's design; called by Loaded, before OnCreate.
  virtual void CreateDesign() {}

 private:
  int ShowModalNative();
};

// A form of class T owned by `owner`, which frees it with itself; its design is built.
template <class T>
T* CreateOwnedForm(TComponent* owner) {
  T* form = new T(owner);
  form->Loaded();
  return form;
}

class TLabel final : public TControl {
 public:
  TLabel(TComponent* owner, TWinControl* parent);
  void SetCaption(const std::string& caption);  // lines separated by CR LF
  std::string Caption() const;
  void SetFont(const TFontSpec& font);
  // The caption breaks at spaces into lines no wider than `width`; the label keeps that
  // width and its height follows the text. 0: one line per CR LF, sized to the text.
  void SetWordWrap(int width);
};

class TImage final : public TControl {
 public:
  TImage(TComponent* owner, TWinControl* parent);
  // Shows the picture resource `name` (a PNG built into the program, as "logo-48x48");
  // the control takes the picture's size (AutoSize).
  void LoadPicture(const std::string& name);
};

// A one-line edit box.
class TEdit final : public TWinControl {
 public:
  TEdit(TComponent* owner, TWinControl* parent);
  void SetText(const std::string& text);
  std::string Text() const;
  // Read-only: the text can be selected and copied, not changed.
  void SetReadOnly(bool readOnly);
  void SetBorderNone();
  void SetFont(const TFontSpec& font);
};

// A flat button that takes no focus.
class TSpeedButton final : public TControl {
 public:
  TSpeedButton(TComponent* owner, TWinControl* parent);
  void SetCaption(const std::string& caption);
  void SetFont(const TFontSpec& font);
};

class TBitBtn final : public TWinControl {
 public:
  TBitBtn(TComponent* owner, TWinControl* parent);
  void SetGlyph(const std::string& pictureName);  // a 32 × 32 picture resource
};

// A push button with a caption, which takes the focus. The default button is pressed
// by Enter (when the focus is on no other button), the cancel button by Escape.
class TButton final : public TWinControl {
 public:
  TButton(TComponent* owner, TWinControl* parent);
  void SetCaption(const std::string& caption);
  std::string Caption() const;
  void SetDefault();
  void SetCancel();
};

// The flat button with rounded corners and a drop shadow. Its caption and look are kept
// here; the toolkit paints them with the painter.
class TBCMaterialDesignButton final : public TControl {
 public:
  TBCMaterialDesignButton(TComponent* owner, TWinControl* parent);
  void SetCaption(const std::string& caption);
  void SetTextSize(int pixels);
  void SetRoundBorders(int radius);

  const std::string& Caption() const { return caption_; }
  int TextSize() const { return textSize_; }
  const painter::TMaterialButtonLook& Look() const { return look_; }

 private:
  std::string caption_;
  int textSize_ = 18;
  painter::TMaterialButtonLook look_;
};

// A box whose controls scroll up and down when they stand taller than it: a scroll bar
// beside them, the mouse wheel over it, and the arrow keys, Page Up, Page Down, Home and
// End once it has the focus, which it takes in the tab order only while it scrolls.
// Controls made with it as parent are placed from its top-left corner; a screen reader
// reaches each of them, shown or scrolled away.
class TScrollBox final : public TWinControl {
 public:
  TScrollBox(TComponent* owner, TWinControl* parent);
  // How tall its controls stand, from its top: what exceeds its own height scrolls.
  void SetContentHeight(int height);
  int ContentHeight() const { return contentHeight_; }
  // How far it is scrolled from the top; set, it is kept between 0 and the most.
  int ScrollPosition() const;
  void SetScrollPosition(int position);

 private:
  int contentHeight_ = 0;
};

// The panel with two linear gradients and a translucent border band. Its look is kept
// here; the toolkit paints it with the painter.
class TBCPanel final : public TWinControl {
 public:
  using TGradient = forms::TGradient;
  TBCPanel(TComponent* owner, TWinControl* parent);
  void SetBackground(const TGradient& gradient1, const TGradient& gradient2,
                     double gradient1EndPercent);
  void SetBorder(int width, TColor color);
  void AlignClient();

  const painter::TPanelLook& Look() const { return look_; }

 private:
  painter::TPanelLook look_;
};

// The memo's lines: kept here, each change told to the toolkit's memo.
class TStrings final {
 public:
  explicit TStrings(TNativeWidget* memo) : memo_(memo) {}
  void Clear();
  void Add(const std::string& line);
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  TNativeWidget* memo_;
  std::vector<std::string> lines_;
};

class TMemo final : public TWinControl {
 public:
  TMemo(TComponent* owner, TWinControl* parent);
  ~TMemo() override;
  TStrings& Lines() { return *lines_; }
  const TStrings& Lines() const { return *lines_; }
  void SetReadOnly(bool readOnly);
  void SetWordWrap(bool wrap);
  void SetScrollBarsAuto();  // both, each only while needed
  void SetFont(const TFontSpec& font);
  void SetBorderNone();
  TRect ClientRect() const;
  // The window's shape: a rounded rectangle over `rect` with corner ellipses of
  // `ellipseWidth` × `ellipseHeight`; drawing and the mouse stay inside it.
  void SetRoundRectShape(const TRect& rect, int ellipseWidth, int ellipseHeight);
  // The rectangle inside which the text is laid out.
  TRect FormattingRect() const;
  void SetFormattingRect(const TRect& rect);

 private:
  std::unique_ptr<TStrings> lines_;
};

class TMenuItem final : public TComponent {
 public:
  TMenuItem(TComponent* owner, const std::string& caption);
  std::string Caption() const { return caption_; }
  void Click();
  TNotifyEvent OnClick;

 private:
  std::string caption_;
};

class TPopupMenu final : public TComponent {
 public:
  explicit TPopupMenu(TComponent* owner);
  ~TPopupMenu() override;
  void Add(TMenuItem* item);
  // Shows the menu with its top-left corner at the screen point; a chosen item raises
  // its click event, closing without a choice raises nothing.
  void PopUp(int x, int y);
  const std::vector<TMenuItem*>& Items() const { return items_; }
  TNativeWidget* Native() const { return native_.get(); }

 private:
  void AddNative(TMenuItem* item);
  void PopUpNative(int x, int y);
  std::unique_ptr<TNativeWidget> native_;
  std::vector<TMenuItem*> items_;
};

class TSaveDialog final : public TComponent {
 public:
  explicit TSaveDialog(TComponent* owner) : TComponent(owner) {}
  std::string Title;
  std::string FileName;
  std::string InitialDir;
  std::string Filter;  // "description|pattern"
  std::string DefaultExt;
  int FilterIndex = 1;
  // Modal; true when the user confirmed, FileName then holding the full path (with
  // DefaultExt added to a name typed without extension). Never asks before overwriting.
  bool Execute();

 private:
  bool ExecuteNative();
};

// The application object: initialisation, forms, the message loop and the box that
// shows an exception that left an event handler.
class TApplication {
 public:
  TApplication(int& argc, char** argv);
  ~TApplication();

  // The program file's name without extension.
  std::string Title() const;

  // Creates a form of class T owned by nothing, the first becoming the main form, builds
  // its design and raises its OnCreate. An exception from OnCreate goes to
  // ShowException and creation goes on.
  template <class T>
  void CreateForm(T*& reference) {
    reference = new T(nullptr);
    Adopt(reference);
  }
  TForm* MainForm() const { return mainForm_; }

  // Frees every form created so far (the end of a test).
  void DestroyForms();

  // Shows the main form and handles events until it closes.
  void Run();

  // The exception box: title Title(), the message (with a full stop added when it has
  // none), an empty line and "Press OK to ignore and risk data corruption.", then
  // "Press Cancel to kill the program."; OK returns, Cancel ends the program.
  void ShowException(const std::exception& error);
  // Runs an event handler; an exception that leaves it goes to ShowException.
  void Handle(const std::function<void()>& handler);

 private:
  void Adopt(TForm* form);
  void RunNative();
  // The toolkit's application state, made by the toolkit's constructor and freed by
  // its TImplDeleter.
  struct TImpl;
  struct TImplDeleter {
    void operator()(TImpl* impl) const;
  };
  std::unique_ptr<TImpl, TImplDeleter> impl_;
  TForm* mainForm_ = nullptr;
  std::vector<std::unique_ptr<TForm>> forms_;
};

// The text of the exception box for `message`.
std::string ExceptionBoxText(const std::string& message);

// A modal information box titled "Information" with the single button OK.
void ShowMessage(const std::string& text);

// Puts `text` on the clipboard as plain text (lines separated by CR LF become the
// system's line breaks); false when the clipboard could not be had.
bool SetClipboardText(const std::string& text);

// Seams for tests: what a modal box, dialog, menu or window would do, without showing it
// and without waiting for a person.
struct TModalHooks {
  // Returns true for OK, false for Cancel.
  std::function<bool(const std::string& title, const std::string& text)> ExceptionBox;
  std::function<void(const std::string& text)> MessageBox;
  // Sets the dialog's FileName and returns true to confirm, false to cancel.
  std::function<bool(TSaveDialog& dialog)> SaveDialog;
  // Stands for the modal showing of `form`: the window is not shown, and ShowModal
  // returns what this returns. It may click the form's controls.
  std::function<int(TForm& form)> ShowModal;
  // Stands for the pop-up menu shown at the screen point: clicks an item or none.
  std::function<void(TPopupMenu& menu, TPoint at)> PopupMenu;
};
void SetModalHooks(TModalHooks hooks);

}  // namespace velmora::forms
