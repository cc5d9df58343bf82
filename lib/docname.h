// The name of a source's documentation file: its name up to its last full
// stop (one before the last backslash does not count: x.y\z gives x.y\z.INT),
// then the form's extension (.INT unless told); without a full stop, the
// extension appended. A DOS name, with one full stop at most, is renamed as
// the mask *.INT renames it. Pure and total.
#ifndef TREVANT_LIB_DOCNAME_H_
#define TREVANT_LIB_DOCNAME_H_

#include <string>
#include <string_view>

std::string DocNameOf(std::string_view Name, std::string_view Extension = ".INT");

#endif  // TREVANT_LIB_DOCNAME_H_
