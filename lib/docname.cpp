/*
 * Narrows a view of the name, then appends the extension in a new string.
 */
#include "lib/docname.h"

std::string DocNameOf(std::string_view Name, std::string_view Extension) {
  std::size_t Stop = Name.rfind('.');
  std::size_t Slash = Name.rfind('\\');
  // In x.y\z, Stop 1 is below Slash 3, so nothing is cut.
  if (Stop != std::string_view::npos && (Slash == std::string_view::npos || Stop > Slash))
    Name = Name.substr(0, Stop);
  std::string Doc;
  Doc.reserve(Name.size() + Extension.size());
  Doc.append(Name).append(Extension);
  return Doc;
}
