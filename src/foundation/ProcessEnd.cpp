#include "foundation/ProcessEnd.h"

#include <cstdio>
#include <cstdlib>
#include <new>

void (*EndProcessHook)(int code) = nullptr;
bool (*QuitPendingHook)() = nullptr;

void EndProcess(int code) {
  std::fflush(stdout);
  if (EndProcessHook != nullptr) EndProcessHook(code);
  std::exit(code);
}

void EndOnAllocationFailure() {
  // Written without formatting: nothing here may need memory.
  std::fputs("\nout of memory\n", stdout);
  EndProcess(1);
}

void InstallAllocationFailureEnd() { std::set_new_handler(&EndOnAllocationFailure); }
