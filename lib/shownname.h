// A name as it is shown to people, on the console and in diagnostics: its
// control bytes (0x00 to 0x1F and 0x7F) and the UTF-8 of the C1 controls
// (U+0080 to U+009F, among them a terminal's CSI) each become '?', so that no
// name can move the cursor, colour a terminal or start a line of its own.
// Files are still named by their real bytes. Pure and total.
#ifndef TREVANT_LIB_SHOWNNAME_H_
#define TREVANT_LIB_SHOWNNAME_H_

#include <string>
#include <string_view>

std::string ShownName(std::string_view Name);
// The same appended to Out, whose room can serve every name of a run.
void AppendShownName(std::string_view Name, std::string& Out);

#endif  // TREVANT_LIB_SHOWNNAME_H_
