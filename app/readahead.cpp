#include "app/readahead.h"

#include <algorithm>

#include "lib/exitcode.h"
#include "os/processors.h"
#include "text/textin.h"
#include "text/textout.h"

ReadAhead::ReadAhead(const Listing& L, std::size_t Readers, LineEnds Text)
    : L_(L), Text_(Text), Slots_(kWindow), SpecOf_(L.Folders.size()) {
  for (std::size_t S = 0; S < L.Specs.size(); ++S)
    for (std::size_t F = L.Specs[S].FirstFolder; F < L.Specs[S].EndFolder; ++F) SpecOf_[F] = S;
  for (std::size_t R = 0; R < Readers; ++R) Readers_.emplace_back([this] { Work(); });
}

ReadAhead::~ReadAhead() {
  {
    std::lock_guard<std::mutex> Lock(M_);
    Stop_ = true;
  }
  Room_.notify_all();
  for (std::thread& T : Readers_) T.join();
}

std::size_t ReadAhead::ReadersFor(const Listing& L) {
  std::size_t Processors = OsProcessors();
  if (L.Names.size() < 2 || Processors < 2) return 0;
  // Each reader holds a folder and a source at most; the committer keeps the
  // descriptors of a one-thread run, and some to spare.
  if (!OsDescriptorsToSpare(16)) return 0;
  return std::min<std::size_t>(2, Processors - 1);
}

Prepared& ReadAhead::Take(std::size_t I) {
  Prepared& P = Slots_[I % kWindow];
  std::unique_lock<std::mutex> Lock(M_);
  CommitterWaits_ = true;
  Ready_.wait(Lock, [&] { return P.Is != Prepared::kPending; });
  CommitterWaits_ = false;
  return P;
}

// The slot is emptied only once its reader is done with it, and keeps its
// room for the next file.
void ReadAhead::Done(std::size_t I) {
  Prepared& P = Take(I);
  bool Wake;
  {
    std::lock_guard<std::mutex> Lock(M_);
    P.Is = Prepared::kPending;
    P.OpenError = {};
    P.ReadError.reset();
    P.Doc.clear();
    Done_ = I + 1;
    // Readers are woken once half the window is free, so that each wakes to
    // read several files rather than one.
    Wake = ReadersWaiting_ > 0 && Done_ + kWindow - std::min(Next_, Done_ + kWindow) >= kWindow / 2;
  }
  if (Wake) Room_.notify_one();
}

// Each reader takes the next match while it is within the window, and keeps
// the folder of its last match open for the next.
void ReadAhead::Work() {
  TextIn FI(kSourceUnit);
  TextOut FO(kDocUnit, 4096);
  FO.SetEnds(Text_);
  OsFolder Folder;
  std::size_t FolderAt = ~std::size_t{0};
  for (;;) {
    std::size_t I;
    {
      std::unique_lock<std::mutex> Lock(M_);
      ++ReadersWaiting_;
      Room_.wait(Lock,
                 [&] { return Stop_ || Next_ >= L_.Names.size() || Next_ < Done_ + kWindow; });
      --ReadersWaiting_;
      if (Stop_ || Next_ >= L_.Names.size()) break;
      I = Next_++;
      // Room for more: another reader may go on too.
      if (ReadersWaiting_ > 0 && Next_ < Done_ + kWindow) Room_.notify_one();
    }
    Prepared& P = Slots_[I % kWindow];
    Prepared::State Is = Prepare(I, P, FI, FO, Folder, FolderAt);
    bool Wake;
    {
      std::lock_guard<std::mutex> Lock(M_);
      P.Is = Is;
      Wake = CommitterWaits_;
    }
    if (Wake) Ready_.notify_one();
  }
  OsCloseFolder(&Folder);
}

// Opens match I's folder as the committer does (its specification's folder
// by name, each folder below it relative to the one above, never through a
// link), then the source, then reads and extracts it into P.
Prepared::State ReadAhead::Prepare(std::size_t I, Prepared& P, TextIn& FI, TextOut& FO,
                                   OsFolder& Folder, std::size_t& FolderAt) {
  auto In = std::upper_bound(L_.Folders.begin(), L_.Folders.end(), I,
                             [](std::size_t N, const ListedFolder& F) { return N < F.First; });
  std::size_t F = static_cast<std::size_t>(In - L_.Folders.begin()) - 1;
  if (FolderAt != F) {
    OsCloseFolder(&Folder);
    FolderAt = ~std::size_t{0};
    if (OsOpenFolder(L_.Specs[SpecOf_[F]].Dir, &Folder)) return Prepared::kYours;
    if (!L_.Folders[F].Below.empty()) {
      OsFolder Sub;
      OsError E = EnterBelow(Folder, L_.Folders[F].Below, &Sub);
      OsCloseFolder(&Folder);
      if (E) return Prepared::kYours;
      Folder = Sub;
    }
    FolderAt = F;
  }
  OsHandle H = kNoHandle;
  if (OsError E = OsOpenRead(Folder, L_.Names[I], &H, &P.SourceId)) {
    // Out of descriptors here is not the run's failure: the committer tries.
    if (E.Code == exitcode::kTooManyOpenFiles) return Prepared::kYours;
    P.OpenError = E;
    return Prepared::kReady;
  }
  FO.AssignMemory(&P.Doc, kRoom);
  FI.Open(H);
  try {
    P.Got = ExtractUnit(FI, FO, true, true);
    P.Text = FI.Facts();
    FI.Close();
    FO.Close();
    return Prepared::kReady;
  } catch (const RunError& E) {
    FI.Abandon();
    if (E.System == kOverLimit) {
      P.Doc.clear();
      return Prepared::kYours;
    }
    P.ReadError = E;
    return Prepared::kReady;
  }
}
