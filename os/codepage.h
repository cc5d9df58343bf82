// A converter of text in a code page (cp437, cp850, cp1252, ...) to UTF-8
// through the system's own tables: iconv on POSIX, the code pages of
// Windows there. A converter is one thread's: every reader and the committer
// hold their own.
#ifndef TREVANT_OS_CODEPAGE_H_
#define TREVANT_OS_CODEPAGE_H_

#include <cstdint>
#include <string>
#include <string_view>

class OsCodePage {
 public:
  OsCodePage() = default;
  ~OsCodePage();
  OsCodePage(const OsCodePage&) = delete;
  OsCodePage& operator=(const OsCodePage&) = delete;

  // Converts from the code page Name from now on ("cp437", "CP850", ...);
  // false, and nothing to convert with, when the system knows no such page.
  bool Open(std::string_view Name);
  bool IsOpen() const { return open_; }

  // Appends Bytes, text of the code page, to Out as UTF-8; a byte the page
  // gives no character becomes U+FFFD.
  void Convert(std::string_view Bytes, std::string& Out);

 private:
  bool open_ = false;
  // The system's converter: the iconv descriptor on POSIX, the code page's
  // number on Windows.
  std::uintptr_t system_ = 0;
  std::u16string wide_;  // Windows: the text on its way, kept for the next call
};

#endif  // TREVANT_OS_CODEPAGE_H_
