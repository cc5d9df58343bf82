/*
 * Narrows a view of the name, then copies it once with .INT.
 */
#include "lib/docname.h"

std::string DocNameOf(std::string_view Name) {
  std::size_t Stop = Name.rfind('.');
  std::size_t Slash = Name.rfind('\\');
  // Without a backslash, Slash is npos, above any Stop.
  if (Stop != std::string_view::npos && (Slash == std::string_view::npos || Stop > Slash))
    Name = Name.substr(0, Stop);
  std::string Doc;
  Doc.reserve(Name.size() + 4);
  Doc.append(Name).append(".INT");
  return Doc;
}
