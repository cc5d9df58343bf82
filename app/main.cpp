#include "app/trevant.h"
#include "rtl/breakhandler.h"
#include "rtl/cmdline.h"
#include "rtl/osfile.h"

int main(int argc, char** argv) {
  OsReserveStandardHandles();
  InstallBreakHandler();
  return RunTrevant(CommandWords(argc, argv));
}
