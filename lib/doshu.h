// DOS path helpers: trailing backslash, parent directory, and renaming a file
// name field by field with a DOS wildcard mask. Pure and total. The backslash
// is the only directory separator; a forward slash is an ordinary byte.
#ifndef TREVANT_LIB_DOSHU_H_
#define TREVANT_LIB_DOSHU_H_

#include "lib/bounded_string.h"

// S with a backslash appended, unless S is empty or ends in a colon or backslash.
ShortString PutSlash(ShortString S);

// The parent directory with a trailing backslash; a drive root is its own parent.
DirStr PredDir(DirStr stDir);

// fn renamed by fnMask (* copies the rest of a field, ? one byte, a literal
// replaces one byte, a full stop skips to the next field), keeping fn's directory.
PathStr MaskWildcards(PathStr fn, PathStr fnMask);

// The same renaming of a name of any length: no value is cut on the way, so
// the directory part and the fields are those of the whole name.
LongString MaskWildcards(const LongString& fn, const LongString& fnMask);

#endif  // TREVANT_LIB_DOSHU_H_
