#include <windows.h>

#include <cstring>
#include <string>
#include <utility>

#include "lib/utf8.h"
#include "os/errormap_win32.h"
#include "os/osfile.h"
#include "os/widepath_win32.h"

namespace {

HANDLE AsHandle(OsHandle H) {
  return reinterpret_cast<HANDLE>(H);
}

OsError Fail(DWORD Err) {
  return {DosErrorFromLastError(Err), static_cast<int>(Err)};
}

OsError LastError() {
  return Fail(::GetLastError());
}

// A folder that could not be opened or entered.
OsError FolderError() {
  DWORD Err = ::GetLastError();
  return {DosFolderErrorFromLastError(Err), static_cast<int>(Err)};
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE Open(const std::wstring& Path, DWORD Access, DWORD Disposition, DWORD Flags) {
  return ::CreateFileW(Path.c_str(), Access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       Disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN | Flags,
                       nullptr);
}

// The identity of an open file: its volume's serial number and its file ID,
// the 128-bit one where the system has it (ReFS needs all of it; its high
// half is folded into the volume), else the 64-bit file index.
bool IdOf(HANDLE F, FileId* Id) {
  FILE_ID_INFO I;
  if (::GetFileInformationByHandleEx(F, FileIdInfo, &I, sizeof I)) {
    std::uint64_t Low = 0, High = 0;
    static_assert(sizeof I.FileId.Identifier == 16);
    std::memcpy(&Low, I.FileId.Identifier, 8);
    std::memcpy(&High, I.FileId.Identifier + 8, 8);
    *Id = {I.VolumeSerialNumber ^ (High * 0x9E3779B97F4A7C15u), Low};
    return true;
  }
  BY_HANDLE_FILE_INFORMATION B;
  if (!::GetFileInformationByHandle(F, &B)) return false;
  *Id = {B.dwVolumeSerialNumber,
         (static_cast<std::uint64_t>(B.nFileIndexHigh) << 32) | B.nFileIndexLow};
  return true;
}

// The file's kind and identity, without following a link when NoFollow is set.
bool Identify(const std::wstring& Path, bool NoFollow, BY_HANDLE_FILE_INFORMATION* Info,
              FileId* Id) {
  DWORD Flags = FILE_FLAG_BACKUP_SEMANTICS | (NoFollow ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
  HANDLE F = ::CreateFileW(Path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, Flags, nullptr);
  if (F == INVALID_HANDLE_VALUE) return false;
  bool Ok = ::GetFileInformationByHandle(F, Info) != 0 && IdOf(F, Id);
  ::CloseHandle(F);
  return Ok;
}

bool IsLink(const BY_HANDLE_FILE_INFORMATION& I) {
  return (I.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ||
         ((I.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && I.nNumberOfLinks > 1);
}

FileStamp StampOf(const BY_HANDLE_FILE_INFORMATION& I, const FileId& Id) {
  const auto Written = static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(I.ftLastWriteTime.dwHighDateTime) << 32) |
      I.ftLastWriteTime.dwLowDateTime);
  return {Id, (static_cast<std::uint64_t>(I.nFileSizeHigh) << 32) | I.nFileSizeLow, Written,
          Written};
}

// The path the system resolves the open folder D to, behind \\?\ and with a
// trailing separator: the names in it are opened by that path, so that a link
// or junction on the way the user typed, switched to another folder while the
// run holds this one, is never followed again. Typed, when the system cannot
// say.
std::wstring FinalPathOf(HANDLE D, const std::wstring& Typed) {
  DWORD N = ::GetFinalPathNameByHandleW(D, nullptr, 0, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (N == 0) return Typed;
  std::wstring P(N, L'\0');
  N = ::GetFinalPathNameByHandleW(D, P.data(), N, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (N == 0 || N >= P.size()) return Typed;
  P.resize(N);
  if (!P.starts_with(L"\\\\?\\")) P = L"\\\\?\\" + P;
  if (P.back() != L'\\') P.push_back(L'\\');
  return P;
}

// A folder open on D, with its full path and identity; D is owned from here on.
OsOpenedFolder FolderOn(HANDLE D, const std::wstring& Full, bool NoLink) {
  OsFile H(reinterpret_cast<OsHandle>(D));
  BY_HANDLE_FILE_INFORMATION Info;
  FileId Id;
  if (!::GetFileInformationByHandle(D, &Info) ||
      (Info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
      (NoLink && (Info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) || !IdOf(D, &Id))
    return {{}, OsError::NotAFolder()};
  return {OsFolder(std::move(H), Utf8FromUtf16(std::u16string(Full.begin(), Full.end())), Id), {}};
}

}  // namespace

bool OsIsShortOfResources(const OsError& E) {
  return E.System == ERROR_TOO_MANY_OPEN_FILES || E.System == ERROR_NOT_ENOUGH_MEMORY ||
         E.System == ERROR_OUTOFMEMORY || E.System == ERROR_NO_SYSTEM_RESOURCES;
}

std::string OsSystemErrorText(int System) {
  wchar_t* Text = nullptr;
  DWORD N = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(System), 0, reinterpret_cast<wchar_t*>(&Text), 0, nullptr);
  if (N == 0 || Text == nullptr) return "System error " + std::to_string(System);
  std::string S = Utf8FromUtf16(std::u16string_view(reinterpret_cast<char16_t*>(Text), N));
  ::LocalFree(Text);
  while (!S.empty() && (S.back() == '\n' || S.back() == '\r' || S.back() == ' ' || S.back() == '.'))
    S.pop_back();
  return S;
}

OsError OsFile::Close() {
  if (h_ == kNoHandle) return {};
  HANDLE H = AsHandle(std::exchange(h_, kNoHandle));
  if (!::CloseHandle(H)) return LastError();
  return {};
}

void OsFile::Abandon() {
  if (h_ != kNoHandle) ::CloseHandle(AsHandle(std::exchange(h_, kNoHandle)));
}

// The folder's full path is taken once, behind \\?\, and the folder is held
// open without sharing its deletion, so that it cannot be renamed or removed
// while the run names files in it.
OsOpenedFolder OsOpenFolder(std::string_view Path) {
  std::wstring Full = WideFilePath(Path, "");
  HANDLE D = ::CreateFileW(Full.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (D == INVALID_HANDLE_VALUE) return {{}, FolderError()};
  return FolderOn(D, FinalPathOf(D, Full), false);
}

// Opened as itself: a reparse point (a symbolic link or junction) is refused.
OsOpenedFolder OsEnterFolder(const OsFolder& In, std::string_view Name) {
  std::wstring Full = WideFilePath(In.Where(), Name) + L"\\";
  HANDLE D = ::CreateFileW(Full.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (D == INVALID_HANDLE_VALUE) return {{}, FolderError()};
  return FolderOn(D, Full, true);
}

OsMade OsMakeFolder(const OsFolder& In, std::string_view Name) {
  if (::CreateDirectoryW(WideFilePath(In.Where(), Name).c_str(), nullptr)) return {};
  DWORD Err = ::GetLastError();
  if (Err == ERROR_ALREADY_EXISTS || Err == ERROR_FILE_EXISTS) return {true, {}};
  return {false, Fail(Err)};
}

OsOpenedFile OsOpenRead(const OsFolder& In, std::string_view Name) {
  OsOpenedFile R;
  HANDLE F = Open(WideFilePath(In.Where(), Name), GENERIC_READ, OPEN_EXISTING, 0);
  if (F == INVALID_HANDLE_VALUE) {
    R.Error = LastError();
    return R;
  }
  OsFile File(reinterpret_cast<OsHandle>(F));
  BY_HANDLE_FILE_INFORMATION Info;
  FileId Id;
  if (::GetFileType(F) != FILE_TYPE_DISK || !::GetFileInformationByHandle(F, &Info) ||
      (Info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || !IdOf(F, &Id)) {
    R.Error = OsError::NotARegularFile();
    return R;
  }
  R.File = std::move(File);
  R.Stamp = StampOf(Info, Id);
  return R;
}

// CREATE_NEW fails on any name that exists, so that nothing already there is
// touched.
OsOpenedFile OsCreateNew(const OsFolder& In, std::string_view Name) {
  OsOpenedFile R;
  HANDLE F = Open(WideFilePath(In.Where(), Name), GENERIC_WRITE, CREATE_NEW, 0);
  if (F == INVALID_HANDLE_VALUE) {
    DWORD Err = ::GetLastError();
    if (Err == ERROR_FILE_EXISTS || Err == ERROR_ALREADY_EXISTS)
      R.Taken = true;
    else
      R.Error = Fail(Err);
    return R;
  }
  OsFile File(reinterpret_cast<OsHandle>(F));
  BY_HANDLE_FILE_INFORMATION Info;
  FileId Id;
  if (!::GetFileInformationByHandle(F, &Info) || !IdOf(F, &Id)) {
    R.Error = LastError();
    return R;
  }
  R.File = std::move(File);
  R.Stamp = StampOf(Info, Id);
  return R;
}

// An existing file is opened as itself, not as what a link names, and kept
// only when it is the very file the look at its name saw (the same volume and
// file index), a plain disk file of one name. It is not emptied: its writer
// cuts it to what it wrote when it is done.
OsOpenedFile OsCreateOver(const OsFolder& In, std::string_view Name, const FileId& Seen) {
  OsOpenedFile R;
  HANDLE F = Open(WideFilePath(In.Where(), Name), GENERIC_WRITE, OPEN_EXISTING,
                  FILE_FLAG_OPEN_REPARSE_POINT);
  if (F == INVALID_HANDLE_VALUE) {
    R.Error = LastError();
    return R;
  }
  OsFile File(reinterpret_cast<OsHandle>(F));
  BY_HANDLE_FILE_INFORMATION Info;
  FileId Id;
  if (!::GetFileInformationByHandle(F, &Info) || !IdOf(F, &Id)) {
    R.Error = LastError();
  } else if (::GetFileType(F) != FILE_TYPE_DISK || Id != Seen ||
             (Info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    R.Error = OsError::NotTheFileSeen(kOpCreate);
  } else if (IsLink(Info)) {
    R.Error = OsError::MoreThanOneName();
  } else {
    R.File = std::move(File);
    R.Stamp = StampOf(Info, Id);
  }
  return R;
}

OsError OsRead(OsHandle H, char* Buf, std::size_t N, std::size_t* Got) {
  DWORD Done = 0;
  if (!::ReadFile(AsHandle(H), Buf, static_cast<DWORD>(N), &Done, nullptr)) {
    DWORD Err = ::GetLastError();
    if (Err == ERROR_BROKEN_PIPE || Err == ERROR_HANDLE_EOF) {  // the writer has gone: the end
      *Got = 0;
      return {};
    }
    return Fail(Err);
  }
  *Got = Done;
  return {};
}

OsError OsWrite(OsHandle H, const char* Buf, std::size_t N, std::size_t* Wrote) {
  std::size_t All = 0;
  if (Wrote == nullptr) Wrote = &All;
  *Wrote = 0;
  while (N > 0) {
    DWORD Chunk = N > (1u << 30) ? (1u << 30) : static_cast<DWORD>(N), Done = 0;
    if (!::WriteFile(AsHandle(H), Buf, Chunk, &Done, nullptr)) return LastError();
    if (Done == 0) return OsError::WriteIncomplete();
    Buf += Done;
    N -= Done;
    *Wrote += Done;
  }
  return {};
}

// Piece by piece: the system's gathering write takes only whole pages of a
// file opened unbuffered.
OsError OsWritePieces(OsHandle H, const OsBytes* Pieces, std::size_t Count, std::size_t* Wrote) {
  *Wrote = 0;
  for (std::size_t I = 0; I < Count; ++I) {
    std::size_t Done = 0;
    OsError E = OsWrite(H, Pieces[I].Data, Pieces[I].Size, &Done);
    *Wrote += Done;
    if (E) return E;
  }
  return {};
}

OsError OsCutAt(OsHandle H, std::uint64_t Length) {
  FILE_END_OF_FILE_INFO End;
  End.EndOfFile.QuadPart = static_cast<LONGLONG>(Length);
  if (!::SetFileInformationByHandle(AsHandle(H), FileEndOfFileInfo, &End, sizeof End))
    return LastError();
  return {};
}

namespace {

// Characters to a console, in pieces the console takes.
OsError WriteConsoleText(HANDLE H, std::u16string_view U) {
  const auto* P = reinterpret_cast<const wchar_t*>(U.data());
  std::size_t Left = U.size();
  while (Left > 0) {
    DWORD Chunk = Left > 16384 ? 16384 : static_cast<DWORD>(Left), Done = 0;
    if (!::WriteConsoleW(H, P, Chunk, &Done, nullptr)) return LastError();
    if (Done == 0) return OsError::WriteIncomplete();
    P += Done;
    Left -= Done;
  }
  return {};
}

}  // namespace

// A console shows characters, not bytes: the UTF-8 of the names goes to it as
// UTF-16, so that every name shows as it is, whatever the console's code page.
OsError OsWriteTerminal(OsHandle H, const char* Buf, std::size_t N) {
  return WriteConsoleText(AsHandle(H), Utf16FromUtf8(std::string_view(Buf, N)));
}

OsHandle OsStdout() {
  return reinterpret_cast<OsHandle>(::GetStdHandle(STD_OUTPUT_HANDLE));
}

bool OsIsTerminal(OsHandle H) {
  DWORD Mode = 0;
  return ::GetConsoleMode(AsHandle(H), &Mode) != 0;
}

// A device name is no file of a folder here: every name is looked at in its
// \\?\ form, so NUL.INT is a file like any other.
NameInfo OsLookUp(const OsFolder& In, std::string_view Name) {
  NameInfo I;
  std::wstring Path = WideFilePath(In.Where(), Name);
  BY_HANDLE_FILE_INFORMATION D;
  if (!Identify(Path, true, &D, &I.Stamp.Id)) return I;
  I.Exists = true;
  I.Link = IsLink(D);
  I.Kind = (D.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? NameKind::kFolder
           : (D.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0  ? NameKind::kOther
                                                                : NameKind::kRegular;
  if ((D.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
      !Identify(Path, false, &D, &I.Stamp.Id))
    return I;
  I.Resolves = true;
  I.Stamp = StampOf(D, I.Stamp.Id);
  return I;
}

namespace {

// How many characters of the full path Full are its root: C:\,
// \\server\share\, or either behind \\?\ (\\?\UNC\ for a share).
std::size_t RootLength(std::wstring_view Full) {
  std::size_t At = 0, Names = 0;
  if (Full.starts_with(L"\\\\?\\UNC\\")) {
    At = 8, Names = 2;
  } else if (Full.starts_with(L"\\\\?\\") || Full.starts_with(L"\\\\.\\")) {
    At = 4;
  } else if (Full.starts_with(L"\\\\")) {
    At = 2, Names = 2;
  }
  if (Names == 0) return Full.substr(At, 3).size() == 3 && Full[At + 1] == L':' ? At + 3 : At;
  for (; Names > 0 && At < Full.size(); --Names) {
    const std::size_t End = Full.find(L'\\', At);
    At = End == Full.npos ? Full.size() : End + 1;
  }
  return At;
}

}  // namespace

// The path the listing opens a specification's folder by, whose names are
// then made one in the other: no name below the root may hold what the
// system's names cannot.
OsFolderPath OsResolveFolderPath(std::string_view Path) {
  OsFolderPath P;
  const std::wstring Full = Path.empty() ? std::wstring() : FullWidePath(Path);
  const std::size_t Root = RootLength(Full);
  for (std::size_t I = Root; I < Full.size(); ++I) {
    if (Full[I] < 0x20 || std::wstring_view(L"<>:\"|?*").find(Full[I]) != std::wstring_view::npos) {
      P.Error = Fail(ERROR_INVALID_NAME);
      return P;
    }
  }
  P.Path = Utf8FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(Full.data()), Root));
  P.Root = P.Path.size();
  P.Path += Utf8FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(Full.data()) + Root,
                                              Full.size() - Root));
  return P;
}

bool OsIsDirectory(std::string_view Path) {
  DWORD A = ::GetFileAttributesW(WidePath(Path).c_str());
  return A != INVALID_FILE_ATTRIBUTES && (A & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Wine gives no volume for a standard handle made from a Unix descriptor: the
// current directory's is taken then, where a redirected log most often is.
bool OsStandardFile(int Which, FileId* Id) {
  HANDLE H = ::GetStdHandle(Which == 1 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  if (H == nullptr || H == INVALID_HANDLE_VALUE || ::GetFileType(H) != FILE_TYPE_DISK ||
      !IdOf(H, Id))
    return false;
  if (Id->Volume == 0) {
    BY_HANDLE_FILE_INFORMATION Here;
    FileId HereId;
    if (Identify(L".", false, &Here, &HereId)) Id->Volume = HereId.Volume;
  }
  return true;
}

// A missing standard handle is never reused by the system for a file: writes
// to it fail, as they must.
void OsReserveStandardHandles() {}

void OsSayOnStderr(std::string_view Line, bool UnixText) {
  HANDLE H = ::GetStdHandle(STD_ERROR_HANDLE);
  if (H == nullptr || H == INVALID_HANDLE_VALUE) return;
  std::string Out(Line);
  Out.append(UnixText ? "\n" : "\r\n");
  DWORD Mode = 0;
  if (::GetConsoleMode(H, &Mode)) {
    WriteConsoleText(H, Utf16FromUtf8(Out));
    return;
  }
  OsWrite(reinterpret_cast<OsHandle>(H), Out.data(), Out.size());
}
