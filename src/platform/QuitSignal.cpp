#include "platform/QuitSignal.h"

#include <errno.h>
#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

namespace platform {

std::atomic<long long> QuitRequestedAtMs(0);

namespace {

static_assert(std::atomic<long long>::is_always_lock_free, "the signal handler writes it");

// Never 0, which means "no request". clock_gettime may be called from a signal handler.
long long MonotonicMs() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  const long long ms = static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
  return ms > 0 ? ms : 1;
}

long long MonotonicNs() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// A second signal keeps the time of the first (and forces the quit), and a taken request stays
// taken.
void OnQuitSignal(int) { AskQuit(); }

// The time the deadline counts from: the first request's, later by every save under way since.
std::atomic<long long> deadlineFromMs(0);
// The second request's time, 0 before it.
std::atomic<long long> forcedAtMs(0);
// When the save under way began, 0 while none is.
std::atomic<long long> saveSinceMs(0);

// The deadline's thread waits on deadlineWake, which the first request, the second and the end
// of a save post (sem_post may be called from a signal handler) once the thread runs
// (deadlineArmed); every wake makes it look again at what it waits for.
sem_t deadlineWake;
std::atomic<bool> deadlineArmed(false);
int (*deadlineLastWords)() = nullptr;

void WakeDeadline() {
  if (deadlineArmed.load()) sem_post(&deadlineWake);
}

// Waits for a wake, or until the monotonic time untilMs (0: no limit); a signal ends it early.
void WaitForWake(long long untilMs) {
  if (untilMs == 0) {
    sem_wait(&deadlineWake);
    return;
  }
  struct timespec until;
  until.tv_sec = static_cast<time_t>(untilMs / 1000);
  until.tv_nsec = static_cast<long>(untilMs % 1000) * 1000000L;
  sem_clockwait(&deadlineWake, CLOCK_MONOTONIC, &until);
}

// When the process must end, 0 while nothing ends it yet: the deadline, unless a save is under
// way; a forced quit's end in any case.
long long EndOfTheWaitMs() {
  long long endMs = saveSinceMs.load() != 0 ? 0 : deadlineFromMs.load() + kQuitDeadlineMs;
  const long long forcedAt = forcedAtMs.load();
  if (forcedAt != 0 && (endMs == 0 || forcedAt + kQuitForcedEndMs < endMs)) endMs = forcedAt + kQuitForcedEndMs;
  return endMs;
}

void* EndAtDeadline(void*) {
  while (deadlineFromMs.load() == 0) WaitForWake(0);  // the first request
  for (;;) {
    const long long endMs = EndOfTheWaitMs();
    if (endMs != 0 && MonotonicMs() >= endMs) break;
    WaitForWake(endMs);
  }
  _exit(deadlineLastWords != nullptr ? deadlineLastWords() : 0);
}

// Moves a time of the quit (negated once taken) later by the part of [since, now) after it:
// what a save held up goes on where it stood.
void Postpone(std::atomic<long long>& at, long long since, long long now) {
  long long value = at.load();
  while (value != 0) {
    const long long from = std::max(since, value > 0 ? value : -value);
    if (from >= now) return;
    const long long later = value > 0 ? value + (now - from) : value - (now - from);
    if (at.compare_exchange_weak(value, later)) return;
  }
}

}  // namespace

void WatchQuitSignals() {
  struct sigaction action {};
  action.sa_handler = &OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);  // the terminal closed: quit between saves, not in one
}

void AskQuit() {
  const long long now = MonotonicMs();
  long long none = 0;
  if (QuitRequestedAtMs.compare_exchange_strong(none, now)) {
    deadlineFromMs.store(now);
  } else {
    long long notYet = 0;
    if (!forcedAtMs.compare_exchange_strong(notYet, now)) return;  // a third changes nothing
  }
  WakeDeadline();
}

bool QuitForced() { return forcedAtMs.load(std::memory_order_relaxed) != 0; }

void SetSaveUnderWay(bool underWay) {
  if (underWay) {
    saveSinceMs.store(MonotonicMs());
    return;
  }
  const long long since = saveSinceMs.load();
  if (since == 0) return;
  const long long now = MonotonicMs();
  // The times first, then the end of the save: the deadline never sees the save over and its
  // time not yet added.
  Postpone(QuitRequestedAtMs, since, now);
  Postpone(deadlineFromMs, since, now);
  saveSinceMs.store(0);
  if (QuitAsked()) WakeDeadline();
}

bool SaveUnderWay() { return saveSinceMs.load(std::memory_order_relaxed) != 0; }

void ArmQuitDeadline(int (*lastWords)()) {
  if (deadlineArmed.load() || sem_init(&deadlineWake, 0, 0) != 0) return;
  deadlineLastWords = lastWords;
  // The thread takes no quit signal: they stay the main thread's, to cut its sleeps short.
  sigset_t quits, before;
  sigemptyset(&quits);
  sigaddset(&quits, SIGINT);
  sigaddset(&quits, SIGTERM);
  sigaddset(&quits, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &quits, &before);
  pthread_t thread;
  const bool started = pthread_create(&thread, nullptr, &EndAtDeadline, nullptr) == 0;
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (!started) return;
  pthread_detach(thread);
  deadlineArmed.store(true);
  // A request that came before the thread ran is not missed.
  if (QuitAsked()) WakeDeadline();
}

bool TakeQuitRequest() {
  long long since = QuitRequestedAtMs.load();
  // A signal between the load and the exchange finds the request there and leaves it.
  while (since > 0) {
    if (QuitRequestedAtMs.compare_exchange_weak(since, -MonotonicMs())) return true;
  }
  return false;
}

long long QuitWaitedMs() {
  const long long since = QuitRequestedAtMs.load();
  if (since == 0) return -1;
  const long long from = since > 0 ? since : -since;
  // While a save is under way, the clock stands where the save found it.
  const long long saving = saveSinceMs.load();
  const long long until = saving != 0 ? std::max(saving, from) : MonotonicMs();
  return until - from;
}

void ForgetQuit() {
  QuitRequestedAtMs.store(0);
  deadlineFromMs.store(0);
  forcedAtMs.store(0);
}

bool SleepUnlessQuit(int ms) {
  if (ms <= 0) return QuitPending();
  const long long deadline = MonotonicNs() + ms * 1000000LL;
  const long long pieceNs = kQuitSleepPieceMs * 1000000LL;
  while (!QuitPending()) {
    const long long left = deadline - MonotonicNs();
    if (left <= 0) return false;
    const long long piece = left < pieceNs ? left : pieceNs;
    struct timespec wait;
    wait.tv_sec = static_cast<time_t>(piece / 1000000000LL);
    wait.tv_nsec = static_cast<long>(piece % 1000000000LL);
    // A signal ends the piece early (EINTR): the loop looks for the request at once.
    nanosleep(&wait, nullptr);
  }
  return true;
}

}  // namespace platform
