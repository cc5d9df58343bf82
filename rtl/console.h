// The console: standard output as a DOS text file, lines ending CR LF. It is
// buffered when standard output is a file or pipe; on a terminal each piece
// shows as soon as it is written. Its failures raise RunError with unit 0000.
#ifndef TREVANT_RTL_CONSOLE_H_
#define TREVANT_RTL_CONSOLE_H_

#include "rtl/textfile.h"

TextOut& Console();

#endif  // TREVANT_RTL_CONSOLE_H_
