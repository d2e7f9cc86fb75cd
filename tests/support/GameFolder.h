// A temporary game folder for end-to-end tests: the files the `ruv` executable reads at
// start (configs/ruv_config, the default font, the cursor arrow, scripts/game and the
// script sources), made by the test, and a way to run `ruv` there and collect what it did.
//
// The folder holds, from the start:
//   configs/ruv_config       a 800 x 600 window at 32 bits, desktop depth off (SetConfig
//                            replaces it)
//   configs/fonts/normal.ttf copied from $RUV_FONT
//   configs/stdarrow.png     copied from $RUV_SOURCE_DIR/demo/configs/stdarrow.png
//                            (default: the source tree this helper was built from)
// and is removed with everything in it when the object dies.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ruvtest {

// The source tree: $RUV_SOURCE_DIR, else the tree the test helpers were compiled from.
std::string SourceDir();

// What one run of the executable left behind.
struct RunResult {
  std::string out;       // everything written to standard output
  std::string err;       // everything written to standard error (sanitizer reports land here)
  int exitCode = -1;     // 0..255 as the shell shows it (a return of -1 shows as 255);
                         // -1 when the process did not end by itself or was killed
  int signal = 0;        // the signal that ended the process, 0 when it exited
  bool timedOut = false; // the process was still running at the time limit and was killed
  long long endedAfterSignalMs = -1;  // from the last signal sent (SetSignal, SetSecondSignal)
                                      // to the process's end as seen (within 10 ms); -1 when no
                                      // signal was sent
  long long savedBytesAtSecondSignal = -1;  // what the save under way had written when the
                                            // second signal went out; -1 when it was not seen
};

class GameFolder {
 public:
  GameFolder();
  ~GameFolder();
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;

  // The folder's absolute path (no trailing '/').
  const std::string& Path() const { return path_; }

  // Replaces configs/ruv_config with the given text.
  void SetConfig(const std::string& text);

  // Writes scripts/game naming `sourceName` and scripts/<sourceName> with `source`.
  void SetScript(const std::string& sourceName, const std::string& source);

  // Writes any file below the folder (folders on the way are made). Binary-safe.
  void WriteFile(const std::string& relativePath, const std::string& content);

  // Reads a file below the folder; empty when it cannot be read.
  std::string ReadFile(const std::string& relativePath) const;
  bool HasFile(const std::string& relativePath) const;
  void RemoveFile(const std::string& relativePath);

  // Runs $RUV_EXE (default: `ruv` in the build folder above the test executable's folder)
  // with the folder as its working directory, no arguments, the test's own
  // environment plus SDL_VIDEODRIVER=dummy and SDL_AUDIODRIVER=dummy where not set, plus
  // `extraEnv` (name, value) pairs that override. A process still running after
  // `timeoutSeconds` is killed and reported as timed out.
  RunResult Run(int timeoutSeconds = 30,
                const std::vector<std::pair<std::string, std::string>>& extraEnv = {}) const;

  // Run in two steps, for a test that runs something else meanwhile (a second executable in
  // the same folder): Start starts the executable as Run does and returns at once; Finish
  // collects it as Run would have (signal, time limit, output, exit code). The started
  // process should print little until Finish reads its output.
  struct Started {
    int pid = -1;
    int out = -1;  // the read ends of its standard output and standard error
    int err = -1;
  };
  Started Start(const std::vector<std::pair<std::string, std::string>>& extraEnv = {}) const;
  RunResult Finish(const Started& run, int timeoutSeconds = 30) const;

  // When each later Run sends its signal. Never a fixed time after the start: each moment is
  // a sign the process gives, so a busy machine only makes the wait longer.
  enum class SignalMoment {
    kHandlersSet,  // it catches SIGINT, SIGTERM and the signal sent (unless that cannot be
                   // caught) now (SigCgt of /proc/PID/status)
    kSettled,      // handlers set, and then it waits between frames (its main thread sleeps)
                   // or has computed for a second of processor time (a script that loops)
  };
  // Sends `signal` to the executable in each later Run once `when` holds and its standard
  // output holds `afterOutput` (0 as the signal: none, the default).
  void SetSignal(int signal, SignalMoment when = SignalMoment::kHandlersSet,
                 const std::string& afterOutput = std::string()) {
    signal_ = signal;
    signalWhen_ = when;
    signalAfterOutput_ = afterOutput;
  }
  // Then sends `signal` once more in each later Run, once the first was sent and either a save
  // is under way in the folder `savingIn` below the game folder (the temporary file of a save
  // there holds at least `savedBytes` bytes) or the standard output holds `afterOutput` (the
  // save was over before it could be seen).
  void SetSecondSignal(int signal, const std::string& savingIn, long long savedBytes, const std::string& afterOutput) {
    secondSignal_ = signal;
    secondSavingIn_ = savingIn;
    secondSavedBytes_ = savedBytes;
    secondAfterOutput_ = afterOutput;
  }
  // Limits the executable's open descriptors (RLIMIT_NOFILE) in each later Run; 0 keeps the
  // test's own limit (the default).
  void SetOpenFileLimit(int limit) { openFileLimit_ = limit; }
  // Limits the size of every file the executable writes (RLIMIT_FSIZE, with SIGXFSZ ignored) in
  // each later Run: a write past it fails as on a full disk. -1 keeps the test's own limit (the
  // default).
  void SetFileSizeLimit(long long bytes) { fileSizeLimit_ = bytes; }
  // Runs the executable in a folder below this one (relative path; "" is the folder itself,
  // the default), for a game folder the test had something else make inside it.
  void SetWorkingFolder(const std::string& relativePath) { workingFolder_ = relativePath; }

  // The configuration every new folder starts with.
  static const char* DefaultConfig();

 private:
  std::string path_;
  int signal_ = 0;
  SignalMoment signalWhen_ = SignalMoment::kHandlersSet;
  std::string signalAfterOutput_;
  int secondSignal_ = 0;
  std::string secondSavingIn_;
  long long secondSavedBytes_ = 1;
  std::string secondAfterOutput_;
  int openFileLimit_ = 0;
  long long fileSizeLimit_ = -1;
  std::string workingFolder_;
};

// Shorthand: a new folder whose scripts/game names "main.asm" holding `source`, run once
// with the defaults above.
RunResult RunGameScript(const std::string& source);

}  // namespace ruvtest
