/*
 * Looks up the machine name that uname gives in a fixed list of 64-bit names; a failed uname
 * counts as not 64-bit.
 */
#include "platform/os_bitness.h"

#include <sys/utsname.h>

#include <array>

namespace velmora::platform {

bool IsMachine64Bit(std::string_view machine) {
  static constexpr std::array<std::string_view, 12> k64BitMachines = {
      "x86_64", "aarch64", "aarch64_be", "arm64",   "ppc64",       "ppc64le",
      "s390x",  "riscv64", "mips64",     "sparc64", "loongarch64", "alpha"};
  for (std::string_view name : k64BitMachines) {
    // The whole name must match: "i686" is in no entry and gives false.
    if (machine == name) {
      return true;
    }
  }
  return machine == "ia64";
}

bool OperatingSystemIs64Bit() {
  struct utsname name {};
  if (::uname(&name) != 0) {
    return false;
  }
  return IsMachine64Bit(name.machine);
}

}  // namespace velmora::platform
