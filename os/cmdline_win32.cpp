#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include "lib/utf8.h"
#include "os/cmdline.h"

// The C run-time must not expand wildcards: a specification reaches the
// search as typed.
extern "C" {
int _dowildcard = 0;
}

// The system's own rules split the wide command line: quotes group, and
// backslashes before a quote escape it. The program name is not a word.
CommandWordList CommandWords(int, char**) {
  CommandWordList L;
  int N = 0;
  LPWSTR* Args = ::CommandLineToArgvW(::GetCommandLineW(), &N);
  if (Args == nullptr) return L;
  std::vector<std::size_t> Ends;
  for (int I = 1; I < N; ++I) {
    L.Storage += Utf8FromUtf16(reinterpret_cast<const char16_t*>(Args[I]));
    Ends.push_back(L.Storage.size());
  }
  ::LocalFree(Args);
  // The views are made once the storage no longer grows.
  std::size_t From = 0;
  for (std::size_t End : Ends) {
    L.Words.push_back(std::string_view(L.Storage).substr(From, End - From));
    From = End;
  }
  return L;
}

std::string_view HelpSwitch() {
  return "/?";
}

bool LooksLikeSwitch(std::string_view Word) {
  return Word.size() > 1 && Word[0] == '/' && Word.find_first_of("/\\:", 1) == Word.npos;
}

std::string Quoted(std::string_view Spec) {
  std::string Q(1, '"');
  Q.append(Spec).push_back('"');
  return Q;
}

std::string_view ExampleSpec() {
  return "src\\*.PAS";
}

std::string_view QuotingAdvice() {
  return "The prompt passes wildcards to the tool as typed, and the tool matches them.\n"
         "Quote a FILESPEC that holds spaces: \"my src\\*.PAS\".";
}

std::string_view ManualPointer() {
  return "The manual is trevant.html, beside trevant.exe.";
}

std::string CurrentFolderPath() {
  DWORD N = GetCurrentDirectoryW(0, nullptr);
  if (N == 0) return {};
  std::u16string W(N, u'\0');
  DWORD Got = GetCurrentDirectoryW(N, reinterpret_cast<wchar_t*>(W.data()));
  if (Got == 0 || Got >= N) return {};
  W.resize(Got);
  return Utf8FromUtf16(W);
}
