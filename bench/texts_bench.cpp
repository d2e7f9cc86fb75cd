// Speed of texts and menus, as ratios measured in one run (both sides alternately, every
// round; the counters are medians over the rounds):
//
//   BM_UnchangedTextsFrame/<kind>   x_images: the frame of 100 texts that do not change / the
//       frame of 100 still images of the same pictures (kind 0: glyph text composed from the
//       default font's glyphs, the images holding the same text rendered by the font;
//       kind 1: texts rendered once with "createtxt", the images sharing those very pictures).
//       Goal: at most 1.2.
//   BM_MenuBuild/<form>   x_100: building a menu of 1,000 items from its files / building one
//       of 100 items (form 0: a description with that many items; form 1: a description of
//       one item and an item list of that many labels added with AddBack). Goal: at most 12
//       (linear growth gives 10).
//
// Headless: SDL's dummy video driver, an 800 x 600 32-bit screen, DejaVu Sans at 12 points.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "BenchKit.h"
#include "engine/GraphAPI.h"
#include "engine/Obraz.h"
#include "engine/SceneManager.h"
#include "scene/xqFont.h"
#include "scene/xqMenu.h"
#include "scene/xqTekst.h"

namespace {

using namespace ruvbench;

const int kTexts = 100;
const int kRounds = 15;

// ---- frames of unchanged texts ----

void BM_UnchangedTextsFrame(benchmark::State& state) {
  StartVideoAndFont();
  const bool rendered = state.range(0) == 1;
  BenchScene texts, images;
  for (int i = 0; i < kTexts; i++) {
    char label[32];
    std::snprintf(label, sizeof label, "Score %d: %d", i, i * 37);
    const int x = 10 + (i % 5) * 150, y = 10 + (i / 5) * 28;
    SceneManager::Current = texts.scene.get();
    xqTekst* text = new xqTekst(label);
    text->SetPos(x, y);
    if (rendered) text->CreateTxt(250, 250, 250);
    texts.Add(text);

    Image picture;
    if (rendered) {
      GraphAPI::CopyImage(text->GetRenderedPicture(), &picture);
    } else {
      SDL_Color colour = {250, 250, 250, 0};
      GraphAPI::AttachSurface(TTF_RenderUTF8_Blended(DefaultFont.GetTTFFont(), label, colour), &picture);
    }
    picture.x = x;
    picture.y = y;
    SceneManager::Current = images.scene.get();
    images.Add(new Obraz(&picture));
  }
  texts.Frames();  // the first frame composes the texts
  images.Frames();

  std::vector<double> ratios, textTimes;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; round++) {
      const double t = Seconds([&] { texts.Frames(); });
      const double i = Seconds([&] { images.Frames(); });
      ratios.push_back(t / i);
      textTimes.push_back(t);
    }
  }
  state.counters["x_images"] = Median(ratios);
  state.counters["us_per_frame"] = Median(textTimes) * 1e6;
}
BENCHMARK(BM_UnchangedTextsFrame)->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond);

// ---- building menus ----

// A description with `items` top-level items, or with one item "list" and an item list of
// `items` labels. Made once per size.
struct MenuFiles {
  std::string description, list;
};

MenuFiles MenuFilesOf(int form, int items) {
  const std::string stem = ScratchFolder() + "/menu" + std::to_string(form) + "_" + std::to_string(items);
  MenuFiles files{stem + ".db", stem + "_list.db"};
  std::ofstream description(files.description);
  description << "<m>\n\t<size> 120 24 </size>\n\t<menu> 10 10 bottom\n";
  if (form == 0) {
    for (int i = 0; i < items; i++)
      description << "\t\t<item" << i << "> Item_" << i << " right bottom\n\t\t</item" << i << ">\n";
  } else {
    description << "\t\t<list> Saved_games right bottom\n\t\t</list>\n";
    std::ofstream list(files.list);
    list << "<list>\n\t<submenu> right </submenu>\n\t<submenu> bottom </submenu>\n";
    for (int i = 0; i < items; i++) list << "\t<submenu> game" << i << " </submenu>\n";
    list << "</list>\n";
  }
  description << "\t</menu>\n</m>\n";
  return files;
}

void Build(int form, const MenuFiles& files) {
  xqMenu menu(files.description.c_str());
  if (form == 1) menu.AddBack("list", files.list.c_str());
  benchmark::DoNotOptimize(menu.GetChildren().size());
}

void BM_MenuBuild(benchmark::State& state) {
  StartVideoAndFont();
  SceneManager scene;
  SceneManager::Current = &scene;
  const int form = static_cast<int>(state.range(0));
  const MenuFiles small = MenuFilesOf(form, 100), large = MenuFilesOf(form, 1000);
  Build(form, small);
  Build(form, large);
  std::vector<double> ratios, largeTimes;
  for (auto _ : state) {
    for (int round = 0; round < 5; round++) {
      const double s = Seconds([&] { Build(form, small); });
      const double l = Seconds([&] { Build(form, large); });
      ratios.push_back(l / s);
      largeTimes.push_back(l);
    }
  }
  state.counters["x_100"] = Median(ratios);
  state.counters["ms_1000"] = Median(largeTimes) * 1e3;
  SceneManager::Current = nullptr;
}
BENCHMARK(BM_MenuBuild)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
