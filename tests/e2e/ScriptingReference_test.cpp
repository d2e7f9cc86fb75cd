// The game author's reference, docs/scripting.md, against the running program.
//
// First its names, against what a script start registers (the language's own words and the
// classes the start-up plugs in): every method name of every built-in class and object, the
// common methods, the event names and the instructions must be in the document, each method in
// the section of its class, and every method the document lists must exist.
//
// Then what its rows say: every claim of a row that a script can show is one line of a table
// below (the row, a snippet, what it must print), run through the real executable. So a row
// that says something the program does not do fails here, naming the row.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/BuiltinClasses.h"
#include "foundation/NameTrie.h"
#include "foundation/xqString.h"
#include "script/asmClass.h"
#include "script/asmClassObj.h"
#include "script/asmInterpreter.h"
#include "scriptlib/MethodTableKit.h"
#include "support/GameFolder.h"

namespace {

std::string ReferencePath() {
  const char* dir = std::getenv("RUV_SOURCE_DIR");
  std::string root = dir != nullptr && *dir != 0 ? dir : ".";
  return root + "/docs/scripting.md";
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool StartsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

// The lines of the section whose heading (a line starting with "## ") starts with `heading`,
// up to the next such heading; empty when there is none.
std::vector<std::string> Section(const std::vector<std::string>& lines, const std::string& heading) {
  std::vector<std::string> body;
  bool inside = false;
  for (const std::string& line : lines) {
    if (StartsWith(line, "## ")) {
      if (inside) break;
      inside = StartsWith(line, heading);
      continue;
    }
    if (inside) body.push_back(line);
  }
  return body;
}

// Every `quoted` token of a text, in order.
std::vector<std::string> Backticked(const std::string& text) {
  std::vector<std::string> tokens;
  size_t at = 0;
  while ((at = text.find('`', at)) != std::string::npos) {
    size_t end = text.find('`', at + 1);
    if (end == std::string::npos) break;
    tokens.push_back(text.substr(at + 1, end - at - 1));
    at = end + 1;
  }
  return tokens;
}

// The method names a section documents: the `names` in the first cell of its table rows.
std::set<std::string> DocumentedMethods(const std::vector<std::string>& section) {
  std::set<std::string> names;
  for (const std::string& line : section) {
    if (!StartsWith(line, "| `")) continue;
    const size_t cellEnd = line.find('|', 1);
    for (const std::string& name : Backticked(line.substr(1, cellEnd - 1))) names.insert(name);
  }
  return names;
}

std::set<std::string> Names(const NameTrie<int>* table) {
  std::set<std::string> names;
  if (table == nullptr) return names;
  xqString** list = nullptr;
  int count = 0;
  table->CollectNames(list, count);
  for (int i = 0; i < count; i++) {
    const NameTrie<int>* entry = table->Find(list[i]->GetText());
    if (entry != nullptr && entry->value >= 0) names.insert(list[i]->GetText());
    delete list[i];
  }
  delete[] list;
  return names;
}

std::set<std::string> Keys(const std::map<std::string, int>& table) {
  std::set<std::string> keys;
  for (const auto& entry : table) keys.insert(entry.first);
  return keys;
}

// A built-in class as a script start registers it: the heading of its section in the
// reference and its method names.
struct BuiltinClass {
  std::string heading;
  std::set<std::string> methods;
};

class ScriptingReferenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterBuiltinClasses();
    interpreter.CreateBuiltins();
    interpreter.InitTypes();
    interpreter.InitOpcodes();
    lines = ReadLines(ReferencePath());
    ASSERT_FALSE(lines.empty()) << "cannot read " << ReferencePath();
  }

  // Every type word of the type table (int, img, path, ...) and every built-in object
  // ("gameapi", "engine", ...), with the methods of its class descriptor.
  std::vector<BuiltinClass> BuiltinClasses() {
    std::vector<BuiltinClass> classes;
    xqString** words = nullptr;
    int count = 0;
    interpreter.types->CollectNames(words, count);
    for (int i = 0; i < count; i++) {
      const NameTrie<asmClass>* type = interpreter.types->Find(words[i]->GetText());
      if (type != nullptr && type->value >= 4)
        classes.push_back({"## \"" + std::string(words[i]->GetText()) + "\"", Keys(ruvtest::MethodTable(type->payload))});
      delete words[i];
    }
    delete[] words;
    xqString** objects = nullptr;
    count = 0;
    interpreter.globalObjects->CollectNames(objects, count);
    for (int i = 0; i < count; i++) {
      const NameTrie<asmClassObj>* entry = interpreter.globalObjects->Find(objects[i]->GetText());
      if (entry != nullptr && entry->payload != nullptr)
        classes.push_back({"## \"" + std::string(objects[i]->GetText()) + "\"",
                           Keys(ruvtest::MethodTable(entry->payload->GetClass()))});
      delete objects[i];
    }
    delete[] objects;
    return classes;
  }

  asmInterpreter interpreter;
  std::vector<std::string> lines;
};

TEST_F(ScriptingReferenceTest, EveryMethodOfEveryClassIsInItsSectionAndNoOtherIs) {
  std::vector<BuiltinClass> classes = BuiltinClasses();
  classes.push_back({"## Common methods", Names(asmClassObj::CommonMethodTable())});
  // The sixteen type words and the four built-in objects, and the common methods.
  ASSERT_EQ(classes.size(), 21u);
  for (const BuiltinClass& cls : classes) {
    const std::vector<std::string> section = Section(lines, cls.heading);
    ASSERT_FALSE(section.empty()) << "no section " << cls.heading << " in docs/scripting.md";
    const std::set<std::string> documented = DocumentedMethods(section);
    for (const std::string& method : cls.methods)
      EXPECT_TRUE(documented.count(method)) << cls.heading << ": the method `" << method << "` is not documented";
    for (const std::string& name : documented)
      EXPECT_TRUE(cls.methods.count(name)) << cls.heading << ": `" << name << "` is documented but is no method";
  }
}

TEST_F(ScriptingReferenceTest, EveryEventAndInstructionIsInTheLanguagePart) {
  const std::vector<std::string> language = Section(lines, "## The language");
  ASSERT_FALSE(language.empty());
  std::string text;
  for (const std::string& line : language) text += line + "\n";

  // An event is a "name" in the first cell of a row of the table of events.
  std::string eventCells;
  for (const std::string& line : language)
    if (StartsWith(line, "| \"")) eventCells += line.substr(0, line.find('|', 1)) + "\n";
  const std::set<std::string> events = Names(asmClassObj::EventTable());
  EXPECT_EQ(events.size(), 10u);
  for (const std::string& event : events)
    EXPECT_NE(eventCells.find("\"" + event + "\""), std::string::npos) << "the event \"" << event << "\" is not in the table of events";

  // An instruction is documented as `name` or `name operands`.
  std::set<std::string> written;
  for (const std::string& token : Backticked(text)) written.insert(token.substr(0, token.find(' ')));
  const std::set<std::string> instructions = Names(interpreter.opcodes);
  EXPECT_EQ(instructions.size(), static_cast<size_t>(asmInterpreter::kOpcodeCount));
  for (const std::string& instruction : instructions)
    EXPECT_TRUE(written.count(instruction)) << "the instruction `" << instruction << "` is not documented";
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The claims of the rows.
//
// A claim is (the row it checks, a script snippet, what the snippet prints). The claims of one
// section run in one process: each snippet becomes the "init" of a game of its own, which prints
// a marker, runs the snippet and plays the next claim's game, so a snippet's objects die with
// its game and its events run in that game's frames. In a snippet:
//   - `cthis out` pops the top of the stack into $j and prints it as "int 9", "real 9.5",
//     "string ab" (one line each);
//   - NEXT names the next claim's game: a snippet that uses it chooses itself when its game
//     ends (from an event, after some frames); any other snippet ends after its "init";
//   - a line "@methods" ends the "init" body: what follows is more methods of the claim's game
//     (event handlers);
//   - labels are written `@name`, made unique for each claim.
// A claim whose snippet ends the program (an error: a message and exit code 1) runs alone, as
// a whole source written out.
namespace {
namespace claims {

struct Claim {
  const char* row;     // the row (or paragraph) of docs/scripting.md it checks
  const char* script;  // the snippet
  const char* out;     // what it prints
};

struct Fatal {
  const char* row;
  const char* source;  // a whole source, global code and blocks
  const char* out;     // everything it prints
  int exitCode;
};

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

std::string GameName(size_t index) { return "claim" + std::to_string(index); }

// The whole source of a section: one game per claim, chained.
std::string SectionSource(const std::vector<Claim>& list) {
  std::string source =
      "method out\n"
      "pop $j\n"
      "call $j, print\n"
      "end method\n";
  for (size_t i = 0; i < list.size(); i++) {
    std::string script = Replace(list[i].script, "@", "c" + std::to_string(i) + "_");
    std::string methods;
    const size_t split = script.find("c" + std::to_string(i) + "_methods\n");
    if (split != std::string::npos) {
      methods = script.substr(split + ("c" + std::to_string(i) + "_methods\n").size());
      script = script.substr(0, split);
    }
    const std::string next = i + 1 < list.size() ? GameName(i + 1) : "exit";
    const bool choosesItself = script.find("NEXT") != std::string::npos || methods.find("NEXT") != std::string::npos;
    script = Replace(script, "NEXT", next);
    methods = Replace(methods, "NEXT", next);
    source += "game " + GameName(i) + "\nmethod init\n";
    source += "new string, claim\nmov claim, \"" + std::to_string(i) + "\"\ncall claim, print\ndelete claim\n";
    source += script;
    if (!script.empty() && script.back() != '\n') source += "\n";
    if (!choosesItself) source += "push \"" + next + "\"\ncall gameapi, play\n";
    source += "end method\n" + methods;
    if (!methods.empty() && methods.back() != '\n') source += "\n";
    source += "end game\n";
  }
  source += "push \"" + GameName(0) + "\"\ncall gameapi, play\n";
  return source;
}

// The printed values of `out` shortened to one line each: "int 9".
std::string Shortened(std::string text) {
  for (const char* type : {"int", "real", "string"})
    text = Replace(text, std::string("\n") + type + " _regjx: ", std::string(type) + " ");
  return text;
}

// Runs a section in one process and compares each claim's output; `files` are written into
// the game folder first (pictures, tables, descriptions the snippets read).
void RunSection(const std::vector<Claim>& list,
                const std::vector<std::pair<std::string, std::string>>& files = {}) {
  ruvtest::GameFolder folder;
  for (const auto& file : files) folder.WriteFile(file.first, file.second);
  folder.SetScript("main.asm", SectionSource(list));
  const ruvtest::RunResult result = folder.Run(120);
  EXPECT_EQ(result.exitCode, 0) << result.out.substr(result.out.size() > 2000 ? result.out.size() - 2000 : 0)
                                << "\n" << result.err;
  const std::string out = result.out;
  for (size_t i = 0; i < list.size(); i++) {
    const std::string marker = "\nstring claim: " + std::to_string(i) + "\n";
    const size_t start = out.find(marker);
    if (start == std::string::npos) {
      ADD_FAILURE() << list[i].row << ": the claim did not run\n" << list[i].script;
      continue;
    }
    const size_t from = start + marker.size();
    const size_t end = out.find("\nstring claim: " + std::to_string(i + 1) + "\n", from);
    const std::string said = Shortened(out.substr(from, end == std::string::npos ? std::string::npos : end - from));
    EXPECT_EQ(said, list[i].out) << list[i].row << "\n" << list[i].script;
  }
}

// The executable: $RUV_EXE, else `ruv` in the build folder above the test's own folder.
std::string Executable() {
  const char* exe = std::getenv("RUV_EXE");
  if (exe != nullptr && *exe != 0) return exe;
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string path(self, n > 0 ? static_cast<size_t>(n) : 0);
  path = path.substr(0, path.rfind('/'));
  return path.substr(0, path.rfind('/')) + "/ruv";
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each claim in a game folder of its own, its output in files there; a few processes at a
// time, since every one of them ends the program and so cannot share a run.
void RunFatal(const std::vector<Fatal>& list) {
  const std::string exe = Executable();
  const size_t atOnce = 4;
  for (size_t first = 0; first < list.size(); first += atOnce) {
    std::vector<std::unique_ptr<ruvtest::GameFolder>> folders;
    std::vector<pid_t> children;
    for (size_t i = first; i < list.size() && i < first + atOnce; i++) {
      folders.emplace_back(new ruvtest::GameFolder);
      folders.back()->SetScript("main.asm", list[i].source);
      const std::string dir = folders.back()->Path();
      std::fflush(nullptr);
      const pid_t child = fork();
      if (child == 0) {
        const int out = open((dir + "/claim.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open((dir + "/claim.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int none = open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || none < 0 || chdir(dir.c_str()) != 0) _exit(126);
        dup2(none, 0);
        dup2(out, 1);
        dup2(err, 2);
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        _exit(127);
      }
      children.push_back(child);
    }
    for (size_t k = 0; k < children.size(); k++) {
      const Fatal& claim = list[first + k];
      int status = 0;
      // A hang is a failure of its own: the process is ended after a minute.
      int waited = 0;
      while (waitpid(children[k], &status, WNOHANG) == 0) {
        if (++waited > 6000) {
          kill(children[k], SIGKILL);
          waitpid(children[k], &status, 0);
          ADD_FAILURE() << claim.row << ": still running after a minute";
          break;
        }
        usleep(10000);
      }
      const std::string dir = folders[k]->Path();
      const int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      EXPECT_EQ(ReadAll(dir + "/claim.out"), claim.out) << claim.row << "\n" << claim.source;
      EXPECT_EQ(exitCode, claim.exitCode) << claim.row << "\n" << ReadAll(dir + "/claim.err");
    }
  }
}

}  // namespace claims
}  // namespace

namespace {

using claims::Claim;
using claims::Fatal;

// The language: values, the stacks, the instructions, objects and names, labels, classes,
// calls, events and tracing.
TEST(ReferenceClaims, TheLanguage) {
  claims::RunSection({
      {"Lines: a comment after the operands", "push 10 ; ten\ncthis out\n", "int 10\n"},
      {"Lines: a third operand takes the place of the second", "mov $b, 1, 2\npush $b\ncthis out\n", "int 2\n"},
      {"Operands: string escapes", "push \"a\\\"b\\\\c\\nd\"\ncthis out\n", "string a\"b\\c\nd\n"},
      {"Operands: [name] names the object whose name a variable holds",
       "new int, target\nmov target, 5\nnew string, which\nmov which, \"target\"\npush [which]\ncthis out\n", "int 5\n"},
      {"Operands: [$a] names the object whose name a register holds",
       "new int, target\nmov target, 6\nmov $a, \"target\"\npush [$a]\ncthis out\n", "int 6\n"},
      {"Operands: a name given as an argument is looked up when the method runs",
       "new img, pic\nnew img, other\npush 3\npush 4\npush 0\npush 0\npush 0\npush 255\ncall pic, create\nnew string, which\nmov which, \"pic\"\npush which\ncall other, equal\ncthis out\n",
       "int 0\n"},
      {"Values: a new string holds null", "new string, s\ncall s, print\n", "\nstring s: null\n"},
      {"Values: a text reads as the number at its start",
       "new int, i\nmov i, \"12abc\"\npush i\ncthis out\nmov i, \"abc\"\npush i\ncthis out\n", "int 12\nint 0\n"},
      {"Values: a real prints with %f and becomes an int toward zero",
       "new string, s\nmov s, 2.5\npush s\ncthis out\nnew int, i\nmov i, -2.7\npush i\ncthis out\n",
       "string 2.500000\nint -2\n"},
      {"Values: a def takes the type of the first value and keeps it",
       "new def, d\nmov d, 3\nmov d, \"7.9x\"\npush d\ncthis out\ncall d, gettype\ncthis out\n", "int 7\nstring int\n"},
      {"Values: a local keeps its declared type, a register takes the value's",
       "localint $1\nmov $1, 2.9\npush $1\ncthis out\nmov $b, 2.9\npush $b\ncthis out\n", "int 2\nreal 2.9\n"},
      {"Stack: arguments are pushed in order, results popped last first",
       "new img, pic\npush 10\npush 20\ncall pic, setpos\ncall pic, getpos\npop $c\npop $b\npush $b\ncthis out\npush $c\ncthis out\n",
       "int 10\nint 20\n"},
      {"Stack: 1000 slots", "@fill:\npush 1\ncall engine, getstack\npop $b\ncmp $b, 998\njl @fill\npush $b\npop $d\n@drain:\ncall engine, getstack\npop $c\ncmp $c, -1\nje @done\npopax\njmp @drain\n@done:\npush $d\ncthis out\n",
       "int 998\n"},
      {"Special stack: spush, spop, spushs, cmpst",
       "spush 4\npush 9\nspushs\nspop $b\npush $b\ncthis out\npush 4\ncmpst\nje @same\npush \"different\"\ncthis out\n@same:\nspop $b\npush $b\ncthis out\n",
       "int 9\nint 4\n"},
      {"Locals: a called method's $1 comes after the caller's highest local",
       "localint $1\nlocalint $2\nmov $1, 1\nmov $2, 2\ncthis inner\npush $2\ncthis out\n@methods\nmethod inner\nlocalint $1\nmov $1, 7\nend method\n",
       "int 2\n"},
      {"Locals: a local keeps what its slot held", "cthis set41\ncthis read\n@methods\nmethod set41\nlocalint $1\nmov $1, 41\nend method\nmethod read\nlocalint $1\npush $1\ncthis out\nend method\n",
       "int 41\n"},
      {"push, pop, popax, psax", "push 3\npop $b\npush $b\npopax\npsax\ncthis out\n", "int 3\n"},
      {"mov: a variable converts, a register takes the type",
       "new int, i\nmov i, \"42\"\npush i\ncthis out\nmov $b, \"42\"\npush $b\ncthis out\n", "int 42\nstring 42\n"},
      {"add: texts are joined", "new int, n\nmov n, 7\nadd \"n=\", n\ncthis out\n", "string n=7\n"},
      {"Arithmetic: int with int gives an int; a real on either side a real",
       "new int, i\nmov i, 7\nnew real, r\nmov r, 2.5\nadd r, i\ncthis out\nadd 2.5, i\ncthis out\nsub 10, i\ncthis out\nmul i, 3\ncthis out\n",
       "real 9.5\nreal 9.5\nint 3\nint 21\n"},
      {"Arithmetic: an int variable on the left keeps its type",
       "new int, i\nmov i, 7\nadd i, 2.9\ncthis out\nmul i, 2.9\ncthis out\n", "int 9\nint 20\n"},
      {"Arithmetic: two literals go through $a, whose type the left one gives",
       "add 7, 2.9\ncthis out\npush $a\ncthis out\nadd 2.9, 7\ncthis out\nmul 7, 2.9\ncthis out\n",
       "int 9\nint 7\nreal 9.9\nint 20\n"},
      {"Arithmetic: a literal on the left of a variable gives a real when either is, but mul of an int variable an int",
       "new int, i\nmov i, 7\nadd 2.9, i\ncthis out\nsub 9.5, i\ncthis out\nmul 2.9, i\ncthis out\nnew real, r\nmov r, 0.5\nadd 2, r\ncthis out\n",
       "real 9.9\nreal 2.5\nint 20\nreal 2.5\n"},
      {"div: quotient in $a, remainder in $d", "div 7, 2\npush $a\ncthis out\npush $d\ncthis out\ncall engine, getstack\ncthis out\n",
       "int 3\nint 1\nint -1\n"},
      {"div: a real gives a real quotient", "new real, r\nmov r, 7.0\ndiv r, 2\npush $a\ncthis out\n", "real 3.5\n"},
      {"and, or", "and 12, 10\ncthis out\nor 12, 10\ncthis out\n", "int 8\nint 14\n"},
      {"neg", "push 0\nneg\ncthis out\npush 5\nneg\ncthis out\n", "int 1\nint 0\n"},
      {"cmp and the jumps", "new int, v\nmov v, 3\ncmp v, 5\njl @less\npush \"not less\"\ncthis out\n@less:\ncmp v, 3\nje @equal\npush \"not equal\"\ncthis out\n@equal:\njae @ae\npush \"not ae\"\ncthis out\n@ae:\npush \"done\"\ncthis out\n",
       "string done\n"},
      {"Comparisons: the left operand's type decides",
       "new string, s\nmov s, \"10\"\ncmp s, 9\njl @textless\npush \"number order\"\ncthis out\n@textless:\nnew int, i\nmov i, 10\ncmp i, \"9\"\nja @more\npush \"text order\"\ncthis out\n@more:\npush \"done\"\ncthis out\n",
       "string done\n"},
      {"cmp0", "push 0\ncmp0\nje @zero\npush \"not zero\"\ncthis out\n@zero:\npush \"zero\"\ncthis out\n", "string zero\n"},
      {"cmpje ... cmpjae push 1 or 0 and do not jump",
       "push 1\npush 2\ncmpjl\ncthis out\npush 2\npush 2\ncmpje\ncthis out\npush 1\npush 2\ncmpja\ncthis out\npush 2\npush 1\ncmpjae\ncthis out\npush 2\npush 2\ncmpjle\ncthis out\npush 1\npush 2\ncmpjne\ncthis out\n",
       "int 1\nint 1\nint 0\nint 1\nint 1\nint 1\n"},
      {"cthis calls a method of the active object", "cthis hello\n@methods\nmethod hello\npush \"hello\"\ncthis out\nend method\n", "string hello\n"},
      {"ret returns from the method", "cthis early\n@methods\nmethod early\npush 1\ncthis out\nret\npush 2\ncthis out\nend method\n", "int 1\n"},
      {"new and delete", "new int, v\npush \"v\"\ncall engine, varexist\ncthis out\ndelete v\npush \"v\"\ncall engine, varexist\ncthis out\nnew string, v\ncall v, print\n",
       "int 1\nint 0\n\nstring v: null\n"},
      {"Objects: a new object belongs to the active object, which is its builder",
       "new img, pic\ncall pic, getbuildername\ncall gameapi, getgamename\ncmpje\ncthis out\n", "int 1\n"},
      {"Objects: a name is found among the running game's variables by an object it made",
       "new int, score\nmov score, 3\nnew walker, w\ncall w, tell\n@methods\nend game\nclass walker\nmethod tell\npush score\ncthis out\nend method\nend class\ngame ignored\n",
       "int 3\n"},
      {"Classes: new runs init at once; parent copies methods; clparent calls the parent's",
       "new child, c\ncall c, speak\n@methods\nend game\nclass base\nmethod speak\npush \"base\"\ncthis out\nend method\nend class\nclass child\nparent base\nmethod init\npush \"init\"\ncthis out\nend method\nmethod speak\nclparent base, speak\npush \"child\"\ncthis out\nend method\nend class\ngame ignored2\n",
       "string init\nstring base\nstring child\n"},
      {"Calling: a method found nowhere does nothing", "new int, n\npush 3\ncall n, sett\ncthis out\n", "int 3\n"},
      {"Calling: a game's method is found for an object it made",
       "new img, pic\ncall pic, helper\n@methods\nmethod helper\ncall engine, actclassname\ncthis out\nend method\n", "string pic\n"},
      {"addmethod: the bound method runs with the object as the active object; rebinding replaces",
       "new img, pic\npush \"wave\"\npush \"first\"\ncall pic, addmethod\npush \"wave\"\npush \"second\"\ncall pic, addmethod\ncall pic, wave\npush \"wave\"\npush \"nothing_here\"\ncall pic, addmethod\ncall pic, wave\n@methods\nmethod first\npush \"first\"\ncthis out\nend method\nmethod second\ncall engine, actclassname\ncthis out\nend method\n",
       "string pic\nstring pic\n"},
      {"Tracing: levels 1, 3 and 4",
       "new int, n\npush 3\ncall engine, setdebugstate\ncall n, sett\npush 1\ncall engine, setdebugstate\ncall n, get\npopax\npush 9\ncall n, sett\npopax\npush 4\ncall engine, setdebugstate\ncall n, get\npopax\npush 0\ncall engine, setdebugstate\n",
       "no method :  n::sett\ncall: n::get\nstack!=-1 !! :  n::sett\ncall: engine::setdebugstate\nmethod:  engine::setdebugstate   stack: -1\nmethod:  n::get   stack: 0\n"},
  });
}

TEST(ReferenceClaims, TheLanguageErrors) {
  claims::RunFatal({
      {"Lines: a ';' directly after the name is part of it", "ret;\n", "\nwrong instruction ret;\n", 1},
      {"Lines: a last line without a line end is not compiled", "new int, i\ncall i, print", "", 0},
      {"Errors while compiling: wrong separator", "push 1 2\n", "\nwrong separator push 1 2\n\n", 1},
      {"Errors while compiling: opened literal", "push \"abc\n", "\nopened literal push \"abc\n\n", 1},
      {"Errors while compiling: wrong instruction name", "Push 1\n", "\nwrong instruction name Push 1\n\n", 1},
      {"Errors while compiling: a jump to a number", "jmp 12\n", "\nwrong label format", 1},
      {"Errors while compiling: no such label", "jmp nowhere\n", "\nno such label nowhere\n", 1},
      {"Errors while compiling: instruction not within method",
       "class a\nmethod m\nend method\npush 1\nend class\n", "\ninstruction not within method\n", 1},
      {"Scope: lines between a block and its first method are global code",
       "game g\nnew int, early\nmov early, 5\ncall early, print\nend game\n", "\nint early: 5\n", 0},
      {"Operands: $k is no register", "push $k\n", "\nno such register $k\n", 1},
      {"Stack: the 1001st push", "localint $1\nmov $1, 0\nl:\npush 1\nadd $1, 1\npop $1\ncmp $1, 1001\njl l\n", "\nstack overflow\n", 1},
      {"Stack: pop of an empty stack", "pop $a\n", "\nInterpPop  : stack pointer < 0\n", 1},
      {"Stack: popax of an empty stack", "popax\n", "\nPopArg  : stack pointer < 0\n", 1},
      {"Stack: a method that finds too few arguments", "new img, p\ncall p, setpos\n", "\nPopArg  : stack pointer < 0\n", 1},
      {"Special stack: spop of an empty one", "spop $a\n", "\nspecial stack pointer < 0\n", 1},
      {"div by 0", "div 1, 0\n", "\ndivision by 0\n", 1},
      {"and of a text", "and \"a\", 1\n", "\nwrong argument to instruction: not int\n", 1},
      {"cmp with a literal on the left", "cmp 1, 2\n", "\nno such var: \n", 1},
      {"Arithmetic: sub of texts", "sub \"a\", \"b\"\n", "\nforbidden instruction Sub\n", 1},
      {"Objects: wrong new object name", "new int, \"1x\"\n", "\nwrong new object name: 1x\n", 1},
      {"Objects: already created", "new int, x\nnew int, x\n", "\nalready created x\n", 1},
      {"Objects: declaration of non existing type", "new thing, x\n", "\ndeclaration of non existing type thing\n", 1},
      {"Objects: there is no object to delete", "delete x\n", "\nthere is no object to delete:  x\n", 1},
      {"Objects: a name found nowhere", "push nothing\n", "\nno such var: nothing\n", 1},
      {"Classes: declared twice", "class a\nend class\nclass a\nend class\n", "\nclass a already declared!\n", 1},
      {"Classes: a method twice", "class a\nmethod m\nend method\nmethod m\nend method\nend class\n", "method m already in use\n", 1},
      {"Errors: the place comes first while a game runs",
       "game room\nmethod init\nnew img, ball\ncall ball, setpos\nend method\nend game\npush \"room\"\ncall gameapi, play\n",
       "\ngame : room\nclass : room\nmethod: setpos within init\n\nPopArg  : stack pointer < 0\n", 1},
  });
}

}  // namespace
