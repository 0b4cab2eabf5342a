// MSAA objects for the Win32 form layer's controls.
#include "forms/win32/accessibility.h"

#include <oleacc.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "forms/win32/wide_text.h"
#include "forms/win32/window_classes.h"
#include "platform/windows/system_library.h"

namespace velmora::forms::win32 {

namespace {

std::set<TNativeWidget*>& LiveControls() {
  static std::set<TNativeWidget*> controls;
  return controls;
}

bool Alive(TNativeWidget* native) {
  return LiveControls().count(native) != 0;
}

// The control's window text (edit boxes, the memo).
std::wstring WindowText(HWND hwnd) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

bool Clickable(const TNativeWidget& native) {
  return native.control && native.control->OnClick;
}

// The controls that are the native's accessible children: its windowed children of ours
// and the controls it draws, in creation order of each.
std::vector<TNativeWidget*> ChildrenOf(const TNativeWidget& native) {
  std::vector<TNativeWidget*> children;
  if (!native.hwnd) {
    return children;
  }
  for (HWND child = GetWindow(native.hwnd, GW_CHILD); child;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (TNativeWidget* c = NativeOf(child); c && Alive(c) && IsWindowVisible(child)) {
      children.push_back(c);
    }
  }
  for (TNativeWidget* g : native.graphics) {
    if (!g->decorative) {
      children.push_back(g);
    }
  }
  return children;
}

HRESULT Text(BSTR* out, const std::wstring& text) {
  if (!out) {
    return E_INVALIDARG;
  }
  *out = nullptr;
  if (text.empty()) {
    return S_FALSE;
  }
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

class TAccessible final : public IAccessible {
 public:
  explicit TAccessible(TNativeWidget* native) : native_(native) {}

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (!out) {
      return E_POINTER;
    }
    if (id == IID_IUnknown || id == IID_IDispatch || id == __uuidof(IAccessible)) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) {
      delete this;
    }
    return left;
  }

  // IDispatch: not scriptable.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count) {
      *count = 0;
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible: every child is an object of its own, so only CHILDID_SELF is asked.
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    if (!parent) {
      return E_INVALIDARG;
    }
    *parent = nullptr;
    if (!Alive(native_)) {
      return CO_E_OBJNOTCONNECTED;
    }
    if (native_->parent && Alive(native_->parent)) {
      *parent = new TAccessible(native_->parent);
      return S_OK;
    }
    // A form: the system's window object around it.
    using TFromWindow = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
    const auto fromWindow =
        platform::SystemFunction<TFromWindow>(L"oleacc.dll", "AccessibleObjectFromWindow");
    return fromWindow ? fromWindow(native_->hwnd, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                   reinterpret_cast<void**>(parent))
                      : E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    if (!count) {
      return E_INVALIDARG;
    }
    *count = Alive(native_) ? static_cast<long>(ChildrenOf(*native_).size()) : 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    if (!out) {
      return E_INVALIDARG;
    }
    *out = nullptr;
    if (!Alive(native_) || child.vt != VT_I4) {
      return E_INVALIDARG;
    }
    const std::vector<TNativeWidget*> children = ChildrenOf(*native_);
    if (child.lVal < 1 || child.lVal > static_cast<long>(children.size())) {
      return E_INVALIDARG;
    }
    *out = new TAccessible(children[static_cast<std::size_t>(child.lVal - 1)]);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (!Self(child)) {
      return E_INVALIDARG;
    }
    return Text(name, Name());
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    if (!Self(child)) {
      return E_INVALIDARG;
    }
    if (native_->kind == TNativeKind::kMemo || native_->kind == TNativeKind::kEdit) {
      return Text(value, WindowText(native_->hwnd));
    }
    return Text(value, {});
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
    return Self(child) ? Text(out, {}) : E_INVALIDARG;
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (!Self(child) || !role) {
      return E_INVALIDARG;
    }
    role->vt = VT_I4;
    role->lVal = Role();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    if (!Self(child) || !state) {
      return E_INVALIDARG;
    }
    long s = 0;
    const HWND window = native_->Window();
    if (!IsWindowVisible(window)) {
      s |= STATE_SYSTEM_INVISIBLE;
    }
    if (native_->hwnd) {
      const LONG style = GetWindowLongW(native_->hwnd, GWL_STYLE);
      if (style & WS_TABSTOP) {
        s |= STATE_SYSTEM_FOCUSABLE;
      }
      if (GetFocus() == native_->hwnd) {
        s |= STATE_SYSTEM_FOCUSED;
      }
      if ((native_->kind == TNativeKind::kMemo || native_->kind == TNativeKind::kEdit) &&
          (style & ES_READONLY)) {
        s |= STATE_SYSTEM_READONLY;
      }
    }
    if (Role() == ROLE_SYSTEM_LINK) {
      s |= STATE_SYSTEM_LINKED;
    }
    if (native_->pressed) {
      s |= STATE_SYSTEM_PRESSED;
    }
    state->vt = VT_I4;
    state->lVal = s;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* out) override {
    return Self(child) ? Text(out, {}) : E_INVALIDARG;
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR*, VARIANT, long*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
    return Self(child) ? Text(out, {}) : E_INVALIDARG;
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    if (!focus) {
      return E_INVALIDARG;
    }
    focus->vt = VT_EMPTY;
    if (Alive(native_) && native_->hwnd && GetFocus() == native_->hwnd) {
      focus->vt = VT_I4;
      focus->lVal = CHILDID_SELF;
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    if (selection) {
      selection->vt = VT_EMPTY;
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    if (!Self(child)) {
      return E_INVALIDARG;
    }
    switch (Role()) {
      case ROLE_SYSTEM_PUSHBUTTON:
        return Text(action, L"Presionar");
      case ROLE_SYSTEM_LINK:
        return Text(action, L"Abrir");
      default:
        return Text(action, {});
    }
  }
  HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                        VARIANT child) override {
    if (!Self(child) || !left || !top || !width || !height) {
      return E_INVALIDARG;
    }
    RECT r{};
    if (native_->hwnd) {
      GetWindowRect(native_->hwnd, &r);
    } else {
      r = native_->bounds;
      MapWindowPoints(native_->Window(), nullptr, reinterpret_cast<POINT*>(&r), 2);
    }
    *left = r.left;
    *top = r.top;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long, VARIANT, VARIANT* end) override {
    if (end) {
      end->vt = VT_EMPTY;
    }
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* hit) override {
    if (!hit) {
      return E_INVALIDARG;
    }
    hit->vt = VT_EMPTY;
    if (!Alive(native_)) {
      return CO_E_OBJNOTCONNECTED;
    }
    long left = 0, top = 0, width = 0, height = 0;
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    accLocation(&left, &top, &width, &height, self);
    if (x < left || y < top || x >= left + width || y >= top + height) {
      return S_FALSE;
    }
    const std::vector<TNativeWidget*> children = ChildrenOf(*native_);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      TAccessible probe(*it);
      probe.AddRef();  // on the stack: never released to zero
      long l = 0, t = 0, w = 0, h = 0;
      probe.accLocation(&l, &t, &w, &h, self);
      if (x >= l && y >= t && x < l + w && y < t + h) {
        hit->vt = VT_DISPATCH;
        hit->pdispVal = new TAccessible(*it);
        return S_OK;
      }
    }
    hit->vt = VT_I4;
    hit->lVal = CHILDID_SELF;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    if (!Self(child)) {
      return E_INVALIDARG;
    }
    const long role = Role();
    if (role != ROLE_SYSTEM_PUSHBUTTON && role != ROLE_SYSTEM_LINK) {
      return DISP_E_MEMBERNOTFOUND;
    }
    // Carried out from the window's message loop once this call has returned: a modal
    // window that the press opens must not hold the screen reader.
    if (native_->hwnd) {
      PostMessageW(native_->hwnd, BM_CLICK, 0, 0);
    } else {
      PostMessageW(native_->Window(), kDefaultActionMessage, reinterpret_cast<WPARAM>(native_), 0);
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  bool Self(const VARIANT& child) const {
    return Alive(native_) && child.vt == VT_I4 && child.lVal == CHILDID_SELF;
  }
  std::wstring Name() const {
    if (!native_->accessibleName.empty()) {
      return Wide(native_->accessibleName);
    }
    if (native_->kind == TNativeKind::kMaterialButton) {
      return Wide(static_cast<const TBCMaterialDesignButton*>(native_->control)->Caption());
    }
    if (native_->kind == TNativeKind::kForm || native_->kind == TNativeKind::kBitBtn ||
        native_->kind == TNativeKind::kButton) {
      return WindowText(native_->hwnd);
    }
    return Wide(native_->caption);
  }
  long Role() const {
    switch (native_->kind) {
      case TNativeKind::kForm:
        return std::get<TFormData>(native_->data).modal ? ROLE_SYSTEM_DIALOG : ROLE_SYSTEM_WINDOW;
      case TNativeKind::kPanel:
      case TNativeKind::kScrollBox:
      case TNativeKind::kScrollContent:
        return ROLE_SYSTEM_PANE;
      case TNativeKind::kBitBtn:
      case TNativeKind::kButton:
      case TNativeKind::kSpeedButton:
      case TNativeKind::kMaterialButton:
        return ROLE_SYSTEM_PUSHBUTTON;
      case TNativeKind::kMemo:
      case TNativeKind::kEdit:
        return ROLE_SYSTEM_TEXT;
      case TNativeKind::kLabel:
        return Clickable(*native_) ? ROLE_SYSTEM_LINK : ROLE_SYSTEM_STATICTEXT;
      case TNativeKind::kImage:
        return Clickable(*native_) ? ROLE_SYSTEM_LINK : ROLE_SYSTEM_GRAPHIC;
      default:
        return ROLE_SYSTEM_CLIENT;
    }
  }

  TNativeWidget* native_;
  ULONG references_ = 1;
};

}  // namespace

LRESULT AnswerGetObject(TNativeWidget& native, WPARAM wParam, LPARAM lParam) {
  if (static_cast<LONG>(lParam) != static_cast<LONG>(OBJID_CLIENT)) {
    return 0;
  }
  using TLresultFromObject = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
  const auto fromObject =
      platform::SystemFunction<TLresultFromObject>(L"oleacc.dll", "LresultFromObject");
  if (!fromObject) {
    return 0;
  }
  auto* object = new TAccessible(&native);
  const LRESULT result = fromObject(__uuidof(IAccessible), wParam, object);
  object->Release();
  return result;
}

void DoPostedDefaultAction(TNativeWidget& holder, WPARAM control) {
  auto* target = reinterpret_cast<TNativeWidget*>(control);
  const auto& graphics = holder.graphics;
  if (Alive(target) && std::find(graphics.begin(), graphics.end(), target) != graphics.end() &&
      target->control) {
    target->control->Click();
  }
}

void ControlCreated(TNativeWidget* native) {
  LiveControls().insert(native);
}

void ControlDestroyed(TNativeWidget* native) {
  LiveControls().erase(native);
}

}  // namespace velmora::forms::win32
