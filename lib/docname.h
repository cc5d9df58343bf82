// The name of a source's documentation file: its name up to its last full
// stop (one before the last backslash does not count: x.y\z gives x.y\z.INT),
// then .INT; without a full stop, .INT appended. A DOS name, with one full stop
// at most, is renamed as the mask *.INT renames it. Pure and total.
#ifndef TREVANT_LIB_DOCNAME_H_
#define TREVANT_LIB_DOCNAME_H_

#include <string>
#include <string_view>

std::string DocNameOf(std::string_view Name);

#endif  // TREVANT_LIB_DOCNAME_H_
