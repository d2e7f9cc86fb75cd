// Speed of the script machine: instruction dispatch with named and local operands, calls
// between script methods, and compiling a large source. Counters report instructions (or
// source lines) per second.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "script/asmClassObj.h"
#include "script/asmInterpreter.h"
#include "script/asmMachine.h"

namespace {

const int kLoopCount = 10000;

// The methods the loop benchmarks call on the global object.
const char* const kLoopSource =
    "new int, i\n"
    "new int, n\n"
    "mov n, 10000\n"
    // add, pop, cmp, jle on named ints: 4 instructions per round
    "method counting\n"
    "mov i, 1\n"
    "loop:\n"
    "add i, 1\n"
    "pop i\n"
    "cmp i, n\n"
    "jle loop\n"
    "end method\n"
    // the same on a local: 4 per round
    "method locals\n"
    "localint $1\n"
    "mov $1, 1\n"
    "lloop:\n"
    "add $1, 1\n"
    "pop $1\n"
    "cmp $1, 10000\n"
    "jle lloop\n"
    "end method\n"
    // a call of a script method per round: 5 in the loop + 1 in the callee
    "method callee\n"
    "ret\n"
    "end method\n"
    "method calls\n"
    "localint $1\n"
    "mov $1, 1\n"
    "cloop:\n"
    "cthis callee\n"
    "add $1, 1\n"
    "pop $1\n"
    "cmp $1, 10000\n"
    "jle cloop\n"
    "end method\n";

// A folder with scripts/game naming main.asm; the process works in it from now on.
void EnterScriptFolder(const std::string& source) {
  static std::string folder;
  if (folder.empty()) {
    char pattern[] = "/tmp/ruv-script-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    folder = pattern;
    std::filesystem::create_directories(folder + "/scripts");
  }
  std::ofstream(folder + "/scripts/game") << "main.asm\n";
  std::ofstream(folder + "/scripts/main.asm") << source;
  if (chdir(folder.c_str()) != 0) std::abort();
}

void RunLoop(benchmark::State& state, const char* method, int instructionsPerRound) {
  EnterScriptFolder(kLoopSource);
  asmInterpreter interpreter;
  interpreter.nextGameName = "exit";
  interpreter.Load();
  asmClassObj* global = asmMachine::GlobalObject;
  for (auto _ : state) {
    asmMachine::ActiveObject = global;
    global->CallMethod(method);
  }
  double perCall = 2.0 + static_cast<double>(instructionsPerRound) * kLoopCount;
  state.counters["instructions/s"] =
      benchmark::Counter(perCall * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_CountingLoopNamedInts(benchmark::State& state) { RunLoop(state, "counting", 4); }
BENCHMARK(BM_CountingLoopNamedInts)->Unit(benchmark::kMicrosecond);

void BM_CountingLoopLocals(benchmark::State& state) { RunLoop(state, "locals", 4); }
BENCHMARK(BM_CountingLoopLocals)->Unit(benchmark::kMicrosecond);

void BM_CallLoop(benchmark::State& state) { RunLoop(state, "calls", 6); }
BENCHMARK(BM_CallLoop)->Unit(benchmark::kMicrosecond);

// A source of 20,000 lines: classes of methods with locals, arithmetic, labels and jumps.
std::string GeneratedSource(int lines) {
  std::string source;
  int written = 0;
  for (int c = 0; written < lines; c++) {
    source += "class c" + std::to_string(c) + "\n";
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
                "push \"a text with \\\"quotes\\\"\"\n"
                + label + ":\n"
                "call [$c], print\n"
                "end method\n";
      written += 11;
    }
    source += "end class\n";
    written++;
  }
  return source;
}

void BM_Compile20000Lines(benchmark::State& state) {
  const int lines = 20000;
  std::string source = GeneratedSource(lines);
  EnterScriptFolder("");
  for (auto _ : state) {
    state.PauseTiming();
    asmInterpreter* interpreter = new asmInterpreter();
    interpreter->CreateBuiltins();
    interpreter->InitTypes();
    interpreter->InitOpcodes();
    interpreter->InitBlockKeywords();
    interpreter->CreateGlobalModule();
    interpreter->EnterGlobalScope();
    state.ResumeTiming();
    interpreter->CompileSource(source.data(), source.size());
    interpreter->ResolveLabels();
    state.PauseTiming();
    delete interpreter;
    state.ResumeTiming();
  }
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(lines) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Compile20000Lines)->Unit(benchmark::kMillisecond);

}  // namespace
