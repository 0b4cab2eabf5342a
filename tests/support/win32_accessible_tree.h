// What a screen reader finds in a window through MSAA: every object below the window's
// client object, walked with AccessibleChildren, with its name, role, state, default
// action, value and place. For the Win32 window tests (link oleacc).
#pragma once

#include <windows.h>

#include <oleacc.h>

#include <string>
#include <vector>

namespace velmora::test {

// Reads a window's accessible objects once, at construction, into a flat list that tests then
// search. The client object comes first, and Walk adds each child just before that child's own
// descendants, depth first. Describe copies an object's properties into a node and hands it the
// reference its caller obtained. The tree's destructor releases those references, so a node's
// object pointer must not be used after the tree is gone.
struct TAccessibleNode {
  std::wstring name;
  long role = 0;
  long state = 0;
  std::wstring action;
  std::wstring value;
  RECT place{};
  IAccessible* object = nullptr;  // owned: released by TAccessibleTree
};

// Takes over the string: it is copied with its stored length, then freed. Null gives an empty
// text.
std::wstring Bstr(BSTR text) {
  std::wstring result = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
  SysFreeString(text);
  return result;
}

// Every object below `root`, through AccessibleChildren as a screen reader walks them.
class TAccessibleTree {
 public:
  explicit TAccessibleTree(HWND window) {
    IAccessible* root = nullptr;
    const HRESULT got =
        AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&root));
    if (SUCCEEDED(got)) {
      nodes_.push_back(Describe(root));
      Walk(root);
    }
  }
  ~TAccessibleTree() {
    for (TAccessibleNode& node : nodes_) {
      node.object->Release();
    }
  }
  TAccessibleTree(const TAccessibleTree&) = delete;
  TAccessibleTree& operator=(const TAccessibleTree&) = delete;

  const TAccessibleNode* Root() const { return nodes_.empty() ? nullptr : &nodes_.front(); }
  // Gives the first match in walk order, the root included, or nullptr. The pointer lives as long
  // as the tree.
  const TAccessibleNode* Find(long role, const std::wstring& name) const {
    for (const TAccessibleNode& node : nodes_) {
      if (node.role == role && node.name == name) {
        return &node;
      }
    }
    return nullptr;
  }
  const std::vector<TAccessibleNode>& Nodes() const { return nodes_; }

 private:
  static TAccessibleNode Describe(IAccessible* object) {
    TAccessibleNode node;
    node.object = object;
    // CHILDID_SELF asks about the object itself and not one of its children.
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    object->get_accName(self, &text);
    node.name = Bstr(text);
    // Reset before each call: one that fails without setting it would leave the string Bstr has
    // already freed.
    text = nullptr;
    object->get_accDefaultAction(self, &text);
    node.action = Bstr(text);
    text = nullptr;
    object->get_accValue(self, &text);
    node.value = Bstr(text);
    VARIANT v{};
    // A role or state that does not come as a number leaves the field at 0.
    if (SUCCEEDED(object->get_accRole(self, &v)) && v.vt == VT_I4) {
      node.role = v.lVal;
    }
    if (SUCCEEDED(object->get_accState(self, &v)) && v.vt == VT_I4) {
      node.state = v.lVal;
    }
    long left = 0, top = 0, width = 0, height = 0;
    object->accLocation(&left, &top, &width, &height, self);
    // accLocation gives a size, RECT wants edges: left 10 and width 30 make right 40.
    node.place = RECT{left, top, left + width, top + height};
    return node;
  }
  void Walk(IAccessible* parent) {
    long count = 0;
    parent->get_accChildCount(&count);
    std::vector<VARIANT> children(static_cast<std::size_t>(count));
    long got = 0;
    if (count == 0 || FAILED(AccessibleChildren(parent, 0, count, children.data(), &got))) {
      return;
    }
    for (long i = 0; i < got; ++i) {
      VARIANT& child = children[static_cast<std::size_t>(i)];
      IAccessible* object = nullptr;
      // Children given as plain numbers have no object of their own and add no node.
      // QueryInterface adds the reference that the node keeps, while VariantClear below drops the
      // array's.
      if (child.vt == VT_DISPATCH && child.pdispVal &&
          SUCCEEDED(child.pdispVal->QueryInterface(__uuidof(IAccessible),
                                                   reinterpret_cast<void**>(&object)))) {
        nodes_.push_back(Describe(object));
        Walk(object);
      }
      VariantClear(&child);
    }
  }

  std::vector<TAccessibleNode> nodes_;
};

}  // namespace velmora::test
