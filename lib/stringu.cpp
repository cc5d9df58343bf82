/*
 * Builds new bounded strings from the arguments; trimming goes through TrimView.
 */
#include "lib/stringu.h"

ShortString UpperString(ShortString S) {
  ShortString R;
  for (std::size_t PosS = 0; PosS < S.size(); ++PosS) R.push_back(UpperChar(S.data()[PosS]));
  return R;
}

ShortString RepeatString(ShortString S, std::uint8_t Count) {
  ShortString RS;
  // Stops once the result is full: "abc" times 100 ends after 85 rounds, at 255 bytes.
  for (unsigned I = 0; I < Count && RS.size() < ShortString::kCapacity && !S.empty(); ++I)
    RS.append(S.view());
  return RS;
}

ShortString TrimChar(ShortString S, TPad TypeOTrim, char Ch) {
  return ShortString(TrimView(S.view(), TypeOTrim, Ch));
}
