// Faults produced for real against the built tool: each run must stop at the
// first failure with the run-time error line and its number as exit code, and
// leave every source as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/harness.h"

namespace {

const std::string kUnit =
    Dos({"UNIT U;", "INTERFACE", "PROCEDURE P;", "IMPLEMENTATION", "(*-", "[FUNCTION]", "-*)"});
const std::string kUnitDoc =
    Dos({"UNIT U;", "PROCEDURE P;", "", std::string(78, '\xC4'), "", "[FUNCTION]"});

}  // namespace

TEST(Faults, ADestinationThatIsADirectoryStopsWithError5) {
  TempDir Dir;
  WriteFile(Dir / "A.PAS", kUnit);
  WriteFile(Dir / "B.PAS", kUnit);
  WriteFile(Dir / "C.PAS", kUnit);
  ::mkdir((Dir / "B.INT").c_str(), 0755);
  RunOptions O;
  O.cwd = Dir.path();
  O.args = {"*.PAS"};
  RunResult R = RunTool(O);
  EXPECT_EQ(R.exit_code, 5);
  EXPECT_EQ(R.out, Banner() + "A.PAS -=> A.INT  Functions/Procedures:1\r\n" +
                       "B.PAS -=> B.INTRuntime error 005 at 0002:0002.\r\n");
  EXPECT_EQ(ReadFile(Dir / "A.INT"), kUnitDoc);  // closed before the failure
  EXPECT_FALSE(Exists(Dir / "C.INT"));           // nothing after it is touched
  for (const char* S : {"A.PAS", "B.PAS", "C.PAS"}) EXPECT_EQ(ReadFile(Dir / S), kUnit);
}

TEST(Faults, StandardOutputOnAFullDeviceStopsWithError101) {
  TempDir Dir;
  WriteFile(Dir / "A.PAS", kUnit);
  int Full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(Full, 0);
  RunOptions O;
  O.cwd = Dir.path();
  O.args = {"*.PAS"};
  O.stdout_fd = Full;
  RunResult R = RunTool(O);
  ::close(Full);
  EXPECT_EQ(R.exit_code, 101);
  EXPECT_EQ(ReadFile(Dir / "A.PAS"), kUnit);
}

TEST(Faults, ABreakEndsTheRunAtOnceWithCode255AndNoMessage) {
  TempDir Dir;
  // Enough files for the console output to pass its buffer, and a pipe too small
  // to take it: the tool blocks on standard output in the middle of the run.
  for (int I = 10000; I < 13000; ++I)
    WriteFile(Dir / (std::to_string(I).insert(0, 1, 'U') + ".PAS"), kUnit);
  int P[2];
  ASSERT_EQ(::pipe2(P, O_CLOEXEC), 0);
  ::fcntl(P[1], F_SETPIPE_SZ, 4096);
  int Capacity = ::fcntl(P[1], F_GETPIPE_SZ);
  RunOptions O;
  O.cwd = Dir.path();
  O.args = {"*.PAS"};
  O.stdout_fd = P[1];
  O.while_running = [&](int Pid) {
    int Queued = 0;
    for (int Tries = 0; Tries < 6000 && Queued < Capacity; ++Tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      ::ioctl(P[0], FIONREAD, &Queued);
    }
    ::kill(Pid, SIGINT);
  };
  RunResult R = RunTool(O);
  ::close(P[1]);
  std::string Out;
  char Buf[65536];
  for (ssize_t N; (N = ::read(P[0], Buf, sizeof Buf)) > 0;)
    Out.append(Buf, static_cast<std::size_t>(N));
  ::close(P[0]);
  EXPECT_EQ(R.exit_code, 255);
  EXPECT_EQ(Out.find("Runtime error"), std::string::npos);
  EXPECT_EQ(Out.rfind(Banner(), 0), 0u);
  // The first files were closed before the break and keep their content.
  EXPECT_EQ(ReadFile(Dir / "U10000.INT"), kUnitDoc);
  EXPECT_EQ(ReadFile(Dir / "U10500.INT"), kUnitDoc);
  EXPECT_FALSE(Exists(Dir / "U12999.INT"));
}
