/*
 * Runs the script interpreter in a forked child inside a temporary folder, so a script error that
 * ends the process ends only the child. The child writes standard output to .stdout in the folder;
 * the parent waits for it, then reads that file back with the exit code or signal.
 */
#include "support/ScriptRun.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/BuiltinClasses.h"
#include "script/asmInterpreter.h"

namespace ruvtest {

ScriptFolder::ScriptFolder() {
  char pattern[] = "/tmp/ruv-script-XXXXXX";
  const char* made = mkdtemp(pattern);
  // When mkdtemp fails the path falls back to /tmp, which the destructor then leaves in place.
  path_ = made != nullptr ? made : "/tmp";
}

ScriptFolder::~ScriptFolder() {
  std::error_code ignored;
  if (path_ != "/tmp") std::filesystem::remove_all(path_, ignored);
}

void ScriptFolder::WriteFile(const std::string& relativePath, const std::string& content) const {
  std::filesystem::path file = std::filesystem::path(path_) / relativePath;
  std::error_code ignored;
  std::filesystem::create_directories(file.parent_path(), ignored);
  std::ofstream out(file, std::ios::binary);
  out << content;
}

void ScriptFolder::SetScript(const std::string& sourceName, const std::string& source) const {
  WriteFile("scripts/game", sourceName + "\n");
  WriteFile("scripts/" + sourceName, source);
}

ScriptResult RunInterpreter(const ScriptFolder& folder,
                            const std::function<void(asmInterpreter&)>& body, int timeoutSeconds) {
  ScriptResult result;
  std::string outPath = folder.Path() + "/.stdout";
  // Flushing before fork keeps text already buffered from being written by both processes.
  std::fflush(stdout);
  pid_t child = fork();
  if (child == 0) {
    // Unless the child handles SIGALRM, it ends the child after the timeout, shown as
    // result.signal.
    alarm(static_cast<unsigned>(timeoutSeconds));
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Exit code 99 marks a child that could not set up its output file or working folder.
    if (out < 0 || dup2(out, 1) < 0 || chdir(folder.Path().c_str()) != 0) _exit(99);
    RegisterBuiltinClasses();
    {
      asmInterpreter interpreter;
      if (body)
        body(interpreter);
      else
        interpreter.Run();
    }
    std::fflush(stdout);
    _exit(0);
  }
  int status = 0;
  // exitCode stays -1 when the child ended by a signal.
  waitpid(child, &status, 0);
  if (WIFEXITED(status))
    result.exitCode = WEXITSTATUS(status);
  else if (WIFSIGNALED(status))
    result.signal = WTERMSIG(status);
  std::ifstream in(outPath, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  result.out = text.str();
  return result;
}

ScriptResult RunScript(const std::string& source, const std::function<void(asmInterpreter&)>& body) {
  ScriptFolder folder;
  folder.SetScript("main.asm", source);
  return RunInterpreter(folder, body);
}

std::string Lines(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\n";
  return text;
}

}  // namespace ruvtest
