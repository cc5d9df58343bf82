// Measures the tool against copying the same files: over a generated code base
// of about 5,000 units and over one unit of 1 GiB, alternating the commands and
// quoting medians, with the peak resident memory of each run. The inputs are
// generated from a fixed seed, with the tool's own DOS text writer.
//
//   trevant_bench TOOL WORKDIR [RUNS]
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "rtl/textfile.h"

namespace {

constexpr int kUnits = 5000;
constexpr std::uint64_t kTreeBytes = 150ull << 20;
constexpr std::uint64_t kBigBytes = 1ull << 30;
constexpr std::uint64_t kMinUnit = 1 << 10, kMaxUnit = 2 << 20;

const char* const kWords[] = {"BEGIN",  "END;",      "IF",      "THEN",      "ELSE",      "WHILE",
                              "DO",     "Count",     "Index",   ":=",        "+",         "1;",
                              "Result", "Buffer[I]", "Inc(I);", "WriteLn(",  "Length(S)", "AND",
                              "NOT",    "Exit;",     "Value",   "Item^.Next"};

// Writes one unit of about Size bytes: a heading, an interface part of
// InterfaceShare of it, then code with a documentation block (holding a
// marker) every BlockEvery lines.
void WriteUnit(const std::string& Path, std::uint64_t Size, double InterfaceShare, int BlockEvery,
               std::mt19937_64& Rng) {
  TextOut Out(1, 1 << 20);
  Out.Rewrite(Path);
  std::uint64_t Written = 0;
  std::string Line;
  auto Emit = [&](const std::string& L) {
    Out.WriteLn(L);
    Written += L.size() + 2;
  };
  auto CodeLine = [&] {
    Line.assign(2 + Rng() % 6, ' ');
    std::size_t Want = 10 + Rng() % 60;
    while (Line.size() < Want) {
      Line += kWords[Rng() % std::size(kWords)];
      Line += ' ';
    }
    return Line;
  };
  Emit("UNIT Generated;");
  Emit("{ Generated unit for measurements. }");
  Emit("INTERFACE");
  while (Written < Size * InterfaceShare) Emit("PROCEDURE" + CodeLine() + ";");
  Emit("IMPLEMENTATION");
  long N = 0;
  while (Written < Size) {
    if (++N % BlockEvery == 0) {
      Emit("(*-");
      Emit("[FUNCTION]");
      for (int I = 0, Lines = 2 + static_cast<int>(Rng() % 4); I < Lines; ++I) Emit(CodeLine());
      Emit("-*)");
    } else {
      Emit(CodeLine());
    }
  }
  Emit("END.");
  Out.Close();
}

void Generate(const std::string& Work) {
  std::string Tree = Work + "/tree", Big = Work + "/big";
  std::string Stamp = Work + "/.generated";
  if (access(Stamp.c_str(), F_OK) == 0) return;
  std::printf("generating inputs in %s ...\n", Work.c_str());
  std::fflush(stdout);
  mkdir(Work.c_str(), 0755);
  mkdir(Tree.c_str(), 0755);
  mkdir(Big.c_str(), 0755);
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
    WriteUnit(Tree + Name, static_cast<std::uint64_t>(S), Share(Rng), 25 + Rng() % 20, Rng);
  }
  // The big unit: a tenth interface, and about a tenth of the rest in blocks.
  WriteUnit(Big + "/HUGE.PAS", kBigBytes, 0.1, 70, Rng);
  std::ofstream(Stamp) << "ok\n";
}

struct Sample {
  double Seconds;
  long MaxRssKiB;
};

// Runs Argv in Cwd with standard output on /dev/null; exits on failure.
Sample Run(const std::vector<std::string>& Argv, const std::string& Cwd) {
  std::vector<char*> A;
  for (const std::string& S : Argv) A.push_back(const_cast<char*>(S.c_str()));
  A.push_back(nullptr);
  auto Start = std::chrono::steady_clock::now();
  pid_t Pid = fork();
  if (Pid == 0) {
    if (chdir(Cwd.c_str()) != 0) _exit(126);
    if (!freopen("/dev/null", "w", stdout)) _exit(126);
    execvp(A[0], A.data());
    _exit(127);
  }
  int Status = 0;
  rusage Usage{};
  wait4(Pid, &Status, 0, &Usage);
  double Secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
  if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0) {
    std::fprintf(stderr, "%s failed\n", Argv[0].c_str());
    std::exit(1);
  }
  return {Secs, Usage.ru_maxrss};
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
  std::vector<double> Tool, Copy;
  long ToolRss = 0, CopyRss = 0;
};

// Alternates the tool and the copy, RUNS times each, on fresh output folders.
Row Measure(const std::string& Name, const std::string& ToolPath, const std::string& Spec,
            const std::vector<std::string>& CopyCmd, const std::string& Out, int Runs) {
  Row R{Name, {}, {}};
  for (int I = 0; I < Runs; ++I) {
    for (int Turn = 0; Turn < 2; ++Turn) {
      bool ToolTurn = (Turn == 0) == (I % 2 == 0);
      Clean(Out);
      Sample S = ToolTurn ? Run({ToolPath, Spec}, Out) : Run(CopyCmd, Out);
      (ToolTurn ? R.Tool : R.Copy).push_back(S.Seconds);
      long& Rss = ToolTurn ? R.ToolRss : R.CopyRss;
      Rss = std::max(Rss, S.MaxRssKiB);
    }
  }
  Clean(Out);
  return R;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: trevant_bench TOOL WORKDIR [RUNS]\n");
    return 2;
  }
  std::string Tool = argv[1], Work = argv[2];
  if (Tool.find('/') != std::string::npos && Tool[0] != '/') {
    char Cwd[4096];
    if (getcwd(Cwd, sizeof Cwd)) Tool = std::string(Cwd) + "/" + Tool;
  }
  int Runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
  Generate(Work);
  std::string Out = Work + "/out";
  std::vector<Row> Rows;
  Rows.push_back(Measure("tree of 5,000 units, 150 MB", Tool, Work + "/tree/*.PAS",
                         {"cp", "-r", Work + "/tree", Out + "/copy"}, Out, Runs));
  Rows.push_back(Measure("one unit of 1 GiB", Tool, Work + "/big/*.PAS",
                         {"cp", Work + "/big/HUGE.PAS", Out + "/HUGE.PAS"}, Out, Runs));

  std::printf("\nmedians of %d runs each, alternating; peak resident memory over all runs\n\n",
              Runs);
  std::printf("| input | trevant s | cp s | time ratio | trevant peak RSS | cp peak RSS |\n");
  std::printf("|---|---|---|---|---|---|\n");
  for (const Row& R : Rows) {
    double T = Median(R.Tool), C = Median(R.Copy);
    std::printf("| %s | %.3f | %.3f | %.2f | %.2f MiB | %.2f MiB |\n", R.Name.c_str(), T, C, T / C,
                R.ToolRss / 1024.0, R.CopyRss / 1024.0);
  }
  return 0;
}
