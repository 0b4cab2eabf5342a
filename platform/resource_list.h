// The program's list of named resources: data built into the program, registered at
// start-up and found by name.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace velmora::platform {

// "Resource <name> not found".
class EResNotFound : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Adds an entry; its bytes must live as long as the program (a constant). Entries are
// found by name alone: the type only says what the bytes are.
void RegisterResource(const std::string& name, const std::string& type, std::string_view bytes);

// A read-only view of a registered resource's bytes, found by its name alone.
class TResourceStream {
 public:
  explicit TResourceStream(const std::string& name);  // throws EResNotFound
  std::string_view Bytes() const { return bytes_; }

 private:
  std::string_view bytes_;
};

}  // namespace velmora::platform
