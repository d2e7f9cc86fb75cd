// Runs the script program inside a child process of the test, so that fatal script errors
// (which end the process) can be checked like any other outcome: exact standard output and
// exit code. The child works in a ScriptFolder (scripts/game and the sources made by the test).
#pragma once

#include <functional>
#include <string>

class asmInterpreter;

namespace ruvtest {

// A temporary folder for script runs, removed with its content when the object dies.
class ScriptFolder {
 public:
  ScriptFolder();
  ~ScriptFolder();
  ScriptFolder(const ScriptFolder&) = delete;
  ScriptFolder& operator=(const ScriptFolder&) = delete;

  const std::string& Path() const { return path_; }
  // Writes a file below the folder (folders on the way are made). Binary-safe.
  void WriteFile(const std::string& relativePath, const std::string& content) const;
  // scripts/game naming `sourceName`, and scripts/<sourceName> holding `source`.
  void SetScript(const std::string& sourceName, const std::string& source) const;

 private:
  std::string path_;
};

// What a script run left behind.
struct ScriptResult {
  std::string out;     // standard output
  int exitCode = -1;   // exit code; -1 when the child was killed
  int signal = 0;      // the signal that ended the child (SIGALRM: it ran too long)
};

// In a forked child: changes into folder, sends standard output to a file, plugs the
// built-in classes into the language as start-up does, makes an asmInterpreter and calls
// `body` on it (default: asmInterpreter::Run), deletes the
// interpreter and ends with 0. A child still running after `timeoutSeconds` is killed.
ScriptResult RunInterpreter(const ScriptFolder& folder,
                            const std::function<void(asmInterpreter&)>& body = nullptr,
                            int timeoutSeconds = 60);

// Shorthand: a folder whose scripts/game names "main.asm" holding `source`, run as above.
ScriptResult RunScript(const std::string& source,
                       const std::function<void(asmInterpreter&)>& body = nullptr);

// Joins lines, each followed by a line feed.
std::string Lines(std::initializer_list<const char*> lines);

}  // namespace ruvtest
