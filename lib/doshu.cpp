#include "lib/doshu.h"

#include <cstddef>
#include <cstdint>

namespace {

// The routines are written once over the string kinds: a bounded kind cuts
// each value to its bound as it is stored, LongString keeps it whole. Path is
// the kind of a name, Dir of its directory part; Pos counts positions, an
// 8-bit counter for the bounded kinds as DOS had it.
template <class S>
S PutSlashOf(S s) {
  int Last = s.At(s.size());
  if (s.empty() || Last == ':' || Last == '\\') return s;
  s.push_back('\\');
  return s;
}

template <class Dir, class Pos>
Dir PredDirOf(Dir stDir) {
  stDir = PutSlashOf(stDir);
  if (stDir.empty()) return stDir;
  Pos L1 = static_cast<Pos>(stDir.size() - 1);
  while (L1 > 2 && stDir.At(L1) != '\\') --L1;
  if (L1 > 2) stDir.truncate(L1);
  return stDir;
}

template <class Path, class Dir, class Pos>
Path MaskWildcardsOf(const Path& fn, Path fnMask) {
  if (fnMask.empty()) return fn;

  Dir seDir = PredDirOf<Dir, Pos>(Dir(fn.view()));
  Pos poFn = 1;
  std::size_t Found = seDir.empty() ? std::string_view::npos : fn.view().find(seDir.view());
  if (Found != std::string_view::npos) {
    poFn = static_cast<Pos>(Found + 1 + seDir.size());
  } else {
    seDir = Dir();
  }

  if (fnMask.view().find('.') == std::string_view::npos) fnMask.push_back('.');

  Pos poMask = 1;
  Path neFn;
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

  Path Result(seDir.view());
  Result.append(neFn.view());
  return Result;
}

}  // namespace

ShortString PutSlash(ShortString S) {
  return PutSlashOf(S);
}

DirStr PredDir(DirStr stDir) {
  return PredDirOf<DirStr, std::uint8_t>(stDir);
}

PathStr MaskWildcards(PathStr fn, PathStr fnMask) {
  return MaskWildcardsOf<PathStr, DirStr, std::uint8_t>(fn, fnMask);
}

LongString MaskWildcards(const LongString& fn, const LongString& fnMask) {
  return MaskWildcardsOf<LongString, LongString, std::size_t>(fn, fnMask);
}
