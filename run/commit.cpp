#include "run/commit.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <utility>

#include "lib/docname.h"
#include "lib/runerror.h"
#include "lib/shownname.h"
#include "lib/stringu.h"
#include "os/breaknote.h"
#include "os/dirlist.h"
#include "os/processors.h"
#include "run/reader.h"

namespace {

[[noreturn]] void Fail(OsError E, FileUnit Unit, IoOp Op) {
  throw RunErrorAt(E, Unit, Op);
}

void WriteNumber(TextOut& Out, std::int32_t N) {
  char Digits[16];
  auto R = std::to_chars(Digits, Digits + sizeof Digits, N);
  Out.Write(std::string_view(Digits, static_cast<std::size_t>(R.ptr - Digits)));
}

// The newest time the contents of the source of S, or of a file it
// included, were written: a documentation file not older is up to date.
std::int64_t NewestOf(const SourceOutcome& S) {
  std::int64_t Newest = S.Stamp.Modified;
  for (const IncludeLook& L : S.Included.Looks)
    if (L.Is == IncludeLook::kRegular) Newest = std::max(Newest, L.Stamp.Modified);
  return Newest;
}

// How many readers a run over L has: none with one processor or a listing
// of one file; else as many as the budget lends, after the committer's own
// share: the folders on its way are lent first, so that which folders a run
// holds never depends on its readers.
std::size_t ReadersFor(const Listing& L, DescriptorBudget& Budget) {
  std::size_t Processors = OsProcessors();
  if (L.Names.size() < 2 || Processors < 2) return 0;
  return Budget.LendReaders(Processors - 1);
}

}  // namespace

Committer::Committer(Run& R) : run_(R), writers_(R) {}

std::string_view Committer::DocBelow(const ListedFolder& F) {
  return DocBelowOf(run_.Found, run_.Parents, F, doc_below_);
}

void Committer::StartIn(OsFolder Root, std::string_view Named) {
  dest_.StartIn(std::move(Root));
  doc_prefix_.assign(Named);
  if (DirSeparators().find(Named.back()) == std::string_view::npos)
    doc_prefix_.push_back(DirSeparators()[0]);
}

// Over a tree, the committer keeps the two folders above each source folder
// and documentation folder open as well, when the budget lends them: going on
// to the next folder then enters only the folders after those it shares with
// the last, about one a folder, rather than every folder on the way.
// With includes followed, the folders entered on the way to them come next:
// most sources of a folder include from the same few.
void Committer::HoldWays() {
  if (run_.Options.Recursive) {
    const std::size_t Levels = run_.Budget.LendWayLevels();
    sources_.Hold(Levels);
    dest_.Hold(Levels);
  }
  if (run_.Options.Includes) includes_.HoldFolders(run_.Budget.LendIncludeFolders(1));
}

void Committer::DocumentMatches(std::span<const std::string_view> WildCards) {
  Run& R = run_;
  TextOut& Con = R.Con;
  const Listing& Found = R.Found;
  R.Guard.HasStdout = OsStandardFile(1, &R.Guard.StdoutId);
  R.Guard.HasStderr = OsStandardFile(2, &R.Guard.StderrId);
  R.Guard.Written.Clear();
  R.Guard.Written.Reserve(Found.Names.size());
  // Every role knows the run's documentation files before the first is
  // written, so that none of them is read as an include.
  if (R.Options.Includes)
    R.Docs.Collect(Found, dest_.Root(), dest_.RootId(), DocExtensionOf(R.Options.Form), &R.Parents);
  HoldWays();
  const std::size_t Readers = ReadersFor(Found, R.Budget);
  const std::size_t ReaderFolders =
      R.Options.Includes && Readers > 0 ? R.Budget.LendIncludeFolders(Readers) : 0;
  // Readers ahead, when the machine lends them; the committer commits every file.
  ReadAhead Ahead(Found.Names.size(), Readers, [&R, ReaderFolders] {
    return std::make_unique<SourceReader>(std::as_const(R), ReaderFolders);
  });
  for (R.Place.Spec = 0; R.Place.Spec < Found.Specs.size(); ++R.Place.Spec) {
    const ListedSpec& Spec = Found.Specs[R.Place.Spec];
    if (Spec.Error) {
      for (const auto& [Which, Below] : Found.FailedBelow)
        if (Which == R.Place.Spec) R.Place.Folder.assign(Spec.Dir).append(Below);
      throw RunErrorAt(Spec.Error, kSearchUnit, Spec.ErrorOp);
    }
    // A specification whose every match an earlier one had is no mistake.
    if (Spec.FirstFolder == Spec.EndFolder && Spec.Repeats == 0) {
      ++R.NotDone;
      SayAboutNoMatch(Spec, WildCards[R.Place.Spec], R.Options.Recursive,
                      R.Place.Spec != 0 && !R.Options.AfterDashes, R.Say);
    }
    R.NotDone += Spec.Unopened.size();
    for (const auto& [Path, Why] : Spec.Unopened)
      SayAboutUnopenedFolder(Spec.Dir, Path, Why, R.Say);
    for (std::size_t F = Spec.FirstFolder; F < Spec.EndFolder; ++F) {
      const ListedFolder& Folder = Found.Folders[F];
      Skip FolderSkip = dest_.GoTo(DocBelow(Folder));
      for (std::size_t I = Folder.First; I < Folder.End; ++I) DocumentOne(Ahead, F, I, FolderSkip);
    }
  }
  if (R.Options.Index) WriteIndex();
  Con.WriteLn();
  Con.WriteLn();
  Con.Write("Total functions/procedures:");
  WriteNumber(Con, R.TotalFuncs);
  Con.WriteLn();
  if (!R.Options.DepsFile.empty()) WriteDeps();
}

// The rule of the file just documented from the source of S, in the listed
// folder F: the documentation file and its source by the names the run
// shows, then each file the source included, once, below the folder it was
// found in as the user named it.
void Committer::AddRule(std::size_t F, const SourceOutcome& S) {
  const ListedSpec& Spec = run_.Found.Specs[run_.Found.Folders[F].Spec];
  deps_.Start(run_.Place.Dest, run_.Place.Source);
  const std::vector<IncludeLook>& Looks = S.Included.Looks;
  for (std::size_t I = 0; I < Looks.size(); ++I) {
    const IncludeLook& L = Looks[I];
    if (L.Is != IncludeLook::kRegular) continue;
    bool Seen = false;
    for (std::size_t J = 0; J < I && !Seen; ++J)
      Seen = Looks[J].Is == IncludeLook::kRegular && Looks[J].Base == L.Base &&
             Looks[J].Path == L.Path;
    if (Seen) continue;
    deps_.Add(L.Base == 0 ? Spec.Dir : run_.IncludeDirNames[L.Base - 1], L.Path);
  }
  deps_.End();
}

// Whether Name in the folder of identity Id is a match of the run: a source
// (of one name, or it would be a link) is found by its folder and name.
bool Committer::IsSourceOfRun(const FileId& Id, std::string_view Name) const {
  const Listing& L = run_.Found;
  const bool Fold = NamesFoldCase();
  auto Same = [Fold](std::string_view A, std::string_view B) {
    return Fold ? EqualsFolded(A, B) : A == B;
  };
  for (const ListedFolder& F : L.Folders) {
    if (!(F.Id == Id)) continue;
    for (std::size_t I = F.First; I < F.End; ++I)
      if (Same(L.Names[I], Name)) return true;
  }
  return false;
}

// Whether the file Name of In, of identity Id, holds Want already.
bool Committer::HoldsAlready(const OsFolder& In, std::string_view Name, const FileId& Id,
                             std::string_view Want) {
  OsOpenedFile F = OsOpenRead(In, Name);
  if (F.Error || !(F.Stamp.Id == Id)) return false;
  shown_.resize(Want.size() + 1);
  std::size_t Have = 0;
  for (std::size_t Got = 1; Got != 0 && Have < shown_.size(); Have += Got)
    if (OsRead(F.File.Get(), shown_.data() + Have, shown_.size() - Have, &Got)) return false;
  return Have == Want.size() && std::string_view(shown_).substr(0, Have) == Want;
}

// Opens FO on the file Name of In, shown as run_.Place.Dest, to write it: a
// new name is created at once; a name that exists is looked at, and Look,
// given what it leads to, may skip it or leave it as it is; otherwise the
// very file looked at is opened over. From the create (which may open a file
// there to write it over) until the file is closed, a break says that the
// file is incomplete: the line is set first, since a break may come the
// moment the create returns, and it is cleared when no file is opened.
template <class LookFn>
Committer::Taken Committer::CreateOrOver(const OsFolder& In, std::string_view Name, LookFn&& Look) {
  OsSetBreakNote(BreakLine(run_.Place.Dest, said_), run_.Options.Text == LineEnds::kUnix);
  OsOpenedFile D = OsCreateNew(In, Name);
  if (D.Taken) {
    const NameInfo I = OsLookUp(In, Name);
    const Taken T = Look(I);
    if (T.Why != Skip::kNone || T.Leave) {
      OsClearBreakNote();
      return T;
    }
    D = OsCreateOver(In, Name, I.Stamp.Id);
  }
  if (D.Error) {
    OsClearBreakNote();
    Fail(D.Error, kDocUnit, kOpCreate);
  }
  run_.Guard.Written.Add(D.Stamp.Id);
  FO.Open(std::move(D.File), D.Stamp.Size);
  return {};
}

// Writes Text into the file Name of In, shown as run_.Place.Dest, as a
// documentation file is written: created, or opened over a name taken only
// when it is the very file looked at, a file this run may write and no
// source of the run. With Keep, a file that holds Text already is left as
// it is. Gives the skip when there is one, nothing written.
Skip Committer::WriteRunFile(const OsFolder& In, std::string_view Name, std::string_view Text,
                             bool Keep) {
  const Taken T = CreateOrOver(In, Name, [&](const NameInfo& I) {
    Taken A{ExistingSkip(run_.Guard, I, nullptr)};
    if (A.Why == Skip::kNone && IsSourceOfRun(In.Id(), Name)) A.Why = Skip::kSource;
    A.Leave = A.Why == Skip::kNone && Keep && I.Kind == NameKind::kRegular && !I.Link &&
              I.Stamp.Size == Text.size() && HoldsAlready(In, Name, I.Stamp.Id, Text);
    return A;
  });
  if (T.Why != Skip::kNone || T.Leave) return T.Why;
  FO.Write(Text);
  FO.Close();
  OsClearBreakNote();
  return Skip::kNone;
}

// The file of --deps, in the folder its name gives (which is not made).
void Committer::WriteDeps() {
  const std::string_view Path = run_.Options.DepsFile;
  const std::string_view Dir = Path.substr(0, DirPartSize(Path, DirSeparators()));
  const std::string_view Name = Path.substr(Dir.size());
  run_.Place.Source.clear();
  run_.Place.Dest.assign(Path);
  OsOpenedFolder In = OsOpenFolder(Dir);
  if (In.Error) Fail(In.Error, kDocUnit, kOpCreate);
  // With -u, rules that are already there are left as they are.
  if (Skip K = WriteRunFile(In.Folder, Name, deps_.Text(), run_.Options.Update); K != Skip::kNone) {
    SayAboutDepsSkip(Path, SkipWords(K), run_.Say);
    ++run_.NotDone;
  }
}

// The whole progress line of match I (in the listed folder F), written here
// alone: the names first, so that a failure's line follows them; then the
// count or the skip; then what the source showed of itself, on standard
// error. FolderSkip: the skip the documentation folder's way gives.
void Committer::DocumentOne(ReadAhead& Ahead, std::size_t F, std::size_t I, Skip FolderSkip) {
  Run& R = run_;
  const ListedFolder& Folder = R.Found.Folders[F];
  const std::string_view Name = R.Found.Names[I];
  // The documentation file's name (lib/docname).
  const std::string DestFile = DocNameOf(Name, DocExtensionOf(R.Options.Form));
  const std::string_view Below = R.Found.BelowOf(Folder);
  R.Place.Source.assign(R.Found.Specs[Folder.Spec].Dir).append(Below).append(Name);
  R.Place.Dest.assign(doc_prefix_).append(DocBelow(Folder)).append(DestFile);
  shown_.clear();
  AppendShownName(Below, shown_);
  AppendShownName(Name, shown_);
  shown_.append(" -=> ");
  AppendShownName(R.Place.Dest, shown_);
  R.Con.Write(shown_);
  // The names go out before the file's work begins, so that a break in it
  // leaves them last on standard output, whatever standard output is.
  R.Con.Flush();
  Committed C;
  C.Why = NameSkip(DestFile);
  if (C.Why == Skip::kNone) C.Why = FolderSkip;
  // Rather than wait for a reader still at work on a file that will be
  // skipped, the committer looks at the names first.
  if (C.Why == Skip::kNone && !Ahead.Ready(I)) C.Why = SkipBeforeOpen(F, Name, DestFile);
  if (C.Why != Skip::kNone) {
    Ahead.Drop(I);
  } else {
    C = GrabInterface(F, Name, DestFile, Ahead.Take(I));
  }
  Ahead.Done(I);
  if (C.Why == Skip::kNone) {
    R.Con.Write("  Functions/Procedures:");
    WriteNumber(R.Con, C.Extract.ThisFuncs);
  } else {
    R.Con.Write(SkipWords(C.Why));
  }
  R.Con.WriteLn();
  // --strict counts an include that could not be opened: its file is short.
  R.NotDone += C.Unopened;
  if (C.Why != Skip::kNone) {
    ++R.NotDone;
    // Quiet, the skip is said on standard error instead, so that no unit
    // goes missing without a word.
    if (R.Options.Quiet) SayAboutSkip(R.Place.Source, R.Place.Dest, SkipWords(C.Why), said_, R.Say);
    return;
  }
  if (R.Options.Index) {
    IndexEntry& E = index_.emplace_back();
    E.Doc = R.Place.Dest;
    E.Source = R.Place.Source;
    E.Titles = std::move(C.Titles);
    if (R.Options.Form != DocForm::kMarkdown) E.Titles.Unit = DestFile;
    E.Blocks = C.Extract.Blocks;
    E.Funcs = C.Extract.ThisFuncs;
  }
  // Quiet, the notes are counted but not said.
  const SayFn& Say = R.Options.Quiet ? silent_ : R.Say;
  SourceReport Report{R.Place.Source, R.Place.Dest, C.Facts, &C.Extract, C.NotUtf8, &R.Notes};
  const std::size_t Before = R.Notes.Total();
  SayAboutSource(Report, said_, Say);
  SayAboutIncludes(R.Place.Source, C.Unfollowed, said_, Say, R.Notes);
  // --strict=notes counts every note as well.
  if (R.Options.StrictNotes) R.NotDone += R.Notes.Total() - Before;
}

// Folders are made only for a file that will be written; the file is opened
// as CreateOrOver opens it. With -u, when NotBefore is set, a regular file
// there whose contents are not older than NotBefore is left as it is: what
// the source gives goes nowhere.
Skip Committer::OpenDest(std::string_view OutFile, const FileId& Source,
                         const std::int64_t* NotBefore) {
  left_ = false;
  if (!dest_.Entered()) {
    if (Skip K = dest_.Make(); K != Skip::kNone) return K;
  }
  const Taken T = CreateOrOver(dest_.Folder(), OutFile, [&](const NameInfo& I) {
    Taken A{ExistingSkip(run_.Guard, I, &Source)};
    A.Leave = A.Why == Skip::kNone && NotBefore != nullptr && run_.Options.Update &&
              I.Kind == NameKind::kRegular && !I.Link && I.Stamp.Modified >= *NotBefore;
    if (A.Leave) {
      left_id_ = I.Stamp.Id;
      left_modified_ = I.Stamp.Modified;
    }
    return A;
  });
  left_ = T.Leave;
  if (left_) FO.AssignNowhere();
  return T.Why;
}

// A destination that must not be written is reported as such even when its
// source cannot be opened, decided from what the names lead to: the source's
// own name in its own folder is the source, whatever a look at it can tell.
Skip Committer::SkipUnopened(std::string_view Name, std::string_view OutFile,
                             bool SourceFolderHeld) const {
  if (!dest_.Entered()) return Skip::kNone;
  if (SourceFolderHeld && OutFile == Name && sources_.Folder().Id() == dest_.FolderId())
    return Skip::kSource;
  // A free name gives no skip: the source need not be looked at.
  NameInfo D = OsLookUp(dest_.Folder(), OutFile);
  if (!D.Exists) return Skip::kNone;
  NameInfo S = SourceFolderHeld ? OsLookUp(sources_.Folder(), Name) : NameInfo();
  return ExistingSkip(run_.Guard, D, S.Resolves ? &S.Stamp.Id : nullptr);
}

// Where the committer looks for the includes of the sources of the listed
// folder F: as a reader does, and besides never reading a file this run has
// written, and ending the run when the system is out of descriptors.
IncludePlace Committer::CommitterPlace(std::size_t F) const {
  IncludePlace P = IncludePlaceOf(run_.Found, F, sources_, run_.IncludeDirs, &run_.Docs);
  P.Written = &run_.Guard.Written;
  P.Committer = true;
  return P;
}

// A prepared file is used only while the source's name, looked at now,
// still leads to the very file the reader read, unchanged, and not to one
// this run has written since: a one-thread run would read that file now.
// With includes followed, every name the reader looked at for them must
// show the same now, and no file it read may be one this run has written or
// the documentation file OutFile, which a one-thread run empties first.
bool Committer::StillTheSource(std::size_t F, std::string_view Name, std::string_view OutFile,
                               const Prepared& P) {
  const Guarded& Guard = run_.Guard;
  NameInfo Now = OsLookUp(sources_.Folder(), Name);
  if (!Now.Resolves || Now.Stamp != P.Outcome.Stamp || Guard.Written.Contains(Now.Stamp.Id))
    return false;
  if (!run_.Options.Includes || P.Outcome.Included.Looks.empty()) return true;
  NameInfo Dest = dest_.Entered() ? OsLookUp(dest_.Folder(), OutFile) : NameInfo();
  for (const IncludeLook& L : P.Outcome.Included.Looks) {
    if (L.Is != IncludeLook::kRegular) continue;
    if (Guard.Written.Contains(L.Stamp.Id) || (Dest.Resolves && Dest.Stamp.Id == L.Stamp.Id))
      return false;
  }
  return includes_.Unchanged(CommitterPlace(F), P.Outcome.Included);
}

Skip Committer::SkipBeforeOpen(std::size_t F, std::string_view Name, std::string_view OutFile) {
  return SkipUnopened(Name, OutFile, !sources_.Enter(run_.Found, F));
}

Committed Committer::GrabInterface(std::size_t F, std::string_view Name, std::string_view OutFile,
                                   const Prepared* P) {
  Committed C;
  const OsError FolderError = sources_.Enter(run_.Found, F);
  if (FolderError || (P != nullptr && !StillTheSource(F, Name, OutFile, *P))) P = nullptr;
  const SourceOutcome* S = nullptr;
  SourceOutcome Own;
  if (P != nullptr) {
    S = &P->Outcome;
    // What the source includes is known: the file is left when it is not
    // older than any of them.
    const std::int64_t Newest = NewestOf(*S);
    C.Why = OpenDest(OutFile, S->Stamp.Id, &Newest);
    if (C.Why != Skip::kNone) return C;
    // The folders its includes were found in are held as the committer's
    // own reading, after the create, would hold them.
    if (run_.Options.Includes) includes_.Remember(CommitterPlace(F), S->Included);
    // What the reader met is met now, in the file's turn, after the writes
    // a run reading the source itself makes before it.
    if (!left_) FO.Write(P->Doc);
    if (S->ReadError) throw *S->ReadError;
  } else {
    if (FolderError) {
      Own.OpenError = FolderError;
    } else {
      // With -u the source is read first as if the file were left; when an
      // include turns out newer than the file, it is read again and written.
      bool MayLeave = run_.Options.Update;
      for (;;) {
        IncludeReader* Includes = nullptr;
        if (run_.Options.Includes) {
          includes_.SetPlace(CommitterPlace(F), nullptr);
          Includes = &includes_;
        }
        Own = ReadSource(
            sources_.Folder(), Name, FI, FO, writers_.For(F, Name),
            [&](const SourceOutcome& Opened) {
              C.Why =
                  OpenDest(OutFile, Opened.Stamp.Id, MayLeave ? &Opened.Stamp.Modified : nullptr);
              return C.Why == Skip::kNone;
            },
            Includes);
        if (!left_ || Own.OpenError || Own.ReadError || C.Why != Skip::kNone ||
            NewestOf(Own) <= left_modified_)
          break;
        MayLeave = false;
        C = Committed();
      }
    }
    S = &Own;
    if (S->OpenError) {
      C.Why = SkipUnopened(Name, OutFile, !FolderError);
      if (C.Why != Skip::kNone) return C;
      Fail(S->OpenError, kSourceUnit, kOpOpen);
    }
    if (S->ReadError) {
      if (run_.Options.Includes) run_.Place.Include = includes_.EndedAt();
      throw *S->ReadError;
    }
    if (C.Why != Skip::kNone) return C;
  }
  // A file left is this run's all the same: no later match may write it.
  if (left_) run_.Guard.Written.Add(left_id_);
  FO.Close();
  OsClearBreakNote();
  C.Extract = S->Extract;
  C.Facts = S->Facts;
  C.Unfollowed = S->Included.Notes;
  C.Unopened = S->Included.Unopened;
  C.NotUtf8 = S->NotUtf8;
  C.Titles = S->Titles;
  run_.TotalFuncs = AddWrapping(run_.TotalFuncs, C.Extract.ThisFuncs);
  if (!run_.Options.DepsFile.empty()) AddRule(F, *S);
  return C;
}

// The index goes where the user named it, else beside the documentation
// folders' root, and is written as any documentation file is: never through
// a link, over a source this run read, a guarded file or one this run wrote.
// A skip is said and counted; a failure is the run's.
void Committer::WriteIndex() {
  Run& R = run_;
  std::string_view Named = R.Options.IndexFile;
  std::string Folder, Name;
  OsFolder Own;
  const OsFolder* In = &dest_.Root();
  if (Named.empty()) {
    Folder = doc_prefix_;
    Name = "INDEX.md";
  } else {
    const std::size_t Dir = DirPartSize(Named, DirSeparators());
    Folder.assign(Named.substr(0, Dir));
    Name.assign(Named.substr(Dir));
  }
  R.Place.Dest.assign(Folder).append(Name);
  // A name given is the user's path, from the current folder.
  if (!Named.empty()) {
    OsOpenedFolder O = OsOpenFolder(Folder.empty() ? std::string_view(".") : Folder);
    if (O.Error) Fail(O.Error, kDocUnit, kOpCreate);
    Own = std::move(O.Folder);
    In = &Own;
  }
  const std::string Text = IndexText(index_, Folder, R.Options.Markdown, R.Cwd, DirSeparators());
  if (Skip K = WriteRunFile(*In, Name, Text, false); K != Skip::kNone) {
    ++R.NotDone;
    shown_.clear();
    AppendShownName(R.Place.Dest, shown_);
    SayAboutSkip(shown_, SkipWords(K), said_, R.Say);
  }
}
