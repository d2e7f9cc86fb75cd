// Graphics layer speed: the compositing operations over an 800 x 600 picture and reading and
// writing an 800 x 600 ".w16"/".ruv" bank, each reported beside a memcpy of the same number of
// bytes (counter "x_memcpy": time of the operation / time of the memcpy), and SDL_image reading
// the same picture as PNG (counter "x_png" on the bank reads: bank read time / PNG read time).
// Targets: compositing within 4x of memcpy; a bank read faster than the PNG read.
#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "BenchKit.h"
#include "engine/GraphAPI.h"

namespace {

using ruvbench::StartVideo;

const int kWidth = 800, kHeight = 600;
const size_t kBytes = size_t(kWidth) * kHeight * 4;

// A sprite-like picture: a soft-edged disc of colour gradients on a transparent background.
void MakeSprite(Image* image, int seed) {
  GraphAPI::CreateSurface(image, kWidth, kHeight, 1);
  SDL_Surface* s = image->img;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const double dx = x - kWidth / 2.0, dy = y - kHeight / 2.0;
      const double r = std::sqrt(dx * dx + dy * dy);
      const int a = r < 250 ? 255 : r < 290 ? static_cast<int>(255 * (290 - r) / 40) : 0;
      const Uint32 v = SDL_MapRGBA(s->format, (x / 4 + seed) & 255, (y / 3) & 255, ((x + y) / 8 + seed * 3) & 255, a);
      GraphAPI::PutSurfacePixel(s, x, y, v);
    }
}

double SecondsOf(const std::function<void()>& fn, int repeats) {
  double best = 1e9;
  for (int k = 0; k < repeats; ++k) {
    const auto t0 = std::chrono::steady_clock::now();
    fn();
    const auto t1 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
  }
  return best;
}

// Best time of one memcpy of n bytes.
double MemcpySeconds(size_t n) {
  static std::vector<unsigned char> from(kBytes * 2, 1), to(kBytes * 2, 2);
  return SecondsOf(
      [&] {
        std::memcpy(to.data(), from.data(), n);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
      },
      50);
}

// Runs op under the benchmark loop and reports its time against a memcpy of `bytes`: the best
// run of each, so that both figures are taken the same way on a busy machine.
void RunAgainstMemcpy(benchmark::State& state, const std::function<void()>& op, size_t bytes) {
  const double baseline = MemcpySeconds(bytes);
  double best = 1e9;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    op();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["x_memcpy"] = best / baseline;
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}

struct Pictures {
  Image dst, src, lens, pristine;
  Pictures() {
    StartVideo();
    MakeSprite(&src, 0);
    MakeSprite(&lens, 40);
    MakeSprite(&pristine, 90);
    GraphAPI::CloneImage(&pristine, &dst);
  }
};

Pictures& Shared() {
  static Pictures* pictures = new Pictures;
  return *pictures;
}

void BM_Memcpy(benchmark::State& state) {
  std::vector<unsigned char> from(kBytes, 1), to(kBytes, 2);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(kBytes) * state.iterations());
}
BENCHMARK(BM_Memcpy);

// Each operation works on the destination in place; repeating it keeps the same amount of work
// (the same pixels pass the same tests), so the destination is not restored between runs.
void BM_Blend(benchmark::State& state) {
  Pictures& p = Shared();
  RunAgainstMemcpy(
      state, [&] { GraphAPI::Blend(&p.dst, &p.src); }, kBytes);
}
BENCHMARK(BM_Blend);

void BM_BlitAlpha(benchmark::State& state) {
  Pictures& p = Shared();
  RunAgainstMemcpy(
      state, [&] { GraphAPI::BlitAlpha(&p.dst, &p.src, 200); }, kBytes);
}
BENCHMARK(BM_BlitAlpha);

void BM_LinearDodge(benchmark::State& state) {
  Pictures& p = Shared();
  RunAgainstMemcpy(
      state, [&] { GraphAPI::LinearDodge(&p.dst, &p.src); }, kBytes);
}
BENCHMARK(BM_LinearDodge);

void BM_BlitAdd(benchmark::State& state) {
  Pictures& p = Shared();
  RunAgainstMemcpy(
      state, [&] { GraphAPI::BlitAdd(&p.dst, &p.src, 200); }, kBytes);
}
BENCHMARK(BM_BlitAdd);

// A filter's layer over a 64 x 64 sprite: per call, the preamble (overlap, locks, dispatch)
// weighs as much as the pixels.
void BM_BlendSprite(benchmark::State& state) {
  StartVideo();
  static Image* dst = nullptr;
  static Image* src = nullptr;
  if (dst == nullptr) {
    dst = new Image;
    src = new Image;
    GraphAPI::CreateSurface(dst, 64, 64, 1);
    GraphAPI::CreateSurface(src, 64, 64, 1);
    GraphAPI::FillRGBA(dst, 10, 20, 30, 255);
    GraphAPI::FillRGBA(src, 200, 100, 50, 128);
    src->x = src->y = 8;
  }
  RunAgainstMemcpy(
      state, [&] { GraphAPI::Blend(dst, src); }, size_t(64) * 64 * 4);
}
BENCHMARK(BM_BlendSprite);

// Arguments: layer index (0 = first layer), opacity (255 = a layer without its own filter; below
// it every partly covered pixel of a later layer takes the full stacking formula).
void BM_Loupe(benchmark::State& state) {
  Pictures& p = Shared();
  const int index = static_cast<int>(state.range(0)), opacity = static_cast<int>(state.range(1));
  RunAgainstMemcpy(
      state, [&] { GraphAPI::Loupe(&p.dst, &p.src, &p.lens, opacity, index); }, kBytes);
}
BENCHMARK(BM_Loupe)->Args({0, 255})->Args({0, 200})->Args({1, 255})->Args({1, 200});

// A later loupe layer one pixel larger than the lens on every side (a one-pixel border) over
// pictures translucent everywhere, so that every pixel takes the full stacking formula, against
// a memcpy of the destination's bytes: both sides alternately (thread CPU time), 101 rounds, each
// on the same destination, the median of the rounds' ratios (counter "x_memcpy"). Goal: at most 3.
// Argument: the layer's opacity.
void BM_LoupeOverTranslucent(benchmark::State& state) {
  StartVideo();
  auto translucent = [](Image* image, int w, int h, int seed) {
    GraphAPI::CreateSurface(image, w, h, 1);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        GraphAPI::PutSurfacePixel(image->img, x, y,
                                  SDL_MapRGBA(image->img->format, (x / 4 + seed) & 255, (y / 3) & 255,
                                              ((x + y) / 8 + seed * 3) & 255, (x * 7 + y * 13 + seed) % 254 + 1));
  };
  Image pristine, dst, layer, lens;
  translucent(&pristine, kWidth, kHeight, 90);
  translucent(&lens, kWidth, kHeight, 40);
  translucent(&layer, kWidth + 2, kHeight + 2, 0);
  layer.x = layer.y = -1;
  GraphAPI::CloneImage(&pristine, &dst);
  const int opacity = static_cast<int>(state.range(0));
  std::vector<unsigned char> from(kBytes, 1), to(kBytes, 2);
  std::vector<double> ratios;
  for (auto _ : state) {
    for (int round = 0; round < 101; ++round) {
      std::memcpy(dst.img->pixels, pristine.img->pixels, static_cast<size_t>(dst.img->pitch) * kHeight);
      const double base = ruvbench::ThreadSeconds([&] {
        std::memcpy(to.data(), from.data(), kBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
      });
      ratios.push_back(ruvbench::ThreadSeconds([&] { GraphAPI::Loupe(&dst, &layer, &lens, opacity, 1); }) / base);
    }
  }
  state.counters["x_memcpy"] = ruvbench::Median(ratios);
  state.counters["goal"] = 3;
}
BENCHMARK(BM_LoupeOverTranslucent)->Arg(255)->Arg(200)->Iterations(1);

// ---- banks and PNG ----

// A minimal PNG encoder (8-bit RGBA, zlib stored blocks): enough for SDL_image to read.
uint32_t Crc(const unsigned char* p, size_t n, uint32_t crc = 0xFFFFFFFFu) {
  static uint32_t table[256];
  static bool ready = false;
  if (!ready) {
    for (uint32_t k = 0; k < 256; ++k) {
      uint32_t c = k;
      for (int j = 0; j < 8; ++j) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[k] = c;
    }
    ready = true;
  }
  for (size_t k = 0; k < n; ++k) crc = table[(crc ^ p[k]) & 255] ^ (crc >> 8);
  return crc;
}

void Be32(std::vector<unsigned char>& out, uint32_t v) {
  for (int k = 3; k >= 0; --k) out.push_back(static_cast<unsigned char>(v >> (8 * k)));
}

void Chunk(std::vector<unsigned char>& png, const char* type, const std::vector<unsigned char>& data) {
  Be32(png, static_cast<uint32_t>(data.size()));
  std::vector<unsigned char> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  Be32(png, Crc(body.data(), body.size()) ^ 0xFFFFFFFFu);
}

bool WritePng(const Image* image, const std::string& path) {
  SDL_Surface* s = image->img;
  std::vector<unsigned char> raw;
  for (int y = 0; y < s->h; ++y) {
    raw.push_back(0);  // filter: none
    for (int x = 0; x < s->w; ++x) {
      Uint8 r, g, b, a;
      SDL_GetRGBA(GraphAPI::GetSurfacePixel(s, x, y), s->format, &r, &g, &b, &a);
      raw.insert(raw.end(), {r, g, b, a});
    }
  }
  std::vector<unsigned char> z = {0x78, 0x01};
  uint32_t s1 = 1, s2 = 0;
  for (unsigned char c : raw) {
    s1 = (s1 + c) % 65521;
    s2 = (s2 + s1) % 65521;
  }
  for (size_t at = 0; at < raw.size(); at += 65535) {
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    z.push_back(at + n == raw.size() ? 1 : 0);
    z.push_back(n & 255);
    z.push_back(n >> 8);
    z.push_back(~n & 255);
    z.push_back((~n >> 8) & 255);
    z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
  }
  Be32(z, (s2 << 16) | s1);
  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<unsigned char> ihdr;
  Be32(ihdr, s->w);
  Be32(ihdr, s->h);
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  Chunk(png, "IHDR", ihdr);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", {});
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  return std::fclose(f) == 0 && ok;
}

std::string TempPath(const char* name) { return std::string("/tmp/ruv_graphics_bench_") + name; }

double PngReadSeconds() {
  static double seconds = -1;
  if (seconds < 0) {
    const std::string path = TempPath("picture.png");
    WritePng(&Shared().pristine, path);
    seconds = SecondsOf(
        [&] {
          Image image;
          GraphAPI::LoadImage(&image, path.c_str());
          if (!image.img) std::abort();
        },
        10);
  }
  return seconds;
}

void BM_PngRead(benchmark::State& state) {
  const std::string path = TempPath("picture.png");
  WritePng(&Shared().pristine, path);
  for (auto _ : state) {
    Image image;
    GraphAPI::LoadImage(&image, path.c_str());
    benchmark::DoNotOptimize(image.img);
  }
}
BENCHMARK(BM_PngRead);

void BM_BankWrite(benchmark::State& state) {
  const bool w16 = state.range(0) != 0;
  const std::string path = TempPath(w16 ? "bank.w16" : "bank.ruv");
  const Image& picture = Shared().pristine;
  RunAgainstMemcpy(
      state,
      [&] {
        if (w16)
          GraphAPI::SaveW16(&picture, path.c_str(), 1);
        else
          GraphAPI::SaveRuv(&picture, path.c_str(), 1);
      },
      kBytes);
  state.SetLabel(w16 ? "w16" : "ruv");
}
BENCHMARK(BM_BankWrite)->Arg(0)->Arg(1);

void BM_BankRead(benchmark::State& state) {
  const bool w16 = state.range(0) != 0;
  const std::string path = TempPath(w16 ? "bank.w16" : "bank.ruv");
  const Image& picture = Shared().pristine;
  if (w16)
    GraphAPI::SaveW16(&picture, path.c_str(), 1);
  else
    GraphAPI::SaveRuv(&picture, path.c_str(), 1);
  const double png = PngReadSeconds();
  double best = 1e9;
  RunAgainstMemcpy(
      state,
      [&] {
        const auto t0 = std::chrono::steady_clock::now();
        Image** images = nullptr;
        const int n = w16 ? GraphAPI::LoadW16(images, path.c_str()) : GraphAPI::LoadRuv(images, path.c_str());
        if (n != 1) std::abort();
        delete images[0];
        delete[] images;
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
      },
      kBytes);
  state.counters["x_png"] = best / png;
  state.SetLabel(w16 ? "w16" : "ruv");
}
BENCHMARK(BM_BankRead)->Arg(0)->Arg(1);

}  // namespace
