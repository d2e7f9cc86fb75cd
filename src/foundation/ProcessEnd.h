// Every end of the process that the engine decides itself (a fatal error, a quit while a
// script loops) comes through EndProcess: standard output is flushed and the process exits
// with the code. A host that must outlive such ends, a fuzz target running one input after
// another, sets EndProcessHook to leave by an exception instead; the hook must not return
// (when it does, the process exits all the same).
#pragma once

#include <atomic>
#include <cstdarg>
#include <string>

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
// not taken yet, taken and overdue (the game's "exit" had its time), or asked for twice.
// Start-up points it at the platform's answer; null (the default) is never.
extern bool (*QuitPendingHook)();

// What a quit cuts short is never lost without a word: a save is named in its "not saved"
// line, the game's "exit" in "\nexit not finished: the quit cut it short\n", and the process
// then ends with 1 instead of 0, so that whoever started it can tell.
void NoteCutByQuit();
// 0, or 1 once a quit cut something short.
int QuitEndCode();

// The work a quit that ends the process now would cut short, named in its line: "exit" while
// the game's "exit" method runs (its runner sets it); null when none. Read by the quit's
// deadline too, from its own thread.
extern std::atomic<const char*> WorkAQuitCuts;
// The line that says a quit cut WorkAQuitCuts short (noted as cut, and said once: the work is
// forgotten), "" when none runs.
std::string WordsOfACutWork();

// Ends the process for a quit that waits no longer: says what it cuts short
// (WordsOfACutWork), then EndProcess(QuitEndCode()).
[[noreturn]] void EndForQuit();

// Readers of outside input (tables, tag-tree documents, animation descriptions, image banks,
// script sources) call this at every record: a pending quit ends the process here, as a quit
// does (EndForQuit), so a load of any size never holds it up.
inline void EndIfQuitPending() {
  if (QuitPendingHook != nullptr && QuitPendingHook()) EndForQuit();
}

// Words said from another thread just before the process ends without exit() (a quit's
// deadline): what was printed goes out first (unless the main thread is stopped in the middle
// of a line; the words go out all the same), then the words, and standard output stays held
// until the end.
void SayLastWords(const std::string& words);
