#include "platform/QuitSignal.h"

#include <errno.h>
#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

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

// A second signal keeps the time of the first, and a taken request stays taken.
void OnQuitSignal(int) { AskQuit(); }

// The deadline's thread waits on deadlineWake, which the first request posts (sem_post may be
// called from a signal handler) once the thread runs (deadlineArmed).
sem_t deadlineWake;
std::atomic<bool> deadlineArmed(false);
void (*deadlineLastWords)() = nullptr;

void* EndAtDeadline(void*) {
  while (sem_wait(&deadlineWake) != 0) {
  }
  const long long asked = QuitRequestedAtMs.load();
  // The request's time while it waits; once taken, it was asked for no later than now.
  const long long fromNs = asked > 0 ? asked * 1000000LL : MonotonicNs();
  const long long endNs = fromNs + kQuitDeadlineMs * 1000000LL;
  struct timespec until;
  until.tv_sec = static_cast<time_t>(endNs / 1000000000LL);
  until.tv_nsec = static_cast<long>(endNs % 1000000000LL);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
  if (deadlineLastWords != nullptr) deadlineLastWords();
  _exit(0);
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
  long long none = 0;
  if (QuitRequestedAtMs.compare_exchange_strong(none, MonotonicMs()) && deadlineArmed.load())
    sem_post(&deadlineWake);
}

void ArmQuitDeadline(void (*lastWords)()) {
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
  if (QuitAsked()) sem_post(&deadlineWake);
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
  return MonotonicMs() - (since > 0 ? since : -since);
}

void ForgetQuit() { QuitRequestedAtMs.store(0); }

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
