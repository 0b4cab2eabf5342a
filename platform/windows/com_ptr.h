// Holds one reference to a COM interface and releases it on every path.
#pragma once

namespace velmora::platform {

template <class T>
class TComPtr {
 public:
  TComPtr() = default;
  explicit TComPtr(T* p) : p_(p) {}
  ~TComPtr() { reset(); }
  TComPtr(const TComPtr&) = delete;
  TComPtr& operator=(const TComPtr&) = delete;
  void reset(T* p = nullptr) {
    if (p_) {
      p_->Release();
    }
    p_ = p;
  }
  T* get() const { return p_; }
  T** put() {
    reset();
    return &p_;
  }
  T* operator->() const { return p_; }

 private:
  T* p_ = nullptr;
};

}  // namespace velmora::platform
