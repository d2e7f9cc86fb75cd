// Growth of the script's string methods with the length of the text: each method on a text of
// 10N characters against the same method on a text of N (N = 1,048,576: both beyond the processor caches), the two sides
// alternately in every round (processor time of the thread); the counter is the median ratio.
//
//   BM_StringGrowth/<method>   x_N: time at 10N / time at N. Goal: at most 12 (linear growth
//       gives 10; the old replacement, which grew its result 32 bytes at a time, gave several
//       thousand at a million characters).
//   methods: 0 "change" of every "a" of "ab..." into "xyz"; 1 "change" of a 64-character
//       pattern that almost matches everywhere; 2 "find" of that pattern, which is absent;
//       3 "rfind" of that pattern turned round (b a^63), which is absent; 4 "change" that
//       removes every "a".
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchKit.h"
#include "foundation/xqString.h"

namespace {

using namespace ruvbench;

const int kN = 1 << 20;
const int kRounds = 7;

// The text of the method at a length, and the work on a copy of it.
void Work(int method, const std::string& text, const std::string& near) {
  xqString s(text.c_str());
  switch (method) {
    case 0: s.ReplaceAll("a", "xyz"); break;
    case 1: s.ReplaceAll(near.c_str(), "!"); break;
    case 2: benchmark::DoNotOptimize(s.Find(near.c_str(), 0)); break;
    case 3: benchmark::DoNotOptimize(s.FindLast((near.substr(63) + near.substr(0, 63)).c_str())); break;
    default: s.ReplaceAll("a", ""); break;
  }
  benchmark::DoNotOptimize(s.GetText());
}

std::string TextOf(int method, int length) {
  if (method == 0 || method == 4) {
    std::string text;
    while (static_cast<int>(text.size()) < length) text += "ab";
    return text;
  }
  return std::string(static_cast<size_t>(length), 'a');  // the pattern is a^63 b: found nowhere
}

void BM_StringGrowth(benchmark::State& state) {
  const int method = static_cast<int>(state.range(0));
  const std::string near = std::string(63, 'a') + "b";
  const std::string small = TextOf(method, kN), large = TextOf(method, 10 * kN);
  // Processor time of this thread: other work on the machine does not count.
  std::vector<double> ratios;
  for (auto _ : state)
    for (int round = 0; round < kRounds; ++round) {
      const double base = ThreadSeconds([&] { Work(method, small, near); });
      ratios.push_back(ThreadSeconds([&] { Work(method, large, near); }) / base);
    }
  state.counters["x_N"] = Median(ratios);
}

BENCHMARK(BM_StringGrowth)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
