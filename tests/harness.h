// The end-to-end runner: the built tool started as a child process in a real
// directory, its standard output and error captured (or sent where a test
// says), its exit status and peak memory returned.
#ifndef TREVANT_TESTS_HARNESS_H_
#define TREVANT_TESTS_HARNESS_H_

#include <functional>
#include <string>
#include <vector>

#include "tests/testkit.h"

struct RunOptions {
  std::string binary;  // the tool to run; the built one when empty
  std::string cwd;
  std::vector<std::string> args;
  int stdout_fd = -1;              // when set, the child's standard output; nothing is captured
  int stderr_fd = -1;              // when set, the child's standard error; nothing is captured
  std::function<void()> in_child;  // runs in the child just before exec
  std::function<void(int pid)> while_running;  // runs in the parent once the child has started
};

struct RunResult {
  std::string out;  // standard output, byte for byte
  std::string err;  // standard error, byte for byte (Windows side: the tool's own lines)
  int exit_code = -1;
  int signal = 0;        // the signal that ended the child, if one did
  long max_rss_kib = 0;  // the child's peak resident memory
};

RunResult RunTool(const RunOptions& options);

// The tool run in Dir with Args, everything else as RunTool's defaults.
RunResult RunIn(const std::string& Dir, std::vector<std::string> Args);

// Runs the tool with its standard output on a pipe too small for what it
// writes, calls blocked(pid) once the tool waits on that pipe in the middle of
// its run, then reads the pipe to the end. options.stdout_fd is ignored.
RunResult RunUntilBlocked(RunOptions options, const std::function<void(int pid)>& blocked);

// Standard error up to a sanitizer's report, which a sanitized tool adds of
// the threads a break ends: no part of the run.
std::string WithoutSanitizerReport(const std::string& Err);

// Makes enough small units named U10000.PAS ... in dir for the console output
// of a run over them to pass the console's buffer several times.
void MakeManyUnits(const std::string& dir, const std::string& unit);

// True when the tests run the tool in one thread: with the environment
// variable TREVANT_TEST_ONE_THREAD set, the tool is lent one processor, so
// that it reads every source itself instead of reading ahead.
bool OneThread();

// True when the tests run as root, for whom access rights do not apply.
bool IsRoot();

// In the child: when the suite runs as root, become the unprivileged user
// nobody, so that access rights apply.
void BecomeNobody();

// Makes Dir writable by any user and puts there a copy of the tool that any
// user can run, wherever the build is; returns the copy's path. On the Windows
// side it returns "", the tool run being the one the environment names.
std::string OpenToAll(const TempDir& Dir);

// In the child: preloads the test library that makes a race certain, with
// Plan as its TREVANT_SHIM (see tests/shim.cpp).
void PreloadShim(const std::string& Plan);

// In the child: the tool is lent one processor, so that it reads every
// source itself.
void LendOneProcessor();

// In the child: descriptors from 3 on closed and the limit on open files set
// to Limit, so that a run meets the system's shortage of descriptors there.
void LimitOpenFiles(int Limit);

// The path of the built tool.
std::string ToolBinary();

// True when the tests run the Windows build of the tool (under Wine, named by
// the environment variable TREVANT_TEST_WINDOWS_EXE) instead of the native one.
bool WindowsSide();

// Skips a test that has no meaning for the Windows build, saying why.
#define SKIP_ON_WINDOWS_SIDE(why)                               \
  do {                                                          \
    if (WindowsSide()) GTEST_SKIP() << "Windows side: " << why; \
  } while (0)

#endif  // TREVANT_TESTS_HARNESS_H_
