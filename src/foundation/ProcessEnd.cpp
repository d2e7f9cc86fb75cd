#include "foundation/ProcessEnd.h"

#include <cstdio>
#include <cstdlib>

void (*EndProcessHook)(int code) = nullptr;
bool (*QuitPendingHook)() = nullptr;

void EndProcess(int code) {
  std::fflush(stdout);
  if (EndProcessHook != nullptr) EndProcessHook(code);
  std::exit(code);
}
