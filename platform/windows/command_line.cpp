/*
 * Connects the program to the Windows command line and console, with UTF-8 on the program's side.
 * Text for a console is converted to UTF-16 and written in pieces, while text for a file or pipe
 * goes through the C runtime as bytes with CR LF line ends. The standard streams must be switched
 * to binary mode before such text is written, or the runtime would add a second CR to each line.
 */
#include "platform/command_line.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "platform/console_pieces.h"
#include "platform/windows/text_encoding.h"

namespace velmora::platform {

// Parses the process's wide command line afresh, because narrow arguments pass through the ANSI
// code page, which can lose characters.
std::vector<std::string> CommandLineArguments(int, char**) {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> result;
  // Starts at 1 to leave out the program's name; a failed parse gives a null list and so an empty
  // result.
  for (int i = 1; arguments && i < count; ++i) {
    result.push_back(WideToUtf8(arguments[i]));
  }
  LocalFree(arguments);
  return result;
}

void UseUtf8StandardStreams() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

namespace {

bool WriteConsoleText(HANDLE console, const std::wstring& text) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  const std::u16string_view units(reinterpret_cast<const char16_t*>(text.data()), text.size());
  // Counts units over the whole text, while `left` counts within one piece: if a piece of 10 is
  // taken as 6 and then 4, `written` goes up by 10 in all.
  std::size_t written = 0;
  for (const std::size_t piece : ConsolePieceLengths(units)) {
    std::size_t left = piece;
    while (left > 0) {  // a console may take less than a whole piece
      DWORD done = 0;
      if (!WriteConsoleW(console, text.data() + written, static_cast<DWORD>(left), &done,
                         nullptr) ||
          done == 0) {
        // Zero units taken counts as failure too, as the loop would otherwise never end.
        return false;
      }
      written += done;
      left -= std::min<std::size_t>(done, left);
    }
  }
  return true;
}

}  // namespace

bool WriteStandardText(std::FILE* stream, std::string_view text) {
  // What the C runtime still holds goes first, so that the order stays as written.
  if (std::fflush(stream) != 0 || std::ferror(stream)) {
    return false;
  }
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode = 0;
  // GetConsoleMode succeeds only on a console handle, which tells a console from redirected
  // output.
  if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
    return WriteConsoleText(handle, Utf8ToWide(std::string(text)));
  }
  const std::string lines = WithSystemLineEnds(text);
  return std::fwrite(lines.data(), 1, lines.size(), stream) == lines.size() &&
         std::fflush(stream) == 0 && !std::ferror(stream);
}

// Puts a CR before every LF without looking at what precedes it, so the text must come with bare
// LFs: "a\nb" becomes "a\r\nb".
std::string WithSystemLineEnds(std::string_view text) {
  std::string lines;
  lines.reserve(text.size() + text.size() / 32);
  for (const char c : text) {
    if (c == '\n') {
      lines += '\r';
    }
    lines += c;
  }
  return lines;
}

bool HasConsoleOfItsOwn() {
  DWORD processes[2] = {};
  // A count of 1 means that this process alone is attached; started from a command prompt, the
  // prompt is counted as well. 0 means the call failed.
  if (GetConsoleProcessList(processes, 2) != 1) {
    return false;
  }
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  return output && output != INVALID_HANDLE_VALUE && GetConsoleMode(output, &mode);
}

void SetConsoleTitleText(std::string_view title) {
  SetConsoleTitleW(Utf8ToWide(std::string(title)).c_str());
}

namespace {

// The console window as tall as the rows written so far, within what the screen holds,
// and scrolled to the first of them.
void ShowConsoleFromItsStart() {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(output, &info)) {
    return;
  }
  const COORD largest = GetLargestConsoleWindowSize(output);
  // Rows count from 0: with the cursor on row 39, 40 rows are written, so a 25-row window grows to
  // 40 if screen and buffer allow. The window never shrinks.
  const SHORT written = static_cast<SHORT>(info.dwCursorPosition.Y + 1);
  SHORT rows = static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1);
  if (largest.Y > 0 && written > rows) {
    rows = std::min(written, std::min(largest.Y, info.dwSize.Y));
  }
  // The rectangle's edges are inclusive, hence rows - 1.
  const SMALL_RECT window{info.srWindow.Left, 0, info.srWindow.Right, static_cast<SHORT>(rows - 1)};
  SetConsoleWindowInfo(output, TRUE, &window);
}

}  // namespace

void WaitForEnter(std::string_view prompt) {
  WriteStandardText(stdout, prompt);
  ShowConsoleFromItsStart();
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  // Redirected input has nobody to press Enter, so there is no wait.
  if (!input || input == INVALID_HANDLE_VALUE || !GetConsoleMode(input, &mode)) {
    return;
  }
  FlushConsoleInputBuffer(input);  // keys pressed while the report was made do not count
  SetConsoleMode(input, mode | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT);
  wchar_t typed[64];
  DWORD read = 0;
  // A line longer than the buffer arrives in several reads; only the one holding the line end
  // stops the wait.
  while (ReadConsoleW(input, typed, 64, &read, nullptr) && read > 0) {
    if (std::wstring_view(typed, read).find_first_of(L"\r\n") != std::wstring_view::npos) {
      break;
    }
  }
}

}  // namespace velmora::platform
