#include "os/widepath_win32.h"

#include <windows.h>

#include "lib/utf8.h"

std::wstring WidePath(std::string_view Utf8) {
  std::u16string U = Utf16FromUtf8(Utf8);
  std::wstring W(U.begin(), U.end());
  if (W.empty() || W.starts_with(L"\\\\?\\")) return W;
  DWORD N = ::GetFullPathNameW(W.c_str(), 0, nullptr, nullptr);
  if (N < MAX_PATH) return W;
  std::wstring Full(N, L'\0');
  N = ::GetFullPathNameW(W.c_str(), N, Full.data(), nullptr);
  if (N == 0 || N >= Full.size()) return W;
  Full.resize(N);
  if (Full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + Full.substr(2);
  return L"\\\\?\\" + Full;
}
