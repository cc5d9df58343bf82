/*
 * Converts code page text to UTF-8 in two steps, from the page to UTF-16 in wide_ and from there
 * to UTF-8. Open only checks and stores the page's number, so there is no handle to release and
 * the destructor has nothing to do.
 */
#include <windows.h>

#include <string>

#include "lib/utf8.h"
#include "os/codepage.h"

OsCodePage::~OsCodePage() = default;

// A page named by its number, after "cp" or "windows-" when given: cp437,
// CP850, windows-1252, 1252.
bool OsCodePage::Open(std::string_view Name) {
  open_ = false;
  for (std::string_view Prefix : {std::string_view("cp"), std::string_view("windows-")}) {
    // A name no longer than the prefix is left whole, and a bare "cp" then fails the digit test
    // below.
    if (Name.size() <= Prefix.size()) continue;
    bool Same = true;
    for (std::size_t I = 0; I < Prefix.size(); ++I)
      if ((Name[I] | 0x20) != Prefix[I]) Same = false;
    if (Same) Name.remove_prefix(Prefix.size());
  }
  unsigned Page = 0;
  // At most five digits keep Page at 99999 or less, so the sum below cannot overflow.
  if (Name.empty() || Name.size() > 5) return false;
  for (char C : Name) {
    if (C < '0' || C > '9') return false;
    Page = Page * 10 + static_cast<unsigned>(C - '0');
  }
  if (!IsValidCodePage(Page)) return false;
  system_ = Page;
  open_ = true;
  return true;
}

void OsCodePage::Convert(std::string_view Bytes, std::string& Out) {
  // MultiByteToWideChar fails on a length of 0, which would otherwise look like a failed
  // conversion.
  if (Bytes.empty()) return;
  const int N = static_cast<int>(Bytes.size());
  wide_.resize(Bytes.size() * 2 + 2);
  int Got =
      MultiByteToWideChar(static_cast<UINT>(system_), 0, Bytes.data(), N,
                          reinterpret_cast<wchar_t*>(wide_.data()), static_cast<int>(wide_.size()));
  // When the whole call fails, each input byte becomes one U+FFFD, so the output still shows how
  // much text was there.
  if (Got <= 0) {
    for (std::size_t I = 0; I < Bytes.size(); ++I) Out.append("\xEF\xBF\xBD");
    return;
  }
  // Got counts the units written; wide_ is longer, and its tail is not text.
  Out.append(Utf8FromUtf16(std::u16string_view(wide_.data(), static_cast<std::size_t>(Got))));
}
