// The name a unit, program or library gives itself in its heading: the word
// after its first word when that is UNIT, PROGRAM or LIBRARY (any letter
// case), after spaces, line ends, a UTF-8 byte-order mark and comments; a
// dotted name whole. Pure and total.
#ifndef TREVANT_LIB_UNITNAME_H_
#define TREVANT_LIB_UNITNAME_H_

#include <string_view>

// The name in Heading, the text of a source's first lines; empty when none.
std::string_view UnitNameOf(std::string_view Heading);

#endif  // TREVANT_LIB_UNITNAME_H_
