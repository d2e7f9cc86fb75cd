// Speed of the "db" table files: loading and saving a table of five cells per row in each
// text form, against reading and splitting the same file into lines and cells with the
// standard library (std::getline and std::string::find into vectors of strings).
//
// Both sides run alternately in every round; counters:
//   x_std       median over the rounds of (time of the table operation / time of the
//               standard-library read and split of the same file);
//   ns_per_row  median time of the table operation per row (the same at every size when
//               the time grows linearly with the row count).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "BenchKit.h"
#include "scriptlib/asmClassDB.h"

namespace {

using namespace ruvbench;

enum Form { SEPARATED, BLANK_SEPARATED, STRUCTURED };

// A table file of the form with rows rows of five cells of mixed lengths, made once per size.
std::string TableFile(Form form, int rows) {
  std::string path = ScratchFolder() + "/table" + std::to_string(form) + "_" + std::to_string(rows);
  std::ifstream probe(path);
  if (probe.good()) return path;
  const char separator = form == SEPARATED ? ';' : ' ';
  std::string text = form == SEPARATED ? "';'\n" : "";
  char cells[160];
  for (int i = 0; i < rows; i++) {
    if (form == STRUCTURED)
      std::snprintf(cells, sizeof cells, "hero%d walk \"room%d\" %d end\n", i % 97, i, i * 7);
    else
      std::snprintf(cells, sizeof cells, "r%d%cname%d%ca_longer_description_of_row_%d%c%d%cx%c\n", i, separator,
                    i % 1000, separator, i, separator, i * 7, separator, separator);
    text += cells;
  }
  if (form != STRUCTURED && !text.empty()) text.pop_back();  // as "save" writes: no line end after the last row
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// The reference: every line of the file split at the separator into strings (the first
// line of the separated form is its header).
void ReadAndSplit(const std::string& path, Form form) {
  const char separator = form == SEPARATED ? ';' : ' ';
  std::ifstream in(path, std::ios::binary);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  if (form == SEPARATED) std::getline(in, line);
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    size_t start = 0;
    for (size_t at = line.find(separator); at != std::string::npos; at = line.find(separator, start)) {
      cells.emplace_back(line, start, at - start);
      start = at + 1;
    }
    if (start < line.size()) cells.emplace_back(line, start);
    rows.push_back(std::move(cells));
  }
  benchmark::DoNotOptimize(rows.data());
}

// Times op and the reference read of the file alternately, once per round.
void RunAgainstReference(benchmark::State& state, const std::string& file, Form form, int rows,
                         const std::function<void()>& op) {
  std::vector<double> ratios, times;
  for (auto _ : state) {
    double ours = Seconds(op);
    double reference = Seconds([&] { ReadAndSplit(file, form); });
    ratios.push_back(ours / reference);
    times.push_back(ours);
  }
  state.counters["x_std"] = Median(ratios);
  state.counters["ns_per_row"] = Median(times) * 1e9 / rows;
}

void BM_Load(benchmark::State& state, Form form) {
  const int rows = static_cast<int>(state.range(0));
  const std::string file = TableFile(form, rows);
  asmClassDB table(nullptr, "bench");
  RunAgainstReference(state, file, form, rows, [&] {
    if (form == SEPARATED)
      table.Load(file.c_str());
    else if (form == BLANK_SEPARATED)
      table.LoadScript(file.c_str());
    else
      table.LoadBeh(file.c_str());
  });
  if (table.GetRowCount() != rows) state.SkipWithError("the table did not load whole");
}

void BM_Save(benchmark::State& state, Form form) {
  const int rows = static_cast<int>(state.range(0));
  const std::string file = TableFile(form, rows);
  const std::string out = file + ".saved";
  asmClassDB table(nullptr, "bench");
  if (form == SEPARATED)
    table.Load(file.c_str());
  else
    table.LoadScript(file.c_str());
  RunAgainstReference(state, file, form, rows, [&] {
    if (form == SEPARATED)
      table.Save(out.c_str());
    else
      table.SaveScript(out.c_str());
  });
  std::ifstream a(file, std::ios::binary), b(out, std::ios::binary);
  std::string original((std::istreambuf_iterator<char>(a)), {}), saved((std::istreambuf_iterator<char>(b)), {});
  if (original != saved) state.SkipWithError("the saved table differs from the file it came from");
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(50000)->Arg(100000)->Arg(200000)->Iterations(15)->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK_CAPTURE(BM_Load, separated, SEPARATED)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Save, separated, SEPARATED)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Load, blank_separated, BLANK_SEPARATED)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Save, blank_separated, BLANK_SEPARATED)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Load, structured, STRUCTURED)->Apply(Sizes);
