// The form layer's UTF-8 texts at the edge of the Win32 API, which speaks UTF-16.
#pragma once

#include <string>

namespace velmora::forms::win32 {

std::wstring Wide(const std::string& utf8);
std::string Utf8(const std::wstring& wide);

}  // namespace velmora::forms::win32
