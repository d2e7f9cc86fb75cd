// Quit requests: Ctrl+C (SIGINT), SIGTERM and SIGHUP (the terminal closed) by signal, and the
// window's close or Alt+F4 from the frame loop (AskQuit). A quit is final: once asked for, it
// stays asked for until the process ends. The frame loop takes a request once per frame and
// the game's "exit" runs once; nothing new starts afterwards (no game, no program). Work that
// could hold the end up looks at the request as it goes: the script interpreter at every
// backward jump and every call, the readers of outside input at every record, a running shell
// command while it waits. A save under way is never cut by a first request: it completes, and
// the quit's clock stands still meanwhile (SetSaveUnderWay); a second request waits for
// nothing (QuitForced).
#pragma once

#include <atomic>

namespace platform {

// Installs the handlers of SIGINT, SIGTERM and SIGHUP. Called first thing at start: SDL_Init keeps a
// handler that is already set, where its own would only queue a quit event that nobody reads
// while a script loops, and a signal before any handler would kill the process.
void WatchQuitSignals();

// The monotonic time (ms) of the quit, 0 when none: while the request waits to be taken, the
// time it came (a second request keeps the first one's); once it was taken, the time it was
// taken, negated. Written by the signal handler; lock-free, so a check is one plain load.
extern std::atomic<long long> QuitRequestedAtMs;

// Whether a quit was asked for, taken or not: the process is on its way out.
inline bool QuitAsked() { return QuitRequestedAtMs.load(std::memory_order_relaxed) != 0; }
// Whether a quit was asked for and not taken yet.
inline bool QuitPending() { return QuitRequestedAtMs.load(std::memory_order_relaxed) > 0; }

// A quit asked for by the program itself (the window's close, Alt+F4), as a signal asks.
// Asking again (a second Ctrl+C or SIGTERM, or one after the close) forces the quit.
void AskQuit();

// Whether a second request came: the quit waits for nothing any more, not even a save (one
// under way stops at its next piece, none starts), and the process ends kQuitForcedEndMs
// after that request at the latest.
bool QuitForced();
const int kQuitForcedEndMs = 500;

// A save under way (from the first temporary file of a replacement until the last one is put
// in place or removed) holds the quit up: a first request lets it complete whatever it takes,
// and the quit's clock stands still meanwhile, so neither the grace below nor the deadline
// runs while it lasts: the game's "exit" may save as long as it needs and still has its
// half second of script. Called by the writer's thread with true when one begins, false when
// it ends.
void SetSaveUnderWay(bool underWay);
bool SaveUnderWay();

// Takes the pending request (the caller quits): true when there was one untaken. The quit
// stays asked for, and its wait starts again from now.
bool TakeQuitRequest();

// How long the quit has waited, in ms: since it was asked for while it is not taken, since it
// was taken once it is, leaving out the time saves were under way; -1 when none.
long long QuitWaitedMs();

// The time a quit leaves to the code it interrupts: to take it (a script that never returns to
// the frame loop is ended then), and, once the frame loop took it, to the game's "exit".
const int kQuitGraceMs = 500;
// A quit that has waited kQuitGraceMs: whatever still runs must stop now.
inline bool QuitOverdue() { return QuitAsked() && QuitWaitedMs() >= kQuitGraceMs; }
// Whether long work (a load, a shell command) must stop for a quit: one that nothing has taken
// yet (the frame loop cannot while the work holds it), one that is overdue, or a forced one;
// never in the middle of a save, which stops by itself when it must.
inline bool QuitStopsWork() { return !SaveUnderWay() && (QuitPending() || QuitOverdue() || QuitForced()); }

// The last resort of a quit: from the moment one is asked for, the process has
// kQuitDeadlineMs (not counting the time saves were under way) to end by itself (the game's
// "exit" run, a looping script ended, everything let go). When it still runs then, held up by
// work that cannot look at the request (a picture or a sound a library decodes), or
// kQuitForcedEndMs after a second request whatever holds it (a save included), a thread of its
// own calls lastWords (which must not wait for the main thread; null: nothing said, 0) and ends
// the process at once with the code lastWords gives. While a save is under way and no second
// request came, the deadline waits for the save's end. For the engine's start only: hosts that
// ask for and forget quits (tests) never arm it.
const int kQuitDeadlineMs = 850;
void ArmQuitDeadline(int (*lastWords)());

// Forgets the quit: for hosts that run the engine's programs more than once in one process
// (tests, fuzz targets), never for the engine itself.
void ForgetQuit();

// Sleeps for ms milliseconds (nothing for 0 or less), or less when a quit request comes
// meanwhile: a signal cuts the sleep short, and the sleep is made of pieces of at most
// kQuitSleepPieceMs that each look for a pending request, so one that came just before a piece
// waits no longer than that. The request stays pending; true when there is one.
const int kQuitSleepPieceMs = 20;
bool SleepUnlessQuit(int ms);

}  // namespace platform
