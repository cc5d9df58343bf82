#include "lib/stringu.h"

char UpperChar(char C) {
  return (C >= 'a' && C <= 'z') ? static_cast<char>(C - 0x20) : C;
}

ShortString UpperString(ShortString S) {
  ShortString R;
  for (std::size_t PosS = 0; PosS < S.size(); ++PosS) R.push_back(UpperChar(S.data()[PosS]));
  return R;
}

ShortString RepeatString(ShortString S, std::uint8_t Count) {
  ShortString RS;
  for (unsigned I = 0; I < Count && RS.size() < ShortString::kCapacity && !S.empty(); ++I)
    RS.append(S.view());
  return RS;
}

std::string_view TrimView(std::string_view S, TPad TypeOTrim, char Ch) {
  std::size_t A = 0, B = S.size();  // the kept bytes are [A, B)
  if (TypeOTrim == OnLeft || TypeOTrim == OnCenter)
    while (A < B && S[A] == Ch) ++A;
  if (TypeOTrim == OnCenter || TypeOTrim == OnRight)
    while (B > A && S[B - 1] == Ch) --B;
  return S.substr(A, B - A);
}

ShortString TrimChar(ShortString S, TPad TypeOTrim, char Ch) {
  return ShortString(TrimView(S.view(), TypeOTrim, Ch));
}

bool StartsUpper(std::string_view S, std::string_view Upper) {
  if (S.size() < Upper.size()) return false;
  for (std::size_t I = 0; I < Upper.size(); ++I)
    if (UpperChar(S[I]) != Upper[I]) return false;
  return true;
}

bool EqualsUpper(std::string_view S, std::string_view Upper) {
  return S.size() == Upper.size() && StartsUpper(S, Upper);
}
