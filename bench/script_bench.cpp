// Speed of the script machine: instruction dispatch with named and local operands, calls
// between script methods and on objects, the memory of many small objects, and compiling a
// large source and a long chain of inheriting classes. Counters report instructions (or
// source lines, classes, bytes) per second or per item.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/BuiltinClasses.h"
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
    "end method\n"
    // a call of a five-instruction method of an object per round: 6 in the loop + 5
    "class counter\n"
    "method init\n"
    "new int, n\n"
    "end method\n"
    "method bump\n"
    "localint $1\n"
    "pop $1\n"
    "add n, $1\n"
    "pop n\n"
    "ret\n"
    "end method\n"
    "end class\n"
    "new counter, obj\n"
    "method objcalls\n"
    "localint $1\n"
    "mov $1, 1\n"
    "oloop:\n"
    "push $1\n"
    "call obj, bump\n"
    "add $1, 1\n"
    "pop $1\n"
    "cmp $1, 10000\n"
    "jle oloop\n"
    "end method\n"
    // 10,000 ints made under names of their own, then deleted
    "method makeints\n"
    "localint $1\n"
    "mov $1, 0\n"
    "mloop:\n"
    "add \"v\", $1\n"
    "pop $b\n"
    "new int, [$b]\n"
    "add $1, 1\n"
    "pop $1\n"
    "cmp $1, 10000\n"
    "jl mloop\n"
    "end method\n"
    "method dropints\n"
    "localint $1\n"
    "mov $1, 0\n"
    "dloop:\n"
    "add \"v\", $1\n"
    "pop $b\n"
    "delete [$b]\n"
    "add $1, 1\n"
    "pop $1\n"
    "cmp $1, 10000\n"
    "jl dloop\n"
    "end method\n";

// A folder with scripts/game naming main.asm; the process works in it from now on, with the
// built-in classes plugged in as at start-up.
void EnterScriptFolder(const std::string& source) {
  RegisterBuiltinClasses();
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

void BM_CallObjectMethod(benchmark::State& state) { RunLoop(state, "objcalls", 11); }
BENCHMARK(BM_CallObjectMethod)->Unit(benchmark::kMicrosecond);

// 10,000 "new int" under names of their own: the time per object, and the heap bytes each
// takes with its name and its entry in the variable table.
void BM_NewInts(benchmark::State& state) {
  EnterScriptFolder(kLoopSource);
  asmInterpreter interpreter;
  interpreter.nextGameName = "exit";
  interpreter.Load();
  asmClassObj* global = asmMachine::GlobalObject;
  // The table's inner nodes stay after deleting, so the first round, measured, starts empty.
  double bytesPerObject = 0;
  bool measured = false;
  for (auto _ : state) {
    asmMachine::ActiveObject = global;
    size_t before = mallinfo2().uordblks;
    global->CallMethod("makeints");
    if (!measured) {
      bytesPerObject = static_cast<double>(mallinfo2().uordblks - before) / 10000;
      measured = true;
    }
    state.PauseTiming();
    global->CallMethod("dropints");
    state.ResumeTiming();
  }
  state.counters["objects/s"] =
      benchmark::Counter(10000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["bytes/object"] = bytesPerObject;
}
BENCHMARK(BM_NewInts)->Unit(benchmark::kMillisecond);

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
    interpreter->PrepareToCompile();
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

// A chain of classes, each inheriting ("parent") the one before and declaring ten methods:
// the time per class stays the same however long the chain.
void BM_CompileParentChain(benchmark::State& state) {
  const int classes = static_cast<int>(state.range(0));
  std::string source;
  for (int c = 0; c < classes; c++) {
    source += "class c" + std::to_string(c) + "\n";
    if (c > 0) source += "parent c" + std::to_string(c - 1) + "\n";
    for (int m = 0; m < 10; m++)
      source += "method m" + std::to_string(c) + "_" + std::to_string(m) + "\nret\nend method\n";
    source += "end class\n";
  }
  EnterScriptFolder("");
  for (auto _ : state) {
    state.PauseTiming();
    asmInterpreter* interpreter = new asmInterpreter();
    interpreter->PrepareToCompile();
    state.ResumeTiming();
    interpreter->CompileSource(source.data(), source.size());
    interpreter->ResolveLabels();
    state.PauseTiming();
    delete interpreter;
    state.ResumeTiming();
  }
  state.counters["classes/s"] = benchmark::Counter(
      static_cast<double>(classes) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CompileParentChain)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
