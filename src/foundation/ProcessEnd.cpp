#include "foundation/ProcessEnd.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <thread>

void (*EndProcessHook)(int code) = nullptr;
bool (*QuitPendingHook)() = nullptr;
void (*FatalPlaceHook)() = nullptr;
std::atomic<const char*> WorkAQuitCuts(nullptr);

namespace {
std::atomic<bool> cutByQuit(false);
}  // namespace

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

void NoteCutByQuit() { cutByQuit.store(true); }

int QuitEndCode() { return cutByQuit.load() ? 1 : 0; }

std::string WordsOfACutWork() {
  // Taken, so that the main thread and the deadline's never both say it.
  const char* work = WorkAQuitCuts.exchange(nullptr);
  if (work == nullptr) return std::string();
  NoteCutByQuit();
  return std::string("\n") + work + " not finished: the quit cut it short\n";
}

void EndForQuit() {
  std::fputs(WordsOfACutWork().c_str(), stdout);
  EndProcess(QuitEndCode());
}

void SayLastWords(const std::string& words) {
  // The main thread holds standard output only for a moment, unless it is stopped for good.
  bool held = false;
  for (int tries = 0; tries < 20 && !(held = ftrylockfile(stdout) == 0); ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Kept held: nothing the main thread prints comes between these words and the end.
  if (held) fflush_unlocked(stdout);
  for (size_t done = 0; done < words.size();) {
    const ssize_t n = write(STDOUT_FILENO, words.data() + done, words.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
}
