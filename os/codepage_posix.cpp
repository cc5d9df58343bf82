/*
 * Converts code page text to UTF-8 through one iconv descriptor, kept as an integer in system_ and
 * owned while open_ is true. Open must succeed before Convert is called.
 */
#include <iconv.h>

#include <cerrno>
#include <string>

#include "os/codepage.h"

OsCodePage::~OsCodePage() {
  if (open_) iconv_close(reinterpret_cast<iconv_t>(system_));
}

bool OsCodePage::Open(std::string_view Name) {
  // The old descriptor goes first, and open_ stays false unless iconv_open succeeds, so none is
  // closed twice.
  if (open_) iconv_close(reinterpret_cast<iconv_t>(system_));
  open_ = false;
  iconv_t Cd = iconv_open("UTF-8", std::string(Name).c_str());
  if (Cd == reinterpret_cast<iconv_t>(-1)) return false;
  system_ = reinterpret_cast<std::uintptr_t>(Cd);
  open_ = true;
  return true;
}

void OsCodePage::Convert(std::string_view Bytes, std::string& Out) {
  iconv_t Cd = reinterpret_cast<iconv_t>(system_);
  // Returns the descriptor to its initial state, so nothing of an earlier call carries over.
  iconv(Cd, nullptr, nullptr, nullptr, nullptr);
  char* In = const_cast<char*>(Bytes.data());
  std::size_t InLeft = Bytes.size();
  while (InLeft > 0) {
    const std::size_t At = Out.size();
    // Room for four bytes per input byte and 16 more: 3 bytes left give 28. The unused part is cut
    // off after the call.
    Out.resize(At + InLeft * 4 + 16);
    char* To = Out.data() + At;
    std::size_t ToLeft = Out.size() - At;
    const std::size_t R = iconv(Cd, &In, &InLeft, &To, &ToLeft);
    // Saved at once, since the resize below may change errno.
    const int Why = errno;
    Out.resize(Out.size() - ToLeft);
    // After E2BIG the loop goes on with fresh room; after success InLeft is 0 and it ends.
    if (R != static_cast<std::size_t>(-1) || Why == E2BIG) continue;
    // A byte with no character, or a sequence cut short: U+FFFD for a byte.
    Out.append("\xEF\xBF\xBD");
    ++In;
    --InLeft;
    iconv(Cd, nullptr, nullptr, nullptr, nullptr);
  }
}
