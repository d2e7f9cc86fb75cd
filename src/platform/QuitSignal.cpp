#include "platform/QuitSignal.h"

#include <signal.h>
#include <time.h>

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

// A second signal keeps the time of the first: the wait counts from the first request.
void OnQuitSignal(int) {
  long long none = 0;
  QuitRequestedAtMs.compare_exchange_strong(none, MonotonicMs());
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

bool TakeQuitRequest() {
  if (!QuitPending()) return false;
  return QuitRequestedAtMs.exchange(0) != 0;
}

long long QuitPendingForMs() {
  const long long since = QuitRequestedAtMs.load();
  return since == 0 ? -1 : MonotonicMs() - since;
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
