/*
 * Converts UTF-8 paths to wide strings, has the system make them full where needed, and only then
 * adds \\?\, since dots and slashes are not resolved behind it. A path the system cannot make full
 * is used as typed.
 */
#include "os/widepath_win32.h"

#include <windows.h>

#include "lib/utf8.h"

namespace {

std::wstring Wide(std::string_view Utf8) {
  std::u16string U = Utf16FromUtf8(Utf8);
  return std::wstring(U.begin(), U.end());
}

// A full path behind the prefix that turns the system's rewriting of it off.
std::wstring Verbatim(const std::wstring& Full) {
  // The longer prefixes are tested first, as they too begin with \\; \\server\share becomes
  // \\?\UNC\server\share.
  if (Full.starts_with(L"\\\\?\\")) return Full;
  if (Full.starts_with(L"\\\\.\\")) return L"\\\\?\\" + Full.substr(4);
  if (Full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + Full.substr(2);
  return L"\\\\?\\" + Full;
}

std::wstring FullPathOf(const std::wstring& W) {
  DWORD N = ::GetFullPathNameW(W.c_str(), 0, nullptr, nullptr);
  if (N == 0) return W;
  std::wstring Full(N, L'\0');
  N = ::GetFullPathNameW(W.c_str(), N, Full.data(), nullptr);
  // On success N leaves out the null; N at or above the buffer's size means the path outgrew it.
  if (N == 0 || N >= Full.size()) return W;
  Full.resize(N);
  return Full;
}

}  // namespace

std::wstring WidePath(std::string_view Utf8) {
  std::wstring W = Wide(Utf8);
  if (W.empty() || W.starts_with(L"\\\\?\\")) return W;
  DWORD N = ::GetFullPathNameW(W.c_str(), 0, nullptr, nullptr);
  // N counts the null, so 259 characters give 260 and take the prefix.
  if (N < MAX_PATH) return W;
  return Verbatim(FullPathOf(W));
}

std::wstring FullWidePath(std::string_view Utf8) {
  std::wstring W = Wide(Utf8);
  return W.starts_with(L"\\\\?\\") ? W : FullPathOf(W);
}

std::wstring WideFilePath(std::string_view Dir, std::string_view Name) {
  std::wstring D;
  if (Dir.empty()) {
    DWORD N = ::GetCurrentDirectoryW(0, nullptr);
    D.resize(N);
    N = ::GetCurrentDirectoryW(N, D.data());
    D.resize(N);
  } else {
    D = FullWidePath(Dir);
  }
  if (!D.empty() && D.back() != L'\\' && D.back() != L'/') D.push_back(L'\\');
  return Verbatim(D) + Wide(Name);
}
