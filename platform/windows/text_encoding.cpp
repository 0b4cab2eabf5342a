/*
 * Converts between UTF-8 and UTF-16 in two calls, one to measure and one to fill, and turns a
 * Windows error code into readable UTF-8 text.
 */
#include "platform/windows/text_encoding.h"

#include <windows.h>

#include <cstdio>

namespace velmora::platform {

std::wstring Utf8ToWide(const std::string& text) {
  // The API treats a source length of zero as an error, so empty text is answered here.
  if (text.empty()) {
    return {};
  }
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  // With an explicit source length the API counts and writes no closing NUL, so the measured
  // length is exactly the string's size.
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

std::string WideToUtf8(const std::wstring& text) {
  if (text.empty()) {
    return {};
  }
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), length,
                      nullptr, nullptr);
  return utf8;
}

std::string SystemMessage(unsigned long code) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  // The text is copied before LocalFree releases the buffer that FormatMessageW allocated; on
  // failure the buffer is still null, which LocalFree accepts.
  std::wstring message = length && buffer ? std::wstring(buffer, length) : std::wstring();
  LocalFree(buffer);
  // Trailing blanks and full stops go along with the line break, so "Access is denied." ends as
  // "Access is denied".
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                              message.back() == L' ' || message.back() == L'.')) {
    message.pop_back();
  }
  if (message.empty()) {
    char text[32];
    std::snprintf(text, sizeof text, "Error 0x%08lX", code);
    return text;
  }
  return WideToUtf8(message);
}

}  // namespace velmora::platform
