// Start-up benchmark: the time from starting a process to its window being shown, for
// Velmora's main window with its report, for the Windows 11 window with its check, and
// for an empty Qt window of the same size as the main one.
// Prints the median and the fastest of several runs of each and their ratios. Runs on Qt's
// offscreen platform unless QT_QPA_PLATFORM says otherwise.
//   velmora_startup_bench            measure (parent)
//   velmora_startup_bench velmora    one start of the main window (child)
//   velmora_startup_bench windows11  one start of the Windows 11 window (child)
//   velmora_startup_bench empty      one start of an empty window (child)
//   velmora_startup_bench label      the same window with one label (child)
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <QtTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/velmora/Unit1.h"
#include "app/windows11_window/windows11_form.h"
#include "forms/qt/native_widget.h"

extern char** environ;

namespace {

int ShowAndReport(QWidget* window) {
  if (!QTest::qWaitForWindowExposed(window)) {
    return 1;
  }
  std::puts("shown");
  std::fflush(stdout);
  return 0;
}

// Starts this program in `mode` and returns the seconds until it says "shown".
double TimeOneStart(const char* self, const char* mode) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) {
    std::exit(1);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  char* argv[] = {const_cast<char*>(self), const_cast<char*>(mode), nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  if (posix_spawn(&child, self, &actions, nullptr, argv, environ) != 0) {
    std::exit(1);
  }
  ::close(pipeFds[1]);
  char buffer[16];
  const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
  const auto shown = std::chrono::steady_clock::now();
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  if (got <= 0) {
    std::fprintf(stderr, "%s did not start\n", mode);
    std::exit(1);
  }
  return std::chrono::duration<double>(shown - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Fastest(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "velmora") {
    velmora::forms::TApplication Application(argc, argv);
    Application.CreateForm(velmora::Unit1::Form1);
    velmora::Unit1::Form1->Show();
    return ShowAndReport(velmora::Unit1::Form1->Native()->widget.data());
  }
  if (argc == 2 && std::string(argv[1]) == "windows11") {
    velmora::forms::TApplication Application(argc, argv);
    velmora::TWindows11Form* form = nullptr;
    Application.CreateForm(form);
    form->Show();
    return ShowAndReport(form->Native()->widget.data());
  }
  if (argc == 2 && std::string(argv[1]) == "empty") {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(570, 437);
    window.show();
    return ShowAndReport(&window);
  }
  if (argc == 2 && std::string(argv[1]) == "label") {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(570, 437);
    QLabel label("Velmora", &window);
    window.show();
    return ShowAndReport(&window);
  }
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (!std::getenv("XDG_RUNTIME_DIR")) {  // Qt wants one; a private folder of ours
    const std::string runtime = "/tmp/velmora-bench-" + std::to_string(::getuid());
    ::mkdir(runtime.c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  }
  constexpr int kRuns = 15;
  // At device pixel ratio 1, and at 2 (a 200 % display: the pictures and the painter's
  // looks at four times the pixels).
  for (const char* ratio : {"1", "2"}) {
    ::setenv("QT_SCALE_FACTOR", ratio, 1);
    std::vector<double> velmora, windows11, empty, label;
    for (int i = 0; i < kRuns; ++i) {
      empty.push_back(TimeOneStart(argv[0], "empty"));
      label.push_back(TimeOneStart(argv[0], "label"));
      velmora.push_back(TimeOneStart(argv[0], "velmora"));
      windows11.push_back(TimeOneStart(argv[0], "windows11"));
    }
    // The median, and the fastest run: on a shared machine the other programs' load
    // only ever adds time, so the fastest runs are the ones to compare.
    const double v = Median(velmora) * 1000, vFast = Fastest(velmora) * 1000;
    const double e = Median(empty) * 1000, eFast = Fastest(empty) * 1000;
    const double l = Median(label) * 1000, lFast = Fastest(label) * 1000;
    const double w = Median(windows11) * 1000, wFast = Fastest(windows11) * 1000;
    std::printf(
        "Start to window shown, median (fastest) of %d runs (QT_QPA_PLATFORM=%s, device pixel "
        "ratio %s):\n",
        kRuns, std::getenv("QT_QPA_PLATFORM"), ratio);
    std::printf("  Velmora main window with its report  %8.1f ms (%.1f ms)\n", v, vFast);
    std::printf("  empty Qt window, 570 x 437           %8.1f ms (%.1f ms)\n", e, eFast);
    std::printf("  ratio                                %8.2f    (%.2f)\n", v / e, vFast / eFast);
    // The Windows 11 window measures the machine more than the main window does (memory,
    // disk, firmware, TPM): how much longer it takes to show its answers.
    std::printf(
        "  Windows 11 window with its check     %8.1f ms (%.1f ms), to the main window %.2f "
        "(%.2f)\n",
        w, wFast, w / v, wFast / vFast);
    // Any text costs the font database's start (fontconfig): a window with one label.
    std::printf("  same window with one label           %8.1f ms (%.1f ms), ratio %.2f (%.2f)\n", l,
                lFast, v / l, vFast / lFast);
  }
  return 0;
}
