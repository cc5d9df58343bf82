// DOS wildcard matching of one file name against a name pattern, on a file
// system that stores long, case-sensitive names. ASCII letters match either
// case; * matches any run (full stops too); ? matches one byte, or nothing when
// only more ? and then a full stop or the end follow; a name without a full
// stop also matches when the name with a full stop appended does.
#ifndef TREVANT_RTL_NAMEMATCH_H_
#define TREVANT_RTL_NAMEMATCH_H_

#include <string_view>

bool NameMatches(std::string_view Name, std::string_view Pattern);

#endif  // TREVANT_RTL_NAMEMATCH_H_
