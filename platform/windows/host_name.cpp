/*
 * Asks Windows for the computer's DNS host name and returns it in UTF-8, or an empty string when
 * the call fails.
 */
#include "platform/host_name.h"

#include <windows.h>

#include "platform/windows/text_encoding.h"

namespace velmora::platform {

std::string HostName() {
  wchar_t name[256] = {};
  DWORD size = 256;
  if (!GetComputerNameExW(ComputerNameDnsHostname, name, &size)) {
    return {};
  }
  return WideToUtf8(std::wstring(name, size));
}

}  // namespace velmora::platform
