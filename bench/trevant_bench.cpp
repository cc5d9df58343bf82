// Measures the tool against copying the same files. Real code first: the Free
// Pascal sources (Debian's fpc-source-3.2.2) flattened into one folder as DOS
// text, fresh and run again in place over its own output; the same units as
// shipped (LF line ends); the Pascal sources of that tree as a tree, with -r;
// the installed tree itself with -r -i, its include files followed; then the
// generated code base of 5,000 units. Each row: a warm-up, then
// ROUNDS rounds of both commands in an order swapped every round, each on a
// fresh empty output folder (or, run again in place, on the folder its own
// untimed run left), with the preparation and a sync outside the timed part;
// the median of the per-round ratios with their minimum and maximum, the CPU
// time and the peak resident memory. With --before TOOL, every row is also
// measured for TOOL, an earlier build, right before this build's.
//
// Then the words rows: the flattened Free Pascal folder given as its 4,894
// names, one word each (as a makefile or the shell passes them), and a
// generated folder of 20,000 small units as 20,000 words, each timed against
// the same tool given the folder's one quoted wildcard; with --before, the
// same rows for an earlier build of the tool, in the same run. --words runs
// the words rows alone.
//
//   trevant_bench [--words] [--before TOOL] TOOL WORKDIR [ROUNDS [FPC_SOURCE_DIR]]
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "os/osfile.h"
#include "text/textout.h"

namespace {

constexpr int kUnits = 5000;
constexpr std::uint64_t kTreeBytes = 150ull << 20;
constexpr std::uint64_t kMinUnit = 1 << 10, kMaxUnit = 2 << 20;

const char* const kWords[] = {"BEGIN",  "END;",      "IF",      "THEN",      "ELSE",      "WHILE",
                              "DO",     "Count",     "Index",   ":=",        "+",         "1;",
                              "Result", "Buffer[I]", "Inc(I);", "WriteLn(",  "Length(S)", "AND",
                              "NOT",    "Exit;",     "Value",   "Item^.Next"};

// Writes lines as DOS text, counting the bytes.
struct UnitWriter {
  TextOut Out{kDocUnit, 1 << 20};
  std::uint64_t Written = 0;
  explicit UnitWriter(const std::string& Path) {
    ::unlink(Path.c_str());
    OsOpenedFile F = OsCreateNew(OsFolder(), Path);
    if (F.Error || F.Taken) {
      std::fprintf(stderr, "cannot create %s\n", Path.c_str());
      std::exit(1);
    }
    Out.Open(std::move(F.File));
  }
  void Emit(const std::string& L) {
    Out.WriteLn(L);
    Written += L.size() + 2;
  }
};

// Writes one unit of about Size bytes: a heading, an interface part of
// InterfaceShare of it, then code with a documentation block (holding a
// marker) every BlockEvery lines.
void WriteUnit(const std::string& Path, std::uint64_t Size, double InterfaceShare, int BlockEvery,
               std::mt19937_64& Rng) {
  UnitWriter W(Path);
  std::string Line;
  auto CodeLine = [&] {
    Line.assign(2 + Rng() % 6, ' ');
    std::size_t Want = 10 + Rng() % 60;
    while (Line.size() < Want) {
      Line += kWords[Rng() % std::size(kWords)];
      Line += ' ';
    }
    return Line;
  };
  W.Emit("UNIT Generated;");
  W.Emit("{ Generated unit for measurements. }");
  W.Emit("INTERFACE");
  while (W.Written < Size * InterfaceShare) W.Emit("PROCEDURE" + CodeLine() + ";");
  W.Emit("IMPLEMENTATION");
  long N = 0;
  while (W.Written < Size) {
    if (++N % BlockEvery == 0) {
      W.Emit("(*-");
      W.Emit("[FUNCTION]");
      for (int I = 0, Lines = 2 + static_cast<int>(Rng() % 4); I < Lines; ++I) W.Emit(CodeLine());
      W.Emit("-*)");
    } else {
      W.Emit(CodeLine());
    }
  }
  W.Emit("END.");
  W.Out.Close();
}

std::string Slurp(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  std::ostringstream S;
  S << In.rdbuf();
  return S.str();
}

// Every .pas and .pp file under Dir, flattened into Out (as DOS text when
// Dos is set: an LF without a CR before it gets one), and copied as shipped
// into the same folders below Tree unless Tree is empty. A name met twice in
// the flat folder gets a number in front.
int FlattenSources(const std::string& Dir, const std::string& Out, const std::string& Tree,
                   bool Dos, std::map<std::string, int>& Seen) {
  int N = 0;
  DIR* D = opendir(Dir.c_str());
  if (D == nullptr) return 0;
  std::vector<std::string> Names;
  while (const dirent* E = readdir(D))
    if (E->d_name[0] != '.') Names.emplace_back(E->d_name);
  closedir(D);
  std::sort(Names.begin(), Names.end());
  if (!Tree.empty()) mkdir(Tree.c_str(), 0755);
  for (const std::string& Name : Names) {
    std::string P = Dir + "/" + Name;
    struct stat St;
    if (lstat(P.c_str(), &St) != 0) continue;
    if (S_ISDIR(St.st_mode)) {
      N += FlattenSources(P, Out, Tree.empty() ? Tree : Tree + "/" + Name, Dos, Seen);
      continue;
    }
    std::string Lower = Name;
    for (char& C : Lower) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
    if (!S_ISREG(St.st_mode) || !(Lower.ends_with(".pas") || Lower.ends_with(".pp"))) continue;
    int Count = ++Seen[Lower];
    std::string Flat = Count == 1 ? Name : std::to_string(Count) + "_" + Name;
    std::string Text = Slurp(P), Converted;
    if (!Tree.empty()) std::ofstream(Tree + "/" + Name, std::ios::binary) << Text;
    if (Dos) {
      Converted.reserve(Text.size() + Text.size() / 20);
      for (std::size_t I = 0; I < Text.size(); ++I) {
        if (Text[I] == '\n' && (I == 0 || Text[I - 1] != '\r')) Converted.push_back('\r');
        Converted.push_back(Text[I]);
      }
      Text.swap(Converted);
    }
    std::ofstream(Out + "/" + Flat, std::ios::binary) << Text;
    ++N;
  }
  return N;
}

void Generate(const std::string& Work, const std::string& FpcSource) {
  std::string Stamp = Work + "/.generated-4";
  if (access(Stamp.c_str(), F_OK) == 0) return;
  std::printf("generating inputs in %s ...\n", Work.c_str());
  std::fflush(stdout);
  for (const char* Sub : {"", "/tree", "/real", "/reallf"}) mkdir((Work + Sub).c_str(), 0755);
  std::map<std::string, int> Seen, SeenLf;
  int Real = FlattenSources(FpcSource, Work + "/real", "", true, Seen);
  FlattenSources(FpcSource, Work + "/reallf", Work + "/realtree", false, SeenLf);
  if (Real == 0) {
    std::fprintf(stderr, "no Pascal sources under %s (Debian package fpc-source-3.2.2)\n",
                 FpcSource.c_str());
    std::exit(1);
  }
  std::mt19937_64 Rng(20261222);
  // Sizes spread like real sources: log-normal around 12 KB, scaled to the total.
  std::lognormal_distribution<double> SizeDist(std::log(12000.0), 1.3);
  std::vector<double> Sizes(kUnits);
  double Sum = 0;
  for (double& S : Sizes) Sum += (S = SizeDist(Rng));
  for (int I = 0; I < kUnits; ++I) {
    double S = std::clamp(Sizes[I] * kTreeBytes / Sum, double(kMinUnit), double(kMaxUnit));
    std::uniform_real_distribution<double> Share(0.2, 0.6);
    char Name[32];
    std::snprintf(Name, sizeof Name, "/U%04d.PAS", I);
    WriteUnit(Work + "/tree" + Name, static_cast<std::uint64_t>(S), Share(Rng), 25 + Rng() % 20,
              Rng);
  }
  std::ofstream(Stamp) << "ok\n";
}

constexpr int kManyUnits = 20000;

// The folder of many small units, made once beside the other inputs.
void GenerateMany(const std::string& Work) {
  std::string Stamp = Work + "/.generated-many-1";
  if (access(Stamp.c_str(), F_OK) == 0) return;
  mkdir((Work + "/many").c_str(), 0755);
  std::mt19937_64 Rng(32);
  for (int I = 0; I < kManyUnits; ++I) {
    char Name[32];
    std::snprintf(Name, sizeof Name, "/M%05d.PAS", I);
    WriteUnit(Work + "/many" + Name, 1500 + Rng() % 3000, 0.4, 30, Rng);
  }
  std::ofstream(Stamp) << "ok\n";
}

// The names of the ordinary files of Dir, in byte order, each as Dir/NAME.
std::vector<std::string> WordsOf(const std::string& Dir) {
  std::vector<std::string> Words;
  DIR* D = opendir(Dir.c_str());
  if (D == nullptr) return Words;
  while (const dirent* E = readdir(D))
    if (E->d_name[0] != '.') Words.push_back(Dir + "/" + E->d_name);
  closedir(D);
  std::sort(Words.begin(), Words.end());
  return Words;
}

struct Sample {
  double Seconds, CpuSeconds;
  long MaxRssKiB;
};

// Runs Argv in Cwd with standard output and error on /dev/null; exits on
// failure. The command is started under GNU time, which reports its peak
// memory: Linux carries the peak of the process that starts a command across
// exec, so a command started from this process would show this process's
// peak. The CPU time is the command's (a child's reaped children count).
//
// GNU time reports into one temporary file, removed however the benchmark
// ends: at its exit, at a failure's, and at a break or termination.
char ReportPath[] = "/tmp/trevant-bench-rss-XXXXXX";
volatile sig_atomic_t ReportMade = 0;

void RemoveReport() {
  if (ReportMade) unlink(ReportPath);
}

void RemoveReportAndEnd(int Signal) {
  RemoveReport();
  ::signal(Signal, SIG_DFL);
  ::raise(Signal);
}

Sample Run(const std::vector<std::string>& Argv, const std::string& Cwd) {
  static const std::string Report = [] {
    for (int Signal : {SIGINT, SIGTERM, SIGHUP}) ::signal(Signal, RemoveReportAndEnd);
    std::atexit(RemoveReport);
    int Fd = mkstemp(ReportPath);
    if (Fd >= 0) {
      ReportMade = 1;
      close(Fd);
    }
    return std::string(ReportPath);
  }();
  std::vector<std::string> Timed = {"/usr/bin/time", "-f", "%M", "-o", Report};
  Timed.insert(Timed.end(), Argv.begin(), Argv.end());
  std::vector<char*> A;
  for (const std::string& S : Timed) A.push_back(const_cast<char*>(S.c_str()));
  A.push_back(nullptr);
  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  posix_spawn_file_actions_addchdir_np(&Actions, Cwd.c_str());
  posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&Actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  auto Start = std::chrono::steady_clock::now();
  pid_t Pid = -1;
  if (posix_spawn(&Pid, A[0], &Actions, nullptr, A.data(), environ) != 0) {
    std::fprintf(stderr, "cannot start %s (is GNU time installed?)\n", Argv[0].c_str());
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&Actions);
  int Status = 0;
  rusage Usage{};
  wait4(Pid, &Status, 0, &Usage);
  double Secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
  if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0) {
    std::fprintf(stderr, "%s failed\n", Argv[0].c_str());
    std::exit(1);
  }
  long PeakKiB = 0;
  std::ifstream(Report) >> PeakKiB;
  auto Tv = [](const timeval& T) { return static_cast<double>(T.tv_sec) + T.tv_usec / 1e6; };
  return {Secs, Tv(Usage.ru_utime) + Tv(Usage.ru_stime), PeakKiB};
}

// Empties the output folder and lets the file system settle, so that the
// deletion of one command's output is not paid by the next command's run.
void Clean(const std::string& Dir) {
  Run({"rm", "-rf", Dir}, "/");
  mkdir(Dir.c_str(), 0755);
  sync();
}

double Median(std::vector<double> V) {
  std::sort(V.begin(), V.end());
  std::size_t N = V.size();
  return N % 2 ? V[N / 2] : (V[N / 2 - 1] + V[N / 2]) / 2;
}

struct Row {
  std::string Name;
  std::vector<double> Tool, Copy, ToolCpu, CopyCpu;
  long ToolRss = 0, CopyRss = 0;
};

// A warm-up of both, then Rounds rounds, the order swapped every round. In
// place, each command first runs untimed on the fresh folder and is then
// timed over what it left there.
Row Measure(const std::string& Name, const std::vector<std::string>& ToolCmd,
            const std::vector<std::string>& CopyCmd, const std::string& Out, int Rounds,
            bool InPlace = false) {
  Row R{Name, {}, {}, {}, {}};
  for (int I = -1; I < Rounds; ++I) {
    for (int Turn = 0; Turn < 2; ++Turn) {
      bool ToolTurn = (Turn == 0) == (I % 2 == 0);
      const std::vector<std::string>& Cmd = ToolTurn ? ToolCmd : CopyCmd;
      Clean(Out);
      if (InPlace) {
        Run(Cmd, Out);
        sync();
      }
      Sample S = Run(Cmd, Out);
      if (I < 0) continue;  // the warm-up
      (ToolTurn ? R.Tool : R.Copy).push_back(S.Seconds);
      (ToolTurn ? R.ToolCpu : R.CopyCpu).push_back(S.CpuSeconds);
      long& Rss = ToolTurn ? R.ToolRss : R.CopyRss;
      Rss = std::max(Rss, S.MaxRssKiB);
    }
  }
  Clean(Out);
  return R;
}

std::string LoadAverage() {
  std::ifstream In("/proc/loadavg");
  std::string One, Five, Fifteen;
  In >> One >> Five >> Fifteen;
  return One + " " + Five + " " + Fifteen;
}

// The median of the per-round ratios of Num to Den, with their minimum and
// maximum; Wide when either is more than 0.1 from the median.
struct Spread {
  double Median, Lo, Hi;
  bool Wide;
};
Spread SpreadOf(const std::vector<double>& Num, const std::vector<double>& Den) {
  std::vector<double> Ratio;
  for (std::size_t I = 0; I < Num.size() && I < Den.size(); ++I) Ratio.push_back(Num[I] / Den[I]);
  const double M = Median(Ratio);
  auto [Lo, Hi] = std::minmax_element(Ratio.begin(), Ratio.end());
  return {M, *Lo, *Hi, M - *Lo > 0.1 || *Hi - M > 0.1};
}

// A row that follows its "before: " row also gives its time against the
// earlier build's, round by round.
void PrintRows(const char* Head, const char* Base, const std::vector<Row>& Rows) {
  std::printf(
      "| %s | trevant s | %s s | ratio (median, min-max) | trevant CPU s | %s CPU s "
      "| trevant peak RSS | %s peak RSS | against before (median, min-max) |\n",
      Head, Base, Base, Base);
  std::printf("|---|---|---|---|---|---|---|---|---|\n");
  bool Wide = false;
  const Row* Prev = nullptr;
  for (const Row& R : Rows) {
    const Spread S = SpreadOf(R.Tool, R.Copy);
    Wide |= S.Wide;
    char Against[64] = "";
    if (Prev != nullptr && Prev->Name == "before: " + R.Name) {
      const Spread B = SpreadOf(R.Tool, Prev->Tool);
      Wide |= B.Wide;
      std::snprintf(Against, sizeof Against, "%.2f (%.2f-%.2f)%s", B.Median, B.Lo, B.Hi,
                    B.Wide ? " *" : "");
    }
    std::printf(
        "| %s | %.3f | %.3f | %.2f (%.2f-%.2f)%s | %.3f | %.3f | %.2f MiB | %.2f MiB | %s |\n",
        R.Name.c_str(), Median(R.Tool), Median(R.Copy), S.Median, S.Lo, S.Hi, S.Wide ? " *" : "",
        Median(R.ToolCpu), Median(R.CopyCpu), R.ToolRss / 1024.0, R.CopyRss / 1024.0, Against);
    Prev = &R;
  }
  if (Wide) std::printf("\n* the spread of a row is wider than +-0.1: the machine was not quiet\n");
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  bool WordsOnly = false;
  std::string Before;
  int A = 1;
  for (; A < argc && argv[A][0] == '-' && argv[A][1] == '-'; ++A) {
    if (std::string(argv[A]) == "--words") {
      WordsOnly = true;
    } else if (std::string(argv[A]) == "--before" && A + 1 < argc) {
      Before = argv[++A];
    } else {
      break;
    }
  }
  const char* Usage =
      "usage: trevant_bench [--words] [--before TOOL] TOOL WORKDIR [ROUNDS [FPC_SOURCE_DIR]]\n";
  if (A < argc && (std::string(argv[A]) == "--help" || std::string(argv[A]) == "-h")) {
    std::fputs(Usage, stdout);
    return 0;
  }
  if (argc - A < 2) {
    std::fputs(Usage, stderr);
    return 2;
  }
  std::string Tool = argv[A], Work = argv[A + 1];
  // The commands run in the output folder: every path they get is absolute.
  char Cwd[4096];
  std::string Here = getcwd(Cwd, sizeof Cwd) ? Cwd : ".";
  if (Tool.find('/') != std::string::npos && Tool[0] != '/') Tool = Here + "/" + Tool;
  if (!Before.empty() && Before[0] != '/') Before = Here + "/" + Before;
  if (Work[0] != '/') Work = Here + "/" + Work;
  int Rounds = argc - A > 2 ? std::max(1, std::atoi(argv[A + 2])) : 15;
  std::string FpcSource = argc - A > 3 ? argv[A + 3] : "/usr/share/fpcsrc/3.2.2";
  Generate(Work, FpcSource);
  GenerateMany(Work);
  std::string Out = Work + "/out";
  std::string LoadBefore = LoadAverage();
  std::vector<Row> Rows, WordRows;
  // The words rows: each folder's names as words against its one wildcard.
  const std::vector<std::string> RealWords = WordsOf(Work + "/real"),
                                 ManyWords = WordsOf(Work + "/many");
  for (const std::string& T : {Before, Tool}) {
    if (T.empty()) continue;
    const std::string Which = T == Before ? "before: " : "";
    std::vector<std::string> Cmd = {T, "-q"};
    Cmd.insert(Cmd.end(), RealWords.begin(), RealWords.end());
    WordRows.push_back(Measure(
        Which + "Free Pascal folder, its " + std::to_string(RealWords.size()) + " names as words",
        Cmd, {T, "-q", Work + "/real/*"}, Out, Rounds));
    Cmd = {T, "-q"};
    Cmd.insert(Cmd.end(), ManyWords.begin(), ManyWords.end());
    WordRows.push_back(Measure(Which + "generated folder, its " + std::to_string(ManyWords.size()) +
                                   " small units as words",
                               Cmd, {T, "-q", Work + "/many/*"}, Out, Rounds));
  }
  const std::string Copy = Out + "/copy";
  if (!WordsOnly) {
    // Each row's command line after the tool's name, and cp's.
    struct Input {
      std::string Name;
      std::vector<std::string> Args, Copy;
      bool InPlace;
    };
    const std::vector<Input> Inputs = {
        {"Free Pascal sources, 4,894 units, 149 MB",
         {Work + "/real/*"},
         {"cp", "-r", Work + "/real", Copy},
         false},
        {"the same, run again in place (cp -rT over its copy)",
         {Work + "/real/*"},
         {"cp", "-rT", Work + "/real", Copy},
         true},
        {"the same units as shipped, LF line ends",
         {Work + "/reallf/*"},
         {"cp", "-r", Work + "/reallf", Copy},
         false},
        {"their tree of folders, with -r",
         {"-r", Work + "/realtree/*.pas", Work + "/realtree/*.pp"},
         {"cp", "-r", Work + "/realtree", Copy},
         false},
        // The tree as installed, include files beside the units, each
        // include followed: against cp of the whole tree, which is what the
        // run may read.
        {"the installed tree with -r -i (includes followed)",
         {"-r", "-i", FpcSource + "/*.pas", FpcSource + "/*.pp"},
         {"cp", "-r", FpcSource, Copy},
         false},
        {"generated tree of 5,000 units, 150 MB",
         {Work + "/tree/*.PAS"},
         {"cp", "-r", Work + "/tree", Copy},
         false},
    };
    // With --before, each row for the earlier build right before the same
    // row for this one, so that both meet the machine in the same state.
    for (const Input& In : Inputs) {
      for (const std::string& T : {Before, Tool}) {
        if (T.empty()) continue;
        std::vector<std::string> Cmd = {T};
        Cmd.insert(Cmd.end(), In.Args.begin(), In.Args.end());
        Rows.push_back(Measure((T == Before ? "before: " : "") + In.Name, Cmd, In.Copy, Out, Rounds,
                               In.InPlace));
      }
    }
  }

  std::printf(
      "\n%d rounds a row after a warm-up, the order swapped every round; load average "
      "%s before, %s after\n\n",
      Rounds, LoadBefore.c_str(), LoadAverage().c_str());
  if (!Rows.empty()) PrintRows("input", "cp", Rows);
  PrintRows("words", "wildcard", WordRows);
  return 0;
}
