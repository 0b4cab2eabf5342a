// Velmora's window program. It takes no command line of its own.
#include "app/velmora/Unit1.h"

int main(int argc, char** argv) {
  velmora::forms::TApplication Application(argc, argv);
  Application.CreateForm(velmora::Unit1::Form1);
  Application.Run();
  velmora::Unit1::Finalize();
  return 0;
}
