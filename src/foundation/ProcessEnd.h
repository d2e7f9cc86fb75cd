// Every end of the process that the engine decides itself (a fatal error, a quit while a
// script loops) comes through EndProcess: standard output is flushed and the process exits
// with the code. A host that must outlive such ends, a fuzz target running one input after
// another, sets EndProcessHook to leave by an exception instead; the hook must not return
// (when it does, the process exits all the same).
#pragma once

#include <cstdarg>

[[noreturn]] void EndProcess(int code);

// Every fatal error's message goes out through FatalEnd: first the place the running program
// can name (FatalPlaceHook; the script runtime points it at the running game, object and
// method, printed only while a game runs; null: nothing), then the message exactly as
// formatted, to standard output; then EndProcess(1).
[[noreturn]] void FatalEnd(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void FatalEndV(const char* format, va_list args);

extern void (*FatalPlaceHook)();

extern void (*EndProcessHook)(int code);

// An allocation that cannot be met ends the process here: "\nout of memory\n" on standard
// output, then EndProcess(1). InstallAllocationFailureEnd makes it the new handler (every
// failing operator new comes here instead of throwing), first thing at start; the process
// entry also sends here any std::bad_alloc or std::length_error that reaches it, and the
// engine's own containers send a failed malloc, calloc or realloc.
[[noreturn]] void EndOnAllocationFailure();
void InstallAllocationFailureEnd();

// Whether a quit (Ctrl+C, SIGTERM, the window's close) must stop long work now: asked for and
// not taken yet, or taken and overdue (the game's "exit" had its time). Start-up points it at
// the platform's answer; null (the default) is never.
extern bool (*QuitPendingHook)();

// Readers of outside input (tables, tag-tree documents, animation descriptions, image banks,
// script sources) call this at every record: a pending quit ends the process here with 0, as
// a quit does, so a load of any size never holds it up.
inline void EndIfQuitPending() {
  if (QuitPendingHook != nullptr && QuitPendingHook()) EndProcess(0);
}
