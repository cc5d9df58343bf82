#include "lib/doshu.h"

#include <cstdint>

ShortString PutSlash(ShortString S) {
  int Last = S.At(S.size());
  if (S.empty() || Last == ':' || Last == '\\') return S;
  S.push_back('\\');
  return S;
}

DirStr PredDir(DirStr stDir) {
  stDir = PutSlash(stDir);
  if (stDir.empty()) return stDir;
  std::uint8_t L1 = static_cast<std::uint8_t>(stDir.size() - 1);
  while (L1 > 2 && stDir.At(L1) != '\\') --L1;
  if (L1 > 2) stDir.truncate(L1);
  return stDir;
}

PathStr MaskWildcards(PathStr fn, PathStr fnMask) {
  if (fnMask.empty()) return fn;

  DirStr seDir = PredDir(fn);
  std::uint8_t poFn = 1;
  std::size_t Found = seDir.empty() ? std::string_view::npos : fn.view().find(seDir.view());
  if (Found != std::string_view::npos) {
    poFn = static_cast<std::uint8_t>(Found + 1 + seDir.size());
  } else {
    seDir = DirStr();
  }

  if (fnMask.view().find('.') == std::string_view::npos) fnMask.push_back('.');

  std::uint8_t poMask = 1;
  PathStr neFn;
  while (poMask <= fnMask.size()) {
    int C = fnMask.At(poMask);
    if (C == '.') {
      ++poMask;
      while (fn.At(poFn - 1) != '.' && poFn <= fn.size()) ++poFn;
      neFn.push_back('.');
    } else if (C == '?') {
      if (fn.At(poFn) != -1 && fn.At(poFn) != '.') {
        neFn.push_back(static_cast<char>(fn.At(poFn)));
        ++poFn;
      }
      ++poMask;
    } else if (C == '*') {
      while (fnMask.At(poMask) != '.' && poMask <= fnMask.size()) ++poMask;
      while (fn.At(poFn) != -1 && fn.At(poFn) != '.') {
        neFn.push_back(static_cast<char>(fn.At(poFn)));
        ++poFn;
      }
    } else {
      neFn.push_back(static_cast<char>(C));
      ++poMask;
      if (fn.At(poFn) != '.') ++poFn;
    }
  }

  PathStr Result(seDir);
  Result.append(neFn.view());
  return Result;
}
