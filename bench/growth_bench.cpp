// Work that grows tenfold costs tenfold: each benchmark does one kind of work at N and at 10N,
// alternately in every round, and prints the median over the rounds of
//   x10 = time at 10N / time at N          (goal: at most 12: linear, with room for n log n)
// and, where it says what a list costs to hold, the memory per element at 10N.
//
//   BM_PicturesMadeAndDeleted   N = 5,000 pictures entered in the scene list, then deleted
//                               (every other one first, then the rest from the last down).
//   BM_AnimationCopies          N = 1,000 copies of the demo's character (its animation
//                               description demo/scripts/anims/hero.zrv), each registered,
//                               then deleted. bytes_per_copy: heap per copy (goal 4,096).
//   BM_SoundBankEntries         a sound-bank document of N = 1,000 sound entries naming one
//                               WAV, banks of ten members and one cue per entry, read into an
//                               animation. bytes_per_entry: heap per entry.
//   BM_MenuItemsAtTheBack       N = 100 items added at the back of a menu item.
//   BM_ImageGroupMembers        N = 5,000 pictures in an image group (each twice), then
//                               deleted one by one (each leaves the group as it dies).
//   BM_LabelsCompiled           N = 10,000 labels in methods of four, each method jumping
//                               between its own labels, compiled and the jumps resolved.
//   BM_AnimationSetClones       N = 1,000 clones added to an animation set one at a time, then
//                               half of them taken out again, each the one before the last.
//
// Headless: SDL's dummy video and audio drivers, an 800 x 600 32-bit screen.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchKit.h"
#include "app/BuiltinClasses.h"
#include "engine/Obraz.h"
#include "engine/SceneManager.h"
#include "scene/Animacja.h"
#include "scene/FrameSoundTable.h"
#include "scene/SceneProgram.h"
#include "scene/xqFont.h"
#include "scene/xqMenu.h"
#include "scene/xqObrazContainer.h"
#include "script/asmInterpreter.h"

namespace {

using namespace ruvbench;

const int kRounds = 9;
const std::string kDemo = RUV_DEMO_DIR;

// The allocator keeps the memory it was given: both sizes then run on memory the process holds
// already, and the larger one is not charged alone with the system's page faults.
void KeepFreedMemory() {
  static bool kept = false;
  if (kept) return;
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  kept = true;
}

// Runs the work at n and at 10 n alternately, kRounds times per iteration; the counters x10
// (median ratio), goal and the median times in milliseconds.
void RunTenfold(benchmark::State& state, int n, const std::function<void(int)>& work) {
  KeepFreedMemory();
  work(10 * n);  // warm caches, lazily made state and the heap
  work(n);
  std::vector<double> ratios, small, large;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; round++) {
      const double s = Seconds([&] { work(n); });
      const double l = Seconds([&] { work(10 * n); });
      ratios.push_back(l / s);
      small.push_back(s);
      large.push_back(l);
    }
  }
  state.counters["x10"] = Median(ratios);
  state.counters["goal"] = 12;
  state.counters["ms_N"] = Median(small) * 1e3;
  state.counters["ms_10N"] = Median(large) * 1e3;
}

size_t HeapInUse() { return mallinfo2().uordblks; }

// ---- pictures ----

void PicturesMadeAndDeleted(int n) {
  std::vector<Obraz*> pictures;
  pictures.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; i++) {
    pictures.push_back(new Obraz());
    SceneManager::Current->AddImage(pictures.back());
  }
  for (int i = 0; i < n; i += 2) delete pictures[static_cast<size_t>(i)];  // leaves the scene list itself
  for (int i = n - 1; i >= 0; i--)
    if (i % 2 == 1) delete pictures[static_cast<size_t>(i)];
}

void BM_PicturesMadeAndDeleted(benchmark::State& state) {
  std::unique_ptr<SceneManager> scene = NewScene();
  SceneManager::Current = scene.get();
  RunTenfold(state, 5000, PicturesMadeAndDeleted);
  SceneManager::Current = nullptr;
}
BENCHMARK(BM_PicturesMadeAndDeleted)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- animation copies ----

std::vector<Animacja*> MakeCopies(Animacja* source, int n) {
  std::vector<Animacja*> copies;
  copies.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; i++) {
    copies.push_back(new Animacja(source));
    SceneManager::Current->AddImage(copies.back());
  }
  return copies;
}

void BM_AnimationCopies(benchmark::State& state) {
  std::unique_ptr<SceneManager> scene = NewScene();
  SceneManager::Current = scene.get();
  Animacja hero((kDemo + "/scripts/anims/hero.zrv").c_str());
  if (hero.GetNofActions() == 0) {
    state.SkipWithError("the demo's hero.zrv could not be read");
    return;
  }
  RunTenfold(state, 1000, [&](int n) {
    for (Animacja* copy : MakeCopies(&hero, n)) delete copy;
  });
  // Memory: copies that have played a few frames each.
  const size_t before = HeapInUse();
  std::vector<Animacja*> copies = MakeCopies(&hero, 10000);
  for (Animacja* copy : copies) {
    copy->Play(copy->GetActionNrByName("walkr"));
    copy->Tick();
  }
  state.counters["bytes_per_copy"] = static_cast<double>(HeapInUse() - before) / 10000;
  state.counters["bytes_goal"] = 4096;
  for (Animacja* copy : copies) delete copy;
  SceneManager::Current = nullptr;
}
BENCHMARK(BM_AnimationCopies)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- sound banks ----

// A document of n entries naming the demo's footstep, banks of ten and one cue per entry on
// the first action's frames (made once per size).
std::string SoundBankDocument(int n) {
  const std::string path = ScratchFolder() + "/bank" + std::to_string(n) + ".db";
  std::ifstream probe(path);
  if (probe.good()) return path;
  const std::string wav = kDemo + "/scripts/sounds/step.wav";
  std::string text = "<doc>\n<wav>\n";
  for (int i = 0; i < n; i++) text += "\t<s> " + std::to_string(i) + " " + wav + " </s>\n";
  text += "</wav>\n<set>\n";
  for (int b = 0; b < n / 10; b++) {
    text += "\t<b> " + std::to_string(b) + " r\n";
    for (int k = 0; k < 10; k++) text += "\t\t<m> " + std::to_string(b * 10 + k) + " </m>\n";
    text += "\t</b>\n";
  }
  text += "</set>\n<anima>\n";
  for (int i = 0; i < n; i++) text += "\t<c> 0 " + std::to_string(i % 4) + " c " + std::to_string(i) + " </c>\n";
  text += "</anima>\n</doc>\n";
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

void BM_SoundBankEntries(benchmark::State& state) {
  std::unique_ptr<SceneManager> scene = NewScene();
  SceneManager::Current = scene.get();
  Animacja hero((kDemo + "/scripts/anims/hero.zrv").c_str());
  const std::string small = SoundBankDocument(1000), large = SoundBankDocument(10000);
  RunTenfold(state, 1000, [&](int n) { hero.LoadSoundBank((n == 1000 ? small : large).c_str()); });
  hero.LoadSoundBank(nullptr);
  const size_t before = HeapInUse();
  hero.LoadSoundBank(large.c_str());
  state.counters["bytes_per_entry"] = static_cast<double>(HeapInUse() - before) / 10000;
  state.counters["sounds"] = hero.GetSoundTable() != nullptr ? hero.GetSoundTable()->GetSoundCount() : 0;
  hero.Clear();
  SceneManager::Current = nullptr;
}
BENCHMARK(BM_SoundBankEntries)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- menus ----

void BM_MenuItemsAtTheBack(benchmark::State& state) {
  std::unique_ptr<SceneManager> scene = NewScene();
  SceneManager::Current = scene.get();
  DefaultFont.Open("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 12);
  const std::string description = ScratchFolder() + "/menu.db";
  std::ofstream(description) << "<m>\n\t<size> 120 24 </size>\n\t<menu> 10 10 bottom\n"
                                "\t\t<list> Saved_games right bottom\n\t\t</list>\n\t</menu>\n</m>\n";
  RunTenfold(state, 100, [&](int n) {
    xqMenu menu(description.c_str());
    xqMenu* list = menu.FindItem("list");
    for (int i = 0; i < n; i++) list->PushBackItem(("game " + std::to_string(i)).c_str());
    benchmark::DoNotOptimize(list->GetChildren().size());
  });
  SceneManager::Current = nullptr;
}
BENCHMARK(BM_MenuItemsAtTheBack)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- image groups ----

void BM_ImageGroupMembers(benchmark::State& state) {
  std::unique_ptr<SceneManager> scene = NewScene();
  SceneManager::Current = scene.get();
  RunTenfold(state, 5000, [](int n) {
    xqObrazContainer group;
    std::vector<Obraz*> members;
    for (int i = 0; i < n; i++) {
      members.push_back(new Obraz());
      group.Add(members.back());
      group.AddFront(members.back());
    }
    for (Obraz* member : members) delete member;
    benchmark::DoNotOptimize(group.Count());
  });
  SceneManager::Current = nullptr;
}
BENCHMARK(BM_ImageGroupMembers)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- labels ----

// Methods of four labels each, n labels in all, each method jumping between its own labels
// as loops and branches do.
std::string LabelSource(int n) {
  std::string text;
  for (int m = 0; m < n / 4; m++) {
    const std::string prefix = "m" + std::to_string(m) + "_";
    text += "method " + prefix + "run\n";
    for (int l = 0; l < 4; l++) {
      text += prefix + "label" + std::to_string(l) + ":\n";
      text += "cmp $a, " + std::to_string(l) + "\nje " + prefix + "label" + std::to_string((l + 2) % 4) + "\n";
      text += "jmp " + prefix + "label" + std::to_string((l + 1) % 4) + "\n";
    }
    text += "ret\nend method\n";
  }
  return text;
}

void BM_LabelsCompiled(benchmark::State& state) {
  RegisterBuiltinClasses();
  const std::string small = LabelSource(10000), large = LabelSource(100000);
  RunTenfold(state, 10000, [&](int n) {
    const std::string& source = n == 10000 ? small : large;
    asmInterpreter interpreter;
    interpreter.PrepareToCompile();
    interpreter.CompileSource(source.data(), source.size());
    interpreter.ResolveLabels();
  });
}
BENCHMARK(BM_LabelsCompiled)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- animation sets ----

void BM_AnimationSetClones(benchmark::State& state) {
  std::unique_ptr<SceneManager> scene = NewScene();
  SceneManager::Current = scene.get();
  SceneProgram program;
  const std::string hero = kDemo + "/scripts/anims/hero.zrv";
  RunTenfold(state, 1000, [&](int n) {
    Animacja** set = nullptr;
    program.NewAnimSet(set, hero.c_str());
    for (int i = 0; i < n; i++) program.AddAnimClones(set, 1);
    for (int i = 0; i < n / 2; i++) SceneProgram::RemoveAnimClone(set, set[0]->GetNofClones() - 2);
    SceneProgram::FreeAnimSet(set);
  });
  SceneManager::Current = nullptr;
}
BENCHMARK(BM_AnimationSetClones)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
