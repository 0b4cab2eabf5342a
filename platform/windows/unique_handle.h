// A kernel object's handle that closes itself when it goes, on every path.
#pragma once

#include <windows.h>

namespace velmora::platform {

class TUniqueHandle {
 public:
  explicit TUniqueHandle(HANDLE handle) : handle_(handle) {}
  ~TUniqueHandle() {
    if (handle_ && handle_ != INVALID_HANDLE_VALUE) {
      CloseHandle(handle_);
    }
  }
  TUniqueHandle(const TUniqueHandle&) = delete;
  TUniqueHandle& operator=(const TUniqueHandle&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace velmora::platform
