// The process entry. On Linux standard output stays standard output: main only hands over
// to SDL_main, the program's own main function.
#include <SDL/SDL.h>

#include <new>
#include <stdexcept>

#include "app/Startup.h"
#include "foundation/ProcessEnd.h"
#include "platform/QuitSignal.h"

#ifdef main
#undef main
#endif

namespace {

// Ctrl+C and SIGTERM are taken from the moment the libraries are linked in, before their
// initialisers and the program's own: a quit asked for during start-up is never lost and never
// kills the process half-way. SDL_main installs them again (harmless) for callers of its own.
void WatchQuitSignalsFromTheStart(int, char**, char**) { platform::WatchQuitSignals(); }

__attribute__((section(".preinit_array"), used)) void (*const kWatchQuitSignalsFromTheStart)(int, char**, char**) =
    &WatchQuitSignalsFromTheStart;

}  // namespace

// A size no machine holds that reaches a standard container or array (a std::bad_alloc or
// std::length_error that nothing caught) ends the process as any failed allocation does.
int main(int argc, char** argv) {
  try {
    return SDL_main(argc, argv);
  } catch (const std::bad_alloc&) {
    EndOnAllocationFailure();
  } catch (const std::length_error&) {
    EndOnAllocationFailure();
  }
}
