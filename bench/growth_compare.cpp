// Work that grows tenfold costs tenfold, end to end: script programs run by the `ruv`
// executable doing one kind of work at N and at 10N, alternately with an empty program, round
// after round. Each side's time is the median of its CPU times (user + system) minus the median
// CPU time of the empty program; the ratio printed is that of the two (goal: at most 12, linear
// with room for n log n). A ratio of medians, not a median of per-round ratios: the work at N
// is a few milliseconds beside the start-up of the process, and a quotient of such noisy
// differences leans upward. The memory of animation copies and sound-bank entries is the
// growth of the peak resident size from N to 10N, per element added. Loops that make and delete
// objects within one method print their peak resident size at N and at 10N (medians): it must
// stay flat, and below its goal.
//
// Usage: growth_compare <path of ruv> [rounds [filter [scale]]]   (7 rounds by default; with a
// filter, only the works whose description holds that text, "" for all; with a scale, every N
// that many times larger)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ProcessKit.h"

#ifndef RUV_DEMO_DIR
#define RUV_DEMO_DIR "demo"
#endif

namespace {

using ruvprocess::Median;
using ruvprocess::Root;
using ruvprocess::RunChild;
using ruvprocess::Usage;
using ruvprocess::WriteFile;

void CopyFile(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", from.c_str());
    std::exit(2);
  }
  std::ofstream(to, std::ios::binary) << in.rdbuf();
}

// A game folder whose scripts/game names main.asm holding source, with the demo's character
// and footstep beside it.
std::string GameFolder(const std::string& name, const std::string& source) {
  const std::string folder = ruvprocess::GameFolder(name, source);
  const std::string demo = RUV_DEMO_DIR;
  for (const char* file : {"hero.zrv", "hero.w16"}) CopyFile(demo + "/scripts/anims/" + file, folder + "/" + file);
  CopyFile(demo + "/scripts/sounds/step.wav", folder + "/step.wav");
  return folder;
}

std::string Number(int n) { return std::to_string(n); }

// A loop of n rounds in the global code, the round in the int i; body uses the string nm,
// "<prefix><i>".
std::string Loop(const std::string& label, int n, const std::string& prefix, const std::string& body) {
  return "mov i, 0\n" + label + ":\nadd \"" + prefix + "\", i\npop nm\n" + body + "add i, 1\npop i\ncmp i, " +
         Number(n) + "\njl " + label + "\n";
}

const char* const kLoopVariables = "new int, i\nnew string, nm\n";

// n pictures made, then deleted in the order they were made.
std::string Pictures(int n) {
  return kLoopVariables + Loop("make", n, "p", "new img, [nm]\n") + Loop("free", n, "p", "delete [nm]\n");
}

// n pictures, each the target of a filter of its own, deleted in the order they were made; the
// filters die with the program.
std::string PicturesBesideFilters(int n) {
  return std::string(kLoopVariables) + "new string, fn\n" +
         Loop("make", n, "p", "new img, [nm]\nadd \"f\", i\npop fn\nnew filter, [fn]\npush nm\ncall [fn], link\n") +
         Loop("free", n, "p", "delete [nm]\n");
}

// A game of n buttons showing one picture, then a switch to a game that ends the program: the
// buttons die with their game.
std::string ButtonsAtAGameSwitch(int n) {
  return std::string(kLoopVariables) + "push \"g1\"\ncall gameapi, play\ngame g1\nmethod init\n" +
         "new img, pic\npush 10\npush 10\npush 1\npush 2\npush 3\npush 255\ncall pic, create\n" +
         Loop("make", n, "b", "new button, [nm]\npush \"pic\"\npush \"null\"\npush \"null\"\ncall [nm], set\n") +
         "push \"g2\"\ncall gameapi, play\nend method\nend game\n"
         "game g2\nmethod init\ncall gameapi, exit\nend method\nend game\n";
}

// n copies of the demo's character.
std::string AnimationCopies(int n) {
  return std::string(kLoopVariables) + "new anima, hero\npush \"hero.zrv\"\ncall hero, load\n" +
         Loop("copy", n, "c", "new anima, [nm]\npush \"hero\"\ncall [nm], copy\n");
}

// A sound bank of n entries naming the footstep, banks of ten members and a cue per entry,
// read by the character.
std::string SoundBank(int n, const std::string& folder) {
  std::string text = "<doc>\n<wav>\n";
  for (int i = 0; i < n; i++) text += "\t<s> " + Number(i) + " step.wav </s>\n";
  text += "</wav>\n<set>\n";
  for (int b = 0; b < n / 10; b++) {
    text += "\t<b> " + Number(b) + " r\n";
    for (int k = 0; k < 10; k++) text += "\t\t<m> " + Number(b * 10 + k) + " </m>\n";
    text += "\t</b>\n";
  }
  text += "</set>\n<anima>\n";
  for (int i = 0; i < n; i++) text += "\t<c> " + Number(i % 19) + " " + Number(i % 4) + " c " + Number(i) + " </c>\n";
  text += "</anima>\n</doc>\n";
  WriteFile(folder + "/bank.db", text);
  return "new anima, hero\npush \"hero.zrv\"\ncall hero, load\npush \"bank.db\"\ncall hero, loadbank\n";
}

// Methods of four labels each, n labels in all, each method jumping between its own labels
// as loops and branches do (compiled, not run).
std::string Labels(int n) {
  std::string text;
  for (int m = 0; m < n / 4; m++) {
    const std::string prefix = "m" + Number(m) + "_";
    text += "method " + prefix + "run\n";
    for (int l = 0; l < 4; l++) {
      text += prefix + "label" + Number(l) + ":\n";
      text += "cmp $a, " + Number(l) + "\nje " + prefix + "label" + Number((l + 2) % 4) + "\n";
      text += "jmp " + prefix + "label" + Number((l + 1) % 4) + "\n";
    }
    text += "ret\nend method\n";
  }
  return text;
}

// A 100 x 100 picture drawn into the object x.
const char kDrawn[] = "push 100\npush 100\npush 0\npush 0\npush 0\npush 255\ncall x, create\n";

// n rounds of round in one method: the global code, or a timer's "ontick" (where x belongs to
// the timer).
std::string Churn(int n, const std::string& round, bool inATick) {
  std::string loop = Loop("churn", n, "x", round);
  if (!inATick) return kLoopVariables + loop;
  return std::string(kLoopVariables) +
         "push \"g\"\ncall gameapi, play\ngame g\nmethod init\nnew timer, tk\npush 1\ncall tk, setcycle\n"
         "push 2\ncall tk, settick\npush \"ontick\"\npush \"work\"\ncall tk, addmethod\ncall tk, play\n"
         "end method\nmethod work\n" +
         loop + "call gameapi, exit\nend method\nend game\n";
}

// n objects of a class, each owning a 100 x 100 picture, whose own method has them deleted
// and then still uses the picture.
std::string SelfDeleting(int n) {
  return std::string(kLoopVariables) + "new int, w\nclass node\nmethod init\nnew img, x\n" + kDrawn +
         "end method\nmethod die\ncall global, kill\ncall x, getw\npop w\nend method\nend class\n"
         "method kill\ndelete node1\nend method\n" +
         Loop("churn", n, "x", "new node, node1\ncall node1, die\n");
}

// A menu item given n items at the back (or the front) from an item list.
std::string MenuItems(int n, const std::string& folder, const char* method = "addback") {
  WriteFile(folder + "/menu.db",
            "<m>\n\t<size> 120 24 </size>\n\t<menu> 10 10 bottom\n\t\t<list> Saved_games right bottom\n"
            "\t\t</list>\n\t</menu>\n</m>\n");
  std::string list = Number(n + 2) + "\nright\nbottom\n";
  for (int i = 0; i < n; i++) list += "game" + Number(i) + "\n";
  WriteFile(folder + "/items.vec", list);
  return std::string("new menu, m\npush \"menu.db\"\ncall m, load\npush \"list\"\npush \"items.vec\"\ncall m, ") +
         method + "\n";
}

// n bare buttons made.
std::string Buttons(int n) { return kLoopVariables + Loop("make", n, "b", "new button, [nm]\n"); }

// n buttons made, each given the same picture.
std::string ButtonsSharingAPicture(int n) {
  return std::string(kLoopVariables) +
         "new img, p\npush 16\npush 16\npush 1\npush 2\npush 3\npush 255\ncall p, create\n" +
         Loop("make", n, "b", "new button, [nm]\npush \"p\"\npush \"null\"\npush \"null\"\ncall [nm], set\n");
}

struct Work {
  const char* description;
  int n;
  // The program doing the work at a size; it may write the files it reads into the folder.
  std::function<std::string(int, const std::string&)> program;
  const char* memoryUnit;  // non-null: also the memory per element added
  double memoryGoalKb;     // 0: none
  double peakGoalMb = 0;   // above 0: also the peak resident size at N and 10N, with its goal
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <path of ruv> [rounds [filter [scale]]]\n", argv[0]);
    return 2;
  }
  char resolved[4096];
  if (realpath(argv[1], resolved) == nullptr) {
    std::perror(argv[1]);
    return 2;
  }
  const std::string ruv = resolved;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
  const std::string filter = argc > 3 ? argv[3] : "";
  const int scale = argc > 4 ? std::max(1, std::atoi(argv[4])) : 1;

  std::vector<Work> works = {
      {"pictures made and deleted", 20000, [](int n, const std::string&) { return Pictures(n); }, nullptr, 0},
      {"pictures deleted beside filters", 10000,
       [](int n, const std::string&) { return PicturesBesideFilters(n); }, nullptr, 0},
      {"buttons ended by a game switch", 10000,
       [](int n, const std::string&) { return ButtonsAtAGameSwitch(n); }, nullptr, 0},
      {"copies of the demo's character", 10000, [](int n, const std::string&) { return AnimationCopies(n); },
       "copy", 4},
      {"sound-bank entries read", 10000, [](int n, const std::string& folder) { return SoundBank(n, folder); },
       "entry", 0},
      {"labels compiled", 20000, [](int n, const std::string&) { return Labels(n); }, nullptr, 0},
      // An entry is an item with its label, two drawables: about 1.7 KB.
      {"menu items added at the back", 5000,
       [](int n, const std::string& folder) { return MenuItems(n, folder); }, "item", 2},
      {"menu items added at the front", 5000,
       [](int n, const std::string& folder) { return MenuItems(n, folder, "addfront"); }, "item", 2},
      {"buttons made", 10000, [](int n, const std::string&) { return Buttons(n); }, nullptr, 0},
      {"buttons made sharing one picture", 10000,
       [](int n, const std::string&) { return ButtonsSharingAPicture(n); }, nullptr, 0},
      {"pictures made, deleted in a loop", 100000,
       [](int n, const std::string&) { return Churn(n, "new img, x\ndelete x\n", false); }, nullptr, 0, 200},
      {"pictures drawn, deleted in a loop", 2000,
       [](int n, const std::string&) { return Churn(n, std::string("new img, x\n") + kDrawn + "delete x\n", false); },
       nullptr, 0, 200},
      {"pictures drawn, deleted in a tick", 2000,
       [](int n, const std::string&) { return Churn(n, std::string("new img, x\n") + kDrawn + "delete x\n", true); },
       nullptr, 0, 200},
      {"objects deleted by their method", 2000, [](int n, const std::string&) { return SelfDeleting(n); }, nullptr,
       0, 200},
  };

  for (Work& work : works) work.n *= scale;

  const std::string emptyFolder = GameFolder("empty", "");
  std::printf("work growing tenfold, through ruv: %d rounds, medians, CPU time minus the empty program's\n", rounds);
  std::printf("%-34s %8s %8s %10s %10s %7s %5s %s\n", "work", "N", "10N", "at N", "at 10N", "ratio", "goal",
              "memory per element");
  int index = 0;
  for (const Work& work : works) {
    index++;
    if (std::strstr(work.description, filter.c_str()) == nullptr) continue;
    const std::string small = Root() + "/small" + Number(index), large = Root() + "/large" + Number(index);
    GameFolder("small" + Number(index), "");
    GameFolder("large" + Number(index), "");
    WriteFile(small + "/scripts/main.asm", work.program(work.n, small));
    WriteFile(large + "/scripts/main.asm", work.program(10 * work.n, large));
    std::vector<double> base, smallRuns, largeRuns, memory, smallPeak, largePeak;
    for (int round = 0; round < rounds; round++) {
      base.push_back(RunChild({ruv}, emptyFolder).seconds);
      const Usage s = RunChild({ruv}, small);
      const Usage l = RunChild({ruv}, large);
      smallRuns.push_back(s.seconds);
      largeRuns.push_back(l.seconds);
      memory.push_back(static_cast<double>(l.maxKb - s.maxKb) / (9.0 * work.n));
      smallPeak.push_back(static_cast<double>(s.maxKb) / 1024.0);
      largePeak.push_back(static_cast<double>(l.maxKb) / 1024.0);
    }
    const double empty = Median(base);
    const double smallTime = std::max(Median(smallRuns) - empty, 1e-4);
    const double largeTime = std::max(Median(largeRuns) - empty, 1e-4);
    std::printf("%-34s %8d %8d %8.1f ms %8.1f ms %7.2f %5d", work.description, work.n, 10 * work.n,
                smallTime * 1e3, largeTime * 1e3, largeTime / smallTime, 12);
    if (work.memoryUnit != nullptr) {
      std::printf(" %.2f KB per %s", Median(memory), work.memoryUnit);
      if (work.memoryGoalKb > 0) std::printf(" (goal %.0f KB)", work.memoryGoalKb);
    }
    if (work.peakGoalMb > 0)
      std::printf(" peak %.0f MB at N, %.0f MB at 10N (goal below %.0f MB, flat)", Median(smallPeak),
                  Median(largePeak), work.peakGoalMb);
    std::printf("\n");
    std::fflush(stdout);
  }
  return 0;
}
