// The script language against Lua 5.4: the same programs run by the `ruv` executable and by
// `lua5.4` (or `luac5.4 -p` for compiling), alternately, round after round. Each side's
// time is its CPU time (user + system) minus that of its own empty program; each ratio is
// the median of the per-round ratios. Memory is the peak resident size minus the empty
// program's, per object made.
//
// Usage: lua_compare <path of ruv> [rounds [filter]]   (7 rounds by default; with a filter,
// only the works whose description holds that text)
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Usage {
  double seconds = 0;  // user + system CPU time
  long maxKb = 0;      // peak resident size
};

// Runs argv in folder with standard output and error discarded; exits on failure.
Usage RunChild(const std::vector<std::string>& argv, const std::string& folder) {
  pid_t pid = fork();
  if (pid < 0) {
    std::perror("fork");
    std::exit(2);
  }
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  if (wait4(pid, &status, 0, &usage) != pid) {
    std::perror("wait4");
    std::exit(2);
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed in %s (status %d)\n", argv[0].c_str(), folder.c_str(), status);
    std::exit(2);
  }
  Usage u;
  u.seconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
              (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  u.maxKb = usage.ru_maxrss;
  return u;
}

std::string Root() {
  static std::string root;
  if (root.empty()) {
    char pattern[] = "/tmp/ruv-lua-compare-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
      std::perror("mkdtemp");
      std::exit(2);
    }
    root = pattern;
  }
  return root;
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(2);
  }
}

// A game folder whose scripts/game names main.asm holding source.
std::string GameFolder(const std::string& name, const std::string& source) {
  std::string folder = Root() + "/" + name;
  mkdir(folder.c_str(), 0755);
  mkdir((folder + "/scripts").c_str(), 0755);
  WriteFile(folder + "/scripts/game", "main.asm\n");
  WriteFile(folder + "/scripts/main.asm", source);
  return folder;
}

std::string LuaFile(const std::string& name, const std::string& source) {
  std::string path = Root() + "/" + name + ".lua";
  WriteFile(path, source);
  return path;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// --- The programs ---

const char* const kNamedLoop =
    "new int, sum\n"
    "new int, i\n"
    "new int, n\n"
    "mov n, 10000000\n"
    "mov i, 1\n"
    "loop:\n"
    "add sum, i\n"
    "pop sum\n"
    "add i, 1\n"
    "pop i\n"
    "cmp i, n\n"
    "jle loop\n";
const char* const kNamedLoopLua =
    "sum = 0; i = 1; n = 10000000\n"
    "repeat sum = sum + i; i = i + 1 until not (i <= n)\n";

const char* const kLocalsLoop =
    "method run\n"
    "localint $1\n"
    "localint $2\n"
    "localint $3\n"
    "mov $1, 0\n"
    "mov $2, 1\n"
    "mov $3, 10000000\n"
    "loop:\n"
    "add $1, $2\n"
    "pop $1\n"
    "add $2, 1\n"
    "pop $2\n"
    "cmp $2, $3\n"
    "jle loop\n"
    "end method\n"
    "cthis run\n";
const char* const kLocalsLoopLua =
    "local sum, i, n = 0, 1, 10000000\n"
    "repeat sum = sum + i; i = i + 1 until not (i <= n)\n";

const char* const kCallLoop =
    "class counter\n"
    "method init\n"
    "new int, n\n"
    "end method\n"
    "method bump\n"  // five instructions
    "localint $1\n"
    "pop $1\n"
    "add n, $1\n"
    "pop n\n"
    "ret\n"
    "end method\n"
    "end class\n"
    "new counter, obj\n"
    "method run\n"
    "localint $1\n"
    "mov $1, 1\n"
    "loop:\n"
    "push $1\n"
    "call obj, bump\n"
    "add $1, 1\n"
    "pop $1\n"
    "cmp $1, 1000000\n"
    "jle loop\n"
    "end method\n"
    "cthis run\n";
const char* const kCallLoopLua =
    "local obj = {n = 0}\n"
    "function obj:bump(v) self.n = self.n + v end\n"
    "local i = 1\n"
    "repeat obj:bump(i); i = i + 1 until not (i <= 1000000)\n";

const int kObjects = 100000;
const char* const kObjectsScript =
    "method make\n"
    "localint $1\n"
    "mov $1, 0\n"
    "loop:\n"
    "add \"v\", $1\n"
    "pop $b\n"
    "new int, [$b]\n"
    "add $1, 1\n"
    "pop $1\n"
    "cmp $1, 100000\n"
    "jl loop\n"
    "end method\n"
    "cthis make\n";
const char* const kObjectsLua =
    "local t = {}\n"
    "for i = 0, 99999 do t[\"v\" .. i] = 0 end\n";

// A source of about `lines` lines: classes of 20 methods with locals, arithmetic, a
// comparison, a jump over a text and a call by an indirect name.
std::string CompileSource(int lines) {
  std::string source;
  int written = 0;
  for (int c = 0; written < lines; c++) {
    std::string cls = "c" + std::to_string(c);
    source += "class " + cls + "\n";
    written++;
    for (int m = 0; m < 20 && written < lines; m++) {
      std::string label = "l" + std::to_string(c) + "_" + std::to_string(m);
      source += "method m" + std::to_string(m) + "\n"
                "localint $1\n"
                "mov $1, 5 ; start value\n"
                "add $1, 2\n"
                "pop $1\n"
                "cmp $1, 10\n"
                "jl " + label + "\n"
                "push \"a text with \\\"quotes\\\"\"\n" +
                label + ":\n"
                "call [$c], print\n"
                "end method\n";
      written += 11;
    }
    source += "end class\n";
    written++;
  }
  return source;
}

// The same in Lua, line for line.
std::string CompileSourceLua(int lines) {
  std::string source;
  int written = 0;
  for (int c = 0; written < lines; c++) {
    std::string cls = "c" + std::to_string(c);
    source += cls + " = {}\n";
    written++;
    for (int m = 0; m < 20 && written < lines; m++) {
      source += "function " + cls + ".m" + std::to_string(m) + "(self)\n"
                "  local v = 5 -- start value\n"
                "  v = v + 2\n"
                "  local w = v\n"
                "  if v < 10 then\n"
                "    print(\"a text with \\\"quotes\\\"\")\n"
                "  end\n"
                "  self[\"x\"]:print()\n"
                "  return v\n"
                "end\n"
                "\n";
      written += 11;
    }
    source += "\n";
    written++;
  }
  return source;
}

// `classes` classes, each inheriting the one before and declaring ten methods.
std::string ParentChain(int classes) {
  std::string source;
  for (int c = 0; c < classes; c++) {
    source += "class c" + std::to_string(c) + "\n";
    if (c > 0) source += "parent c" + std::to_string(c - 1) + "\n";
    for (int m = 0; m < 10; m++)
      source += "method m" + std::to_string(c) + "_" + std::to_string(m) + "\nret\nend method\n";
    source += "end class\n";
  }
  return source;
}

struct Side {
  std::vector<std::string> run;    // the program
  std::vector<std::string> empty;  // its empty program
  std::string folder;
  std::string emptyFolder;
};

struct Pair {
  std::vector<double> script, lua, ratio;
  std::vector<double> scriptKb, luaKb;
};

// One round of a pair: the two sides in alternating order, each beside its empty program.
// Short programs run `repeat` times (each beside its empty program), summed, so that a
// round's times stand clear of the noise of starting a process.
void RunRound(const Side& script, const Side& lua, int round, int repeat, Pair& into) {
  auto measure = [repeat](const Side& side, double& seconds, double& kb) {
    seconds = 0;
    kb = 0;
    for (int i = 0; i < repeat; i++) {
      Usage empty = RunChild(side.empty, side.emptyFolder);
      Usage full = RunChild(side.run, side.folder);
      seconds += full.seconds - empty.seconds;
      kb = std::max(kb, static_cast<double>(full.maxKb - empty.maxKb));
    }
  };
  double s = 0, l = 0, sKb = 0, lKb = 0;
  if (round % 2 == 0) {
    measure(script, s, sKb);
    measure(lua, l, lKb);
  } else {
    measure(lua, l, lKb);
    measure(script, s, sKb);
  }
  into.script.push_back(s);
  into.lua.push_back(l);
  into.ratio.push_back(l > 0 ? s / l : 0);
  into.scriptKb.push_back(sKb);
  into.luaKb.push_back(lKb);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <path of ruv> [rounds]\n", argv[0]);
    return 2;
  }
  char resolved[4096];
  if (realpath(argv[1], resolved) == nullptr) {
    std::perror(argv[1]);
    return 2;
  }
  std::string ruv = resolved;
  int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
  std::string filter = argc > 3 ? argv[3] : "";
  auto chosen = [&filter](const char* work) { return std::strstr(work, filter.c_str()) != nullptr; };

  std::string emptyGame = GameFolder("empty", "");
  std::string emptyLua = LuaFile("empty", "");
  auto scriptSide = [&](const std::string& name, const std::string& source) {
    return Side{{ruv}, {ruv}, GameFolder(name, source), emptyGame};
  };
  auto luaSide = [&](const std::string& name, const std::string& source) {
    return Side{{"lua5.4", LuaFile(name, source)}, {"lua5.4", emptyLua}, Root(), Root()};
  };
  auto luacSide = [&](const std::string& name, const std::string& source) {
    return Side{{"luac5.4", "-p", LuaFile(name, source)}, {"luac5.4", "-p", emptyLua}, Root(), Root()};
  };

  struct Case {
    const char* work;
    Side script, lua;
    double goal;      // highest ratio wanted
    bool memory;      // compares bytes per object instead of time
    int repeat;       // runs of each side per round
  };
  std::vector<Case> cases = {
      {"named-int loop, 10M rounds (Lua globals)", scriptSide("named", kNamedLoop),
       luaSide("named", kNamedLoopLua), 1.0, false, 1},
      {"locals loop, 10M rounds (Lua locals)", scriptSide("locals", kLocalsLoop),
       luaSide("locals", kLocalsLoopLua), 2.0, false, 1},
      {"1M push + call obj, bump (Lua obj:bump(i))", scriptSide("call", kCallLoop),
       luaSide("call", kCallLoopLua), 1.5, false, 3},
      {"compile 20,000 lines (luac5.4 -p)", scriptSide("compile", CompileSource(20000)),
       luacSide("compile", CompileSourceLua(20000)), 0.5, false, 10},
      {"100,000 new int (Lua table entries)", scriptSide("objects", kObjectsScript),
       luaSide("objects", kObjectsLua), 0, true, 1},
  };

  std::printf("script (ruv) against Lua 5.4: %d rounds, medians, each side minus its empty program\n",
              rounds);
  std::printf("%-46s %12s %12s %8s %8s\n", "work", "script", "Lua", "ratio", "goal");
  for (Case& c : cases) {
    if (!chosen(c.work)) continue;
    Pair pair;
    for (int round = 0; round < rounds; round++) RunRound(c.script, c.lua, round, c.repeat, pair);
    if (c.memory) {
      double scriptBytes = Median(pair.scriptKb) * 1024 / kObjects;
      double luaBytes = Median(pair.luaKb) * 1024 / kObjects;
      std::printf("%-46s %10.0f B %10.0f B %8.2f %8s\n", c.work, scriptBytes, luaBytes,
                  luaBytes > 0 ? scriptBytes / luaBytes : 0.0, "<=150 B");
    } else {
      std::printf("%-46s %9.2f ms %9.2f ms %8.2f %8.2f\n", c.work, Median(pair.script) * 1000 / c.repeat,
                  Median(pair.lua) * 1000 / c.repeat, Median(pair.ratio), c.goal);
    }
    std::fflush(stdout);
  }

  // Growth: compiling grows with the source, not faster. Each ratio is the time per line
  // (per class) of the large source over that of the small one; 1.0 is linear.
  struct Growth {
    const char* work;
    std::string small, large;
    double smallUnits, largeUnits;
    int smallRepeat;  // runs of the small program per round (summed)
  } growths[] = {
      {"compile 1M lines against 20,000, per line", CompileSource(20000), CompileSource(1000000),
       20000, 1000000, 10},
      {"\"parent\" chain of 2,000 classes against 200, per class", ParentChain(200),
       ParentChain(2000), 200, 2000, 10},
  };
  std::printf("%-46s %12s %12s %8s %8s\n", "growth", "small", "large", "ratio", "goal");
  for (Growth& g : growths) {
    if (!chosen(g.work)) continue;
    Side small = scriptSide("growth-small", g.small);
    Side large = scriptSide("growth-large", g.large);
    std::vector<double> smallTimes, largeTimes, ratios;
    for (int round = 0; round < rounds; round++) {
      double s = 0;
      for (int i = 0; i < g.smallRepeat; i++)
        s += RunChild(small.run, small.folder).seconds - RunChild(small.empty, small.emptyFolder).seconds;
      s /= g.smallRepeat;
      Usage empty = RunChild(small.empty, small.emptyFolder);
      double l = RunChild(large.run, large.folder).seconds - empty.seconds;
      smallTimes.push_back(s);
      largeTimes.push_back(l);
      ratios.push_back(s > 0 ? (l / g.largeUnits) / (s / g.smallUnits) : 0);
    }
    std::printf("%-46s %9.2f ms %9.2f ms %8.2f %8s\n", g.work, Median(smallTimes) * 1000,
                Median(largeTimes) * 1000, Median(ratios), "~1");
    std::fflush(stdout);
  }
  std::string cleanup = "rm -rf '" + Root() + "'";
  if (std::system(cleanup.c_str()) != 0) return 1;
  return 0;
}
