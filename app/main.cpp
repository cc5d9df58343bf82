#include "app/trevant.h"
#include "rtl/breakhandler.h"
#include "rtl/cmdline.h"

int main(int argc, char** argv) {
  InstallBreakHandler();
  return RunTrevant(CommandTail(argc, argv));
}
