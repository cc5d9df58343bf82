#include "app/commit.h"

#include <utility>

#include "os/breaknote.h"

namespace {

[[noreturn]] void Fail(OsError E, FileUnit Unit, IoOp Op) {
  throw RunErrorAt(E, Unit, Op);
}

// Folders are made only for a file that will be written; a new name is
// created at once; only a name that exists is looked at, and opened over
// only when it is the very file looked at.
Skip OpenDest(Run& R, std::string_view OutFile, const FileId& Source) {
  if (!R.Dest.Ready()) {
    if (Skip K = R.Dest.Make(); K != Skip::kNone) return K;
  }
  // From the create (which may empty a file there) until the file is closed,
  // a break says that the file is incomplete: the line is set first, since a
  // break may come the moment the create returns.
  OsSetBreakNote(BreakLine(R.Place.Dest, R.Said));
  OsOpenedFile D = OsCreateNew(R.Dest.Folder(), OutFile);
  if (D.Taken) {
    NameInfo I = OsLookUp(R.Dest.Folder(), OutFile);
    if (Skip K = ExistingSkip(R.Guard, I, &Source); K != Skip::kNone) {
      OsClearBreakNote();
      return K;
    }
    D = OsCreateOver(R.Dest.Folder(), OutFile, I.Stamp.Id);
  }
  if (D.Error) {
    OsClearBreakNote();
    Fail(D.Error, kDocUnit, kOpCreate);
  }
  R.Guard.Written.Add(D.Stamp.Id);
  R.FO.Open(std::move(D.File));
  return Skip::kNone;
}

// A destination that must not be written is reported as such even when its
// source cannot be opened, decided from what the names lead to: the source's
// own name in its own folder is the source, whatever a look at it can tell.
Skip SkipUnopened(const Run& R, std::string_view Name, std::string_view OutFile,
                  bool SourceFolderHeld) {
  if (!R.Dest.Ready()) return Skip::kNone;
  if (SourceFolderHeld && OutFile == Name && R.Sources.Folder().Id() == R.Dest.FolderId())
    return Skip::kSource;
  // A free name gives no skip: the source need not be looked at.
  NameInfo D = OsLookUp(R.Dest.Folder(), OutFile);
  if (!D.Exists) return Skip::kNone;
  NameInfo S = SourceFolderHeld ? OsLookUp(R.Sources.Folder(), Name) : NameInfo();
  return ExistingSkip(R.Guard, D, S.Resolves ? &S.Stamp.Id : nullptr);
}

// Where the committer looks for the includes of the sources of the listed
// folder F: as a reader does, and besides never reading a file this run has
// written, and ending the run when the system is out of descriptors.
IncludePlace CommitterPlace(const Run& R, std::size_t F) {
  IncludePlace P = IncludePlaceOf(R.Found, F, R.Sources, R.IncludeDirs, &R.Docs);
  P.Written = &R.Guard.Written;
  P.Committer = true;
  return P;
}

// A prepared file is used only while the source's name, looked at now,
// still leads to the very file the reader read, unchanged, and not to one
// this run has written since: a one-thread run would read that file now.
// With includes followed, every name the reader looked at for them must
// show the same now, and no file it read may be one this run has written or
// the documentation file OutFile, which a one-thread run empties first.
bool StillTheSource(const Run& R, std::size_t F, std::string_view Name, std::string_view OutFile,
                    const Prepared& P) {
  NameInfo Now = OsLookUp(R.Sources.Folder(), Name);
  if (!Now.Resolves || Now.Stamp != P.Got.Stamp || R.Guard.Written.Contains(Now.Stamp.Id))
    return false;
  if (!R.Options.Includes || P.Got.Includes.Looks.empty()) return true;
  NameInfo Dest = R.Dest.Ready() ? OsLookUp(R.Dest.Folder(), OutFile) : NameInfo();
  for (const IncludeLook& L : P.Got.Includes.Looks) {
    if (L.Is != IncludeLook::kRegular) continue;
    if (R.Guard.Written.Contains(L.Stamp.Id) || (Dest.Resolves && Dest.Stamp.Id == L.Stamp.Id))
      return false;
  }
  return IncludesUnchanged(CommitterPlace(R, F), P.Got.Includes);
}

}  // namespace

Skip SkipBeforeOpen(Run& R, std::size_t F, std::string_view Name, std::string_view OutFile) {
  return SkipUnopened(R, Name, OutFile, !R.Sources.MoveTo(R.Found, F));
}

Committed GrabInterface(Run& R, std::size_t F, std::string_view Name, std::string_view OutFile,
                        const Prepared* P) {
  Committed C;
  const OsError FolderError = R.Sources.MoveTo(R.Found, F);
  if (FolderError || (P != nullptr && !StillTheSource(R, F, Name, OutFile, *P))) P = nullptr;
  const SourceOutcome* S = nullptr;
  SourceOutcome Own;
  if (P != nullptr) {
    S = &P->Got;
    C.Why = OpenDest(R, OutFile, S->Stamp.Id);
    if (C.Why != Skip::kNone) return C;
    // What the reader met is met now, in the file's turn, after the writes
    // a run reading the source itself makes before it.
    R.FO.Write(P->Doc);
    if (S->ReadError) throw *S->ReadError;
  } else {
    if (FolderError) {
      Own.OpenError = FolderError;
    } else {
      IncludeReader* Includes = nullptr;
      if (R.Options.Includes) {
        R.Includes.SetPlace(CommitterPlace(R, F), nullptr);
        Includes = &R.Includes;
      }
      Own = ReadSource(
          R.Sources.Folder(), Name, R.FI, R.FO, R.Options.Form,
          [&](const SourceOutcome& Got) {
            C.Why = OpenDest(R, OutFile, Got.Stamp.Id);
            return C.Why == Skip::kNone;
          },
          Includes);
    }
    S = &Own;
    if (S->OpenError) {
      C.Why = SkipUnopened(R, Name, OutFile, !FolderError);
      if (C.Why != Skip::kNone) return C;
      Fail(S->OpenError, kSourceUnit, kOpOpen);
    }
    if (S->ReadError) {
      if (R.Options.Includes) R.Place.Include = R.Includes.EndedAt();
      throw *S->ReadError;
    }
    if (C.Why != Skip::kNone) return C;
  }
  R.FO.Close();
  OsClearBreakNote();
  C.Got = S->Got;
  C.Text = S->Text;
  C.Unfollowed = S->Includes.Notes;
  C.Unopened = S->Includes.Unopened;
  R.TotalFuncs = AddWrapping(R.TotalFuncs, C.Got.ThisFuncs);
  return C;
}
