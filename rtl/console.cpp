#include "rtl/console.h"

#include "rtl/runerror.h"

TextOut& Console() {
  static TextOut* Out = [] {
    // Never destroyed: standard output stays usable until the process ends.
    auto* T = new TextOut(kConsoleUnit, 64 * 1024);
    T->AssignStdout();
    return T;
  }();
  return *Out;
}
