// Quit requests by signal: Ctrl+C (SIGINT), SIGTERM and SIGHUP (the terminal closed) ask the
// process to quit, as closing the window does. The frame loop takes a request once per frame; the script interpreter
// looks for one at every backward jump and every call, so that a script caught in a loop that
// never returns to the frame loop still ends.
#pragma once

#include <atomic>

namespace platform {

// Installs the handlers of SIGINT, SIGTERM and SIGHUP. Called first thing at start: SDL_Init keeps a
// handler that is already set, where its own would only queue a quit event that nobody reads
// while a script loops, and a signal before any handler would kill the process.
void WatchQuitSignals();

// The monotonic time (ms) at which the pending request came, 0 when none. Written by the
// signal handler; lock-free, so a check is one plain load.
extern std::atomic<long long> QuitRequestedAtMs;

inline bool QuitPending() { return QuitRequestedAtMs.load(std::memory_order_relaxed) != 0; }

// Takes the pending request (the caller quits): true when there was one.
bool TakeQuitRequest();

// How long the pending request has waited, in ms; -1 when none.
long long QuitPendingForMs();

// Sleeps for ms milliseconds (nothing for 0 or less), or less when a quit request comes
// meanwhile: a signal cuts the sleep short, and the sleep is made of pieces of at most
// kQuitSleepPieceMs that each look for a pending request, so one that came just before a piece
// waits no longer than that. The request stays pending; true when there is one.
const int kQuitSleepPieceMs = 20;
bool SleepUnlessQuit(int ms);

}  // namespace platform
