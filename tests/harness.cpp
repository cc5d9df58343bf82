#include "tests/harness.h"

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace {

// Reads Fd to its end into *Into, then closes it.
void ReadAll(int Fd, std::string* Into) {
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(Fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    Into->append(buf, static_cast<std::size_t>(n));
  }
  ::close(Fd);
}

// Wine writes lines of its own on the tool's standard error (a client error
// under load, for instance): of what the Windows tool gave there, only its
// own lines are kept, those that begin "trevant: " and a run-time error line,
// each with its line end.
std::string ToolLinesOf(const std::string& Err) {
  std::string Kept;
  for (std::size_t At = 0; At < Err.size();) {
    std::size_t End = Err.find('\n', At);
    End = End == std::string::npos ? Err.size() : End + 1;
    const std::string_view Line = std::string_view(Err).substr(At, End - At);
    if (Line.starts_with("trevant: ") || Line.starts_with("Runtime error ")) Kept.append(Line);
    At = End;
  }
  return Kept;
}

}  // namespace

bool OneThread() {
  const char* one = std::getenv("TREVANT_TEST_ONE_THREAD");
  return one != nullptr && *one != '\0';
}

bool IsRoot() {
  return ::geteuid() == 0;
}

void BecomeNobody() {
  if (!IsRoot()) return;
  if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(124);
}

std::string OpenToAll(const TempDir& Dir) {
  ::chmod(Dir.path().c_str(), 0777);
  // The Windows tool is the one named in the environment, which whoever runs
  // the tests as another user has made that user's to run.
  if (WindowsSide()) return "";
  std::string Copy = Dir / "tool";
  WriteFile(Copy, ReadFile(ToolBinary()));
  ::chmod(Copy.c_str(), 0755);
  return Copy;
}

std::string WithoutSanitizerReport(const std::string& Err) {
  return Err.substr(0, Err.find("==================\n"));
}

void PreloadShim(const std::string& Plan) {
  ::setenv("LD_PRELOAD", TREVANT_SHIM, 1);
  ::setenv("TREVANT_SHIM", Plan.c_str(), 1);
  // A sanitized tool would refuse a library loaded before its run-time.
  std::string Asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
  ::setenv("ASAN_OPTIONS", (Asan + ":verify_asan_link_order=0").c_str(), 1);
}

void LendOneProcessor() {
  cpu_set_t One;
  CPU_ZERO(&One);
  CPU_SET(sched_getcpu() < 0 ? 0 : sched_getcpu(), &One);
  if (::sched_setaffinity(0, sizeof One, &One) != 0) ::_exit(123);
}

void LimitOpenFiles(int Limit) {
  ::close_range(3, ~0u, 0);
  struct rlimit L = {static_cast<rlim_t>(Limit), static_cast<rlim_t>(Limit)};
  ::setrlimit(RLIMIT_NOFILE, &L);
}

std::string ToolBinary() {
  return TREVANT_BINARY;
}

namespace {

RunResult RunToolOnce(const RunOptions& options, std::string* WineErr) {
  int pipe_fds[2] = {-1, -1}, err_fds[2] = {-1, -1};
  bool capture = options.stdout_fd < 0;
  if (capture && ::pipe2(pipe_fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  bool capture_err = options.stderr_fd < 0;
  if (capture_err && ::pipe2(err_fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");

  std::vector<std::string> argv_s;
  if (WindowsSide()) {
    argv_s = {"wine", std::getenv("TREVANT_TEST_WINDOWS_EXE")};
  } else {
    argv_s = {options.binary.empty() ? TREVANT_BINARY : options.binary};
  }
  argv_s.insert(argv_s.end(), options.args.begin(), options.args.end());
  std::vector<char*> argv;
  for (std::string& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::fflush(stdout);
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    int out = capture ? pipe_fds[1] : options.stdout_fd;
    if (::dup2(out, STDOUT_FILENO) < 0) ::_exit(120);
    if (::dup2(capture_err ? err_fds[1] : options.stderr_fd, STDERR_FILENO) < 0) ::_exit(120);
    if (!options.cwd.empty() && ::chdir(options.cwd.c_str()) != 0) ::_exit(121);
    int null_in = ::open("/dev/null", O_RDONLY);
    if (null_in >= 0) ::dup2(null_in, STDIN_FILENO);
    if (OneThread()) LendOneProcessor();
    if (options.in_child) options.in_child();
    ::execvp(argv[0], argv.data());
    ::_exit(122);
  }
  RunResult result;
  if (capture) ::close(pipe_fds[1]);
  if (capture_err) ::close(err_fds[1]);
  // Standard error is read beside whatever the test does meanwhile, so that
  // the tool never waits on it.
  std::thread err_reader;
  if (capture_err) err_reader = std::thread([&] { ReadAll(err_fds[0], &result.err); });
  if (options.while_running) options.while_running(pid);
  if (capture) ReadAll(pipe_fds[0], &result.out);
  if (capture_err) err_reader.join();
  if (capture_err && WindowsSide()) {
    *WineErr = result.err;
    result.err = ToolLinesOf(result.err);
  }
  int status = 0;
  struct rusage usage {};
  while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.max_rss_kib = usage.ru_maxrss;
  return result;
}

}  // namespace

// Under load, Wine itself now and then fails to start a program: it then
// ends with a failure before the tool has written a byte or said a word. Such
// a run is made again, at most twice, and said in the test's log; a run that
// a test watches or stops is never made again.
RunResult RunTool(const RunOptions& options) {
  const bool Judged =
      WindowsSide() && options.stdout_fd < 0 && options.stderr_fd < 0 && !options.while_running;
  for (int Try = 1;; ++Try) {
    std::string WineErr;
    RunResult R = RunToolOnce(options, &WineErr);
    const bool WineFailed = R.exit_code != 0 && R.signal == 0 && R.out.empty() && R.err.empty();
    if (!Judged || !WineFailed || Try == 3) return R;
    std::fprintf(stderr, "Wine failed to start the tool (exit %d; it said: %s); once more\n",
                 R.exit_code, WineErr.empty() ? "nothing" : WineErr.c_str());
  }
}

RunResult RunIn(const std::string& Dir, std::vector<std::string> Args) {
  RunOptions O;
  O.cwd = Dir;
  O.args = std::move(Args);
  return RunTool(O);
}

RunResult RunUntilBlocked(RunOptions options, const std::function<void(int pid)>& blocked) {
  int p[2];
  if (::pipe2(p, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  ::fcntl(p[1], F_SETPIPE_SZ, 4096);
  int capacity = ::fcntl(p[1], F_GETPIPE_SZ);
  std::string out;
  options.stdout_fd = p[1];
  options.while_running = [&](int pid) {
    // Full: a line that does not fit in the room left waits for the reader, so
    // the pipe holds nearly its capacity and no longer grows.
    int queued = 0, before = -1;
    for (int tries = 0; tries < 6000; ++tries) {
      ::usleep(10000);
      ::ioctl(p[0], FIONREAD, &queued);
      if (queued >= capacity - 512 && queued == before) break;
      before = queued;
    }
    if (queued < capacity - 512) throw std::runtime_error("the tool never filled its pipe");
    blocked(pid);
    ::close(p[1]);
    char buf[65536];
    for (;;) {
      ssize_t n = ::read(p[0], buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(p[0]);
  };
  RunResult result = RunTool(options);
  result.out = std::move(out);
  return result;
}

void MakeManyUnits(const std::string& dir, const std::string& unit) {
  for (int i = 10000; i < 13000; ++i) {
    std::string name = std::to_string(i).insert(0, 1, 'U');
    WriteFile(dir + "/" + name + ".PAS", unit);
  }
}

bool WindowsSide() {
  const char* exe = std::getenv("TREVANT_TEST_WINDOWS_EXE");
  if (exe == nullptr || *exe == '\0') return false;
  // Wine, quiet, in a prefix of its own beside the tool unless one is named.
  static const bool prepared = [exe] {
    ::setenv("WINEDEBUG", "-all", 0);
    // Wine converts names through the locale's character set: one with UTF-8.
    ::setenv("LC_ALL", "C.UTF-8", 1);
    std::string dir(exe);
    dir = dir.substr(0, dir.rfind('/') + 1);
    ::setenv("WINEPREFIX", (dir + "wineprefix").c_str(), 0);
    return true;
  }();
  return prepared;
}
