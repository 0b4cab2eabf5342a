// The Win32 object behind a control: for the Win32 implementation and its tests only.
// Forms, the panel, the picture buttons and the edit boxes are windows of their own;
// labels, pictures and the flat buttons are graphic controls without a window, drawn
// and clicked through their parent window, as in the component library.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "forms/forms.h"
#include "forms/painter.h"

namespace velmora::forms {

enum class TNativeKind {
  kForm,
  kPanel,
  kBitBtn,
  kMemo,
  kEdit,
  kLabel,
  kImage,
  kSpeedButton,
  kMaterialButton,
  kMenu,
};

struct TNativeWidget {
  TNativeWidget(TNativeKind kind, TNativeWidget* parent);
  ~TNativeWidget();
  TNativeWidget(const TNativeWidget&) = delete;
  TNativeWidget& operator=(const TNativeWidget&) = delete;

  bool Windowed() const { return hwnd != nullptr; }
  // The window that holds this control: itself when windowed, else its parent's.
  HWND Window() const { return hwnd ? hwnd : (parent ? parent->hwnd : nullptr); }
  // The control's rectangle in its parent's client area.
  RECT Bounds() const;
  void Repaint();

  TNativeKind kind;
  TNativeWidget* parent;  // the windowed parent; null for forms and menus
  TControl* control = nullptr;
  HWND hwnd = nullptr;
  RECT bounds{};                         // graphic controls
  std::vector<TNativeWidget*> graphics;  // a windowed parent's graphic children, in order

  std::string caption;   // UTF-8
  HFONT font = nullptr;  // owned; null: the default user-interface font
  COLORREF textColor = RGB(0, 0, 0);
  bool handCursor = false;
  bool pressed = false;
  bool hovered = false;
  painter::TPixelBuffer picture;          // TImage
  HICON glyph = nullptr;                  // TBitBtn, owned
  HWND tooltip = nullptr;                 // TBitBtn's hint, owned
  painter::TPanelLook panel;              // TBCPanel
  painter::TPixelBuffer panelPixels;      // its background, painted once per size
  painter::TMaterialButtonLook material;  // TBCMaterialDesignButton
  int textSize = 18;
  RECT textMargins{};  // TMemo: the formatting rectangle's distance from the client edges
  bool hasTextMargins = false;
  int widestLine = 0;  // TMemo: its widest line's width in pixels

  // Forms.
  int clientWidth = 0;
  int clientHeight = 0;
  bool closed = false;  // ends the form's message loop
  HWND owner = nullptr;

  // Menus.
  HMENU menu = nullptr;
};

}  // namespace velmora::forms
