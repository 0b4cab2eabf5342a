// What every Win32 control has: its native object, bounds, hint, cursor and focus.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "forms/forms.h"
#include "forms/win32/accessibility.h"
#include "forms/win32/dpi.h"
#include "forms/win32/gdi.h"
#include "forms/win32/graphic_controls.h"
#include "forms/win32/native_widget.h"
#include "forms/win32/wide_text.h"
#include "forms/win32/window_classes.h"

namespace velmora::forms {

using namespace win32;

// ---- TNativeWidget -----------------------------------------------------------------

namespace {

TNativeData PayloadOf(TNativeKind kind) {
  switch (kind) {
    case TNativeKind::kForm:
      return TFormData{};
    case TNativeKind::kPanel:
      return TPanelData{};
    case TNativeKind::kImage:
      return TImageData{};
    case TNativeKind::kBitBtn:
      return TBitBtnData{};
    case TNativeKind::kMemo:
      return TMemoData{};
    case TNativeKind::kMenu:
      return TMenuData{};
    case TNativeKind::kScrollBox:
      return TScrollBoxData{};
    default:
      return std::monostate{};
  }
}

}  // namespace

TNativeWidget::TNativeWidget(TNativeKind k, TNativeWidget* p)
    : kind(k), parent(p), data(PayloadOf(k)) {
  ControlCreated(this);
  if (parent && IsGraphic(k)) {
    parent->graphics.push_back(this);
  }
}

TNativeWidget::~TNativeWidget() {
  ControlDestroyed(this);
  for (TNativeWidget* g : graphics) {
    g->parent = nullptr;
  }
  if (parent) {
    auto& siblings = parent->graphics;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent->Repaint();
  }
  if (CapturedGraphic() == this) {
    CapturedGraphic() = nullptr;
  }
  if (tooltip) {
    DestroyWindow(tooltip);
  }
  if (const auto* button = std::get_if<TBitBtnData>(&data); button && button->glyph) {
    DestroyIcon(button->glyph);
  }
  if (hwnd) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    DestroyWindow(hwnd);
  }
  if (font) {
    DeleteObject(font);
  }

  if (const auto* menu = std::get_if<TMenuData>(&data); menu && menu->menu) {
    DestroyMenu(menu->menu);
  }
}

RECT TNativeWidget::Bounds() const {
  if (!hwnd) {
    return bounds;
  }
  RECT r{};
  GetWindowRect(hwnd, &r);
  if (const HWND holder = GetParent(hwnd); holder && (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD)) {
    MapWindowPoints(nullptr, holder, reinterpret_cast<POINT*>(&r), 2);
  }
  return r;
}

void TNativeWidget::Repaint() {
  if (hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
  } else if (parent && parent->hwnd) {
    InvalidateRect(parent->hwnd, &bounds, FALSE);
  }
}

// ---- TControl -------------------------------------------------------------------------

TControl::TControl(TComponent* owner, std::unique_ptr<TNativeWidget> native)
    : TComponent(owner), native_(std::move(native)) {
  native_->control = this;
}

TControl::~TControl() = default;

// Bounds are designed at 96 DPI and shown at the form's DPI.
void TControl::SetBounds(int left, int top, int width, int height) {
  TNativeWidget& native = *Native();
  native.design = RECT{left, top, left + width, top + height};
  native.placed = true;
  Place(native);
}
int TControl::Left() const {
  return Unscaled(Native()->Bounds().left, DpiOf(*Native()));
}
int TControl::Top() const {
  return Unscaled(Native()->Bounds().top, DpiOf(*Native()));
}
int TControl::Width() const {
  const RECT r = Native()->Bounds();
  return Unscaled(r.right - r.left, DpiOf(*Native()));
}
int TControl::Height() const {
  const RECT r = Native()->Bounds();
  return Unscaled(r.bottom - r.top, DpiOf(*Native()));
}
TPoint TControl::ClientToScreen(TPoint point) const {
  const TNativeWidget& native = *Native();
  const int dpi = DpiOf(native);
  POINT p{Scaled(point.X, dpi), Scaled(point.Y, dpi)};
  if (!native.hwnd) {
    p.x += native.bounds.left;
    p.y += native.bounds.top;
  }
  ::ClientToScreen(native.Window(), &p);
  return {p.x, p.y};
}
void TControl::SetHint(const std::string& hint) {
  TNativeWidget& native = *Native();
  if (!native.hwnd || !native.parent) {
    return;
  }
  HWND& tooltip = native.tooltip;
  if (!tooltip) {
    tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                              WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, GetAncestor(native.hwnd, GA_ROOT),
                              nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  if (native.accessibleName.empty()) {
    native.accessibleName = hint;  // a picture button's only name
  }
  native.hint = Wide(hint);
  if (native.kind == TNativeKind::kBitBtn) {
    // Not drawn: the name Windows' own proxies read.
    SetWindowTextW(native.hwnd, native.hint.c_str());
  }
  win32::ShowHintOnHover(native, false);
  win32::ShowHintOnHover(native, true);
}
void TControl::SetAccessibleName(const std::string& name) {
  Native()->accessibleName = name;
}
void TControl::SetDecorative() {
  Native()->decorative = true;
}
void TControl::SetHandPointCursor() {
  Native()->handCursor = true;
}
bool TControl::Focused() const {
  return Native()->hwnd && GetFocus() == Native()->hwnd;
}
void TControl::Invalidate() {
  Native()->Repaint();
}

}  // namespace velmora::forms
