#include "foundation/ProcessEnd.h"

#include <cstdio>
#include <cstdlib>
#include <new>

void (*EndProcessHook)(int code) = nullptr;
bool (*QuitPendingHook)() = nullptr;
void (*FatalPlaceHook)() = nullptr;

void EndProcess(int code) {
  std::fflush(stdout);
  if (EndProcessHook != nullptr) EndProcessHook(code);
  std::exit(code);
}

void FatalEndV(const char* format, va_list args) {
  if (FatalPlaceHook != nullptr) FatalPlaceHook();
  std::vfprintf(stdout, format, args);
  EndProcess(1);
}

void FatalEnd(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FatalEndV(format, args);
}

void EndOnAllocationFailure() {
  // Written without formatting: nothing here may need memory.
  std::fputs("\nout of memory\n", stdout);
  EndProcess(1);
}

void InstallAllocationFailureEnd() { std::set_new_handler(&EndOnAllocationFailure); }
