// The name of a source's documentation file: the source's name up to its last
// full stop, then .INT; a name without a full stop gets .INT appended. A full
// stop before the last backslash is part of a directory and does not count,
// so x.y\z gives x.y\z.INT. A DOS name, with one full stop at most, is renamed
// as the mask *.INT renames it. Pure and total.
#ifndef TREVANT_LIB_DOCNAME_H_
#define TREVANT_LIB_DOCNAME_H_

#include <string>
#include <string_view>

std::string DocNameOf(std::string_view Name);

#endif  // TREVANT_LIB_DOCNAME_H_
