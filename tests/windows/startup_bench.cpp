// Prints the time from starting velmora.exe to its main window shown, next to the same
// for a bare Win32 window of the same size, and their ratio (median of several runs).
// Should an exception box come first (no table from WMI nor from the firmware), the
// benchmark answers it at once, as a user's OK would, and the time includes it.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "user_session.h"

using namespace velmora::test;

namespace {

double Since(const LARGE_INTEGER& start) {
  LARGE_INTEGER frequency, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  return 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) /
         static_cast<double>(frequency.QuadPart);
}

// Milliseconds from start to the window of the class shown (-1: never); `toBox` gets the
// time to the exception box, when one came.
double MillisecondsToWindow(const std::wstring& program, const std::wstring& windowClass,
                            double* toBox = nullptr) {
  LARGE_INTEGER start;
  QueryPerformanceCounter(&start);
  const TStartedProgram started(program);
  HWND window = nullptr;
  const ULONGLONG end = GetTickCount64() + 60000;
  while (!window && GetTickCount64() < end) {
    if (const HWND box = FindTopWindow(started.Id(), L"#32770")) {
      if (toBox) {
        *toBox = Since(start);
      }
      PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
    window = FindTopWindow(started.Id(), windowClass);
    if (!window) {
      Sleep(1);
    }
  }
  const double shown = Since(start);
  if (window) {
    PostMessageW(window, WM_CLOSE, 0, 0);
    started.WaitForExit(30000);
  }
  return window ? shown : -1;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  const int runs = 5;
  std::vector<double> velmora, boxes, bare;
  for (int i = 0; i < runs; ++i) {
    double toBox = -1;
    velmora.push_back(MillisecondsToWindow(L"" VELMORA_PROGRAM, L"VelmoraForm", &toBox));
    boxes.push_back(toBox);
    bare.push_back(MillisecondsToWindow(L"" VELMORA_BARE_WINDOW, L"BareWindow"));
  }
  const double v = Median(velmora);
  const double b = Median(bare);
  const double box = Median(boxes);
  std::printf("start to window shown under Wine (median of %d): velmora.exe %.0f ms", runs, v);
  if (box >= 0) {
    std::printf(" (%.0f ms of them until an exception box)", box);
  }
  std::printf(", bare Win32 window %.0f ms, ratio %.2f\n", b, b > 0 ? v / b : 0.0);
  return v > 0 && b > 0 ? 0 : 1;
}
