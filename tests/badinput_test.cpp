// Hostile and odd input survived: binary and endless lines, odd names, huge
// directories, special files, and a source that changes while it is read. No
// run may crash, hang, grow its memory with the input, or write anywhere but
// its current directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>

#include "tests/harness.h"

namespace {

// The peak memory of a run over two tiny units: what any run of more than one
// file needs anyway, its readers ahead included.
long BaselineRssKiB() {
  TempDir Dir;
  WriteFile(Dir / "T.PAS", Dos({"UNIT T;"}));
  WriteFile(Dir / "U.PAS", Dos({"UNIT U;"}));
  return RunIn(Dir.path(), {"*.PAS"}).max_rss_kib;
}

}  // namespace

TEST(BadInput, BinaryAndEndlessLinesInConstantMemory) {
  TempDir Dir;
  // A gibibyte of NUL bytes with no CR at all (sparse: it takes no disk).
  int Fd = ::open((Dir / "ZERO.PAS").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(Fd, 0);
  ASSERT_EQ(::ftruncate(Fd, 1l << 30), 0);
  ::close(Fd);
  std::string Ff = std::string(70000, '\xFF') + "\r\n" + std::string(3, '\0') + "\r" +
                   std::string(5 << 20, 'm') + "IMPLEMENTATION\r\n(*-\r\nx";
  WriteFile(Dir / "FF.PAS", Ff);
  RunResult R = RunIn(Dir.path(), {"*.PAS"});
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(R.signal, 0);
  EXPECT_EQ(ReadFile(Dir / "ZERO.INT"), std::string(255, '\0') + "\r\n");
  EXPECT_EQ(ReadFile(Dir / "FF.INT"), Dos({std::string(255, '\xFF'), std::string(3, '\0'),
                                           std::string(255, 'm'), "(*-", "x"}));
  EXPECT_LT(R.max_rss_kib - BaselineRssKiB(), 2048) << "peak " << R.max_rss_kib << " KiB";
}

TEST(BadInput, OddNamesAreDocumentedUnderTheirOwnNames) {
  TempDir Dir;
  const std::string Unit = Dos({"UNIT X;", "INTERFACE", "CONST C = 1;"});
  // On Windows a backslash is a separator, names are not bytes but characters
  // and a path has at most 260 of them: only the space is tried there.
  std::vector<std::string> Names = {"my unit.PAS"};
  if (!WindowsSide())
    Names.insert(Names.end(),
                 {"\xC4\xE9t\xE9.PAS", "back\\slash.PAS", std::string(251, 'n') + ".PAS"});
  for (const std::string& N : Names) WriteFile(Dir / N, Unit);
  RunResult R = RunIn(Dir.path(), {"*.PAS"});
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_NE(R.out.find("my unit.PAS -=> my unit.INT  Functions/Procedures:0\r\n"),
            std::string::npos);
  EXPECT_EQ(ReadFile(Dir / "my unit.INT"), Dos({"UNIT X;", "CONST C = 1;"}));
  std::size_t TooLong = WindowsSide() ? 0 : 1;  // the 251-byte name gets no document
  EXPECT_EQ(ListDir(Dir.path()).size(), 2 * Names.size() - TooLong);
  if (WindowsSide()) return;
  EXPECT_NE(R.out.find("\xC4\xE9t\xE9.PAS -=> \xC4\xE9t\xE9.INT  Functions/Procedures:0\r\n"),
            std::string::npos);
  EXPECT_NE(R.out.find(std::string(251, 'n') + ".PAS -=> " + std::string(251, 'n') +
                       ".INT  Skipped: the name is too long\r\n"),
            std::string::npos);
  EXPECT_EQ(ReadFile(Dir / "\xC4\xE9t\xE9.INT"), Dos({"UNIT X;", "CONST C = 1;"}));
  // A backslash in a name is a directory part to the renaming rule: the
  // documentation file keeps the whole name, in the current directory.
  EXPECT_EQ(ReadFile(Dir / "back\\slash.INT"), Dos({"UNIT X;", "CONST C = 1;"}));
}

TEST(BadInput, SpecialFilesWithMatchingNamesAreNeverOpened) {
  SKIP_ON_WINDOWS_SIDE("Unix special files, which Wine shows as ordinary ones");
  TempDir Dir;
  WriteFile(Dir / "REAL.PAS", Dos({"UNIT R;"}));
  ASSERT_EQ(::mkfifo((Dir / "FIFO.PAS").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("/dev/null", (Dir / "NULL.PAS").c_str()), 0);
  ASSERT_EQ(::symlink("LOOP.PAS", (Dir / "LOOP.PAS").c_str()), 0);
  ASSERT_EQ(::symlink("A.PAS", (Dir / "B.PAS").c_str()), 0);
  ASSERT_EQ(::symlink("B.PAS", (Dir / "A.PAS").c_str()), 0);
  int S = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un Addr{};
  Addr.sun_family = AF_UNIX;
  std::string SockPath = Dir / "SOCK.PAS";
  ASSERT_LT(SockPath.size(), sizeof Addr.sun_path);
  std::copy(SockPath.begin(), SockPath.end(), Addr.sun_path);
  ASSERT_EQ(::bind(S, reinterpret_cast<sockaddr*>(&Addr), sizeof Addr), 0);
  bool Device = ::mknod((Dir / "DEV.PAS").c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0;
  if (!Device) std::printf("no device node made (not root): that case is left out\n");
  RunResult R = RunIn(Dir.path(), {"*.PAS"});
  ::close(S);
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(R.out, Banner() + "REAL.PAS -=> REAL.INT  Functions/Procedures:0\r\n" + Totals(0));
}

TEST(BadInput, AHundredThousandMatchesInTheMemoryOfTheirNames) {
  SKIP_ON_WINDOWS_SIDE(
      "Wine looks names up without regard to case, scanning the directory each time");
  TempDir Dir;
  for (int I = 0; I < 100000; ++I) {
    int Fd = ::open((Dir / (std::to_string(100000 + I).insert(0, 1, 'F') + ".PAS")).c_str(),
                    O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(Fd, 0);
    ::close(Fd);
  }
  RunResult R = RunIn(Dir.path(), {"*.PAS"});
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(ListDir(Dir.path()).size(), 200000u);
  std::size_t Lines = 0;
  for (std::size_t P = 0; (P = R.out.find(" -=> ", P)) != std::string::npos; P += 5) ++Lines;
  EXPECT_EQ(Lines, 100000u);
  EXPECT_EQ(ReadFile(Dir / "F199999.INT"), "");
  // 100,000 names of 11 bytes cost little more than their bytes: at most 5 MiB
  // in all, which is about 2.5 MiB over a run of one file (a sanitized build
  // needs more for the tool itself, so the growth is what is held to it).
  long Growth = R.max_rss_kib - BaselineRssKiB();
  EXPECT_LE(Growth, 2560) << "peak " << R.max_rss_kib << " KiB";
}

TEST(BadInput, ASourceThatChangesWhileItIsReadYieldsOnlyItsLines) {
  TempDir Dir;
  const std::string Line(60, 'L');
  std::vector<std::string> Lines(100000, Line);
  const std::string Body = Dos(Lines);
  WriteFile(Dir / "MOVING.PAS", Body);
  std::atomic<bool> Done{false};
  // Shrinks the source to nothing and grows it back, over and over.
  std::thread Writer([&] {
    while (!Done) {
      ::truncate((Dir / "MOVING.PAS").c_str(), 0);
      int Fd = ::open((Dir / "MOVING.PAS").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
      if (Fd < 0) continue;
      for (std::size_t Off = 0; Off < Body.size() && !Done; Off += 65536)
        if (::write(Fd, Body.data() + Off, std::min<std::size_t>(65536, Body.size() - Off)) < 0)
          break;
      ::close(Fd);
    }
  });
  for (int Run = 0; Run < 20; ++Run) {
    RunResult R = RunIn(Dir.path(), {"*.PAS"});
    ASSERT_EQ(R.exit_code, 0);
    ASSERT_EQ(R.signal, 0);
  }
  Done = true;
  Writer.join();
  // Whatever the tool saw, it wrote whole lines of the source, or the part of
  // one that was there when it read it.
  std::string Doc = ReadFile(Dir / "MOVING.INT");
  for (std::size_t P = 0; P < Doc.size();) {
    std::size_t E = Doc.find("\r\n", P);
    ASSERT_NE(E, std::string::npos);
    std::string L = Doc.substr(P, E - P);
    ASSERT_EQ(L, Line.substr(0, L.size()));
    P = E + 2;
  }
}

// Standard output and standard error both non-blocking pipes, read only after
// a while and then slowly: every console line and every diagnostic arrives
// whole, none glued to another.
TEST(BadInput, NonBlockingOutputsAreWaitedFor) {
  SKIP_ON_WINDOWS_SIDE("non-blocking Unix pipes");
  TempDir Dir;
  // 3,000 units without an IMPLEMENTATION line: a diagnostic each.
  MakeManyUnits(Dir.path(), Dos({"UNIT U;"}));
  int Out[2], Err[2];
  ASSERT_EQ(::pipe2(Out, O_CLOEXEC | O_NONBLOCK), 0);
  ASSERT_EQ(::pipe2(Err, O_CLOEXEC | O_NONBLOCK), 0);
  for (int* P : {Out, Err}) {
    ::fcntl(P[0], F_SETFL, 0);
    ::fcntl(P[1], F_SETPIPE_SZ, 4096);
  }
  RunOptions O;
  O.cwd = Dir.path();
  O.args = {"*.PAS"};
  O.stdout_fd = Out[1];
  O.stderr_fd = Err[1];
  std::string Got[2];
  O.while_running = [&](int) {
    ::close(Out[1]);
    ::close(Err[1]);
    ::usleep(300000);
    struct pollfd Fds[2] = {{Out[0], POLLIN, 0}, {Err[0], POLLIN, 0}};
    int Open = 2;
    while (Open > 0 && ::poll(Fds, 2, -1) > 0) {
      for (int I = 0; I < 2; ++I) {
        if (Fds[I].fd < 0 || Fds[I].revents == 0) continue;
        char Buf[512];  // small reads, so that the writer meets a full pipe often
        ssize_t N = ::read(Fds[I].fd, Buf, sizeof Buf);
        if (N > 0) {
          Got[I].append(Buf, static_cast<std::size_t>(N));
        } else {
          Fds[I].fd = -1;
          --Open;
        }
      }
    }
  };
  RunResult R = RunTool(O);
  ::close(Out[0]);
  ::close(Err[0]);
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(Got[0].substr(0, Banner().size()), Banner());
  EXPECT_NE(Got[0].find("U12999.PAS -=> U12999.INT  Functions/Procedures:0\r\n" + Totals(0)),
            std::string::npos);
  std::size_t Lines = 0;
  for (std::size_t P = 0, E; (E = Got[1].find('\n', P)) != std::string::npos; P = E + 1, ++Lines)
    ASSERT_EQ(Got[1].compare(P, 9, "trevant: "), 0) << Got[1].substr(P, 80);
  EXPECT_EQ(Lines, 3001u);  // a note of each unit, and their count
  EXPECT_EQ(Got[1].back(), '\n');
}
