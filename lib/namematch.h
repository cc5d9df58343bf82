// DOS wildcard matching of one file name against a name pattern, on a file
// system that stores long, case-sensitive names. ASCII letters match either
// case; * matches any run (full stops too); ? matches one character, or nothing
// when only more ? and then a full stop or the end follow; a name without a
// full stop also matches when the name with a full stop appended does.
#ifndef TREVANT_LIB_NAMEMATCH_H_
#define TREVANT_LIB_NAMEMATCH_H_

#include <string_view>

// A character is a code point of a name that is UTF-8 throughout (the three
// bytes of a lone surrogate one too), else a byte, as in a DOS code page.
bool NameMatches(std::string_view Name, std::string_view Pattern);

// A character is a UTF-16 unit, or a pair of surrogates: for names as a
// Windows system stores them, which the caller has put in upper case by the
// system's own rule.
bool NameMatches(std::u16string_view Name, std::u16string_view Pattern);

#endif  // TREVANT_LIB_NAMEMATCH_H_
