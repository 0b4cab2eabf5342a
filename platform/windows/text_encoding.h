// Text at the edge of the Windows API: the program's UTF-8 to and from UTF-16.
#pragma once

#include <string>

namespace velmora::platform {

std::wstring Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::wstring& text);

// The system's message for a Win32 error or HRESULT code, in UTF-8, without the line
// break it ends with; "Error 0x...." when the system has none.
std::string SystemMessage(unsigned long code);

}  // namespace velmora::platform
