// Velmora's window program. It takes no command line of its own.
#include "app/velmora/Unit1.h"
#include "platform/dll_search.h"

int main(int argc, char** argv) {
  velmora::platform::RestrictDllSearch();  // before any DLL is loaded on demand
  velmora::forms::TApplication Application(argc, argv);
  Application.CreateForm(velmora::Unit1::Form1);
  Application.Run();
  velmora::Unit1::Finalize();
  return 0;
}
