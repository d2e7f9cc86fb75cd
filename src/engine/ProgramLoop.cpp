#include "engine/ProgramLoop.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/QuitSignal.h"

xqString ActiveProgram;

namespace {

struct ProgramEntry {
  std::string name;
  ProgramRunner run;
};

// The table of programs, in the order they were entered (a handful of entries).
std::vector<ProgramEntry>& Programs() {
  static std::vector<ProgramEntry> programs;
  return programs;
}

}  // namespace

void RegisterProgram(const char* name, ProgramRunner run) {
  if (name == nullptr) return;
  for (ProgramEntry& program : Programs()) {
    if (program.name == name) {
      program.run = run;
      return;
    }
  }
  Programs().push_back({name, run});
}

ProgramRunner FindProgram(const char* name) {
  if (name == nullptr) return nullptr;
  for (const ProgramEntry& program : Programs())
    if (program.name == name) return program.run;
  return nullptr;
}

void RunProgram(const char* name) {
  ActiveProgram = "exit";
  if (ProgramRunner run = FindProgram(name)) run();
}

void RunProgramLoop() {
  while (!ActiveProgram.Equals("exit") && !platform::QuitAsked()) {
    // The name is copied: the run resets ActiveProgram, and a chooser may write it.
    const xqString name(ActiveProgram);
    RunProgram(name.GetText() ? name.GetText() : "");
  }
}
