#include "document/includes.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "lib/exitcode.h"
#include "lib/includedirective.h"
#include "lib/includepath.h"

// How includes are read.
//
// The reader holds a stack of levels, the source at the bottom. Lines come
// from the top level: through ReadLn one at a time, or as runs of whole lines
// (TextIn::TakeLinesNotLedBy, which also serves passing lines over, so that
// no directive is passed over unseen). A line handed out alone is an include
// when IncludeNameOf says so; a run is searched for a '$' that a line's lead
// { or (* comes before, and cut before the first directive line: the rest
// stays in Rest, in the level's buffer, which no call on its TextIn touches
// until Rest has been handed out line by line or in runs of its own. A
// directive whose file opens pushes a level; a level whose file ends is
// closed and popped, and the level below goes on after its directive line.

namespace {

constexpr std::size_t kNone = ~std::size_t{0};

// The bytes of the first line of Rest, a run of whole lines in the text
// Ends, without its line end, and how many bytes the line takes with it.
std::string_view FirstLine(std::string_view Rest, LineEnds Ends, std::size_t& Taken) {
  const LineEndBytes Eol = BytesOf(Ends);
  std::size_t End = Rest.find(Eol.End);
  if (End == std::string_view::npos) End = Rest.size();
  Taken = End + 1;
  std::string_view T = Rest.substr(0, End);
  if (Ends == LineEnds::kDos) {
    if (Taken < Rest.size() && Rest[Taken] == '\n') ++Taken;
  } else if (!T.empty() && T.back() == '\r') {
    T.remove_suffix(1);
  }
  if (Taken > Rest.size()) Taken = Rest.size();
  return T;
}

bool IsDirectiveLine(std::string_view T) {
  std::size_t At = LeadAt(T);
  return At < T.size() && (T[At] == '{' || T[At] == '(') && !IncludeNameOf(T).empty();
}

// Where the first include directive line of the run Run starts, or kNone.
std::size_t FirstDirective(std::string_view Run, LineEnds Ends) {
  const char* B = Run.data();
  std::size_t At = 0;
  while (At < Run.size()) {
    const void* D = std::memchr(B + At, '$', Run.size() - At);
    if (D == nullptr) return kNone;
    std::size_t P = static_cast<std::size_t>(static_cast<const char*>(D) - B);
    At = P + 1;
    std::size_t Open = P >= 1 && B[P - 1] == '{'                      ? P - 1
                       : P >= 2 && B[P - 2] == '(' && B[P - 1] == '*' ? P - 2
                                                                      : kNone;
    if (Open == kNone) continue;
    std::size_t Start = Open;
    while (Start > 0 && B[Start - 1] == kLeadPad) --Start;
    if (Start > 0 && B[Start - 1] != '\n') continue;
    std::size_t Taken = 0;
    if (IsDirectiveLine(FirstLine(Run.substr(Start), Ends, Taken))) return Start;
  }
  return kNone;
}

// The folder of the name of Path below folder Base of P (Below: the
// source's folder there, with '/'), in *Holder: the role's own held folder,
// one of Held (entered now and held there, with Keep), or Into, entered now.
OsError EnterFolderOf(const IncludePlace& P, std::string_view Below, std::uint32_t Base,
                      std::string_view Path, OsFolder& Into, const OsFolder*& Holder,
                      HeldFolders& Held, bool Keep) {
  const OsFolder& From = Base == 0 ? *P.Root : (*P.Dirs)[Base - 1];
  const std::string_view Folders = FolderOfPath(Path);
  if (Base == 0 && Folders == Below) {
    Holder = P.SourceFolder;
    return {};
  }
  if (Folders.empty()) {
    Holder = &From;
    return {};
  }
  // The folders of an include's path are written with '/' on every system.
  return Held.Open(From, Folders, '/', Keep, Into, Holder);
}

// A look at Path below folder Base of P: what is there; *Holder points to
// the folder of its name (see EnterFolderOf).
// A documentation file of the run is told by its name and folder before
// the name is looked at, and, for the committer, by the identity the look
// gives. Short is set to an error that is the system's want of descriptors
// or memory.
IncludeLook::What LookAt(const IncludePlace& P, std::string_view Below, std::uint32_t Base,
                         std::string_view Path, FileStamp& Stamp, OsError& Short, OsFolder& Into,
                         const OsFolder*& Holder, HeldFolders& Held, bool Keep) {
  if (OsError E = EnterFolderOf(P, Below, Base, Path, Into, Holder, Held, Keep)) {
    if (!Short && OsIsShortOfResources(E)) Short = E;
    return E.System == kNotAFolder ? IncludeLook::kLinkOnWay : IncludeLook::kNoFolder;
  }
  if (P.Docs != nullptr && P.Docs->Holds(*Holder, NameOfPath(Path), &Short))
    return IncludeLook::kDocument;
  NameInfo I = OsLookUp(*Holder, NameOfPath(Path));
  Stamp = I.Stamp;
  if (!I.Exists) return IncludeLook::kAbsent;
  if (I.Link) return IncludeLook::kLink;
  switch (I.Kind) {
    case NameKind::kRegular:
      if (P.Written != nullptr && P.Written->Contains(I.Stamp.Id)) return IncludeLook::kDocument;
      return IncludeLook::kRegular;
    case NameKind::kFolder:
      return IncludeLook::kFolder;
    default:
      return IncludeLook::kOther;
  }
}

std::string WithSlashes(std::string_view Below) {
  std::string S(Below);
  std::replace(S.begin(), S.end(), '\\', '/');
  return S;
}

}  // namespace

IncludePlace IncludePlaceOf(const Listing& L, std::size_t F, const SourceFolder& Source,
                            const std::vector<OsFolder>& Dirs, const DocFiles* Docs) {
  // A .. climbs as high as the specification's folder, whether the listing
  // holds it or the role opened it again: the same text at any limit on
  // open files.
  IncludePlace P;
  P.Root = &Source.Root();
  P.Below = L.BelowOf(L.Folders[F]);
  P.SourceFolder = &Source.Folder();
  P.Dirs = &Dirs;
  P.Docs = Docs;
  return P;
}

// The folders held are only looked in: a file whose prepared reading is not
// used after all, skipped or read again, leaves them as they were.
bool IncludeReader::Unchanged(const IncludePlace& P, const IncludeReport& R) {
  const std::string Below = WithSlashes(P.Below);
  for (const IncludeLook& L : R.Looks) {
    FileStamp Now;
    OsError Short;
    OsFolder Into;
    const OsFolder* Holder = nullptr;
    IncludeLook::What Is = LookAt(P, Below, L.Base, L.Path, Now, Short, Into, Holder, held_, false);
    if (Is != L.Is || (Is == IncludeLook::kRegular && Now != L.Stamp)) return false;
  }
  return true;
}

// The folders of R's looks, entered in their order as the reading that made
// them enters them; a folder that cannot be entered now is left out, as the
// reading leaves it.
void IncludeReader::Remember(const IncludePlace& P, const IncludeReport& R) {
  const std::string Below = WithSlashes(P.Below);
  for (const IncludeLook& L : R.Looks) {
    OsFolder Into;
    const OsFolder* Holder = nullptr;
    (void)EnterFolderOf(P, Below, L.Base, L.Path, Into, Holder, held_, true);
  }
}

IncludeReader::IncludeReader() {
  levels_.reserve(kMaxIncludeDepth + 1);
}

IncludeReader::~IncludeReader() = default;

void IncludeReader::SetPlace(const IncludePlace& P, const std::atomic<bool>* Stop) {
  place_ = P;
  below_ = WithSlashes(P.Below);
  stop_ = Stop;
}

void IncludeReader::Begin(TextIn& Source, const FileId& Id) {
  levels_.clear();
  levels_.push_back({&Source, {}, 0, below_, {}, Id});
  report_ = IncludeReport();
  ended_at_.clear();
  have_line_ = line_cut_ = false;
}

std::size_t IncludeReader::LineOf(const Level& L) const {
  const char End = BytesOf(L.In->Ends()).End;
  return L.In->LineNumber() -
         static_cast<std::size_t>(std::count(L.Rest.begin(), L.Rest.end(), End));
}

std::size_t IncludeReader::LineNumber() const {
  return LineOf(levels_.front());
}

void IncludeReader::Note(std::string_view Name, IncludeWhy Why, int System) {
  const Level& L = levels_.back();
  report_.Notes.push_back({L.Shown, LineOf(L), std::string(Name), Why, System});
}

// The folders in order: the one of the file that holds the directive, the
// source's own, each -I folder; in each, every form of the name.
bool IncludeReader::Follow(std::string_view Name) {
  if (levels_.size() > kMaxIncludeDepth) {
    Note(Name, IncludeWhy::kTooDeep);
    return false;
  }
  if (IsAbsoluteName(Name)) {
    Note(Name, IncludeWhy::kAbsolute);
    return false;
  }
  std::array<std::string, 4> Forms;
  const std::size_t FormCount = IncludeForms(Name, Forms);
  const Level& Holding = levels_.back();
  const std::size_t Folders = 2 + (place_.Dirs ? place_.Dirs->size() : 0);
  std::string Path;
  bool Climbed = false, Placed = false, LinkOnWay = false;
  for (std::size_t K = 0; K < Folders; ++K) {
    std::uint32_t Base = K == 0 ? Holding.Base : static_cast<std::uint32_t>(K - 1);
    std::string_view In = K == 0   ? std::string_view(Holding.Folder)
                          : K == 1 ? std::string_view(below_)
                                   : std::string_view();
    if (K == 1 && Holding.Base == 0 && Holding.Folder == below_) continue;
    for (std::size_t N = 0; N < FormCount; ++N) {
      bool Climbs = false;
      if (!PathBelow(In, Forms[N], Path, &Climbs)) {
        Climbed = Climbed || Climbs;
        continue;
      }
      Placed = true;
      IncludeLook Look{Base, Path, IncludeLook::kAbsent, {}};
      OsFolder Into;
      const OsFolder* Holder = nullptr;
      OsError Short;
      Look.Is = LookAt(place_, below_, Base, Path, Look.Stamp, Short, Into, Holder, held_, true);
      const IncludeLook::What Is = Look.Is;
      const FileStamp Seen = Look.Stamp;
      report_.Looks.push_back(std::move(Look));
      if (Short) ShortOf(Short, Name);
      LinkOnWay = LinkOnWay || Is == IncludeLook::kLinkOnWay;
      if (Is == IncludeLook::kNoFolder || Is == IncludeLook::kLinkOnWay ||
          Is == IncludeLook::kAbsent || Is == IncludeLook::kFolder)
        continue;
      if (Is == IncludeLook::kDocument) {
        Note(Name, IncludeWhy::kDocument);
        return false;
      }
      if (Is == IncludeLook::kLink) {
        Note(Name, IncludeWhy::kLink);
        return false;
      }
      if (Is == IncludeLook::kOther) {
        Note(Name, IncludeWhy::kNotRegular);
        return false;
      }
      for (const Level& L : levels_) {
        if (L.Id == Seen.Id) {
          Note(Name, IncludeWhy::kCycle);
          return false;
        }
      }
      OsOpenedFile F = OsOpenRead(*Holder, NameOfPath(Path));
      if (!F.Error && F.Stamp.Id != Seen.Id) F.Error = OsError::NotTheFileSeen(kOpOpen);
      if (F.Error) {
        if (OsIsShortOfResources(F.Error)) ShortOf(F.Error, Name);
        Note(Name, IncludeWhy::kUnreadable, F.Error.System);
        ++report_.Unopened;
        return false;
      }
      report_.Looks.back().Stamp = F.Stamp;
      const std::size_t Depth = levels_.size();
      if (ins_.size() < Depth) ins_.push_back(std::make_unique<TextIn>(kSourceUnit));
      TextIn& Next = *ins_[Depth - 1];
      Next.StopWhen(stop_);
      Next.Open(std::move(F.File));
      levels_.push_back(
          {&Next, {}, Base, std::string(FolderOfPath(Path)), std::string(Name), F.Stamp.Id});
      return true;
    }
  }
  Note(Name, LinkOnWay            ? IncludeWhy::kLinkOnWay
             : Climbed && !Placed ? IncludeWhy::kAbove
                                  : IncludeWhy::kNotFound);
  return false;
}

void IncludeReader::ShortOf(const OsError& E, std::string_view Name) {
  report_.Short = true;
  if (place_.Committer && E.Code == exitcode::kTooManyOpenFiles) {
    ended_at_.assign(Name);
    throw RunErrorAt(E, kSourceUnit, kOpOpen);
  }
}

void IncludeReader::Pop() {
  Level& L = levels_.back();
  L.In->Close();
  levels_.pop_back();
}

bool IncludeReader::Eof() {
  while (!have_line_) {
    Level& L = levels_.back();
    std::string_view T;
    if (!L.Rest.empty()) {
      std::size_t Taken = 0;
      T = FirstLine(L.Rest, L.In->Ends(), Taken);
      L.Rest.remove_prefix(Taken);
      line_cut_ = false;
    } else if (L.In->Eof()) {
      if (levels_.size() == 1) return true;
      Pop();
      continue;
    } else {
      T = L.In->ReadLn();
      line_cut_ = L.In->LastCut();
    }
    if (IsDirectiveLine(T) && Follow(IncludeNameOf(T))) continue;
    line_ = T;
    have_line_ = true;
  }
  return false;
}

std::string_view IncludeReader::ReadLn() {
  if (Eof()) return {};
  have_line_ = false;
  return line_;
}

std::string_view IncludeReader::TakeLinesNotLedBy(const WatchedBytes& Leads) {
  for (;;) {
    // A line already taken comes first, read on its own.
    if (have_line_) return {};
    Level& L = levels_.back();
    const LineEnds Ends = L.In->Ends();
    if (!L.Rest.empty()) {
      std::size_t N = 0;
      for (std::string_view R = L.Rest; !R.empty();) {
        std::size_t Taken = 0;
        std::string_view T = FirstLine(R, Ends, Taken);
        std::size_t At = LeadAt(T);
        if ((At < T.size() && Watches(Leads, T[At])) || IsDirectiveLine(T)) break;
        N += Taken;
        R.remove_prefix(Taken);
      }
      const std::string_view Given = L.Rest.substr(0, N);
      L.Rest.remove_prefix(N);
      return Given;
    }
    std::string_view Run = L.In->TakeLinesNotLedBy(Leads);
    if (Run.empty()) {
      if (levels_.size() > 1 && L.In->Eof()) {
        Pop();
        continue;
      }
      return {};
    }
    std::size_t D = FirstDirective(Run, Ends);
    if (D != kNone) L.Rest = Run.substr(D);
    return Run.substr(0, D);
  }
}

// The run handed out last and Rest after it are the tail of the run the
// level's reader handed out last, untouched since: the reader gives them
// back, and finds the directives among them again as it hands them out.
void IncludeReader::GiveBack(std::size_t Bytes) {
  Level& L = levels_.back();
  L.In->GiveBack(Bytes + L.Rest.size());
  L.Rest = {};
}

void IncludeReader::SkipLinesNotLedBy(const WatchedBytes& Leads) {
  while (!TakeLinesNotLedBy(Leads).empty()) {
  }
}

void IncludeReader::Finish(IncludeReport& Out) {
  while (levels_.size() > 1) Pop();
  Out = std::move(report_);
}

void IncludeReader::Abandon() {
  for (std::size_t I = 1; I < levels_.size(); ++I) levels_[I].In->Abandon();
  if (!levels_.empty()) levels_.resize(1);
}
