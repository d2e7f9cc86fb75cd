// Speed of animations, each side of a ratio measured alternately in every round (median printed,
// with its goal as the counter "goal"):
//   BM_PlayingAnimationsFrame    a scene frame (tick and draw) of 100 playing animations of
//                                64 x 64 frames that change their frame every tick, against a
//                                frame of 100 still images of the same pictures at the same
//                                places. Counter x_still; target at most 1.2.
//   BM_CrossFadingAnimationsFrame the same with smooth cross-fades on (delay 4: three frames of
//                                four draw a cross-fade). Counter x_still; target at most 2.
//   BM_LoadW16Bank               loading a description of 100 frames with a ".w16" bank, against
//                                loading a description of the same 100 frames as PNG files.
//                                Counter x_png; target at most 0.5.
// Headless: SDL's dummy video driver, an 800 x 600 32-bit screen.
#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <SDL/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchKit.h"
#include "engine/GraphAPI.h"
#include "engine/MouseCursor.h"
#include "engine/SceneManager.h"
#include "scene/Animacja.h"

namespace {

using namespace ruvbench;

const int kObjects = 100;
const int kPictures = 8;
const int kSide = 64;
const int kRounds = 15;

// A sprite-like frame: a soft-edged body on a transparent background, different per index.
void MakeFrame(Image* image, int index, int side) {
  GraphAPI::CreateSurface(image, side, side, 1);
  SDL_Surface* s = image->img;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const double dx = x - side / 2.0 - 4 * std::sin(index), dy = (y - side / 2.0) * 0.7;
      const double r = std::sqrt(dx * dx + dy * dy);
      const int a = r < side * 0.35 ? 255 : r < side * 0.45 ? static_cast<int>(255 * (side * 0.45 - r) / (side * 0.1)) : 0;
      GraphAPI::PutSurfacePixel(s, x, y, SDL_MapRGBA(s->format, (x * 3 + index * 20) & 255, (y * 4) & 255, 90, a));
    }
}

// Two scenes over the same pictures at the same places: still images, and animations whose one
// action shows the pictures in turn at small offsets.
struct FrameScenes {
  std::vector<Image> pictures = std::vector<Image>(kPictures);
  BenchScene stills, animations;

  FrameScenes(int delay, bool smooth) {
    StartVideo();
    for (int i = 0; i < kPictures; i++) MakeFrame(&pictures[i], i, kSide);
    Animacja model;
    for (Image& picture : pictures) {
      Image* shared = new Image();
      GraphAPI::CopyImage(&picture, shared);
      model.AddImage(shared);
    }
    AkcjaAnimacji* action = model.AddAction("walk");
    action->SetLoop(1);
    for (int i = 0; i < kPictures; i++) action->AddFrame(model.GetImageAt(i), i, "f", i % 3, i % 2);
    model.SetDelay(delay);

    unsigned seed = 12345;
    for (int i = 0; i < kObjects; i++) {
      seed = seed * 1103515245u + 12345u;
      const int x = static_cast<int>((seed >> 8) % (kScreenWidth - kSide));
      const int y = static_cast<int>((seed >> 16) % (kScreenHeight - kSide));
      stills.Add(new Obraz(&pictures[i % kPictures]))->SetPos(x, y);
      Animacja* animation = animations.Add(new Animacja(&model));
      animation->SetPos(x, y);
      if (smooth)
        animation->PlaySmooth(0);
      else
        animation->Play(0);
      animation->SetFrame(i % kPictures);
    }
    MouseCursor::Current->SetPos(400, 300);
  }
};

void BM_PlayingAnimationsFrame(benchmark::State& state) {
  FrameScenes scenes(1, false);
  RunRatio(
      state, "x_still", kRounds, [&] { scenes.stills.Frames(40); }, [&] { scenes.animations.Frames(40); });
  state.counters["goal"] = 1.2;
}
BENCHMARK(BM_PlayingAnimationsFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CrossFadingAnimationsFrame(benchmark::State& state) {
  FrameScenes scenes(4, true);
  RunRatio(
      state, "x_still", kRounds, [&] { scenes.stills.Frames(40); }, [&] { scenes.animations.Frames(40); });
  state.counters["goal"] = 2;
}
BENCHMARK(BM_CrossFadingAnimationsFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- loading ----

// Writes the picture as a PNG file (libpng's default compression).
void WritePng(const Image& picture, const std::string& path) {
  SDL_Surface* s = picture.img;
  std::vector<unsigned char> rgba(static_cast<size_t>(s->w) * s->h * 4);
  for (int y = 0; y < s->h; y++)
    for (int x = 0; x < s->w; x++) {
      Uint8 r, g, b, a;
      SDL_GetRGBA(GraphAPI::GetSurfacePixel(s, x, y), s->format, &r, &g, &b, &a);
      unsigned char* p = &rgba[(static_cast<size_t>(y) * s->w + x) * 4];
      p[0] = r;
      p[1] = g;
      p[2] = b;
      p[3] = a;
    }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(s->w);
  image.height = static_cast<png_uint_32>(s->h);
  image.format = PNG_FORMAT_RGBA;
  png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr);
}

// Two descriptions of the same 100 frames: one with a ".w16" bank, one with PNG files.
struct LoadFiles {
  std::string bankDescription, pngDescription;
  LoadFiles() {
    StartVideo();
    const std::string& folder = ScratchFolder();
    std::string frames = "<action>\twalk\n";
    std::string list = "<delay>\t2\n<files>\t100\n";
    for (int i = 0; i < 100; i++) {
      Image picture;
      MakeFrame(&picture, i, kSide);
      GraphAPI::SaveW16(&picture, (folder + "/walk.w16").c_str(), i == 0);
      const std::string png = folder + "/walk" + std::to_string(i) + ".png";
      WritePng(picture, png);
      list += "\t" + png + "\n";
      frames += "\t<f>\t" + std::to_string(i) + "\tf\t0\t0\n";
    }
    bankDescription = folder + "/bank.zrv";
    pngDescription = folder + "/files.zrv";
    std::ofstream(bankDescription) << "<delay>\t2\n<files>\t0\n\t<< >>\twalk.w16\n" << frames << "</action>\n";
    std::ofstream(pngDescription) << list << frames << "</action>\n";
  }
};

void BM_LoadW16Bank(benchmark::State& state) {
  LoadFiles files;
  Animacja animation;
  RunRatio(
      state, "x_png", kRounds, [&] { animation.LoadAnimation(files.pngDescription.c_str(), 1.0f, 1.0f); },
      [&] { animation.LoadAnimation(files.bankDescription.c_str(), 1.0f, 1.0f); });
  if (animation.GetImageCount() != 100) state.SkipWithError("the bank did not load");
  state.counters["goal"] = 0.5;
}
BENCHMARK(BM_LoadW16Bank)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
