// velmora-report.exe as a console user meets it: a Spanish console (code page 850) shows
// every accented character as written and keeps its code page; redirected output is
// UTF-8 with CR LF line ends. The program runs in a console of this test's own, which
// the test reads back character by character; from that shared console, or redirected,
// it ends at once. Started in a console of its own, as a double-click starts it, it
// waits for Enter before its window closes.
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "own_console.h"
#include "platform/command_line.h"
#include "platform/windows/text_encoding.h"

namespace {

const std::wstring kProgram = L"" VELMORA_REPORT_PROGRAM;
constexpr SHORT kColumns = 200;
constexpr SHORT kRows = 400;

// Closes a handle when it goes.
class TOwnedHandle {
 public:
  explicit TOwnedHandle(HANDLE handle = nullptr) : handle_(handle) {}
  TOwnedHandle(const TOwnedHandle&) = delete;
  TOwnedHandle& operator=(const TOwnedHandle&) = delete;
  ~TOwnedHandle() {
    if (handle_ && handle_ != INVALID_HANDLE_VALUE) {
      CloseHandle(handle_);
    }
  }
  HANDLE get() const { return handle_; }
  HANDLE* out() { return &handle_; }

 private:
  HANDLE handle_;
};

// A console of the test's own, its screen buffer wide and tall enough for every line.
class TConsole {
 public:
  TConsole() {
    FreeConsole();
    allocated_ = AllocConsole();
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    output_ = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    SetConsoleScreenBufferSize(output_, {kColumns, kRows});
  }
  TConsole(const TConsole&) = delete;
  TConsole& operator=(const TConsole&) = delete;
  ~TConsole() {
    CloseHandle(output_);
    FreeConsole();
  }
  bool Ready() const { return allocated_ && output_ != INVALID_HANDLE_VALUE; }
  HANDLE Output() const { return output_; }

  void Clear() {
    DWORD done = 0;
    FillConsoleOutputCharacterW(output_, L' ', kColumns * kRows, {0, 0}, &done);
    SetConsoleCursorPosition(output_, {0, 0});
  }

  // The rows up to the cursor's, each without the blanks that pad it.
  std::vector<std::wstring> Rows() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(output_, &info);
    std::vector<std::wstring> rows;
    for (SHORT y = 0; y < info.dwCursorPosition.Y; ++y) {
      std::wstring row(kColumns, L' ');
      DWORD read = 0;
      ReadConsoleOutputCharacterW(output_, row.data(), kColumns, {0, y}, &read);
      row.resize(read);
      row.erase(row.find_last_not_of(L' ') + 1);
      rows.push_back(row);
    }
    return rows;
  }

 private:
  bool allocated_ = false;
  HANDLE output_ = INVALID_HANDLE_VALUE;
};

// The program started with `arguments`, its standard output and error both `output`.
class TChild {
 public:
  TChild(const std::wstring& arguments, HANDLE output, DWORD flags) {
    std::wstring commandLine = L"\"" + kProgram + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, flags, nullptr,
                        nullptr, &startup, &process)) {
      ADD_FAILURE() << "cannot start the program: " << GetLastError();
      return;
    }
    *thread_.out() = process.hThread;
    *process_.out() = process.hProcess;
  }
  // Its exit status once it ends (255 when it did not start or end).
  DWORD Wait() const {
    DWORD status = 255;
    if (process_.get()) {
      EXPECT_EQ(WaitForSingleObject(process_.get(), 60000), WAIT_OBJECT_0);
      GetExitCodeProcess(process_.get(), &status);
    }
    return status;
  }

 private:
  TOwnedHandle thread_, process_;
};

// The program's bytes when its output goes to a pipe.
std::string RunRedirected(const std::wstring& arguments) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  TOwnedHandle reader;
  HANDLE writer = nullptr;
  if (!CreatePipe(reader.out(), &writer, &inherit, 0)) {
    ADD_FAILURE() << "no pipe";
    return {};
  }
  SetHandleInformation(reader.get(), HANDLE_FLAG_INHERIT, 0);
  const TChild child(arguments, writer, CREATE_NO_WINDOW);
  CloseHandle(writer);  // the program's copy is the only writer left
  // Read while the program writes, so that a long report never blocks it.
  std::string bytes;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(reader.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
    bytes.append(buffer, got);
  }
  child.Wait();
  return bytes;
}

// The lines of redirected output, each of which must end with CR LF.
std::vector<std::wstring> LinesOf(const std::string& bytes) {
  std::vector<std::wstring> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "the output's last line has no CR LF";
      break;
    }
    const std::string line = bytes.substr(start, end - start);
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "a bare CR or LF in: " << line;
    std::wstring wide = velmora::platform::Utf8ToWide(line);
    wide.erase(wide.find_last_not_of(L' ') + 1);
    lines.push_back(wide);
    start = end + 2;
  }
  return lines;
}

bool Contains(const std::vector<std::wstring>& lines, const std::wstring& line) {
  for (const std::wstring& each : lines) {
    if (each == line) {
      return true;
    }
  }
  return false;
}

TEST(ConsoleOutput, ASpanishConsoleShowsWhatTheProgramWritesAndKeepsItsCodePage) {
  TConsole console;
  ASSERT_TRUE(console.Ready()) << "no console: " << GetLastError();
  ASSERT_TRUE(SetConsoleOutputCP(850));
  struct TCase {
    std::wstring arguments;
    DWORD status;
    std::wstring line;  // one line the console must show as it is
  };
  const TCase cases[] = {
      {L"", 0, L"  Informaci\u00f3n"},
      {L"--requisitos", 0, L"  Requisitos del juego de instrucciones"},
      {L"--help", 0, L"Uso: velmora-report [OPCI\u00d3N]..."},
      {L"--nada", 2, L"velmora-report: opci\u00f3n desconocida: \u00ab--nada\u00bb"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(velmora::platform::WideToUtf8(c.arguments));
    console.Clear();
    EXPECT_EQ(TChild(c.arguments, console.Output(), 0).Wait(), c.status);
    const std::vector<std::wstring> shown = console.Rows();
    EXPECT_TRUE(Contains(shown, c.line)) << "the console does not show the line";
    // The same text as the program writes to a pipe, line for line.
    EXPECT_EQ(shown, LinesOf(RunRedirected(c.arguments)));
    EXPECT_EQ(GetConsoleOutputCP(), 850u);
  }
}

TEST(ConsoleOutput, TextOutsideTheCodePageAndLongTextReachTheConsoleWhole) {
  TConsole console;
  ASSERT_TRUE(console.Ready()) << "no console: " << GetLastError();
  ASSERT_TRUE(SetConsoleOutputCP(1252));
  console.Clear();
  // The stream owns a handle of its own: fclose leaves the console's open.
  HANDLE duplicate = nullptr;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), console.Output(), GetCurrentProcess(),
                              &duplicate, 0, FALSE, DUPLICATE_SAME_ACCESS));
  std::FILE* stream = _fdopen(_open_osfhandle(reinterpret_cast<intptr_t>(duplicate), 0), "wb");
  ASSERT_NE(stream, nullptr);
  // Letters outside code page 1252, and more text than one console write takes.
  std::string text =
      "\xD0\xA0\xD0\xB0\xD0\xB1 \xCE\x95\xCF\x80\xCE\xB9 \xC5\x81\xC3\xB3"
      "d\xC5\xBA \xE2\x82\xAC\n";
  const std::string row(150, 'x');
  for (int i = 0; i < 100; ++i) {
    text += row + "\n";
  }
  EXPECT_TRUE(velmora::platform::WriteStandardText(stream, text));
  std::fclose(stream);
  const std::vector<std::wstring> shown = console.Rows();
  ASSERT_EQ(shown.size(), 101u);
  EXPECT_EQ(shown[0], L"\u0420\u0430\u0431 \u0395\u03c0\u03b9 \u0141\u00f3d\u017a \u20ac");
  EXPECT_EQ(shown[100], std::wstring(150, L'x'));
  EXPECT_EQ(GetConsoleOutputCP(), 1252u);
}

TEST(ConsoleOutput, AConsoleOfItsOwnWaitsForEnterThenEnds) {
  std::wstring commandLine = L"\"" + kProgram + L"\" --requisitos";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                             CREATE_NEW_CONSOLE, nullptr, nullptr, &startup, &started))
      << GetLastError();
  const TOwnedHandle thread(started.hThread), process(started.hProcess);
  const velmora::test::TOwnConsoleRun run = velmora::test::ReadOwnConsole(
      process.get(), started.dwProcessId, L"Velmora", L"Pulsa Intro para cerrar.");
  ASSERT_EQ(run.failure, "");
  bool section = false;
  for (const std::wstring& row : run.shown) {
    section = section || row.rfind(L"  TPM 2.0               :  ", 0) == 0;
  }
  EXPECT_TRUE(section) << "the Windows 11 section is not shown";
  // The window shows the text from its first row, as tall as the text where the screen
  // holds that many rows (a console opens 25 rows high and scrolled to its end).
  EXPECT_EQ(run.window.Top, 0);
  EXPECT_GT(run.promptRow, 25);
  EXPECT_EQ(run.window.Bottom, std::min<SHORT>(run.promptRow, run.largestRows - 1))
      << "largest " << run.largestRows;
  EXPECT_TRUE(run.waited) << "it did not wait for Enter";
  EXPECT_EQ(run.status, 0u);
}

}  // namespace
