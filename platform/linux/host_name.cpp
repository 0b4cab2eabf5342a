/*
 * Asks gethostname, keeping back a zeroed last byte so that the name always ends.
 */
#include "platform/host_name.h"

#include <limits.h>
#include <unistd.h>

namespace velmora::platform {

std::string HostName() {
  char name[HOST_NAME_MAX + 1] = {};
  if (gethostname(name, sizeof name - 1) != 0) {
    return {};
  }
  return name;
}

}  // namespace velmora::platform
