// velmora-windows11: Windows 11's check in a window of its own. It takes no command line.
#include "app/windows11_window/windows11_form.h"
#include "platform/dll_search.h"

int main(int argc, char** argv) {
  velmora::platform::RestrictDllSearch();  // before any DLL is loaded on demand
  velmora::forms::TApplication Application(argc, argv);
  velmora::TWindows11Form* form = nullptr;
  Application.CreateForm(form);
  Application.Run();
  return 0;
}
