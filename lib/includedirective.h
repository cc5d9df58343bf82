// Whether a line of Pascal is one include directive, and the name it gives:
// {$I name} or {$INCLUDE name}, or the same in (*$ ... *), letters in either
// case, the name bare or in single quotes, the line trimmed of its spaces.
// Pure and total: the switch {$I+}, {$I-} and a macro {$I %NAME%} are none.
#ifndef TREVANT_LIB_INCLUDEDIRECTIVE_H_
#define TREVANT_LIB_INCLUDEDIRECTIVE_H_

#include <cstddef>
#include <string_view>

// Levels of includes followed below the source; one more is not followed.
inline constexpr std::size_t kMaxIncludeDepth = 16;

// The name the line Line includes, as a view into it; empty when the line is
// not an include directive alone.
std::string_view IncludeNameOf(std::string_view Line);

#endif  // TREVANT_LIB_INCLUDEDIRECTIVE_H_
