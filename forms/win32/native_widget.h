// The Win32 object behind a control: for the Win32 implementation and its tests only.
// Forms, the panel, the picture buttons and the edit boxes are windows of their own;
// labels, pictures and the flat buttons are graphic controls without a window, drawn
// and clicked through their parent window, as in the component library.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "forms/forms.h"
#include "forms/painter.h"

namespace velmora::forms {

enum class TNativeKind {
  kForm,
  kPanel,
  kScrollBox,
  kScrollContent,  // the window a scroll box's controls stand in, which it moves
  kBitBtn,
  kButton,
  kMemo,
  kEdit,
  kLabel,
  kImage,
  kSpeedButton,
  kMaterialButton,
  kMenu,
};

// Controls without a window: labels, pictures, the speed button and the flat button.
constexpr bool IsGraphic(TNativeKind kind) {
  return kind == TNativeKind::kLabel || kind == TNativeKind::kImage ||
         kind == TNativeKind::kSpeedButton || kind == TNativeKind::kMaterialButton;
}

// What only some kinds of control hold, one payload per kind.
struct TFormData {
  int clientWidth = 0;  // designed, at 96 DPI
  int clientHeight = 0;
  int dpi = 96;         // the window's: every designed length is shown at this DPI
  bool closed = false;  // ends the form's message loop
  bool modal = false;   // shown by ShowModal: Escape closes it
  HWND owner = nullptr;
};
struct TPanelData {
  painter::TPixelBuffer background;  // painted once per size and look
};
struct TImageData {
  painter::TPixelBuffer picture;
};
struct TBitBtnData {
  HICON glyph = nullptr;  // owned
};
struct TMemoData {
  RECT textMargins{};  // the formatting rectangle's distance from the client edges
  bool hasTextMargins = false;
  TRect designText{};                // the formatting rectangle as designed
  std::optional<TRect> designShape;  // the rounded shape's rectangle, and its corners
  int ellipseWidth = 0;
  int ellipseHeight = 0;
  int widestLine = 0;        // in pixels
  bool showingBars = false;  // showing a bar resizes the client area: once is enough
};
struct TMenuData {
  HMENU menu = nullptr;  // owned
};
struct TNativeWidget;
struct TScrollBoxData {
  std::unique_ptr<TNativeWidget> content;  // the window its controls stand in
  int contentHeight = 0;                   // designed, at 96 DPI
  int position = 0;                        // how far it is scrolled, designed
  bool layingOut = false;                  // a scroll bar shown or hidden resizes it
};
using TNativeData = std::variant<std::monostate, TFormData, TPanelData, TImageData, TBitBtnData,
                                 TMemoData, TMenuData, TScrollBoxData>;

struct TNativeWidget {
  TNativeWidget(TNativeKind kind, TNativeWidget* parent);
  ~TNativeWidget();
  TNativeWidget(const TNativeWidget&) = delete;
  TNativeWidget& operator=(const TNativeWidget&) = delete;

  bool Windowed() const { return hwnd != nullptr; }
  // Where controls made with this one as parent go: a scroll box's content, else itself.
  TNativeWidget* Container() {
    auto* box = std::get_if<TScrollBoxData>(&data);
    return box && box->content ? box->content.get() : this;
  }
  // The window that holds this control: itself when windowed, else its parent's.
  HWND Window() const { return hwnd ? hwnd : (parent ? parent->hwnd : nullptr); }
  // The control's rectangle in its parent's client area.
  RECT Bounds() const;
  void Repaint();

  // The payload of the control's kind (std::get fails on another kind).
  template <class T>
  T& Data() {
    return std::get<T>(data);
  }
  template <class T>
  const T& Data() const {
    return std::get<T>(data);
  }

  TNativeKind kind;
  TNativeWidget* parent;  // the windowed parent; null for forms and menus
  TControl* control = nullptr;
  HWND hwnd = nullptr;
  RECT bounds{};                         // graphic controls, in pixels
  RECT design{};                         // the designed bounds (left, top, right, bottom at 96 DPI)
  bool placed = false;                   // the design was set
  bool alignClient = false;              // fills its parent's client area
  std::vector<TNativeWidget*> graphics;  // a windowed parent's graphic children, in order

  // Text and mouse: forms, labels, edit boxes, the speed button and the flat button.
  std::string caption;                // UTF-8
  HFONT font = nullptr;               // owned; null: the default user-interface font
  std::optional<TFontSpec> fontSpec;  // what `font` was made from, to make it for a new DPI
  BYTE fontCharset = DEFAULT_CHARSET;
  BYTE fontQuality = DEFAULT_QUALITY;
  std::string pictureName;
  std::string accessibleName;  // what a screen reader calls it; empty: its caption or hint  // a
                               // picture's, or a picture button's glyph
  COLORREF textColor = RGB(0, 0, 0);
  bool handCursor = false;
  bool decorative = false;     // a screen reader passes over it
  int wrapWidth = 0;           // a label's wrapping width, designed at 96 DPI; 0: none
  bool defaultButton = false;  // pressed by Enter, when no other button has the focus
  bool cancelButton = false;   // pressed by Escape
  bool pressed = false;
  bool hovered = false;
  HWND tooltip = nullptr;  // a windowed control's hint, owned
  std::wstring hint;       // the tooltip's text

  TNativeData data;
};

}  // namespace velmora::forms
