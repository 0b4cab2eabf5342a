// velmora-windows11: Windows 11's check in a window of its own. Its one option,
// --desde-captura ARCHIVO, shows the check of the machine captured in ARCHIVO
// (velmora-report --capturar) instead of this one's.
#include "app/windows11_window/windows11_form.h"
#include "capture/document.h"
#include "platform/command_line.h"
#include "platform/dll_search.h"

int main(int argc, char** argv) {
  velmora::platform::RestrictDllSearch();  // before any DLL is loaded on demand
  velmora::forms::TApplication Application(argc, argv);
  // What the toolkit left of the command line.
  std::vector<std::string> args = velmora::platform::CommandLineArguments(argc, argv);
  if (args.size() == 1 && args[0].starts_with("--desde-captura=")) {
    args = {"--desde-captura", args[0].substr(16)};
  }
  if (!args.empty()) {
    if (args.size() != 2 || args[0] != "--desde-captura" || args[1].empty()) {
      velmora::forms::ShowMessage("Uso: velmora-windows11 [--desde-captura ARCHIVO]");
      return 2;
    }
    try {
      velmora::windows11_window::Check = velmora::windows11_window::CaptureCheck(args[1]);
    } catch (const velmora::capture::ECaptureError& error) {
      velmora::forms::ShowMessage("No se puede usar la captura «" + args[1] + "»: " + error.what());
      return 1;
    }
  }
  velmora::TWindows11Form* form = nullptr;
  Application.CreateForm(form);
  Application.Run();
  return 0;
}
