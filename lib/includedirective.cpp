#include "lib/includedirective.h"

#include "lib/stringu.h"

namespace {

bool IsBlank(char C) {
  return C == ' ' || C == '\t';
}

bool IsLetter(char C) {
  return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z');
}

std::string_view TrimBlanks(std::string_view S) {
  while (!S.empty() && IsBlank(S.front())) S.remove_prefix(1);
  while (!S.empty() && IsBlank(S.back())) S.remove_suffix(1);
  return S;
}

}  // namespace

std::string_view IncludeNameOf(std::string_view Line) {
  std::string_view T = TrimView(Line, OnCenter, ' ');
  std::string_view Inner;
  if (T.starts_with("{$") && T.ends_with("}")) {
    Inner = T.substr(2, T.size() - 3);
    // A brace that closes earlier ends the directive before the line does.
    if (Inner.find('}') != std::string_view::npos) return {};
  } else if (T.starts_with("(*$") && T.size() >= 5 && T.ends_with("*)")) {
    Inner = T.substr(3, T.size() - 5);
    if (Inner.find("*)") != std::string_view::npos) return {};
  } else {
    return {};
  }
  std::size_t Word = 0;
  while (Word < Inner.size() && IsLetter(Inner[Word])) ++Word;
  if (!EqualsUpper(Inner.substr(0, Word), "I") && !EqualsUpper(Inner.substr(0, Word), "INCLUDE"))
    return {};
  std::string_view Rest = Inner.substr(Word);
  // The name is set apart from the word by blanks or its quote: {$I+} and
  // {$IFDEF X} are other directives.
  if (Rest.empty() || !(IsBlank(Rest[0]) || Rest[0] == '\'')) return {};
  Rest = TrimBlanks(Rest);
  if (Rest.size() >= 3 && Rest.front() == '\'' && Rest.back() == '\'') {
    std::string_view Name = Rest.substr(1, Rest.size() - 2);
    return Name.find('\'') == std::string_view::npos ? Name : std::string_view();
  }
  if (Rest.empty() || Rest[0] == '%' || Rest == "+" || Rest == "-") return {};
  for (char C : Rest)
    if (IsBlank(C) || C == '\'') return {};
  return Rest;
}
