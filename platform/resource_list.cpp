/*
 * Keeps named byte views in one process-wide vector: registering appends to it, and a stream's
 * constructor searches it from the front, so of two entries with the same name the first
 * registered wins.
 */
#include "platform/resource_list.h"

#include <vector>

namespace velmora::platform {

namespace {

struct TResourceEntry {
  std::string name;
  std::string_view bytes;
};

std::vector<TResourceEntry>& Entries() {
  // Created on first use, so registering from another file's static initialiser works whatever the
  // order.
  static std::vector<TResourceEntry> entries;
  return entries;
}

}  // namespace

void RegisterResource(const std::string& name, const std::string& /*type*/,
                      std::string_view bytes) {
  Entries().push_back({name, bytes});
}

TResourceStream::TResourceStream(const std::string& name) {
  for (const TResourceEntry& entry : Entries()) {
    if (entry.name == name) {
      bytes_ = entry.bytes;
      return;
    }
  }
  throw EResNotFound("Resource " + name + " not found");
}

}  // namespace velmora::platform
