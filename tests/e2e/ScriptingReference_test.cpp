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
#include <iterator>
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
#include "support/FontKit.h"
#include "support/PngFile.h"
#include "support/GameFolder.h"
#include "support/SoundBytes.h"
#include "support/SoundFileGame.h"
#include "support/TextLines.h"
#include "support/WalkGraphText.h"
#include "support/WavFile.h"

namespace {

// Takes the source folder from RUV_SOURCE_DIR so the reference is found wherever the test binary
// runs; when the variable is unset or empty the working folder stands in, and the path is then
// docs/scripting.md relative to it. Both the name checks and the example check read the file
// through this path, and SetUp stops every fixture test when nothing can be read from it.
std::string ReferencePath() {
  const char* dir = std::getenv("RUV_SOURCE_DIR");
  std::string root = dir != nullptr && *dir != 0 ? dir : ".";
  return root + "/docs/scripting.md";
}

using ruvtest::ReadLines;
using ruvtest::StartsWith;

// The lines of the section whose heading (a line starting with "## ") starts with `heading`,
// up to the next such heading; empty when there is none.
std::vector<std::string> Section(const std::vector<std::string>& lines, const std::string& heading) {
  // Collects the lines strictly between the first heading that starts with the given lead and the
  // next heading; neither heading line is kept, and lines before any heading are never collected.
  // Matching by prefix lets a caller pass a whole quoted heading such as ## "img" or only a lead
  // such as ## The language or ## Common methods. The closing quote keeps a class name from
  // matching a heading for a longer name that starts with the same letters.
  std::vector<std::string> body;
  bool inside = false;
  for (const std::string& line : lines) {
    // Only lines starting with ## and a blank are headings here, so deeper headings such as ###
    // stay inside the section as body lines.
    if (StartsWith(line, "## ")) {
      // Once inside, the first heading of any kind ends the section, so a later heading with the
      // same lead is never read.
      if (inside) break;
      // A heading that does not match keeps inside false and the search goes on; either way the
      // heading line itself is skipped.
      inside = StartsWith(line, heading);
      continue;
    }
    if (inside) body.push_back(line);
  }
  return body;
}

// Every `quoted` token of a text, in order.
std::vector<std::string> Backticked(const std::string& text) {
  // Pairs each backtick with the next one and returns the text between them, in order. For the
  // text x `add` and `sub a, b` the tokens are add and sub a, b; two adjacent backticks give an
  // empty token, and a last backtick with no partner is dropped together with what follows it.
  std::vector<std::string> tokens;
  size_t at = 0;
  while ((at = text.find('`', at)) != std::string::npos) {
    size_t end = text.find('`', at + 1);
    if (end == std::string::npos) break;
    tokens.push_back(text.substr(at + 1, end - at - 1));
    // The search resumes after the closing backtick, so a closing backtick never opens the next
    // token.
    at = end + 1;
  }
  return tokens;
}

// The method names a section documents: the `names` in the first cell of its table rows.
std::set<std::string> DocumentedMethods(const std::vector<std::string>& section) {
  // Only rows whose text starts with | and a backtick count, so prose lines, table heads and rows
  // starting with a quoted event name are skipped. From the row | `getw`, `geth` | size | the
  // first cell is the text between the leading | and the next one, and the names taken are getw
  // and geth; names backticked in later cells, such as arguments or other methods named in the
  // description, are not taken.
  std::set<std::string> names;
  for (const std::string& line : section) {
    if (!StartsWith(line, "| `")) continue;
    // The search starts at 1 to pass over the row's leading |; a row without a second | gives
    // npos, and the substr then takes the rest of the line.
    const size_t cellEnd = line.find('|', 1);
    for (const std::string& name : Backticked(line.substr(1, cellEnd - 1))) names.insert(name);
  }
  return names;
}

// Takes every name of a name table whose stored value is 0 or more; entries with a negative value
// are dropped, and a null table gives an empty set. The common-method, event and opcode tables are
// read through it, so an entry it drops also shows in the event and opcode counts the tests check.
std::set<std::string> Names(const NameTrie<int>* table) {
  std::set<std::string> names;
  if (table == nullptr) return names;
  // CollectNames hands back a new array of new strings and its length; every string is deleted in
  // the loop, kept or not, and the array after it.
  xqString** list = nullptr;
  int count = 0;
  table->CollectNames(list, count);
  for (int i = 0; i < count; i++) {
    // Each name is looked up again because the list holds only texts, not the values that decide
    // whether a name counts.
    const NameTrie<int>* entry = table->Find(list[i]->GetText());
    if (entry != nullptr && entry->value >= 0) names.insert(list[i]->GetText());
    delete list[i];
  }
  delete[] list;
  return names;
}

// Turns a method table into the set of its names for comparison with the documented names; the
// numbers the map holds are not used.
std::set<std::string> Keys(const std::map<std::string, int>& table) {
  std::set<std::string> keys;
  for (const auto& entry : table) keys.insert(entry.first);
  return keys;
}

// A built-in class as a script start registers it: the heading of its section in the
// reference and its method names.
struct BuiltinClass {
  // The heading line's text as Section matches it: ## followed by the quoted name.
  std::string heading;
  // Every method name the program gives the class; each must be in the section, and the section
  // may document no other.
  std::set<std::string> methods;
};

class ScriptingReferenceTest : public ::testing::Test {
 protected:
  // Registers the built-in classes, then has the interpreter create its built-in objects, its type
  // table and its opcode table; BuiltinClasses reads the type table and the global objects, and
  // the instruction test reads the opcode table, so all four calls come before any test body. The
  // reference is read last, and when nothing can be read the assertion ends each test, since every
  // section check would otherwise fail for a reason that hides the real one.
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
      // Only type entries whose stored value is 4 or more are taken; the others are not checked
      // against a section here.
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
      // An object whose payload is null has no class to read and is skipped; for the rest the
      // method names are those of the class GetClass returns.
      if (entry != nullptr && entry->payload != nullptr)
        classes.push_back({"## \"" + std::string(objects[i]->GetText()) + "\"",
                           Keys(ruvtest::MethodTable(entry->payload->GetClass()))});
      delete objects[i];
    }
    delete[] objects;
    return classes;
  }

  // A member of the fixture, so every test starts from an interpreter of its own, filled in SetUp.
  asmInterpreter interpreter;
  // The reference's lines, read once per test in SetUp and never empty after it.
  std::vector<std::string> lines;
};

// Checks both directions for every class: a method the program has that its section does not name
// fails, and so does a backticked first-cell name that is no method of the class. Each class is
// compared only with its own section, so a method documented under another class still counts as
// missing for its own.
TEST_F(ScriptingReferenceTest, EveryMethodOfEveryClassIsInItsSectionAndNoOtherIs) {
  // The type words and global objects first, then the common methods as one more entry, read with
  // Names from the common method table and checked against the section ## Common methods.
  std::vector<BuiltinClass> classes = BuiltinClasses();
  classes.push_back({"## Common methods", Names(asmClassObj::CommonMethodTable())});
  // The sixteen type words and the four built-in objects, and the common methods.
  ASSERT_EQ(classes.size(), 21u);
  for (const BuiltinClass& cls : classes) {
    const std::vector<std::string> section = Section(lines, cls.heading);
    // A missing section ends the test, because every method of the class would otherwise be
    // reported one by one as undocumented.
    ASSERT_FALSE(section.empty()) << "no section " << cls.heading << " in docs/scripting.md";
    const std::set<std::string> documented = DocumentedMethods(section);
    // Each failure names the heading and the method, so one run lists every undocumented method of
    // every class instead of stopping at the first.
    for (const std::string& method : cls.methods)
      EXPECT_TRUE(documented.count(method)) << cls.heading << ": the method `" << method << "` is not documented";
    for (const std::string& name : documented)
      EXPECT_TRUE(cls.methods.count(name)) << cls.heading << ": `" << name << "` is documented but is no method";
  }
}

// Both lists come from the program's own tables: events from the event table, looked for only in
// the first cells of the event rows, and instructions from the opcode table, looked for in any
// backticked token of the language part, tables and prose alike. The counts of both are checked
// too, so adding or removing an event or an opcode shows up here.
TEST_F(ScriptingReferenceTest, EveryEventAndInstructionIsInTheLanguagePart) {
  const std::vector<std::string> language = Section(lines, "## The language");
  // Without the section every event and instruction would be reported missing, so the test ends at
  // once.
  ASSERT_FALSE(language.empty());
  std::string text;
  // The whole section as one text for Backticked, each line closed with a line end so tokens never
  // join across lines.
  for (const std::string& line : language) text += line + "\n";

  // An event is a "name" in the first cell of a row of the table of events.
  std::string eventCells;
  // A row belongs to the event table when it starts with | and a double quote; its first cell runs
  // up to the row's second |, so a quoted event named later in a row does not count.
  for (const std::string& line : language)
    if (StartsWith(line, "| \"")) eventCells += line.substr(0, line.find('|', 1)) + "\n";
  const std::set<std::string> events = Names(asmClassObj::EventTable());
  // The event count is pinned as well, so an event added to or taken from the program fails here
  // even when the table below keeps up with it.
  EXPECT_EQ(events.size(), 10u);
  // The name is searched with its quotes, so an event counts only as a whole quoted name and never
  // as part of a longer one.
  for (const std::string& event : events)
    EXPECT_NE(eventCells.find("\"" + event + "\""), std::string::npos) << "the event \"" << event << "\" is not in the table of events";

  // An instruction is documented as `name` or `name operands`.
  std::set<std::string> written;
  // Each backticked token is cut at its first blank, so `mov dest, src` counts as mov and `ret`
  // counts whole; a backticked word that is no instruction is only an extra entry in the set.
  for (const std::string& token : Backticked(text)) written.insert(token.substr(0, token.find(' ')));
  const std::set<std::string> instructions = Names(interpreter.opcodes);
  // The named entries of the opcode table must number kOpcodeCount, so an opcode left out of the
  // table, or one whose value makes Names drop it, fails here.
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

// One documented claim run inside a section's shared process: its snippet becomes the init of a
// game of its own, and its expected text is compared, after Shortened, with the printout between
// its marker and the next claim's.
struct Claim {
  std::string row;     // the row (or paragraph) of docs/scripting.md it checks
  std::string script;  // the snippet
  // Values printed through out are written one per line, as int 9; any print of a named object
  // keeps its own form with its leading line end, as the print of a string s holding null shows.
  std::string out;     // what it prints
};

// `push` of each value, in order.
std::string Push(std::initializer_list<std::string> values) {
  // Writes one push per value in order, each on its own line; the values are pasted as written, so
  // a text must carry its own quotes: Push({"1", "\"a\""}) gives push 1 and push "a", while an
  // unquoted name would push the variable's value.
  std::string lines;
  for (const std::string& value : values) lines += "push " + value + "\n";
  return lines;
}

// A new "img" called name holding a w x h picture of one colour, at (x, y).
std::string Picture(const std::string& name, int w, int h, int r, int g, int b, int a, int x = 0, int y = 0) {
  // Sets the position first, then creates a w x h picture of one colour, the components given as
  // red, green, blue and alpha after the size. Picture("p", 4, 4, 0, 0, 0, 255, 100, 100) makes an
  // opaque black 4 x 4 picture whose own pixel (1, 1) lies at the screen point (101, 101), the
  // point the claims pass to getrgb and getrgba.
  return "new img, " + name + "\n" +
         Push({std::to_string(x), std::to_string(y)}) + "call " + name + ", setpos\n" +
         Push({std::to_string(w), std::to_string(h), std::to_string(r), std::to_string(g), std::to_string(b),
               std::to_string(a)}) +
         "call " + name + ", create\n";
}

// Calls obj's method and prints each of its `results` results, the first pushed first.
std::string Shown(const std::string& call, int results = 1) {
  // The results are popped into registers counting down from $i and pushed back counting up, so
  // out prints them in the order they were pushed. Shown("p, getpos", 2) pops y into $h and x into
  // $i, then prints x and then y. The registers stay below $j, which out itself uses; up to nine
  // results fit, the ninth landing in $a.
  std::string lines = "call " + call + "\n";
  for (int i = results; i >= 1; i--) lines += "pop $" + std::string(1, static_cast<char>('a' + 9 - i)) + "\n";
  for (int i = 1; i <= results; i++) lines += "push $" + std::string(1, static_cast<char>('a' + 9 - i)) + "\ncthis out\n";
  return lines;
}

// Calls a method of the running game from a method that runs on another object (one bound to
// it with `addmethod`, so that object is the active one): the game's method may delete it.
std::string GameMethod(const std::string& method) {
  // Pushes the running game's name with getgamename, pops it into $e and calls [$e], the object
  // whose name the register holds, so the method is found on the game whatever claim number it
  // carries. $e is overwritten.
  return "call gameapi, getgamename\npop $e\ncall [$e], " + method + "\n";
}

// A claim that runs alone, in a process and folder of its own; its whole printout and its exit
// code are compared, which lets it end the program with an error without stopping other claims.
struct Fatal {
  std::string row;
  std::string source;  // a whole source, global code and blocks
  std::string out;     // everything it prints
  // The code the process must end with; one ended by a signal counts as -1 and so matches none.
  int exitCode;
};

// Replaces every occurrence left to right, resuming after the text just put in, so a replacement
// that contains from is not rescanned. Replace("@a @b", "@", "c3_") gives c3_a c3_b.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

// Claim games are named claim0, claim1 and so on; some expected outputs contain these names, so
// those claims depend on their place in the list.
std::string GameName(size_t index) { return "claim" + std::to_string(index); }

// The whole source of a section: one game per claim, chained.
std::string SectionSource(const std::vector<Claim>& list) {
  // Declares out in the global code, ahead of every game, so cthis out finds it from any claim's
  // game: it pops one value into $j and prints $j, which gives a line end, the type, _regjx:, the
  // value and a line end. Shortened then turns that into one line such as int 9. Since out
  // overwrites $j, snippets keep their own values in other registers.
  std::string source =
      "method out\n"
      "pop $j\n"
      "call $j, print\n"
      "end method\n";
  for (size_t i = 0; i < list.size(); i++) {
    // Every @ becomes c, the claim number and an underscore, so labels, the @methods marker and
    // names written with @ (new int, @i) belong to this claim alone: in claim 3, @fill becomes
    // c3_fill and @methods becomes c3_methods. Two claims can therefore use the same label.
    std::string script = Replace(list[i].script, "@", "c" + std::to_string(i) + "_");
    std::string methods;
    // The marker is searched in its replaced form and with its line end, so only a line that is
    // exactly @methods splits; everything after it goes outside init, before the game's end.
    const size_t split = script.find("c" + std::to_string(i) + "_methods\n");
    if (split != std::string::npos) {
      methods = script.substr(split + ("c" + std::to_string(i) + "_methods\n").size());
      script = script.substr(0, split);
    }
    // The last claim's game plays the name exit where every other one plays the next claim's game.
    const std::string next = i + 1 < list.size() ? GameName(i + 1) : "exit";
    // Whether the snippet chooses its own end is decided before NEXT is replaced, looking at both
    // the init part and the methods.
    const bool choosesItself = script.find("NEXT") != std::string::npos || methods.find("NEXT") != std::string::npos;
    script = Replace(script, "NEXT", next);
    methods = Replace(methods, "NEXT", next);
    source += "game " + GameName(i) + "\nmethod init\n";
    // The marker is made, printed and deleted before the snippet runs, so its output reads as a
    // line end, string claim: and the number, which RunSection cuts at, and the name claim is not
    // among the game's variables when a snippet lists them with printvars.
    source += "new string, claim\nmov claim, \"" + std::to_string(i) + "\"\ncall claim, print\ndelete claim\n";
    source += script;
    // A snippet whose last line has no line end gets one, so its last instruction is not joined
    // with the check that follows.
    if (!script.empty() && script.back() != '\n') source += "\n";
    // Snippets that do not choose their own end are checked for an empty stack: engine getstack
    // pushes the top's index, -1 when empty, and any other value prints values left on the stack
    // into the claim's output, failing its comparison. Both paths then play the next claim's game.
    // The check overwrites $j.
    if (!choosesItself) {
      // A snippet leaves the stack as it found it, so that the next one starts empty.
      const std::string balanced = GameName(i) + "_balanced";
      source += "call engine, getstack\npop $j\ncmp $j, -1\nje " + balanced +
                "\nnew string, unbalanced\nmov unbalanced, \"values left on the stack\"\ncall unbalanced, print\n" +
                balanced + ":\npush \"" + next + "\"\ncall gameapi, play\n";
    }
    // The snippet's methods follow the init's end method and precede end game. A snippet may close
    // the game itself with end game, declare classes, then open a game such as ignored, which this
    // end game closes, so its classes sit between two games.
    source += "end method\n" + methods;
    if (!methods.empty() && methods.back() != '\n') source += "\n";
    source += "end game\n";
  }
  // The global code ends by playing claim0; from there each game plays the next.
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
  // One folder and one process for the whole section: the files are written first, and what a
  // claim saves stays there for the claims after it, as the anima section's first claim needs. A
  // failed exit code shows at most the last 2000 characters of the output, then the standard
  // error.
  ruvtest::GameFolder folder;
  for (const auto& file : files) folder.WriteFile(file.first, file.second);
  folder.SetScript("main.asm", SectionSource(list));
  const ruvtest::RunResult result = folder.Run(60);
  EXPECT_EQ(result.exitCode, 0) << result.out.substr(result.out.size() > 2000 ? result.out.size() - 2000 : 0)
                                << "\n" << result.err;
  const std::string out = result.out;
  for (size_t i = 0; i < list.size(); i++) {
    // The marker has a line end on both sides, so the marker of claim 1 is never found inside that
    // of claim 10.
    const std::string marker = "\nstring claim: " + std::to_string(i) + "\n";
    const size_t start = out.find(marker);
    // A missing marker means the chain stopped before this claim, so the claim just before the
    // first missing one is where it stopped; every later claim then fails the same way.
    if (start == std::string::npos) {
      ADD_FAILURE() << list[i].row << ": the claim did not run\n" << list[i].script;
      continue;
    }
    const size_t from = start + marker.size();
    // The claim's output ends where the next claim's marker starts, or at the end of the output
    // for the last claim or when the next one never ran.
    const size_t end = out.find("\nstring claim: " + std::to_string(i + 1) + "\n", from);
    const std::string said = Shortened(out.substr(from, end == std::string::npos ? std::string::npos : end - from));
    EXPECT_EQ(said, list[i].out) << list[i].row << "\n" << list[i].script;
  }
}

// The executable: $RUV_EXE, else `ruv` in the build folder above the test's own folder.
std::string Executable() {
  // RUV_EXE wins when set and not empty. Otherwise the test's own path from /proc/self/exe is cut
  // twice at its last slash and ruv appended: for /b/tests/e2e_test the result is /b/ruv. readlink
  // writes no terminating zero, so only the n bytes it returns are used.
  const char* exe = std::getenv("RUV_EXE");
  if (exe != nullptr && *exe != 0) return exe;
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string path(self, n > 0 ? static_cast<size_t>(n) : 0);
  path = path.substr(0, path.rfind('/'));
  return path.substr(0, path.rfind('/')) + "/ruv";
}

std::string ReadAll(const std::string& path) {
  // A file that cannot be opened reads as an empty text, so a missing claim.out compares as no
  // output at all.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Starts the executable in folder, its standard output and error going to files there.
pid_t Start(const std::string& exe, const std::string& dir) {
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
    // The dummy SDL drivers let the program run without a display or an audio device; the 0 keeps
    // a driver the environment already names.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // The parent gets the child's pid, or -1 when fork fails, which RunFatal reports.
  return child;
}

// Each claim in a game folder of its own, its output in files there; a few processes at a
// time (the next starts as one ends), since every one of them ends the program and so cannot
// share a run. A process still running after a minute is ended and fails its claim.
void RunFatal(const std::vector<Fatal>& list) {
  const std::string exe = Executable();
  const size_t atOnce = 6;
  // One folder per claim, made only when its claim starts and kept until the function returns, so
  // a finished child's output files are still there when they are compared.
  std::vector<std::unique_ptr<ruvtest::GameFolder>> folders(list.size());
  std::map<pid_t, size_t> running;
  std::map<pid_t, int> waited;
  size_t next = 0;
  while (next < list.size() || !running.empty()) {
    // Starting comes before each wait, so a slot freed by a child that ended is filled on the next
    // pass.
    while (next < list.size() && running.size() < atOnce) {
      folders[next].reset(new ruvtest::GameFolder);
      folders[next]->SetScript("main.asm", list[next].source);
      const pid_t child = Start(exe, folders[next]->Path());
      // A child that cannot be started fails its claim at once and is never waited for; next still
      // advances, so the other claims run.
      if (child < 0) {
        ADD_FAILURE() << list[next].row << ": cannot start the executable";
      } else {
        running[child] = next;
      }
      next++;
    }
    int status = 0;
    // Waiting on -1 takes any child, so claims are compared in the order their processes end, not
    // in the list's order; 0 means none has ended yet.
    const pid_t ended = waitpid(-1, &status, WNOHANG);
    if (ended <= 0) {
      // Each idle pass sleeps 10 ms and counts one pass for every child still running, so 6000
      // passes make about a minute; passes that reap a child are not counted. A killed child is
      // reaped on a later pass and compared like the rest, with exit code -1.
      usleep(10000);
      for (auto& entry : running)
        if (++waited[entry.first] == 6000) {  // a minute: a hang is a failure of its own
          ADD_FAILURE() << list[entry.second].row << ": still running after a minute";
          kill(entry.first, SIGKILL);
        }
      continue;
    }
    const auto found = running.find(ended);
    // A pid that is not in the map is passed over.
    if (found == running.end()) continue;
    const Fatal& claim = list[found->second];
    const std::string dir = folders[found->second]->Path();
    running.erase(found);
    // A child ended by a signal, such as one killed after a minute, gets -1, which matches no
    // expected code.
    const int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Output and exit code are checked apart: the first failure shows the source, the second the
    // standard error.
    EXPECT_EQ(ReadAll(dir + "/claim.out"), claim.out) << claim.row << "\n" << claim.source;
    EXPECT_EQ(exitCode, claim.exitCode) << claim.row << "\n" << ReadAll(dir + "/claim.err");
  }
}

}  // namespace claims
}  // namespace

namespace {

using claims::Claim;
using claims::Fatal;

// A character for "path": the sixteen walking and standing actions, each one empty frame
// (but the one named `missing`).
std::string WalkerDescription(const std::string& missing = "") {
  std::string text = "<delay> 1\n<files> 0 none.ruv\n";
  for (const char* base : {"go", "stand"})
    for (const char* dir : {"uu", "ru", "rr", "rd", "dd", "ld", "ll", "lu"})
      if (std::string(base) + dir != missing) text += std::string("<action> ") + base + dir + "\n\t<f> -1 f 0 0\n";
  return text + "</action>\n";
}

// A walk graph for "path": 0 (100, 100) - 1 (140, 100) - 2 (160, 100), and 3 (300, 300) alone
// in region 5.
std::string LineGraph() {
  // Four points and two links, 0 to 1 and 1 to 2; point 3 has no link, so no walk reaches it and
  // the length to (300, 300) is -1 in the path claims.
  return ruvtest::WalkGraphText(4, {"0 100 100 0 0", "1 140 100 0 0", "2 160 100 0 0", "3 300 300 0 5"}, {"0 1", "1 2"});
}

// The language: values, the stacks, the instructions, objects and names, labels, classes,
// calls, events and tracing.
TEST(ReferenceClaims, TheLanguage) {
  using claims::GameMethod;
  using claims::Picture;
  using claims::Push;
  using claims::Shown;
  // A path over LineGraph, and a character standing at its point 0.
  const std::string path = "new path, w\n" + Push({"\"line.ptf\"", "10", "10", "5.0", "0"}) + "call w, build\n";
  // The character stands at (100, 100), point 0 of LineGraph, so with the path above a goto (160,
  // 100) walks over points 1 and 2 and answers 0.
  const std::string character = "new anima, man\n" + Push({"\"man.zrv\""}) + "call man, load\n" + Push({"100", "100"}) +
                                "call man, setpos\n";
  // The whole section runs in one process, claims in list order, with line.ptf and man.zrv in the
  // folder. The stack claim pushes until getstack reports 998, so 999 values are there; one more
  // push of $b is the thousandth, and the drain pops with popax until getstack gives -1. In the
  // delete claims the game's kill method is reached through GameMethod while a method bound to the
  // doomed object runs, so that object is still the active one: after delete f, link p leaves p at
  // width 10, and after delete w, goto answers -1.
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
      {"localstring, localreal, localdef", "localstring $1\nmov $1, 5\npush $1\ncthis out\nlocalreal $2\nmov $2, 5\npush $2\ncthis out\n"
       "localdef $3\nmov $3, \"x\"\npush $3\ncthis out\n",
       "string 5\nreal 5\nstring x\n"},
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
      {"Values: int arithmetic wraps around", "new int, i\nmov i, 2147483647\nadd i, 1\ncthis out\n", "int -2147483648\n"},
      {"Registers: shared by every method, a call saves none", "mov $c, 1\ncthis change\npush $c\ncthis out\n@methods\nmethod change\nmov $c, 2\nend method\n",
       "int 2\n"},
      {"Objects: the active object's variables come before the global objects",
       "new string, keyboard\nmov keyboard, \"mine\"\npush keyboard\ncthis out\ndelete keyboard\n", "string mine\n"},
      {"Calling: an object without an init of its own does not run the game's",
       "new quiet, q\npush \"made\"\ncthis out\n@methods\nend game\nclass quiet\nmethod hello\nend method\nend class\ngame ignored5\n",
       "string made\n"},
      {"Pitfalls: a misspelt event binds a method under that name; hasaddedmet, printmethods show it",
       "new timer, t\npush \"ontik\"\npush \"tock\"\ncall t, addmethod\npush \"ontick\"\ncall t, hasaddedmet\ncthis out\n"
       "call t, printmethods\n@methods\nmethod tock\nend method\n",
       "int 0\ndelay\ngetdelay\ngettick\nisplaying\npause\nplay\nresume\nsetcycle\nsetdelay\nsettick\nstop\nontik\n"},
      {"Pitfalls: extra arguments stay on the stack", "new img, pic\npush 10\npush 20\npush 30\ncall pic, setpos\ncall engine, getstack\ncthis out\npopax\n",
       "int 0\n"},
      {"Reading the reference: the clip starts as the whole application area",
       "new img, p\npush 799\npush 599\ncall p, withincut\ncthis out\npush 800\npush 10\ncall p, withincut\ncthis out\n", "int 1\nint 0\n"},
      {"Tracing: level 2 prints only the missing calls while the stack is not empty",
       "new int, n\npush 2\ncall engine, setdebugstate\ncall n, get\npopax\ncall n, sett\npush 1\ncall n, sett\npopax\npush 0\ncall engine, setdebugstate\n",
       "stack!=-1 !! :  n::sett\n"},
      {"Tracing: levels 1, 3 and 4",
       "new int, n\npush 3\ncall engine, setdebugstate\ncall n, sett\npush 1\ncall engine, setdebugstate\ncall n, get\npopax\npush 9\ncall n, sett\npopax\npush 4\ncall engine, setdebugstate\ncall n, get\npopax\npush 0\ncall engine, setdebugstate\n",
       "no method :  n::sett\ncall: n::get\nstack!=-1 !! :  n::sett\ncall: engine::setdebugstate\nmethod:  engine::setdebugstate   stack: -1\nmethod:  n::get   stack: 0\n"},
      {"Operands: any other character after \\ stands for itself", "push \"a\\tb\\q\"\ncthis out\n", "string atbq\n"},
      // A deleted object, seen from the rest of a method bound to it: the game's "kill" deletes
      // it, and what the method makes after that goes with it.
      {"delete: a deleted object is never named or bound again: addtogamevars, buildfullname and addmethod do nothing, "
       "so starting or stopping it raises no event; varexist answers 0 for it, though its method still names what it makes",
       "new timer, t\n" + Push({"\"onfinish\"", "\"said\""}) + "call t, addmethod\n" + Push({"\"act\"", "\"gone\""}) +
           "call t, addmethod\ncall t, act\n"
           "@methods\n"
           "method kill\ndelete t\nend method\n"
           "method said\npush \"event\"\ncthis out\nend method\n"
           "method gone\n" + GameMethod("kill") + "new int, late\nmov late, 5\npush late\ncthis out\n" + Push({"\"late\""}) +
           "call engine, varexist\ncthis out\n" + Push({"\"x\""}) + "cthis addtogamevars\n" + Push({"\"x\""}) +
           "call engine, varexist\ncthis out\ncthis buildfullname\ncthis getfullname\ncall engine, varexist\ncthis out\n" +
           Push({"\"onstart\"", "\"said\""}) + "cthis addmethod\n" + Push({"\"onstart\""}) + "cthis hasaddedmet\ncthis out\n"
           "cthis play\npush 1\ncthis stop\nend method\n",
       "int 5\nint 0\nint 0\nint 0\nint 0\n"},
      {"delete: a method given a deleted object's name (button set, filter link, blit, copy, mouse setcursor, path linkanima, "
       "text setfont) takes it as an object that died at once",
       Picture("live", 20, 20, 9, 9, 9, 255, 100, 100) + "new button, b\n" + Push({"\"live\"", "\"null\"", "\"null\""}) +
           "call b, set\nnew filter, f\n" + Picture("arrow", 8, 6, 0, 0, 0, 255) + Push({"\"arrow\""}) +
           "call mouse, setcursor\n" + path + "new text, t\nnew img, pic\n" + Push({"\"act\"", "\"gone\""}) +
           "call pic, addmethod\ncall pic, act\ncall mouse, stdcursor\n"
           "@methods\n"
           "method kill\ndelete pic\nend method\n"
           "method gone\n" + GameMethod("kill") + Picture("late", 30, 30, 200, 0, 0, 255, 100, 100) + character +
           "new font, fo\n" + Push({"\"configs/fonts/normal.ttf\"", "24"}) + "call fo, load\n" +
           Push({"\"late\"", "\"null\"", "\"null\""}) + "call b, set\n" + Shown("b, getimg") + Push({"\"late\""}) +
           "call f, link\n" + Shown("f, getw") + Push({"\"late\""}) + "call live, blit\n" + Push({"101", "101"}) +
           Shown("live, getrgb", 3) + Push({"\"late\""}) + "call live, copy\n" + Shown("live, getw") + Push({"\"late\""}) +
           "call mouse, setcursor\n" + Shown("mouse, getcx") + Push({"\"man\""}) + "call w, linkanima\n" +
           Push({"160", "100"}) + Shown("w, goto") + Push({"\"fo\""}) + "call t, setfont\n" + Push({"\"ab\""}) +
           "call t, set\n" + Push({"0", "0", "0"}) + "call t, createtxt\n" + Shown("t, getw") + "end method\n",
       "string null\nint 0\nint 9\nint 9\nint 9\nint 20\nint 4\nint -1\nint 15\n"},
      {"delete: a deleted filter or path links nothing (link, linkanima)",
       Picture("p", 10, 6, 200, 0, 0, 255, 100, 100) + "new filter, f\n" + Push({"2.0"}) + "call f, setzoom\n" +
           Push({"\"act\"", "\"gonef\""}) + "call f, addmethod\ncall f, act\n" + character + path +
           Push({"\"act\"", "\"gonew\""}) + "call w, addmethod\ncall w, act\n"
           "@methods\n"
           "method killf\ndelete f\nend method\n"
           "method killw\ndelete w\nend method\n"
           "method gonef\n" + GameMethod("killf") + Push({"\"p\""}) + "cthis link\n" + Shown("p, getw") + "end method\n"
           "method gonew\n" + GameMethod("killw") + Push({"\"man\""}) + "cthis linkanima\n" + Push({"160", "100"}) +
           "cthis goto\ncthis out\nend method\n",
       "int 10\nint -1\n"},
      {"delete: links are cut both ways at the delete: a deleted filter or path lets go of its picture or character (which "
       "walks no more), and a filter, button or path lets go of a deleted picture or character; objects deleted together "
       "go in any order",
       Picture("p", 10, 6, 200, 0, 0, 255, 100, 100) + "new filter, f\n" + Push({"\"p\""}) + "call f, link\n" + Push({"2.0"}) +
           "call f, setzoom\n" + Picture("q", 10, 6, 200, 0, 0, 255, 100, 100) + "new filter, g\n" + Push({"\"q\""}) +
           "call g, link\n" + Push({"2.0"}) + "call g, setzoom\nnew button, b\n" + Push({"\"q\"", "\"null\"", "\"null\""}) +
           "call b, set\n" + character + path + Push({"\"man\""}) + "call w, linkanima\n" + Push({"160", "100"}) +
           "call w, goto\npopax\n" + Shown("p, getw") + "delete f\n" + Shown("p, getw") + "delete p\ndelete q\n" +
           Shown("g, getw") + Shown("b, getimg") + "delete g\ndelete man\n" + Shown("w, iswalking") + Push({"160", "100"}) +
           Shown("w, goto") + "delete w\nnew anima, walker\n" + Push({"\"man.zrv\""}) + "call walker, load\n" +
           Push({"100", "100"}) + "call walker, setpos\nnew path, v\n" + Push({"\"line.ptf\"", "10", "10", "5.0", "0"}) +
           "call v, build\n" + Push({"\"walker\""}) + "call v, linkanima\n" + Push({"160", "100"}) +
           "call v, goto\npopax\ndelete v\n" +
           "new timer, t\n" + Push({"1"}) + "call t, setcycle\n" + Push({"3"}) + "call t, settick\n" +
           Push({"\"onfinish\"", "\"later\""}) + "call t, addmethod\ncall t, play\n"
           "@methods\n"
           "method later\n" + Shown("walker, getposx") + "push \"NEXT\"\ncall gameapi, play\nend method\n",
       "int 20\nint 10\nint 0\nstring null\nint 0\nint -1\nint 100\n"},
      {"delete: an object deleted while its own method runs is emptied at once: the method finds a picture without "
       "pixels, a vector or table without items",
       Picture("pic", 4, 4, 1, 2, 3, 255) + Push({"\"act\"", "\"gonep\""}) + "call pic, addmethod\ncall pic, act\n"
           "new vector, v\n" + Push({"5"}) + "call v, add\n" + Push({"\"act\"", "\"gonev\""}) +
           "call v, addmethod\ncall v, act\nnew db, d\ncall d, addrow\npopax\n" + Push({"\"act\"", "\"goned\""}) +
           "call d, addmethod\ncall d, act\n"
           "@methods\n"
           "method killp\ndelete pic\nend method\n"
           "method killv\ndelete v\nend method\n"
           "method killd\ndelete d\nend method\n"
           "method gonep\n" + Push({"1", "1"}) + "cthis getrgba\ncthis out\npopax\npopax\npopax\n" + GameMethod("killp") +
           Push({"1", "1"}) + "cthis getrgba\ncthis out\npopax\npopax\npopax\nend method\n"
           "method gonev\ncthis size\ncthis out\n" + GameMethod("killv") + "cthis size\ncthis out\nend method\n"
           "method goned\ncthis getrowsno\ncthis out\n" + GameMethod("killd") + "cthis getrowsno\ncthis out\nend method\n",
       "int 255\nint 0\nint 1\nint 0\nint 1\nint 0\n"},
  },
  {{"line.ptf", LineGraph()}, {"man.zrv", WalkerDescription()}});
}

// Errors while compiling, and whole sources, each in its own run.
TEST(ReferenceClaims, TheLanguageErrors) {
  // Each source runs alone and its whole printout is compared, so a message with no line end after
  // it, as with wrong label format, must match exactly. The line-end claims hang on bytes: a file
  // with no line feed reads each carriage return as a line end, while in a file with line feeds a
  // lone carriage return stays inside the line, so push 1 and push 2 become one line with a wrong
  // separator. The length claims use 200 and 300 characters, past the 127 and 255 their rows name.
  // A last line with no line end compiles to nothing, so that run prints nothing and ends with 0.
  claims::RunFatal({
      {"Lines: a ';' directly after the name is part of it", "ret;\n", "\nwrong instruction ret;\n", 1},
      {"Lines: a last line without a line end is not compiled", "new int, i\ncall i, print", "", 0},
      {"Lines: Windows line ends", "new int, i\r\nmov i, 3\r\ncall i, print\r\n", "\nint i: 3\n", 0},
      {"Lines: a file without a line feed reads each carriage return as a line end",
       "new int, i\rmov i, 3\rcall i, print\r", "\nint i: 3\n", 0},
      {"Lines: in a file with line feeds a lone carriage return is an ordinary character", "push 1\rpush 2\n",
       "\nwrong separator push 1\rpush 2\n\n", 1},
      {"Lines: a byte-order mark at the start is skipped", "\xEF\xBB\xBFnew int, i\nmov i, 3\ncall i, print\n",
       "\nint i: 3\n", 0},
      {"Lines: a NUL byte in a line", "new int, i\nmov i, 3" + std::string(1, '\0') + "x\ncall i, print\n", "\nNUL byte in line 2\n", 1},
      {"Lines: a NUL byte in a comment or after a label's colon is no error",
       "new int, i\nmov i, 3 ; " + std::string(1, '\0') + "\nnul_label: " + std::string(1, '\0') + "\ncall i, print\n", "\nint i: 3\n", 0},
      {"Errors while compiling: wrong separator", "push 1 2\n", "\nwrong separator push 1 2\n\n", 1},
      {"Errors while compiling: opened literal", "push \"abc\n", "\nopened literal push \"abc\n\n", 1},
      {"Errors while compiling: wrong instruction name", "Push 1\n", "\nwrong instruction name Push 1\n\n", 1},
      {"Errors while compiling: a jump to a number", "jmp 12\n", "\nwrong label format", 1},
      {"Errors while compiling: no such label", "jmp nowhere\n", "\nno such label nowhere\n", 1},
      {"Errors while compiling: instruction not within method",
       "class a\nmethod m\nend method\npush 1\nend class\n", "\ninstruction not within method\n", 1},
      {"Start: the modules' init in the order they end, then the global code; a game without exit uses a global one",
       "module m2\nmethod init\nnew string, said\nmov said, \"m2\"\ncall said, print\nend method\nend module\n"
       "module m1\nmethod init\nnew string, said\nmov said, \"m1\"\ncall said, print\nend method\nend module\n"
       "new string, said\nmov said, \"global code\"\ncall said, print\n"
       "method exit\nmov said, \"global exit\"\ncall said, print\nend method\n"
       "game g\nmethod init\ncall gameapi, exit\nend method\nend game\npush \"g\"\ncall gameapi, play\n",
       "\nstring said: m2\n\nstring said: m1\n\nstring said: global code\n\nstring said: global exit\n", 0},
      {"Lines: an instruction name or label has at most 127 characters", std::string(200, 'b') + ":\n",
       "\ninstruction name too long " + std::string(200, 'b') + ":\n\n", 1},
      {"Lines: a second operand has at most 255 characters", "mov $b, \"" + std::string(300, 'y') + "\"\n",
       "\noperand too long mov $b, \"" + std::string(300, 'y') + "\"\n\n", 1},
      {"Pitfalls: a method that leaves a value each frame ends with stack overflow",
       "game g\nmethod init\npush 0\ncall engine, setloopdelay\nnew timer, t\npush 1\ncall t, setcycle\npush 100000\ncall t, settick\n"
       "push \"ontick\"\npush \"leave\"\ncall t, addmethod\ncall t, play\nend method\nmethod leave\npush 1\nend method\nend game\n"
       "push \"g\"\ncall gameapi, play\n",
       "\ngame : g\nclass : t\nmethod: ontick within ontick\n\nstack overflow\n", 1},
      {"Pitfalls: delete in a timer's event looks among the timer's own variables",
       "game g\nmethod init\nnew timer, t\npush 1\ncall t, setcycle\npush \"onfinish\"\npush \"drop\"\ncall t, addmethod\ncall t, play\nend method\n"
       "method drop\ndelete t\nend method\nend game\npush \"g\"\ncall gameapi, play\n",
       "\ngame : g\nclass : t\nmethod: onfinish within onfinish\n\nthere is no object to delete:  t\n", 1},
      {"Events: a game without init starts with nothing run; the global code does not run again",
       "new string, said\nmov said, \"global code\"\ncall said, print\nnew timer, t\npush 2\ncall t, setcycle\n"
       "push \"onfinish\"\npush \"bye\"\ncall t, addmethod\ncall t, play\nmethod bye\nmov said, \"bye\"\ncall said, print\n"
       "call gameapi, exit\nend method\ngame g\nmethod keydown\nend method\nend game\npush \"g\"\ncall gameapi, play\n",
       "\nstring said: global code\n\nstring said: bye\n", 0},
      {"Scope: lines between a block and its first method are global code",
       "game g\nnew int, early\nmov early, 5\ncall early, print\nend game\n", "\nint early: 5\n", 0},
      {"Operands: $k is no register", "push $k\n", "\nno such register $k\n", 1},
  });
}

// Errors while running, each in its own run.
TEST(ReferenceClaims, TheLanguageRunErrors) {
  // Run-time errors, each ending the program with code 1. In the two overflow loops each pass
  // leaves one value on the stack being filled: push 1 or spush 1 adds it, while add $1, 1 pushes
  // the sum and pop $1 takes it back; after 1000 passes that stack holds 1000 values, and the push
  // of pass 1001 fails. Inside a game the place lines come first and name the method called last,
  // such as print within init for a div after a print, not the instruction that failed.
  claims::RunFatal({
      {"Stack: the 1001st push", "localint $1\nmov $1, 0\nl:\npush 1\nadd $1, 1\npop $1\ncmp $1, 1001\njl l\n", "\nstack overflow\n", 1},
      {"Stack: pop of an empty stack", "pop $a\n", "\nInterpPop  : stack pointer < 0\n", 1},
      {"Stack: popax of an empty stack", "popax\n", "\nPopArg  : stack pointer < 0\n", 1},
      {"Stack: a method that finds too few arguments", "new img, p\ncall p, setpos\n", "\nPopArg  : stack pointer < 0\n", 1},
      {"Special stack: spop of an empty one", "spop $a\n", "\nspecial stack pointer < 0\n", 1},
      {"Special stack: the 1001st spush", "localint $1\nmov $1, 0\nl:\nspush 1\nadd $1, 1\npop $1\ncmp $1, 1001\njl l\n",
       "\nspecial stack overflow\n", 1},

      {"div by 0", "div 1, 0\n", "\ndivision by 0\n", 1},
      {"and of a text", "and \"a\", 1\n", "\nwrong argument to instruction: not int\n", 1},
      {"cmp with a literal on the left", "cmp 1, 2\n", "\nno such var: \n", 1},
      {"Arithmetic: sub of texts", "sub \"a\", \"b\"\n", "\nforbidden instruction Sub\n", 1},
      {"Objects: wrong new object name", "new int, \"1x\"\n", "\nwrong new object name: 1x\n", 1},
      {"Objects: already created", "new int, x\nnew int, x\n", "\nalready created x\n", 1},
      {"Objects: a name that starts with a digit is read as a number", "new int, 1x\n", "\nwrong new object name: \n", 1},
      {"Objects: declaration of non existing type", "new thing, x\n", "\ndeclaration of non existing type thing\n", 1},
      {"Objects: there is no object to delete", "delete x\n", "\nthere is no object to delete:  x\n", 1},
      {"Objects: a name found nowhere", "push nothing\n", "\nno such var: nothing\n", 1},
      {"Classes: declared twice", "class a\nend class\nclass a\nend class\n", "\nclass a already declared!\n", 1},
      {"Classes: a method twice", "class a\nmethod m\nend method\nmethod m\nend method\nend class\n", "method m already in use\n", 1},
      {"Classes, modules and games: the global code is the global init, so a global method init is already in use",
       "method init\nend method\n", "method init already in use\n", 1},
      {"Classes, modules and games: a game is entered under its name among its own variables",
       "game room\nmethod init\nnew img, room\nend method\nend game\npush \"room\"\ncall gameapi, play\n",
       "\ngame : room\nclass : room\nmethod: init within init\n\nalready created room\n", 1},
      {"Errors: an instruction that fails shows the method called last",
       "game room\nmethod init\nnew string, s\nmov s, \"x\"\ncall s, print\ndiv 1, 0\nend method\nend game\n"
       "push \"room\"\ncall gameapi, play\n",
       "\nstring s: x\n\ngame : room\nclass : room\nmethod: print within init\n\ndivision by 0\n", 1},
      {"Errors: the example of a script class's init that pushes nothing",
       "class ballclass\nmethod init\nnew img, pic\npush 1\npush 2\ncall pic, setpos\npush nothing\nend method\nend class\n"
       "game room\nmethod init\nnew ballclass, ball\nend method\nend game\npush \"room\"\ncall gameapi, play\n",
       "\ngame : room\nclass : ball\nmethod: setpos within init\n\nno such var: nothing\n", 1},
      {"Errors: failed to open follows the method line directly",
       "game room\nmethod init\nnew db, d\npush \"nothere.db\"\ncall d, load\nend method\nend game\npush \"room\"\ncall gameapi, play\n",
       "\ngame : room\nclass : room\nmethod: load within init\nfailed to open nothere.db\n", 1},
      {"Errors: a def holding nothing, read: no line end after", "new def, e\nnew int, i\nmov i, e\n",
       "\ncan't get var from register!", 1},
      {"Errors: a def holding nothing, added to: no line end after", "new def, e\nadd e, 1\n", "\ncan't set var to register!", 1},
      {"Errors: a def holding nothing, compared: a line end after", "new def, e\ncmp e, 1\n", "\nunknown register type\n", 1},
      {"Errors: a def holding nothing, pushed: a line end after", "new def, e\npush e\n", "\nunknown register type\n", 1},
      {"Locals: one used without its declaration that never held a value, read", "push $1\n", "\nunknown register type\n", 1},
      {"Reading the class reference: an object name pushed without quotes",
       "new img, ball\npush ball\n", "\nobject is not a value: ball\n", 1},
      {"Errors: the place comes first while a game runs",
       "game room\nmethod init\nnew img, ball\ncall ball, setpos\nend method\nend game\npush \"room\"\ncall gameapi, play\n",
       "\ngame : room\nclass : room\nmethod: setpos within init\n\nPopArg  : stack pointer < 0\n", 1},
  });
}

// The common methods and the value types "int", "real", "string" and "def".
TEST(ReferenceClaims, CommonMethodsAndValues) {
  // Several expected texts hold claim game names, so those claims depend on their place: gettype
  // of the running game answers claim1, getbuildername and getfullname give claim7hinner (the
  // game, then h, then inner), addtogamevars is checked with hasvar claim8hv, and printvars ends
  // with claim9, the game entered under its own name. The add claim works through the left side: i
  // holds 7, adding x keeps 7, adding the text 12 gives 19. Claims that close the game to declare
  // a class reopen one as ignored3 or ignored4.
  claims::RunSection({
      {"getname, setname: the variable keeps its old name",
       "new int, n\npush \"other\"\ncall n, setname\ncall n, getname\ncthis out\npush \"n\"\ncall engine, varexist\ncthis out\n",
       "string other\nint 1\n"},
      {"gettype", "new img, p\ncall p, gettype\ncthis out\nnew int, i\ncall i, gettype\ncthis out\ncall engine, gettype\ncthis out\ncthis gettype\ncthis out\n",
       "string img\nstring int\nstring \nstring claim1\n"},
      {"getidobj: unique", "new int, a\nnew int, b\ncall a, getidobj\ncall b, getidobj\ncmpjne\ncthis out\n", "int 1\n"},
      {"hasmet", "new string, s\npush \"set\"\ncall s, hasmet\ncthis out\npush \"se\"\ncall s, hasmet\ncthis out\npush \"getname\"\ncall s, hasmet\ncthis out\n",
       "int 1\nint 0\nint 0\n"},
      {"hasaddedmet", "new timer, t\npush \"ontick\"\npush \"tock\"\ncall t, addmethod\npush \"ontick\"\ncall t, hasaddedmet\ncthis out\npush \"onfinish\"\ncall t, hasaddedmet\ncthis out\n@methods\nmethod tock\nend method\n",
       "int 1\nint 0\n"},
      {"hasvar", "new int, a\npush \"a\"\ncthis hasvar\ncthis out\npush \"b\"\ncthis hasvar\ncthis out\n", "int 1\nint 0\n"},
      {"methodname", "cthis named\n@methods\nmethod named\ncall engine, actclassname\npopax\ncthis methodname\ncthis out\nend method\n",
       "string named\n"},
      {"getbuildername, getfullname", "new holder, h\ncall h, tell\ncthis getbuildername\ncthis out\n@methods\nend game\nclass holder\nmethod tell\nnew int, inner\ncall inner, getfullname\ncthis out\nend method\nend class\ngame ignored3\n",
       "string claim7hinner\nstring null\n"},
      {"addtogamevars, buildfullname", "new holder2, h\ncall h, make\npush \"second\"\ncall engine, varexist\ncthis out\npush \"claim8hv\"\ncthis hasvar\ncthis out\n@methods\nend game\nclass holder2\nmethod make\nnew int, v\npush \"second\"\ncall v, addtogamevars\ncall v, buildfullname\nend method\nend class\ngame ignored4\n",
       "int 1\nint 1\n"},
      {"printvars: every variable holding an object, prefixes too",
       "new int, a\nnew int, ab\nnew int, x\ndelete x\ncthis printvars\n", "a\nab\nclaim9\n"},
      {"printmethods: the class's names, then the bound ones",
       "new button, b\npush \"onclick\"\npush \"go\"\ncall b, addmethod\ncall b, printmethods\n@methods\nmethod go\nend method\n",
       "disable\ndisabled\nenable\ngetimg\nhide\npause\nresume\nset\nsetan\nsetcursorpos\nsetflags\nsetmouse\nsetpos\nsetrect\nshow\nonclick\n"},
      {"int: get, to_i, set, to_r, to_s, print",
       "new int, i\npush 42\ncall i, set\ncall i, get\ncthis out\ncall i, to_i\ncthis out\ncall i, to_r\ncthis out\ncall i, to_s\ncthis out\ncall i, print\n",
       "int 42\nint 42\nreal 42\nstring 42\n\nint i: 42\n"},
      {"int: load and save", "new int, i\npush \"n.txt\"\npush 5\ncall i, load\npush i\ncthis out\nmov i, 8\npush \"n.txt\"\ncall i, save\nnew int, j\npush \"n.txt\"\npush 1\ncall j, load\npush j\ncthis out\n",
       "int 5\nint 8\n"},
      {"int: abs, sgn, sqrt, pow, rand, length",
       "new int, i\nmov i, -10\ncall i, abs\ncthis out\ncall i, sgn\ncthis out\ncall i, sqrt\ncthis out\nmov i, 10\ncall i, sqrt\ncthis out\nmov i, 2\npush 10\ncall i, pow\ncthis out\npush 0\ncall i, pow\ncthis out\nmov i, 1\ncall i, rand\ncthis out\npush 3\npush 4\ncall i, length\ncthis out\n",
       "int 10\nint -1\nint 0\nint 3\nint 1024\nint 1\nint 0\nint 5\n"},
      {"real: get, to_r, set, to_i, to_s, print",
       "new real, r\npush 2.75\ncall r, set\ncall r, get\ncthis out\ncall r, to_r\ncthis out\ncall r, to_i\ncthis out\ncall r, to_s\ncthis out\ncall r, print\n",
       "real 2.75\nreal 2.75\nint 2\nstring 2.750000\n\nreal r: 2.75\n"},
      {"real: load and save", "new real, r\npush \"r.txt\"\npush 1.5\ncall r, load\npush r\ncthis out\n", "real 1.5\n"},
      {"int, real, string: a save or a default of load that cannot be written says why; the script goes on",
       "new int, i\nmov i, 3\npush \"nofolder/n.txt\"\ncall i, save\npush \"nofolder/d.txt\"\npush 4\ncall i, load\npush i\n"
       "cthis out\nnew real, r\npush \"nofolder/r.txt\"\ncall r, save\nnew string, s\npush \"nofolder/s.txt\"\npush \"dflt\"\n"
       "call s, load\npush s\ncthis out\npush \"nofolder/s.txt\"\ncall s, save\n",
       "\nnofolder/n.txt not saved: no such folder\n\nnofolder/d.txt not saved: no such folder\nint 4\n"
       "\nnofolder/r.txt not saved: no such folder\n\nnofolder/s.txt not saved: no such folder\nstring dflt\n"
       "\nnofolder/s.txt not saved: no such folder\n"},
      {"real: abs, sgn, sqrt, pow, powf, log, length",
       "new real, r\nmov r, -4.0\ncall r, abs\ncthis out\ncall r, sgn\ncthis out\nmov r, 9.0\ncall r, sqrt\ncthis out\nmov r, 2.0\npush 3.0\ncall r, pow\ncthis out\npush 2.0\npush 5.0\ncall r, powf\ncthis out\nmov r, 1.0\ncall r, log\ncthis out\npush 3.0\npush 4.0\ncall r, length\ncthis out\n",
       "real 4\nint -1\nreal 3\nreal 8\nreal 32\nreal 0\nreal 5\n"},
      {"real: degrees and radians, getpi, gete",
       "new real, r\nmov r, 90.0\ncall r, sin\ncthis out\nmov r, 0.0\ncall r, cos\ncthis out\ncall r, radcos\ncthis out\nmov r, 1.0\ncall r, asin\ncthis out\ncall r, getpi\ncthis out\ncall r, gete\ncthis out\n",
       "real 1\nreal 1\nreal 1\nreal 1.5708\nreal 3.14159\nreal 2.71828\n"},
      {"real: tg, ctg, radsin, radtg, radctg, acos",
       "new real, r\nmov r, 45.0\ncall r, tg\ncthis out\ncall r, ctg\ncthis out\nmov r, 0.0\ncall r, radsin\ncthis out\n"
       "call r, radtg\ncthis out\nmov r, 1.0\ncall r, acos\ncthis out\nmov r, 0.7853982\ncall r, radctg\ncthis out\n",
       "real 1\nreal 1\nreal 0\nreal 0\nreal 0\nreal 1\n"},
      {"string: get, to_s, set, to_i, to_r, print, length",
       "new string, s\npush \"12.5x\"\ncall s, set\ncall s, get\ncthis out\ncall s, to_s\ncthis out\ncall s, to_i\ncthis out\ncall s, to_r\ncthis out\ncall s, length\ncthis out\ncall s, print\n",
       "string 12.5x\nstring 12.5x\nint 12\nreal 12.5\nint 5\n\nstring s: 12.5x\n"},
      {"string: load and save", "new string, s\npush \"s.txt\"\npush \"first\"\ncall s, load\npush s\ncthis out\nmov s, \"two words\"\npush \"s.txt\"\ncall s, save\npush \"s.txt\"\npush \"x\"\ncall s, load\npush s\ncthis out\n",
       "string first\nstring two words\n"},
      {"string: getb, gete", "new string, s\nmov s, \"abcdef\"\npush 2\npush 3\ncall s, getb\ncthis out\npush 9\npush 1\ncall s, getb\ncthis out\npush 0\npush 2\ncall s, gete\ncthis out\npush 1\npush 2\ncall s, gete\ncthis out\n",
       "string cde\nstring \nstring ef\nstring de\n"},
      {"string: find, findfrom, rfind, contains",
       "new string, s\nmov s, \"abcabc\"\npush \"c\"\ncall s, find\ncthis out\npush 1\npush \"a\"\ncall s, findfrom\ncthis out\npush \"b\"\ncall s, rfind\ncthis out\npush \"ca\"\ncall s, contains\ncthis out\npush \"x\"\ncall s, find\ncthis out\n",
       "int 2\nint 3\nint 4\nint 1\nint -1\n"},
      {"string: find, findfrom and contains never find \"\"; rfind finds it at the end",
       "new string, s\nmov s, \"abc\"\npush \"\"\ncall s, find\ncthis out\npush 0\npush \"\"\ncall s, findfrom\ncthis out\n"
       "push \"\"\ncall s, rfind\ncthis out\npush \"\"\ncall s, contains\ncthis out\n",
       "int -1\nint -1\nint 3\nint 0\n"},
      {"string: change, clear", "new string, s\nmov s, \"aaa\"\npush \"aa\"\npush \"b\"\ncall s, change\npush s\ncthis out\nmov s, \" \t x y \\n\"\ncall s, clear\npush s\ncthis out\n",
       "string ba\nstring x y\n"},
      {"string: to_u, to_l keep the value", "new string, s\nmov s, \"aB1\"\ncall s, to_u\ncthis out\ncall s, to_l\ncthis out\npush s\ncthis out\n",
       "string AB1\nstring ab1\nstring aB1\n"},
      {"string: getbyte, setbyte", "new string, s\nmov s, \"ab\"\npush 1\ncall s, getbyte\ncthis out\npush 2\ncall s, getbyte\ncthis out\npush 0\npush 90\ncall s, setbyte\npush 5\npush 90\ncall s, setbyte\npush s\ncthis out\n",
       "int 98\nint -1\nstring Zb\n"},
      {"string: cmpalph", "new string, s\nmov s, \"b\"\npush \"a\"\ncall s, cmpalph\ncall engine, getstack\npopax\npop $b\ncmp $b, 0\nja @pos\npush \"not positive\"\ncthis out\n@pos:\npush \"b\"\ncall s, cmpalph\ncthis out\n",
       "int 0\n"},
      {"string: isptr", "new string, s\nmov s, \"s\"\ncall s, isptr\ncthis out\nmov s, \"nothing\"\ncall s, isptr\ncthis out\n", "int 1\nint 0\n"},
      {"string: sub takes the argument off the stack", "new string, s\npush 1\npush 2\ncall s, sub\ncthis out\n", "int 1\n"},
      {"def: answers the methods of the type it holds", "new def, d\nmov d, 2.0\ncall d, sqrt\ncthis out\ncall d, gettype\ncthis out\n",
       "real 1.41421\nstring real\n"},
      {"add: the left side decides; a string on the left joins, a number adds the right side's number",
       "new int, @i\nmov @i, 7\nadd @i, \"x\"\ncthis out\nadd @i, \"12\"\ncthis out\nadd \"x\", 7\ncthis out\nadd 7, \"x\"\ncthis out\n",
       "int 7\nint 19\nstring x7\nint 7\n"},
      {"print: a register under its own name, a local as _local and its slot",
       "mov $a, 3\ncall $a, print\nlocalint $1\nmov $1, 5\ncall $1, print\n", "\nint _regax: 3\n\nint _local0: 5\n"},
      {"string: positions and lengths count bytes", "new string, @s\nmov @s, \"h\xC3\xA9!\"\ncall @s, length\ncthis out\n"
       "push \"!\"\ncall @s, find\ncthis out\n", "int 4\nint 3\n"},
  });
}

TEST(ReferenceClaims, CommonMethodsAndValuesErrors) {
  // Whole sources for the errors of the common methods. Outside a game the full name starts with
  // global, as globalv in the buildfullname message shows; inside a game, addtogamevars of a name
  // the game already holds reports it after the place lines. The def message has no line end after
  // it, and the comparison is exact.
  claims::RunFatal({
      {"addtogamevars outside a game", "new int, v\npush \"x\"\ncall v, addtogamevars\n", "\naddtogamevars not within game: x\n", 1},
      {"buildfullname outside a game", "new int, v\ncall v, buildfullname\n", "\nbuildfullname not within game: globalv\n", 1},
      {"addtogamevars: a name the game uses",
       "game g\nmethod init\nnew int, v\npush \"v\"\ncall v, addtogamevars\nend method\nend game\npush \"g\"\ncall gameapi, play\n",
       "\ngame : g\nclass : g\nmethod: addtogamevars within init\nthere's already declared object v\n", 1},
      {"int rand of 0", "new int, i\ncall i, rand\n", "\nasmVarInt->rand(i) error i = 0\n", 1},
      {"def: holding nothing", "new def, d\ncall d, get\n", "\nunknown value of register!", 1},
  });
}

// A file of the picture fuzz corpus, to be written into the game folder under another name.
std::pair<std::string, std::string> CorpusPicture(const std::string& name, const std::string& corpusName) {
  // Reads a file of the picture fuzz corpus under the source folder into memory as the content of
  // the game folder's file; a corpus file that cannot be opened gives empty content.
  std::ifstream in(ruvtest::SourceDir() + "/tests/fuzz/corpus/picture/" + corpusName, std::ios::binary);
  return {name, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
}

// Lines loading each file into the image "f" and showing its width.
std::string LoadedWidths(const std::vector<std::string>& files) {
  // Needs an img named f already made by the snippet; each file adds a load and a Shown of the
  // width, so the output has one int per file in the list's order.
  std::string lines;
  for (const std::string& file : files) lines += claims::Push({"\"" + file + "\""}) + "call f, load\n" + claims::Shown("f, getw");
  return lines;
}

// "img": pictures, files, placing and pixels. Pictures are made by the snippets (`create`,
// `save`), so few picture files are needed.
TEST(ReferenceClaims, Img) {
  using claims::Picture;
  using claims::Push;
  using claims::Shown;
  // Pictures are mostly made by the snippets; keyed.png is built with MakePng and the others come
  // from the picture corpus under new names, so the load claims test the readers by content, not
  // by name. Worked numbers: a component of 300 becomes 44 (300 - 256), -1 becomes 255 and 256
  // becomes 0; a 10 x 6 picture at (100, 50) has its centre at (105, 53) and its far corner at
  // (110, 56); a 4 x 6 picture scaled by 2.0 and 0.5 becomes 8 x 3.
  claims::RunSection({
      {"Reading the class reference: a colour component outside 0 to 255 is taken modulo 256",
       Picture("p", 2, 2, 300, -1, 256, 255) + Push({"0", "0"}) + Shown("p, getrgba", 4), "int 44\nint 255\nint 0\nint 255\n"},
      {"bitmask: the margin widens every hit test's rectangle, the mask counts only with the pixel check",
       Picture("p", 10, 10, 0, 0, 0, 0) + Push({"2", "2", "255", "0", "0", "255"}) + "call p, putrgba\n" + Push({"1"}) +
           "call p, bitmask\n" + Push({"10", "5", "0", "0"}) + "call p, isin\ncthis out\n" + Push({"5", "5", "0", "1"}) +
           "call p, isin\ncthis out\n" + Push({"5", "5", "0", "0"}) + "call p, isin\ncthis out\n" +
           Push({"3", "3", "0", "1"}) + "call p, isin\ncthis out\n",
       "int 1\nint 0\nint 1\nint 1\n"},
      {"bitmask: a negative margin makes no mask and narrows the rectangle",
       Picture("p", 10, 10, 255, 0, 0, 255) + Push({"-2"}) + "call p, bitmask\n" + Push({"1", "1", "0", "0"}) +
           "call p, isin\ncthis out\n" + Push({"2", "2", "0", "1"}) + "call p, isin\ncthis out\n" +
           Push({"7", "7", "0", "1"}) + "call p, isin\ncthis out\n" + Push({"8", "8", "0", "0"}) + "call p, isin\ncthis out\n",
       "int 0\nint 1\nint 1\nint 0\n"},
      {"load, save .bmp: a picture and its size",
       Picture("p", 5, 3, 255, 0, 0, 255) + Push({"\"p.bmp\""}) + "call p, save\nnew img, q\n" + Push({"\"p.bmp\""}) +
           "call q, load\n" + Shown("q, getw") + Shown("q, geth"),
       "int 5\nint 3\n"},
      {"load, createfrombuffer: the picture at (0, 0); a bank's at the position it holds",
       Picture("p", 5, 3, 255, 0, 0, 255, 50, 60) + Push({"\"p.bmp\""}) + "call p, save\n" + Push({"\"p.ruv\""}) +
           "call p, save\nnew img, q\n" + Push({"30", "40"}) + "call q, setpos\n" + Push({"\"p.bmp\""}) + "call q, load\n" +
           Shown("q, getpos", 2) + Push({"30", "40"}) + "call q, setpos\n" + Push({"\"p.bmp\""}) +
           "call q, loadbuffer\ncall q, createfrombuffer\n" + Shown("q, getpos", 2) + Push({"\"p.ruv\""}) + "call q, load\n" +
           Shown("q, getpos", 2),
       "int 0\nint 0\nint 0\nint 0\nint 50\nint 60\n"},
      {"load: a file that cannot be read leaves the image empty, silently; getw then 0",
       "new img, q\n" + Push({"\"nothere.png\""}) + "call q, load\n" + Shown("q, getw"), "int 0\n"},
      // The files are written as a text's default ("string" "load" of a missing file).
      {"load: the format told apart by the content whatever the name; another format, a picture cut short or too "
       "large are empty",
       "new string, t\nnew img, q\n" + Push({"\"pic.dat\"", "\"P1 3 1 1 0 1 \""}) + "call t, load\n" +
           Push({"\"pic.dat\""}) + "call q, load\n" + Shown("q, getw") + Push({"\"x.xpm\"", "\"/* XPM */ static\""}) +
           "call t, load\n" + Push({"\"x.xpm\""}) + "call q, load\n" + Shown("q, getw") +
           Push({"\"cut.pgm\"", "\"P5 4 2 255 ab\""}) + "call t, load\n" + Push({"\"cut.pgm\""}) + "call q, load\n" +
           Shown("q, getw") + Push({"\"big.pgm\"", "\"P2 16384 1 255 \""}) + "call t, load\n" + Push({"\"big.pgm\""}) +
           "call q, load\n" + Shown("q, getw"),
       "int 3\nint 0\nint 0\nint 0\n"},
      {"load: XPM and XCF; an XCF shows nothing (its alpha is 0 everywhere) until transparency makes it opaque",
       "new img, q\n" + Push({"\"pattern.xpm\""}) + "call q, load\n" + Shown("q, getw") + Shown("q, geth") +
           Push({"\"pattern.xcf\""}) + "call q, load\n" + Shown("q, getw") + Push({"0", "0"}) + Shown("q, getrgba", 4) +
           Push({"255"}) + "call q, transparency\n" + Push({"0", "0"}) + Shown("q, getrgba", 4),
       "int 4\nint 2\nint 4\nint 255\nint 0\nint 0\nint 0\nint 255\nint 0\nint 0\nint 255\n"},
      {"getw: a new image answers the screen's size", "new img, q\n" + Shown("q, getw") + Shown("q, geth"), "int 800\nint 600\n"},
      {"loadnoscale", Picture("p", 5, 3, 255, 0, 0, 255) + Push({"\"p.bmp\""}) + "call p, save\nnew img, q\n" +
                          Push({"\"p.bmp\""}) + "call q, loadnoscale\n" + Shown("q, getw"),
       "int 5\n"},
      {"create: the position becomes the old drawn position; a size out of range leaves it empty",
       Picture("p", 4, 4, 0, 0, 0, 255, 30, 40) + Shown("p, getpos", 2) + Push({"0", "5", "1", "1", "1", "255"}) +
           "call p, create\n" + Shown("p, getw"),
       "int 30\nint 40\nint 0\n"},
      {"free: the image stays, empty; getw the size it had",
       Picture("p", 6, 2, 0, 0, 0, 255) + "call p, free\n" + Shown("p, getw") + Push({"1", "1"}) + Shown("p, getrgba", 4),
       "int 6\nint 0\nint 0\nint 0\nint 0\n"},
      {"save: a file that cannot be written says why",
       Picture("p", 2, 2, 0, 0, 0, 255) + Push({"\"nofolder/p.bmp\""}) + "call p, save\n" + Push({"\"nofolder/p.ruv\""}) +
           "call p, save\n" + Push({"\"nofolder/p.w16\""}) + "call p, save\n",
       "\nnofolder/p.bmp not saved: no such folder\n\nnofolder/p.ruv not saved: no such folder\n"
       "\nnofolder/p.w16 not saved: no such folder\n"},
      {"save: any other ending writes nothing",
       Picture("p", 2, 2, 0, 0, 0, 255) + Push({"\"p.png\""}) + "call p, save\n" + Push({"\"p.png\""}) + Shown("engine, fileexist") +
           Push({"\"p.ruv\""}) + "call p, save\n" + Push({"\"p.ruv\""}) + Shown("engine, fileexist"),
       "int 0\nint 1\n"},
      {"loadbuffer, createfrombuffer",
       Picture("p", 7, 2, 0, 0, 0, 255) + Push({"\"p.bmp\""}) + "call p, save\nnew img, q\n" + Push({"\"p.bmp\""}) +
           "call q, loadbuffer\ncall q, createfrombuffer\n" + Shown("q, getw"),
       "int 7\n"},
      {"copy: shares the pixels and takes offset, clip, z and visibility",
       Picture("p", 4, 4, 10, 20, 30, 255) + Push({"5"}) + "call p, setz\ncall p, hide\nnew img, q\n" + Push({"\"p\""}) +
           "call q, copy\n" + Push({"1", "1", "200", "0", "0", "255"}) + "call q, putrgba\n" + Push({"1", "1"}) +
           Shown("p, getrgb", 3) + Shown("q, getz") + Shown("q, isvisible"),
       "int 200\nint 0\nint 0\nint 5\nint 0\n"},
      {"clone: a copy of the pixels",
       Picture("p", 4, 4, 10, 20, 30, 255) + "new img, q\n" + Push({"\"p\""}) + "call q, clone\n" +
           Push({"1", "1", "200", "0", "0", "255"}) + "call q, putrgba\n" + Push({"1", "1"}) + Shown("p, getrgb", 3) +
           Push({"\"p\""}) + Shown("q, equal"),
       "int 10\nint 20\nint 30\nint 0\n"},
      {"scale: zooms the picture", Picture("p", 4, 6, 0, 0, 0, 255) + Push({"2.0", "0.5"}) + "call p, scale\n" +
                                       Shown("p, getw") + Shown("p, geth"),
       "int 8\nint 3\n"},
      {"buildrotozoom", Picture("p", 10, 4, 0, 0, 0, 255) + "new img, q\n" + Push({"\"p\"", "0.0", "2.0", "0.5"}) +
                            "call q, buildrotozoom\n" + Shown("q, getw") + Shown("q, geth"),
       "int 20\nint 2\n"},
      {"transparency: 0 to 255; the first call converts to the screen's format, dropping per-pixel alpha",
       Picture("p", 2, 2, 10, 20, 30, 100) + Push({"300"}) + "call p, transparency\n" + Push({"0", "0"}) +
           Shown("p, getrgba", 4),
       "int 10\nint 20\nint 30\nint 255\n"},
      {"setpos, move, getpx, getposx, getpy, getpos",
       Picture("p", 2, 2, 0, 0, 0, 255, 10, 20) + Push({"5", "-5"}) + "call p, move\n" + Shown("p, getpx") +
           Shown("p, getposx") + Shown("p, getpy") + Shown("p, getposy") + Shown("p, getpos", 2),
       "int 15\nint 15\nint 15\nint 15\nint 15\nint 15\n"},
      {"lodx, lody, setlodxy: getpx answers it at once",
       Picture("p", 2, 2, 0, 0, 0, 255, 10, 10) + Push({"3", "4"}) + "call p, setlodxy\n" + Shown("p, lodx") +
           Shown("p, lody") + Shown("p, getpx") + Push({"0", "0"}) + "call p, move\n" + Shown("p, getpx"),
       "int 3\nint 4\nint 13\nint 13\n"},
      {"getcx, getcy, getex, getey", Picture("p", 10, 6, 0, 0, 0, 255, 100, 50) + Shown("p, getcx") + Shown("p, getcy") +
                                        Shown("p, getex") + Shown("p, getey"),
       "int 105\nint 53\nint 110\nint 56\n"},
      {"setz, getz, show, hide, isvisible",
       Picture("p", 2, 2, 0, 0, 0, 255) + Push({"7"}) + "call p, setz\n" + Shown("p, getz") + Shown("p, isvisible") +
           "call p, hide\n" + Shown("p, isvisible") + "call p, show\n" + Shown("p, isvisible"),
       "int 7\nint 1\nint 0\nint 1\n"},
      {"clip, withincut", Picture("p", 20, 20, 0, 0, 0, 255) + Push({"0", "0", "10", "10"}) + "call p, clip\n" + Push({"9", "9"}) +
                              Shown("p, withincut") + Push({"10", "10"}) + Shown("p, withincut"),
       "int 1\nint 0\n"},
      {"isin: check visible, check pixel",
       Picture("p", 4, 4, 0, 0, 0, 255) + Push({"1", "1", "0", "0", "0", "0"}) + "call p, putrgba\n" +
           Push({"1", "1", "0", "0"}) + Shown("p, isin") + Push({"1", "1", "0", "1"}) + Shown("p, isin") + "call p, hide\n" +
           Push({"2", "2", "1", "0"}) + Shown("p, isin") + Push({"9", "9", "0", "0"}) + Shown("p, isin"),
       "int 1\nint 0\nint 0\nint 0\n"},
      {"isin: any value but 0 turns a check on; a colour-keyed pixel counts as opaque",
       Picture("p", 4, 4, 0, 0, 0, 255) + Push({"1", "1", "0", "0", "0", "0"}) + "call p, putrgba\n" +
           Push({"1", "1", "0", "2"}) + Shown("p, isin") + "call p, hide\n" + Push({"2", "2", "2", "0"}) +
           Shown("p, isin") + "new img, k\n" + Push({"\"keyed.png\""}) + "call k, load\n" + Push({"0", "0", "0", "1"}) +
           Shown("k, isin") + Push({"0", "0"}) + Shown("k, getrgba", 4),
       "int 0\nint 0\nint 1\nint 0\nint 0\nint 0\nint 255\n"},
      {"equal", Picture("p", 3, 3, 1, 2, 3, 255) + Picture("q", 3, 3, 1, 2, 3, 255, 50, 50) + Push({"\"q\""}) + Shown("p, equal"),
       "int 1\n"},
      {"getrgba, getrgb at the screen point, 0 outside",
       Picture("p", 4, 4, 1, 2, 3, 4, 100, 100) + Push({"101", "101"}) + Shown("p, getrgba", 4) + Push({"1", "1"}) +
           Shown("p, getrgb", 3),
       "int 1\nint 2\nint 3\nint 4\nint 0\nint 0\nint 0\n"},
      {"putrgb: the alpha becomes 255; putrgba keeps it; nothing outside",
       Picture("p", 4, 4, 0, 0, 0, 128) + Push({"1", "1", "9", "8", "7"}) + "call p, putrgb\n" + Push({"1", "1"}) +
           Shown("p, getrgba", 4) + Push({"2", "2", "9", "8", "7", "50"}) + "call p, putrgba\n" + Push({"2", "2"}) +
           Shown("p, getrgba", 4) + Push({"90", "90", "9", "8", "7", "50"}) + "call p, putrgba\n",
       "int 9\nint 8\nint 7\nint 255\nint 9\nint 8\nint 7\nint 50\n"},
      {"paint: modes 0, 1 and 2; fully transparent pixels stay",
       Picture("p", 2, 1, 100, 100, 100, 200) + Push({"1", "0", "0", "0", "0", "0"}) + "call p, putrgba\n" +
           Push({"50", "60", "70", "255", "0"}) + "call p, paint\n" + Push({"0", "0"}) + Shown("p, getrgba", 4) +
           Push({"1", "0"}) + Shown("p, getrgba", 4) + Picture("m", 1, 1, 100, 200, 255, 255) +
           Push({"128", "255", "0", "255", "1"}) + "call m, paint\n" + Push({"0", "0"}) + Shown("m, getrgba", 4) +
           Picture("k", 1, 1, 1, 1, 1, 77) + Push({"9", "9", "9", "255", "2"}) + "call k, paint\n" + Push({"0", "0"}) +
           Shown("k, getrgba", 4),
       "int 50\nint 60\nint 70\nint 255\nint 0\nint 0\nint 0\nint 0\nint 50\nint 200\nint 0\nint 255\n"
       "int 9\nint 9\nint 9\nint 77\n"},
      {"blit: draws the named picture where they overlap",
       Picture("p", 4, 4, 0, 0, 0, 255) + Picture("q", 2, 2, 255, 0, 0, 255, 3, 3) + Push({"\"q\""}) + "call p, blit\n" +
           Push({"3", "3"}) + Shown("p, getrgb", 3) + Push({"2", "2"}) + Shown("p, getrgb", 3),
       "int 255\nint 0\nint 0\nint 0\nint 0\nint 0\n"},
      {"blit: through the picture's filter, with the filter's opacity, not the picture's own transparency",
       Picture("p", 2, 2, 9, 9, 9, 255) + Picture("q", 2, 2, 0, 200, 0, 255) + Push({"0"}) + "call q, transparency\n" +
           Push({"\"q\""}) + "call p, blit\n" + Push({"0", "0"}) + Shown("p, getrgb", 3) + Picture("r", 2, 2, 9, 9, 9, 255) +
           "new filter, f\n" + Push({"\"q\""}) + "call f, link\n" + Push({"0"}) + "call f, setopacity\n" + Push({"\"q\""}) +
           "call r, blit\n" + Push({"0", "0"}) + Shown("r, getrgb", 3),
       "int 0\nint 200\nint 0\nint 9\nint 9\nint 9\n"},
      {"blitmask: the source's colours with the mask's alpha; the rest transparent",
       Picture("p", 4, 4, 9, 9, 9, 255) + Picture("src", 4, 4, 0, 255, 0, 255) + Picture("m", 2, 2, 0, 0, 0, 100) +
           Push({"\"src\"", "\"m\""}) + "call p, blitmask\n" + Push({"1", "1"}) + Shown("p, getrgba", 4) + Push({"3", "3"}) +
           Shown("p, getrgba", 4),
       "int 0\nint 255\nint 0\nint 100\nint 0\nint 0\nint 0\nint 0\n"},
      {"erase: transparent under a pixel of the named picture that is not fully transparent",
       Picture("p", 4, 4, 9, 9, 9, 255) + Picture("q", 2, 2, 0, 0, 0, 1) + Push({"\"q\""}) + "call p, erase\n" +
           Push({"1", "1"}) + Shown("p, getrgba", 4),
       "int 0\nint 0\nint 0\nint 0\n"},
      {"erase: transparent under an opaque pixel of the named picture",
       Picture("p", 4, 4, 9, 9, 9, 255) + Picture("q", 2, 2, 0, 0, 0, 255) + Push({"\"q\""}) + "call p, erase\n" +
           Push({"1", "1"}) + Shown("p, getrgba", 4) + Push({"3", "3"}) + Shown("p, getrgba", 4),
       "int 0\nint 0\nint 0\nint 0\nint 9\nint 9\nint 9\nint 255\n"},
      {"paintfromsrc: the source over the picture, its alpha scaled by the mask's",
       Picture("p", 2, 1, 10, 10, 10, 255) + Picture("src", 2, 1, 200, 100, 50, 255) + Picture("m", 2, 1, 0, 0, 0, 255) +
           Push({"1", "0", "0", "0", "0", "0"}) + "call m, putrgba\n" + Push({"\"src\"", "\"m\""}) + "call p, paintfromsrc\n" +
           Push({"0", "0"}) + Shown("p, getrgba", 4) + Push({"1", "0"}) + Shown("p, getrgba", 4),
       "int 200\nint 100\nint 50\nint 255\nint 10\nint 10\nint 10\nint 255\n"},
      {"paintfromgrey: the paint over the picture, shaded by the grey picture's red",
       Picture("p", 1, 1, 10, 10, 10, 255) + Picture("grey", 1, 1, 128, 0, 0, 255) + Picture("paint", 1, 1, 200, 100, 50, 255) +
           Push({"\"grey\"", "\"paint\""}) + "call p, paintfromgrey\n" + Push({"0", "0"}) + Shown("p, getrgba", 4),
       "int 100\nint 50\nint 25\nint 255\n"},
      {"blitscreen: every shown picture but this one",
       Picture("back", 10, 10, 0, 0, 255, 255) + Picture("p", 4, 4, 9, 9, 9, 255) + "call p, blitscreen\n" + Push({"1", "1"}) +
           Shown("p, getrgb", 3),
       "int 0\nint 0\nint 255\n"},
      {"blitscreen: the screen's top-left corner at the picture's, wherever the picture lies",
       Picture("back", 800, 600, 50, 50, 50, 255) + Picture("corner", 10, 10, 200, 60, 70, 255) +
           Picture("shot", 4, 4, 9, 9, 9, 255, 100, 100) + "call shot, blitscreen\n" + Push({"101", "101"}) +
           Shown("shot, getrgb", 3),
       "int 200\nint 60\nint 70\n"},
      {"bitmask: hit tests use the opaque pixels grown by the margin",
       Picture("p", 5, 5, 0, 0, 0, 0) + Push({"2", "2", "1", "1", "1", "255"}) + "call p, putrgba\n" + Push({"1"}) +
           "call p, bitmask\n" + Push({"3", "3", "0", "1"}) + Shown("p, isin") + Push({"4", "4", "0", "1"}) + Shown("p, isin"),
       "int 1\nint 0\n"},
      {"rle, convert: no change a script sees",
       Picture("p", 3, 3, 1, 2, 3, 255) + Picture("q", 3, 3, 1, 2, 3, 255) + "call p, rle\n" + Push({"\"q\""}) +
           "call p, convert\n" + Push({"1", "1"}) + Shown("p, getrgb", 3),
       "int 1\nint 2\nint 3\n"},
      {"copy, clone: a named object without a picture leaves this image empty",
       Picture("q", 4, 4, 1, 1, 1, 255) + Picture("r", 4, 4, 1, 1, 1, 255) + "new img, e\n" + Push({"\"e\""}) +
           "call q, copy\n" + Push({"\"e\""}) + "call r, clone\n" + Push({"1", "1"}) + Shown("q, getrgba", 4) +
           Push({"1", "1"}) + Shown("r, getrgba", 4),
       "int 0\nint 0\nint 0\nint 0\nint 0\nint 0\nint 0\nint 0\n"},
      {"scale: a picture that would be wider than 16383 pixels stays as it was; a negative factor mirrors; 0 makes it a pixel across",
       Picture("p", 2, 1, 255, 0, 0, 255) + Push({"1", "0", "0", "255", "0", "255"}) + "call p, putrgba\n" +
           Push({"10000.0", "1.0"}) + "call p, scale\n" + Shown("p, getw") + Push({"-1.0", "1.0"}) + "call p, scale\n" +
           Push({"0", "0"}) + Shown("p, getrgb", 3) + Push({"0.0", "3.0"}) + "call p, scale\n" + Shown("p, getw") +
           Shown("p, geth"),
       "int 2\nint 0\nint 255\nint 0\nint 1\nint 3\n"},
      {"buildrotozoom: a negative zoom mirrors; a named object without a picture changes nothing; a result wider than "
       "16383 pixels leaves the image empty",
       Picture("p", 2, 1, 255, 0, 0, 255, 50, 50) + Push({"51", "50", "0", "255", "0", "255"}) + "call p, putrgba\nnew img, q\n" +
           Push({"\"p\"", "0.0", "-1.0", "1.0"}) + "call q, buildrotozoom\n" + Push({"50", "50"}) + Shown("q, getrgb", 3) +
           "new img, e\n" + Push({"\"e\"", "0.0", "1.0", "1.0"}) + "call q, buildrotozoom\n" + Push({"50", "50"}) +
           Shown("q, getrgb", 3) + Push({"\"p\"", "0.0", "10000.0", "1.0"}) + "call q, buildrotozoom\n" + Push({"50", "50"}) +
           Shown("q, getrgba", 4),
       "int 0\nint 255\nint 0\nint 0\nint 255\nint 0\nint 0\nint 0\nint 0\nint 0\n"},
      {"blitmask: a source or mask drawn without a picture changes nothing",
       Picture("p", 4, 4, 9, 9, 9, 255) + Picture("src", 4, 4, 0, 255, 0, 255) + Picture("m", 2, 2, 0, 0, 0, 100) +
           "new img, e\n" + Push({"\"e\"", "\"m\""}) + "call p, blitmask\n" + Push({"\"src\"", "\"e\""}) + "call p, blitmask\n" +
           Push({"1", "1"}) + Shown("p, getrgba", 4),
       "int 9\nint 9\nint 9\nint 255\n"},
      {"A name may name an object seen through a filter or a text: blit draws what it is drawn with (the filtered "
       "picture, a text's rendered words), copy takes its own picture (a text's background); an object without a "
       "picture is an empty one: equal pushes 0",
       Picture("c", 300, 300, 0, 0, 0, 255) + Picture("p", 10, 6, 200, 0, 0, 255, 100, 100) + "new filter, f\n" +
           Push({"\"p\""}) + "call f, link\n" + Push({"2.0"}) + "call f, setzoom\n" + Push({"\"p\""}) + "call c, blit\n" +
           Push({"112", "100"}) + Shown("c, getrgb", 3) + "new img, q\n" + Push({"\"p\""}) + "call q, copy\n" +
           Shown("q, getw") + "new text, t\n" + Push({"10", "20", "100", "40", "0", "0", "255", "255"}) + "call t, setbkg\n" +
           Push({"\"ab\""}) + "call t, set\n" + Push({"0", "255", "0"}) + "call t, createtxt\n" +
           Picture("d", 300, 300, 0, 0, 0, 255) + Picture("clean", 300, 300, 0, 0, 0, 255) + Push({"\"t\""}) +
           "call d, blit\n" + Push({"\"clean\""}) + Shown("d, equal") + Push({"12", "22"}) + Shown("d, getrgb", 3) +
           "new img, k\n" + Push({"\"t\""}) + "call k, copy\n" + Shown("k, getw") + Push({"12", "22"}) +
           Shown("k, getrgb", 3) + "new img, e\n" + Push({"\"e\""}) + Shown("e, equal"),
       "int 200\nint 0\nint 0\nint 10\nint 0\nint 0\nint 0\nint 0\nint 100\nint 0\nint 0\nint 255\nint 0\n"},
      {"load: TIFF, WEBP, LBM, XV, ICO and CUR are read, an LBM picture at its header's width (4, not 16); a lossless "
       "WEBP is not read",
       "new img, f\n" + LoadedWidths({"p.tif", "p.webp", "p.lbm", "p.xv", "p.ico", "p.cur", "lossless.webp"}),
       "int 4\nint 4\nint 4\nint 4\nint 4\nint 4\nint 0\n"},
  }, {{"keyed.png", ruvtest::MakePng(2, 1, 3, {0, 1}, std::string("\0\0\0\xff\xff\xff", 6), std::string("\0", 1))},
      CorpusPicture("p.tif", "good_tiff_lzw.tif"), CorpusPicture("p.webp", "good_webp.webp"),
      CorpusPicture("p.lbm", "good_lbm_16_colours.lbm"), CorpusPicture("p.xv", "good_xv.xv"),
      CorpusPicture("p.ico", "good_ico_4.ico"), CorpusPicture("p.cur", "good_cur.cur"),
      CorpusPicture("lossless.webp", "webp_lossless"), CorpusPicture("pattern.xpm", "good_xpm_gimp.xpm"),
      CorpusPicture("pattern.xcf", "good_xcf_gimp.xcf")});
}

// "anima": actions and frames, files, placing and events. The first claim makes the pictures
// the descriptions name.
TEST(ReferenceClaims, Anima) {
  using claims::Picture;
  using claims::Push;
  using claims::Shown;
  // Loads a.zrv, whose actions are walk, spin and jump in that order; walk's first frame has the
  // offset (-5, -3) on the 10 x 6 p0.bmp, so placed at (100, 50) the frame is drawn from (95, 47)
  // and getex is 105. The description marks jump to hide, which the stop claim reads.
  const std::string load = "new anima, a\n" + Push({"\"a.zrv\""}) + "call a, load\n";
  // The first claim only makes p0.bmp, p1.bmp and bank.ruv, which a.zrv, bank.zrv and more.zrv
  // name, so it must stay first: what it saves stays in the shared folder for the rest. loadzoom
  // with 0.5 and 2.0 turns walk's offset (-5, -3) into (-2.5 + 0.5, -6 + 0.5) = (-2, -5.5), cut
  // toward zero to (-2, -5), while p0.bmp keeps its width of 10. cut.db is a sound bank cut short,
  // for the loadbank message.
  claims::RunSection(
      {
          {"(pictures for the descriptions)",
           Picture("p", 10, 6, 255, 0, 0, 255) + Push({"\"p0.bmp\""}) + "call p, save\n" + Push({"\"bank.ruv\""}) +
               "call p, save\n" + Picture("q", 4, 4, 0, 255, 0, 255) + Push({"\"p1.bmp\""}) + "call q, save\n",
           ""},
          {"load, nofactions, nofframes, actionname, nameofaction",
           load + Shown("a, nofactions") + Push({"0"}) + Shown("a, nofframes") + Push({"2"}) + Shown("a, nofframes") +
               Push({"1"}) + Shown("a, nameofaction") + Push({"7"}) + Shown("a, nameofaction") + Shown("a, actionname"),
           "int 3\nint 2\nint 1\nstring spin\nstring null\nstring walk\n"},
          {"load: a file that cannot be read leaves it empty, silently",
           "new anima, a\n" + Push({"\"nothere.zrv\""}) + "call a, load\n" + Shown("a, nofactions") + Shown("a, getw"),
           "int 0\nint 0\n"},
          {"play: a number or a name; an unknown number replays the current action, an unknown name nothing",
           load + Push({"\"spin\""}) + "call a, play\n" + Shown("a, actionname") + Push({"9"}) + "call a, play\n" +
               Shown("a, actionname") + Push({"\"nothing\""}) + "call a, play\n" + Shown("a, actionname") + Push({"0"}) +
               "call a, play\n" + Shown("a, actionname"),
           "string spin\nstring spin\nstring spin\nstring walk\n"},
          {"isplaying: 1 + the action's number while it plays, else 0",
           load + Push({"-1"}) + Shown("a, isplaying") + Push({"1"}) + "call a, play\n" + Push({"-1"}) + Shown("a, isplaying") +
               Push({"\"spin\""}) + Shown("a, isplaying") + Push({"0"}) + Shown("a, isplaying") + "push 0\ncall a, stop\n" +
               Push({"-1"}) + Shown("a, isplaying"),
           "int 0\nint 2\nint 2\nint 0\nint 0\n"},
          {"stop: an action marked to hide hides",
           load + Push({"\"jump\""}) + "call a, play\n" + Shown("a, isvisible") + "push 0\ncall a, stop\n" + Shown("a, isvisible"),
           "int 1\nint 0\n"},
          {"setframe, framenr, framename, nameofframe, nrofframe; actionnr",
           load + Push({"0", "1"}) + "call a, setframe\n" + Shown("a, framenr") + Shown("a, framename") + Push({"0", "5"}) +
               "call a, setframe\n" + Shown("a, framenr") + Push({"1", "1"}) + Shown("a, nameofframe") + Push({"1", "9"}) +
               Shown("a, nameofframe") + Push({"1", "\"s1\""}) + Shown("a, nrofframe") + Push({"1", "\"zz\""}) +
               Shown("a, nrofframe") + Push({"\"jump\""}) + Shown("a, actionnr") + Push({"\"zz\""}) + Shown("a, actionnr") +
               Push({"5"}) + Shown("a, actionnr"),
           "int 1\nstring w1\nint 0\nstring s1\nstring null\nint 1\nint -1\nint 2\nint 3\nint 0\n"},
          {"setframe: the frame is left in $b, the action in $a",
           load + Push({"\"spin\"", "1"}) + "call a, setframe\npush $a\ncthis out\npush $b\ncthis out\n",
           "string spin\nint 1\n"},
          {"setdelay, getdelay, setsmooth, getsmooth",
           load + Shown("a, getdelay") + Push({"5"}) + "call a, setdelay\n" + Shown("a, getdelay") + Shown("a, getsmooth") +
               Push({"1"}) + "call a, setsmooth\n" + Shown("a, getsmooth"),
           "int 2\nint 5\nint 0\nint 1\n"},
          {"getposx is the position, getpx where the frame is drawn; lodx the frame's offset; getw its size",
           load + Push({"100", "50"}) + "call a, setpos\n" + Push({"0"}) + "call a, play\n" + Shown("a, getposx") +
               Shown("a, getposy") + Shown("a, getpos", 2) + Shown("a, getpx") + Shown("a, getpy") + Shown("a, lodx") +
               Shown("a, lody") + Shown("a, getw") + Shown("a, geth") + Shown("a, getex") + Push({"3", "-2"}) + "call a, move\n" +
               Shown("a, getposx"),
           "int 100\nint 50\nint 100\nint 50\nint 95\nint 47\nint -5\nint -3\nint 10\nint 6\nint 105\nint 103\n"},
          {"loadzoom: picture files keep their size; offsets are zoomed, plus 0.5, cut toward zero",
           "new anima, a\n" + Push({"\"a.zrv\"", "0.5", "2.0"}) + "call a, loadzoom\n" + Push({"0"}) + "call a, play\n" +
               Shown("a, lodx") + Shown("a, lody") + Shown("a, getw"),
           "int -2\nint -5\nint 10\n"},
          {"loadzoom: a bank's pictures are zoomed; the offsets take the fraction of the last picture's zoomed size",
           "new anima, a\n" + Push({"\"bank.zrv\"", "0.25", "0.5"}) + "call a, loadzoom\n" + Push({"0"}) + "call a, play\n" +
               Shown("a, lodx") + Shown("a, lody") + Shown("a, getw") + Shown("a, geth"),
           "int 0\nint -5\nint 3\nint 3\n"},
          {"subload: the actions of another description after this one's",
           load + Push({"\"more.zrv\""}) + "call a, subload\n" + Shown("a, nofactions") + Push({"3"}) + Shown("a, nameofaction"),
           "int 4\nstring extra\n"},
          {"copy: a copy sharing the pictures", load + "new anima, b\n" + Push({"\"a\""}) + "call b, copy\n" + Shown("b, nofactions"),
           "int 3\n"},
          {"saveimages: one bank", load + Push({"\"all.ruv\""}) + "call a, saveimages\nnew img, p\n" + Push({"\"all.ruv\""}) +
                                       "call p, load\n" + Shown("p, getw"),
           "int 10\n"},
          {"saveimages: a bank that cannot be written says why",
           load + Push({"\"nofolder/all.ruv\""}) + "call a, saveimages\n", "\nnofolder/all.ruv not saved: no such folder\n"},
          {"loadimages: picture i from name + i + .png",
           load + Push({"\"nothere\""}) + "call a, loadimages\n" + Push({"0"}) + "call a, play\n" + Shown("a, getw"), "int 0\n"},
          {"playsmooth, hashplay play the action; pause keeps the frame; resume",
           load + Push({"\"spin\""}) + "call a, playsmooth\n" + Shown("a, actionname") + Shown("a, getsmooth") + Push({"2"}) +
               "call a, hashplay\n" + Shown("a, actionname") + "call a, pause\n" + Push({"-1"}) + Shown("a, isplaying") +
               "call a, resume\n",
           "string spin\nint 1\nstring jump\nint 3\n"},
          {"as img, on the current frame: getrgba, isin, setz, hide; setdrawmode, rle, bitmask, loadbank take their arguments",
           load + Push({"100", "100"}) + "call a, setpos\n" + Push({"0"}) + "call a, play\n" + Push({"96", "98"}) +
               Shown("a, getrgba", 4) + Push({"96", "98", "0", "0"}) + Shown("a, isin") + Push({"94", "98", "0", "0"}) +
               Shown("a, isin") + Push({"6"}) + "call a, setz\n" + Shown("a, getz") + "call a, hide\n" + Shown("a, isvisible") +
               Push({"1"}) + "call a, setdrawmode\ncall a, rle\n" + Push({"0"}) + "call a, bitmask\n" + Push({"\"nothere.db\""}) +
               "call a, loadbank\n",
           "int 255\nint 0\nint 0\nint 255\nint 1\nint 0\nint 6\nint 0\n"},
          {"loadbank: one not read whole prints \"sound bank NAME is incomplete: \" and why",
           load + Push({"\"cut.db\""}) + "call a, loadbank\n", "\nsound bank cut.db is incomplete: the file ends early\n"},
          {"events: play raises onsetframe of the first frame, then onstart; per frame onendframe, onsetframe; onfinish "
           "after the last frame",
           load + Push({"1"}) + "call a, setdelay\n" +
               "push \"onstart\"\npush \"started\"\ncall a, addmethod\npush \"onsetframe\"\npush \"shown\"\ncall a, addmethod\n"
               "push \"onendframe\"\npush \"ended\"\ncall a, addmethod\npush \"onfinish\"\npush \"finished\"\ncall a, addmethod\n" +
               Push({"0"}) + "call a, play\n"
               "@methods\n"
               "method started\npush \"start\"\ncthis out\nend method\n"
               "method shown\ncall a, framenr\ncthis out\nend method\n"
               "method ended\npush \"end\"\ncthis out\nend method\n"
               "method finished\npush \"finish\"\ncthis out\npush \"NEXT\"\ncall gameapi, play\nend method\n",
           "int 0\nstring start\nstring end\nint 1\nstring end\nstring finish\n"},
          {"stop with 1 raises onfinish",
           load + "push \"onfinish\"\npush \"finished\"\ncall a, addmethod\npush 1\ncall a, play\npush 1\ncall a, stop\n"
                  "@methods\nmethod finished\npush \"finish\"\ncthis out\nend method\n",
           "string finish\n"},
          {"loadzoom: a negative factor mirrors a bank's pictures; one that would be wider than 16383 pixels keeps its size",
           Picture("p", 2, 1, 255, 0, 0, 255) + Push({"1", "0", "0", "255", "0", "255"}) + "call p, putrgba\n" +
               Push({"\"mirror.ruv\""}) + "call p, save\nnew anima, a\n" + Push({"\"mirror.zrv\"", "-1.0", "1.0"}) +
               "call a, loadzoom\n" + Push({"100", "100"}) + "call a, setpos\n" + Push({"0"}) + "call a, play\n" +
               Push({"100", "100"}) + Shown("a, getrgb", 3) + "new anima, b\n" + Push({"\"mirror.zrv\"", "10000.0", "1.0"}) +
               "call b, loadzoom\n" + Push({"0"}) + "call b, play\n" + Shown("b, getw"),
           "int 0\nint 255\nint 0\nint 2\n"},
          {"img: a name may name an anima (its current frame); one without frames is an empty picture",
           load + Push({"100", "100"}) + "call a, setpos\n" + Push({"0"}) + "call a, play\n" +
               Picture("c", 200, 200, 0, 0, 0, 255) + Push({"\"a\""}) + "call c, blit\n" + Push({"96", "98"}) +
               Shown("c, getrgb", 3) + "new img, q\n" + Push({"\"a\""}) + "call q, copy\n" + Shown("q, getw") +
               "new anima, e\n" + Push({"\"e\""}) + Shown("e, equal"),
           "int 255\nint 0\nint 0\nint 10\nint 0\n"},
      },
      {{"a.zrv",
        "<delay> 2\n<files> 2 p0.bmp p1.bmp\n<loop> spin\n<hide> jump\n<action> walk\n\t<f> 0 w0 -5 -3\n\t<f> 1 w1 2 2\n"
        "<action> spin\n\t<f> 1 s0 0 0\n\t<f> 0 s1 0 0\n<action> jump\n\t<f> 0 j0 0 0\n</action>\n"},
       {"bank.zrv", "<delay> 1\n<files> 0 bank.ruv\n<action> only\n\t<f> 0 o0 -5 -11\n</action>\n"},
       {"cut.db", "<sounds>\n\t<wav> <s> 0 none.wav </s> </wav>\n\t<anima> <c> 0 0 c 0 </c> </anima>\n"},
       {"more.zrv", "<delay> 1\n<files> 1 p1.bmp\n<action> extra\n\t<f> 0 e0 0 0\n</action>\n"},
       {"mirror.zrv", "<delay> 1\n<files> 0 mirror.ruv\n<action> only\n\t<f> 0 m0 0 0\n</action>\n"}});
}

// "text" and "font": words, backgrounds, sizes. The folder's default font is DejaVu Sans.
TEST(ReferenceClaims, TextAndFont) {
  using claims::Picture;
  using claims::Push;
  using claims::Shown;
  // Each claim makes its own text t and sets its words itself, so no claim depends on another's
  // text.
  const std::string text = "new text, t\n";
  // Widths hold for the folder's default font: ab is 15 wide there, 30 with
  // configs/fonts/normal.ttf loaded at 24 points, and deleting that font brings t back to 15. The
  // long-text claim joins W 1500 times through add and pop, and its expected width of 18000, 12
  // per W, lies above the 16383 a picture may have, so no picture is made. fonts/tall.ttf is a
  // crafted font with an extreme line height; its load message stands before the claim's value.
  claims::RunSection(
      {
          {"set, get", text + Push({"\"words\""}) + "call t, set\n" + Shown("t, get"), "string words\n"},
          {"getcx, getcy: a text without a picture has the screen's rectangle; getex: the words' width",
           text + Push({"\"ab\""}) + "call t, set\n" + Push({"100", "50"}) + "call t, setpos\n" + Shown("t, getcx") +
               Shown("t, getcy") + "call t, getw\npop $b\nadd $b, 100\ncall t, getex\ncmpje\ncthis out\n",
           "int 500\nint 350\nint 1\n"},
          {"createtxt: words wider than 16383 pixels get no picture; getw answers the words' size in the font",
           text + "new string, @w\nmov @w, \"\"\nlocalint $1\nmov $1, 0\n@more:\nadd @w, \"W\"\npop @w\nadd $1, 1\npop $1\n"
               "cmp $1, 1500\njl @more\npush @w\ncall t, set\n" + Push({"0", "0", "0"}) + "call t, createtxt\n" +
               Shown("t, getw"),
           "int 18000\n"},
          {"setborders: drawn inside the background's rectangle; one given before setbkg is dropped by it",
           text + Push({"0", "0", "20", "20", "255", "0", "0", "255"}) + "call t, setbkg\n" +
               Push({"2", "0", "0", "255", "255"}) + "call t, setborders\nnew img, @q\n" + Push({"\"t\""}) + "call @q, copy\n" +
               Push({"0", "0"}) + Shown("@q, getrgb", 3) + Push({"2", "2"}) + Shown("@q, getrgb", 3) + Shown("@q, getw") +
               "new text, u\n" + Push({"2", "0", "0", "255", "255"}) + "call u, setborders\n" +
               Push({"0", "0", "20", "20", "255", "0", "0", "255"}) + "call u, setbkg\nnew img, @r\n" + Push({"\"u\""}) +
               "call @r, copy\n" + Push({"0", "0"}) + Shown("@r, getrgb", 3),
           "int 0\nint 0\nint 255\nint 255\nint 0\nint 0\nint 20\nint 255\nint 0\nint 0\n"},
          {"widths: a space is as wide as the point size glyph by glyph, the font's own when rendered",
           text + Push({"\"ab\""}) + "call t, set\n" + Shown("t, getw") + Push({"\"a b\""}) + "call t, set\n" + Shown("t, getw") +
               Push({"0", "0", "0"}) + "call t, createtxt\n" + Shown("t, getw") + Push({"\"ab\""}) + "call t, set\n" +
               "call t, create\n" + Shown("t, getw"),
           "int 15\nint 27\nint 19\nint 15\n"},
          {"set: a rendered picture is not renewed", text + Push({"\"ab\""}) + "call t, set\n" + Push({"0", "0", "0"}) +
                                                         "call t, createtxt\n" + Push({"\"a b\""}) + "call t, set\n" +
                                                         Shown("t, getw"),
           "int 15\n"},
          {"createtxt remembers the colour; getcolor; black before any",
           text + Shown("t, getcolor", 3) + Push({"\"x\""}) + "call t, set\n" + Push({"255", "10", "0"}) + "call t, createtxt\n" +
               Shown("t, getcolor", 3),
           "int 0\nint 0\nint 0\nint 255\nint 10\nint 0\n"},
          {"loadtxt: a missing file shows null and is created holding it",
           text + Push({"\"words.txt\"", "0", "0", "0"}) + "call t, loadtxt\n" + Shown("t, get") + "new string, s\n" +
               Push({"\"words.txt\"", "\"\""}) + "call s, load\npush s\ncthis out\n",
           "string null\nstring null\n"},
          {"loadtxt: a null file that cannot be made says why; the words are null",
           text + Push({"\"nofolder/words.txt\"", "0", "0", "0"}) + "call t, loadtxt\n" + Shown("t, get"),
           "\nnofolder/words.txt not saved: no such folder\nstring null\n"},
          {"load: a picture under the words; getw its size",
           Picture("p", 30, 20, 0, 0, 0, 255) + Push({"\"back.bmp\""}) + "call p, save\n" + text + Push({"\"ab\""}) + "call t, set\n" +
               Push({"\"back.bmp\""}) + "call t, load\n" + Shown("t, getw") + Shown("t, geth"),
           "int 30\nint 20\n"},
          {"setbkg: a background at (x, y); getw then answers its size until the words are rendered",
           text + Push({"\"ab\""}) + "call t, set\n" + Push({"10", "20", "100", "40", "0", "0", "255", "255"}) + "call t, setbkg\n" +
               Shown("t, getw") + Shown("t, geth") + Shown("t, getpx") + Push({"0", "0", "0"}) + "call t, createtxt\n" +
               Shown("t, getw"),
           "int 100\nint 40\nint 10\nint 15\n"},
          {"buildbkg: as large as the words, colour in reverse order",
           text + Push({"\"ab\""}) + "call t, set\n" + Push({"255", "0", "0", "255"}) + "call t, buildbkg\n" + Shown("t, getw"),
           "int 15\n"},
          {"copybkg, setborders: take their arguments",
           text + Push({"\"ab\""}) + "call t, set\n" + Push({"0", "0", "20", "20", "1", "2", "3", "255"}) + "call t, setbkg\n" +
               Push({"2", "9", "9", "9", "255"}) + "call t, setborders\nnew text, u\n" + Push({"5", "5", "\"t\""}) +
               "call u, copybkg\n" + Shown("engine, getstack"),
           "int -1\n"},
          {"lock, unlock, unlocked, letall", text + Shown("t, unlocked") + "call t, unlock\n" + Shown("t, unlocked") + "call t, lock\n" +
                                                  Shown("t, unlocked") + "call t, letall\n" + Shown("t, unlocked"),
           "int 0\nint 1\nint 0\nint 1\n"},
          {"setpos, move, getpx, getcx, getex", text + Push({"\"ab\""}) + "call t, set\n" + Push({"10", "20"}) + "call t, setpos\n" +
                                                      Push({"5", "0"}) + "call t, move\n" + Shown("t, getpx") + Shown("t, getpy") +
                                                      Shown("t, getex"),
           "int 15\nint 20\nint 30\n"},
          {"setz, getz, show, hide, isvisible", text + Push({"4"}) + "call t, setz\n" + Shown("t, getz") + "call t, hide\n" +
                                                      Shown("t, isvisible"),
           "int 4\nint 0\n"},
          {"isin: on the words", text + Push({"\"ab\""}) + "call t, set\n" + Push({"100", "100"}) + "call t, setpos\n" +
                                     Push({"105", "105", "0", "0"}) + Shown("t, isin") + Push({"50", "50", "0", "0"}) + Shown("t, isin"),
           "int 1\nint 0\n"},
          {"pause, resume: no effect; letalf, letcyph turn editing on",
           text + "call t, pause\ncall t, resume\ncall t, letalf\n" + Shown("t, unlocked") + "call t, lock\ncall t, letcyph\n" +
               Shown("t, unlocked"),
           "int 1\nint 1\n"},
          {"a text keeps its bytes, whatever the font is given", text + "new string, s\nmov s, \"a\"\npush 0\npush -1\ncall s, setbyte\n" +
                                                                    "push s\ncall t, set\n" + Push({"0", "0", "0"}) +
                                                                    "call t, createtxt\ncall t, get\npop $e\npush 0\ncall $e, getbyte\ncthis out\n",
           "int -1\n"},
          {"UTF-8: each byte of a surrogate shows as a ?, a character cut short as one ?",
           text + "new string, s\nmov s, \"abc\"\n" + Push({"0", "-19"}) + "call s, setbyte\n" + Push({"1", "-96"}) +
               "call s, setbyte\n" + Push({"2", "-128"}) + "call s, setbyte\npush s\ncall t, set\n" + Push({"0", "0", "0"}) +
               "call t, createtxt\n" + Shown("t, getw") + Push({"\"???\""}) + "call t, set\ncall t, create\n" +
               Shown("t, getw") + Push({"0", "-30"}) + "call s, setbyte\n" + Push({"1", "-126"}) + "call s, setbyte\n" +
               Push({"2", "97"}) + "call s, setbyte\npush s\ncall t, set\ncall t, create\n" + Shown("t, getw") +
               Push({"\"?a\""}) + "call t, set\ncall t, create\n" + Shown("t, getw"),
           "int 18\nint 18\nint 13\nint 13\n"},
          {"font: load, getsize; setfont", "new font, f\n" + Shown("f, getsize") + Push({"\"configs/fonts/normal.ttf\"", "24"}) +
                                                "call f, load\n" + Shown("f, getsize") + text + Push({"\"f\""}) + "call t, setfont\n" +
                                                Push({"\"ab\""}) + "call t, set\n" + Push({"0", "0", "0"}) + "call t, createtxt\n" +
                                                Shown("t, getw"),
           "int 0\nint 24\nint 30\n"},
          {"font: a file that cannot be opened", "new font, f\n" + Push({"\"fonts/x.ttf\"", "12"}) + "call f, load\n",
           "TTF_OpenFont: Couldn't open fonts/x.ttf\n"},
          {"font: nor a font whose lines at that size are larger than a picture; its texts show nothing",
           "new font, f\n" + Push({"\"fonts/tall.ttf\"", "12"}) + "call f, load\n" + text + Push({"\"f\""}) +
               "call t, setfont\n" + Push({"\"ab\""}) + "call t, set\n" + Push({"0", "0", "0"}) + "call t, createtxt\n" +
               Shown("t, getw"),
           "TTF_OpenFont: fonts/tall.ttf: line height 49153 at 12 points is outside 1 to 16383\nint 0\n"},
          {"a rendered picture of the words is drawn at the text's position, not centred on its background",
           text + Push({"10", "20", "100", "40", "0", "0", "255", "255"}) + "call t, setbkg\n" + Push({"\"ab\""}) +
               "call t, set\n" + Push({"0", "255", "0"}) + "call t, createtxt\n" + Picture("left", 40, 60, 0, 0, 0, 255) +
               Picture("middle", 40, 60, 0, 0, 0, 255, 45, 0) + Picture("black", 40, 60, 0, 0, 0, 255) + Push({"\"t\""}) +
               "call left, blit\n" + Push({"\"t\""}) + "call middle, blit\n" + Push({"\"black\""}) + Shown("left, equal") +
               Push({"\"black\""}) + Shown("middle, equal"),
           "int 0\nint 1\n"},
          {"loadtxt: the colour is not remembered",
           text + Push({"\"configs/ruv_config\"", "255", "0", "0"}) + "call t, loadtxt\n" + Shown("t, getcolor", 3) +
               Push({"9", "8", "7"}) + "call t, createtxt\n" + Push({"\"configs/ruv_config\"", "255", "0", "0"}) +
               "call t, loadtxt\n" + Shown("t, getcolor", 3),
           "int 0\nint 0\nint 0\nint 9\nint 8\nint 7\n"},
          {"setfont: draws in that font until it is deleted",
           "new font, fo\n" + Push({"\"configs/fonts/normal.ttf\"", "24"}) + "call fo, load\n" + text + Push({"\"fo\""}) +
               "call t, setfont\n" + Push({"\"ab\""}) + "call t, set\n" + Push({"0", "0", "0"}) + "call t, createtxt\n" +
               Shown("t, getw") + "delete fo\ncall t, create\n" + Shown("t, getw"),
           "int 30\nint 15\n"},
      },
      {{"fonts/tall.ttf", ruvtest::CraftedFont(ruvtest::ExtremeLines())}});
}

// "button" and "menu". Presses come only from a player; moving the pointer is a script's.
TEST(ReferenceClaims, ButtonAndMenu) {
  using claims::Picture;
  using claims::Push;
  using claims::Shown;
  // Two 20 x 20 pictures at (100, 100) for the button's states, the normal one raised to z 7, and
  // an empty button b made after them.
  const std::string button = Picture("normal", 20, 20, 0, 0, 0, 255, 100, 100) + Picture("over", 20, 20, 9, 9, 9, 255, 100, 100) +
                             Push({"7"}) + "call normal, setz\nnew button, b\n";
  // Loads m.db, whose menu holds main with quit nested under it.
  const std::string menu = "new menu, m\n" + Push({"\"m.db\""}) + "call m, load\n";
  // Pushes an item name as a quoted string and prints whether the menu shows it.
  auto Visible = [](const std::string& item) { return Push({"\"" + item + "\""}) + Shown("m, isvisible"); };
  // Paging works only on an open item: the first rewind comes before show opens quit, so entry 5
  // is still visible after it; the second, on the open item, hides 3 and shows Next, and next then
  // shows Previous. rewind 2, below 3, turns paging off and leaves the items shown as they were.
  // Vector files start with their count, as items.vec starts with 4 and long.vec with 7. The
  // selector claim's second message has no line end, so the value printed after it joins the same
  // line.
  claims::RunSection(
      {
          {"a new button is disabled; set enables it; getimg",
           button + Shown("b, disabled") + Shown("b, getimg") + Push({"\"normal\"", "\"over\"", "\"null\""}) + "call b, set\n" +
               Shown("b, disabled") + Shown("b, getimg"),
           "int 1\nstring null\nint 0\nstring normal\n"},
          {"enable, disable, hide (and enables it), show",
           button + Push({"\"normal\"", "\"null\"", "\"null\""}) + "call b, setan\ncall b, disable\n" + Shown("b, disabled") +
               "call b, enable\n" + Shown("b, disabled") + "call b, disable\ncall b, hide\n" + Shown("b, disabled") +
               Shown("normal, isvisible") + "call b, show\n" + Shown("normal, isvisible"),
           "int 1\nint 0\nint 0\nint 0\nint 1\n"},
          {"setrect enables; setpos moves the pictures",
           button + Push({"0", "0", "10", "10"}) + "call b, setrect\n" + Shown("b, disabled") + "new button, c\n" +
               Push({"\"normal\"", "\"null\"", "\"null\""}) + "call c, set\n" + Push({"300", "200"}) + "call c, setpos\n" +
               Shown("normal, getpos", 2),
           "int 0\nint 300\nint 200\n"},
          {"setflags, setmouse, setcursorpos, pause, resume: take their arguments",
           button + Push({"\"normal\"", "\"null\"", "\"null\""}) + "call b, set\n" + Push({"0", "0"}) + "call b, setflags\n" +
               Push({"\"over\""}) + "call b, setmouse\n" + Push({"\"null\""}) + "call b, setmouse\n" + Push({"3", "3"}) +
               "call b, setcursorpos\ncall b, pause\ncall b, resume\n" + Shown("engine, getstack"),
           "int -1\n"},
          {"menu: load; show -1 shows; isvisible; hide -1", menu + Push({"-1"}) + Shown("m, isvisible") + Push({"-1"}) +
                                                             "call m, show\n" + Push({"-1"}) + Shown("m, isvisible") +
                                                             Push({"-1"}) + "call m, hide\n" + Push({"-1"}) + Shown("m, isvisible"),
           "int 1\nint 1\nint 0\n"},
          {"menu: show a name opens the way to it; isvissub; hide 0 closes every submenu",
           menu + Push({"\"quit\""}) + Shown("m, isvisible") + Push({"\"quit\""}) + "call m, show\n" + Push({"\"quit\""}) +
               Shown("m, isvisible") + Push({"\"main\""}) + Shown("m, isvissub") + Push({"0"}) + "call m, hide\n" +
               Push({"\"quit\""}) + Shown("m, isvisible"),
           "int 0\nint 1\nint 1\nint 0\n"},
          {"menu: isin, getcheckedname, getcheckedtxt, on",
           menu + Shown("m, getcheckedname") + Push({"25", "30", "1", "0"}) + Shown("m, isin") + Shown("m, getcheckedname") +
               Shown("m, getcheckedtxt") + Push({"\"main\""}) + Shown("m, on") + Push({"5", "5", "1", "0"}) + Shown("m, isin"),
           "string \nint 1\nstring main\nstring Menu top\nint 1\nint 0\n"},
          {"menu: move, setz, getz, getid", menu + Push({"5", "0"}) + "call m, move\n" + Push({"30", "30", "1", "0"}) +
                                                 Shown("m, isin") + Push({"9"}) + "call m, setz\n" + Shown("m, getz") + Shown("m, getid"),
           "int 1\nint 9\nint 9\n"},
          {"menu: addback gives an item a submenu from a list; rewind, next, prev",
           menu + Push({"\"quit\"", "\"items.vec\""}) + "call m, addback\n" + Push({"\"quit\""}) + "call m, show\n" +
               Push({"\"1\""}) + "call m, show\n" + Push({"\"1\""}) + Shown("m, isvisible") + Push({"\"quit\"", "3"}) +
               "call m, rewind\n" + Push({"\"quit\""}) + "call m, next\n" + Push({"\"quit\""}) + "call m, prev\n",
           "int 1\n"},
          {"menu: rewind pages an open item only, page size items with Previous and Next; next and prev move one "
           "entry; less than 3 turns paging off and the items shown stay",
           menu + Push({"\"quit\"", "\"long.vec\""}) + "call m, addback\n" + Push({"\"quit\"", "3"}) + "call m, rewind\n" +
               Push({"\"1\""}) + "call m, show\n" + Visible("5") + Push({"\"quit\"", "3"}) + "call m, rewind\n" + Visible("3") +
               Visible("2") + Visible("Next") + Push({"\"quit\""}) + "call m, next\n" + Visible("Previous") + Visible("2") +
               Visible("3") + Push({"\"quit\""}) + "call m, next\n" + Visible("Next") + Visible("5") + Push({"\"quit\""}) +
               "call m, prev\n" + Visible("5") + Visible("3") + Push({"\"quit\"", "2"}) + "call m, rewind\n" +
               Push({"\"quit\""}) + "call m, next\n" + Visible("3") + Visible("Next"),
           "int 1\nint 0\nint 1\nint 1\nint 1\nint 0\nint 1\nint 0\nint 1\nint 0\nint 1\nint 1\nint 1\n"},
          {"menu: addfront puts each entry in front",
           menu + Push({"\"quit\"", "\"items.vec\""}) + "call m, addfront\n" + Push({"\"quit\""}) + "call m, show\n" +
               Push({"\"2\""}) + "call m, show\n" + Push({"\"2\""}) + Shown("m, isvisible"),
           "int 1\n"},
          {"menu: each list names its entries from 1 again: getcheckedname answers 1 for both, getcheckedtxt tells them apart",
           menu + Push({"\"quit\"", "\"items.vec\""}) + "call m, addback\n" + Push({"\"quit\"", "\"long.vec\""}) +
               "call m, addback\n" + Push({"\"quit\""}) + "call m, show\n" + Push({"160", "60", "1", "0"}) + Shown("m, isin") +
               Shown("m, getcheckedname") + Shown("m, getcheckedtxt") + Push({"160", "125", "1", "0"}) + Shown("m, isin") +
               Shown("m, getcheckedname") + Shown("m, getcheckedtxt") + Push({"\"1\""}) + Shown("m, on"),
           "int 1\nstring 1\nstring first\nint 1\nstring 1\nstring a\nint 1\n"},
          {"menu: a tag-tree document's nodes may stand side by side at the top",
           "new menu, s\n" + Push({"\"side.db\""}) + "call s, load\n" + Push({"25", "30", "1", "0"}) + Shown("s, isin") +
               Shown("s, getcheckedname"),
           "int 1\nstring main\n"},
          {"menu: load of a description not read whole prints \"menu description NAME is incomplete: \" and why, and builds "
           "what was read",
           "new menu, s\n" + Push({"\"cut.db\""}) + "call s, load\n" + Push({"25", "30", "1", "0"}) + Shown("s, isin"),
           "\nmenu description cut.db is incomplete: the file ends early\nint 1\n"},
          {"menu: a .db list not read whole prints \"menu item list NAME is incomplete: \" and why, and gives the entries read",
           menu + Push({"\"quit\"", "\"list.db\""}) + "call m, addback\n" + Push({"\"quit\""}) + "call m, show\n" +
               Push({"\"1\""}) + Shown("m, isvisible"),
           "\nmenu item list list.db is incomplete: text outside its nodes\nint 1\n"},
          {"menu: pause and resume change nothing", menu + "call m, pause\n" + Push({"25", "30", "1", "0"}) + Shown("m, isin") +
                                                         "call m, resume\n",
           "int 1\n"},
          {"menu: another number as a selector prints and does nothing; isvisible pushes nothing",
           menu + Push({"5"}) + "call m, show\n" + Push({"5"}) + "call m, isvisible\n" + Shown("engine, getstack"),
           "\nmenu:show forbidden argument :5\nmenu:isvisible forbidden argument :5int -1\n"},
      },
      {{"m.db",
        "<menu_file>\n\t<size> 130 32 </size>\n\t<menu> 20 20 right\n\t\t<main> Menu_top bottom bottom\n\t\t\t<quit> Quit right "
        "bottom\n\t\t\t</quit>\n\t\t</main>\n\t</menu>\n</menu_file>\n"},
       {"items.vec", "4\nright\nbottom\nfirst\nsecond\n"},
       {"side.db", "<size> 130 32 </size>\n<menu> 20 20 right\n\t<main> Menu_top bottom bottom\n\t</main>\n</menu>\n"},
       {"cut.db", "<menu_file>\n\t<size> 130 32 </size>\n\t<menu> 20 20 right\n\t\t<main> Menu_top bottom bottom\n\t\t</main>\n"},
       {"list.db", "<submenu> right </submenu>\n<submenu> bottom </submenu>\n<submenu> first </submenu>\nsecond\n"},
       {"long.vec", "7\nright\nbottom\na\nb\nc\nd\ne\n"}});
}

// "timer" and "snd". Timers here count frames, so that what they do does not hang on time.
TEST(ReferenceClaims, TimerAndSnd) {
  using claims::Push;
  using claims::Shown;
  // Loads beep.wav, a short WAV made by MakeWav, as the snd s.
  const std::string sound = "new snd, s\n" + Push({"\"beep.wav\""}) + "call s, load\n";
  // Timers count frames here. gettick worked through: settick 5 and play give 0; settick 3 during
  // the play gives 3 - 5 = -2 while five periods are still left; each tick leaves one fewer, so
  // the answers run -1, 0, 1, 2 and 3 at onfinish. beep.ogg holds WAV bytes, so only the content
  // decides the format; slow.wav is a WAV at rate 8 that the format claim expects to be refused.
  claims::RunSection(
      {
          {"setdelay, delay, getdelay; settick and setcycle ignore 0; gettick before play is the count",
           "new timer, t\n" + Shown("t, gettick") + Push({"250"}) + "call t, setdelay\n" + Shown("t, getdelay") + Push({"40"}) +
               "call t, delay\n" + Shown("t, getdelay") + Push({"4"}) + "call t, settick\n" + Push({"0"}) + "call t, settick\n" +
               Shown("t, gettick") + Push({"0"}) + "call t, setcycle\n" + Shown("t, isplaying"),
           "int 1\nint 250\nint 40\nint 4\nint 0\n"},
          {"timer and snd: isplaying is 1 while paused",
           "new timer, t\n" + Push({"1000"}) + "call t, setdelay\ncall t, play\ncall t, pause\n" + Shown("t, isplaying") +
               sound + "call s, playloop\ncall s, pause\n" + Shown("s, isplaying") + "push 0\ncall s, stop\n",
           "int 1\nint 1\n"},
          {"play: onstart, ontick after every period but the last, onfinish after the last; gettick",
           "new timer, t\n" + Push({"1"}) + "call t, setcycle\n" + Push({"3"}) + "call t, settick\n" +
               "push \"onstart\"\npush \"started\"\ncall t, addmethod\npush \"ontick\"\npush \"ticked\"\ncall t, addmethod\n"
               "push \"onfinish\"\npush \"finished\"\ncall t, addmethod\ncall t, play\n"
               "@methods\n"
               "method started\npush \"start\"\ncthis out\nend method\n"
               "method ticked\ncall t, gettick\ncthis out\nend method\n"
               "method finished\ncall t, gettick\ncthis out\ncall t, isplaying\ncthis out\npush \"NEXT\"\ncall gameapi, play\nend method\n",
           "string start\nint 1\nint 2\nint 3\nint 0\n"},
          {"gettick: the settick count less the periods left; settick during a play changes the answer, not the periods left",
           "new timer, t\n" + Push({"1"}) + "call t, setcycle\n" + Push({"5"}) + "call t, settick\n" +
               "push \"ontick\"\npush \"ticked\"\ncall t, addmethod\npush \"onfinish\"\npush \"finished\"\ncall t, addmethod\n"
               "call t, play\n" + Shown("t, gettick") + Push({"3"}) + "call t, settick\n" + Shown("t, gettick") +
               "@methods\n"
               "method ticked\ncall t, gettick\ncthis out\nend method\n"
               "method finished\ncall t, gettick\ncthis out\npush \"NEXT\"\ncall gameapi, play\nend method\n",
           "int 0\nint -2\nint -1\nint 0\nint 1\nint 2\nint 3\n"},
          {"stop: non-zero fire raises onfinish; isplaying",
           "new timer, t\n" + Push({"1000"}) + "call t, setdelay\npush \"onfinish\"\npush \"finished\"\ncall t, addmethod\n"
               "call t, play\n" + Shown("t, isplaying") + "push 0\ncall t, stop\n" + Shown("t, isplaying") +
               "call t, play\npush 1\ncall t, stop\n@methods\nmethod finished\npush \"finish\"\ncthis out\nend method\n",
           "int 1\nint 0\nstring finish\n"},
          {"pause, resume: a paused timer does not count",
           "new timer, t\n" + Push({"1"}) + "call t, setcycle\n" + Push({"2"}) + "call t, settick\ncall t, play\ncall t, pause\n"
               "new timer, w\n" + Push({"1"}) + "call w, setcycle\n" + Push({"3"}) + "call w, settick\n"
               "push \"onfinish\"\npush \"waited\"\ncall w, addmethod\ncall w, play\n"
               "@methods\nmethod waited\ncall t, gettick\ncthis out\ncall t, resume\npush \"NEXT\"\ncall gameapi, play\nend method\n",
           "int 0\n"},
          {"snd: load, loaded, getvol (100 at first), setvol keeps any value, changevol is not stored",
           "new snd, n\n" + Shown("n, loaded") + sound + Shown("s, loaded") + Shown("s, getvol") + Push({"150"}) + "call s, setvol\n" +
               Shown("s, getvol") + Push({"-5"}) + "call s, setvol\n" + Shown("s, getvol") + Push({"50"}) + "call s, changevol\n" +
               Shown("s, getvol"),
           "int 0\nint 1\nint 100\nint 150\nint -5\nint -5\n"},
          {"snd: loaded with the file read at play", "new snd, s\n" + Push({"0", "0"}) + "call s, setstartstopflag\n" +
                                                         Push({"\"beep.wav\""}) + "call s, load\n" + Shown("s, loaded"),
           "int 1\n"},
          {"snd: setstartstopflag 1, 1 plays once; then loaded is 0 and play is silent until the next load",
           "new snd, s\n" + Push({"1", "1"}) + "call s, setstartstopflag\n" + Push({"\"beep.wav\""}) + "call s, load\n" +
               "push \"onfinish\"\npush \"finished\"\ncall s, addmethod\ncall s, play\n@methods\n"
               "method finished\ncall s, loaded\ncthis out\ncall s, play\ncall s, isplaying\ncthis out\n"
               "push \"beep.wav\"\ncall s, load\ncall s, loaded\ncthis out\npush \"NEXT\"\ncall gameapi, play\nend method\n",
           "int 0\nint 0\nint 1\n"},
          {"snd: play raises onstart; isplaying; stop 1 raises onfinish in the same frame when the frame has not yet delivered its sounds",
           sound + "push \"onstart\"\npush \"started\"\ncall s, addmethod\npush \"onfinish\"\npush \"finished\"\ncall s, addmethod\n"
                   "new timer, t\npush 1\ncall t, setcycle\npush \"onfinish\"\npush \"stopping\"\ncall t, addmethod\ncall s, playloop\n"
                   "call t, play\n"
                   "@methods\n"
                   "method started\npush \"start\"\ncthis out\nend method\n"
                   "method stopping\ncall s, isplaying\ncthis out\ncall engine, getticks\npop $e\npush 1\ncall s, stop\nend method\n"
                   "method finished\npush \"finish\"\ncthis out\ncall s, isplaying\ncthis out\npush \"NEXT\"\ncall gameapi, play\nend method\n",
           "string start\nint 1\nstring finish\nint 0\n"},
          {"snd: playif plays once unless playing; pause, resume; loop has no effect",
           sound + "call s, playloop\ncall s, playif\n" + Shown("s, isplaying") + "call s, pause\ncall s, resume\ncall s, loop\n" +
               "push 0\ncall s, stop\n" + Shown("s, isplaying"),
           "int 1\nint 0\n"},
          {"snd: WAV and Ogg Vorbis are read by their bytes; another format, or a header the mixer cannot take safely, is a file that cannot be read",
           "new snd, a\n" + Push({"\"beep.ogg\""}) + "call a, load\n" + Shown("a, loaded") + "new snd, b\n" + Push({"\"slow.wav\""}) +
               "call b, load\n" + Shown("b, loaded") + "call b, playloop\n" + Shown("b, isplaying") + "new snd, c\n" +
               Push({"\"tune.mid\""}) + "call c, load\n" + Shown("c, loaded"),
           "int 1\nint 0\nint 0\nint 0\n"},
          {"snd: AIFF, VOC and FLAC are sound effects too; MP3 and MIDI are not",
           [] {
             std::string script;
             // Makes one sound per file, its name the file name after its first five characters:
             // beep.aiff gives aiff and tune.mid gives mid; each is loaded and its loaded answer
             // printed, one int per file in order.
             for (const char* file : {"beep.aiff", "beep.voc", "beep.flac", "beep.mp3", "tune.mid"})
               script += "new snd, " + std::string(file).substr(5) + "\n" + Push({"\"" + std::string(file) + "\""}) +
                         "call " + std::string(file).substr(5) + ", load\n" + Shown(std::string(file).substr(5) + ", loaded");
             return script;
           }(),
           "int 1\nint 1\nint 1\nint 0\nint 0\n"},
      },
      {{"beep.wav", ruvtest::MakeWav(50)},
       {"beep.ogg", ruvtest::MakeWav(50)},
       {"slow.wav", ruvtest::MakeWavBytes([] {
          // A WAV spec at its defaults but for a rate of 8, shared with the claim that expects it
          // to be refused.
          ruvtest::WavSpec eightHertz;
          eightHertz.rate = 8;
          return eightHertz;
        }())},
       {"tune.mid", std::string("MThd\0\0\0\x06\0\0\0\x01\0\x60MTrk\0\0\0\x04\0\xff\x2f\0", 26)},
       {"beep.aiff", ruvtest::AiffBytes(2, 2205, 16, 44100)},
       {"beep.voc", ruvtest::VocBytes(ruvtest::VocSound(0xA6, 2000) + std::string(1, '\0'))},
       {"beep.flac", ruvtest::FlacBytes(3)},
       {"beep.mp3", ruvtest::MpegFrame(ruvtest::kMp3Stereo44100, ruvtest::kMp3Stereo44100Length) +
                        ruvtest::MpegFrame(ruvtest::kMp3Stereo44100, ruvtest::kMp3Stereo44100Length)}});
}

// "path": building, walking and the points. The graph: 0 (100, 100) - 1 (140, 100) -
// 2 (160, 100), and 3 (300, 300) alone in region 5.
TEST(ReferenceClaims, Path) {
  using claims::Push;
  using claims::Shown;
  // The two 10s and the 5.0 after the file are steps and speed, as the build claim below varies
  // them; the last argument is 0 throughout.
  const std::string build = "new path, w\n" + Push({"\"line.ptf\"", "10", "10", "5.0", "0"}) + "call w, build\n";
  // Links the character standing at point 0 to w, so goto (160, 100) has a walk over points 1 and
  // 2.
  const std::string walker = "new anima, man\n" + Push({"\"man.zrv\""}) + "call man, load\n" + Push({"100", "100"}) +
                             "call man, setpos\n" + Push({"\"man\""}) + "call w, linkanima\n";
  // length worked through: the walk starts at point 0 (100, 100); the points after it are 1 (140,
  // 100) and 2 (160, 100), whose distances to the end are 20 and 0, summing to 20, and asking the
  // length ends the walk, so iswalking then answers 0. A goal at point 3, which has no link, gives
  // -1. cut.ptf ends after its first link, and side.ptf has carriage returns before some line ends
  // with its nodes side by side at the top.
  claims::RunSection(
      {
          {"build from a walk-graph file; getxver, getyver (0 when no such point); getbyname",
           build + Push({"1"}) + Shown("w, getxver") + Push({"1"}) + Shown("w, getyver") + Push({"9"}) + Shown("w, getxver") +
               Push({"5"}) + Shown("w, getbyname") + Push({"7"}) + Shown("w, getbyname"),
           "int 140\nint 100\nint 0\nint 3\nint -1\n"},
          {"build: a file that cannot be read gives an empty graph, silently; goto then -1",
           "new path, w\n" + Push({"\"nothere.ptf\"", "10", "10", "5.0", "0"}) + "call w, build\n" + walker + Push({"160", "100"}) +
               Shown("w, goto"),
           "int -1\n"},
          {"build: a walk-graph file read in part prints \"walk graph NAME is incomplete: \", how much was read and what was "
           "wrong; the points read are there. A file whose nodes stand side by side at the top is read whole",
           "new path, w\n" + Push({"\"cut.ptf\"", "10", "10", "5.0", "0"}) + "call w, build\n" + Push({"1"}) + Shown("w, getxver") +
               Push({"\"side.ptf\"", "10", "10", "5.0", "0"}) + "call w, build\n" + Push({"2"}) + Shown("w, getxver"),
           "\nwalk graph cut.ptf is incomplete: read 2 points and 1 link, the file ends early\nint 140\nint 160\n"},
          {"shift moves every point; setpos is an offset answered by getposx",
           build + Push({"10", "0"}) + "call w, shift\n" + Push({"1"}) + Shown("w, getxver") + Push({"5", "6"}) + "call w, setpos\n" +
               Shown("w, getposx") + Shown("w, getpx") + Shown("w, getposy") + Push({"1", "1"}) + "call w, move\n" + Shown("w, getpy"),
           "int 150\nint 5\nint 5\nint 6\nint 7\n"},
          {"isenabled, disable, enable; nothing pushed for a region no point has",
           build + Push({"5"}) + Shown("w, isenabled") + Push({"5"}) + "call w, disable\n" + Push({"5"}) + Shown("w, isenabled") +
               Push({"5"}) + "call w, enable\n" + Push({"5"}) + Shown("w, isenabled") + Push({"8"}) + "call w, isenabled\n" +
               Shown("engine, getstack"),
           "int 1\nint 0\nint 1\nint -1\n"},
          {"iswayto; length: the sum over the points after the start of each one's distance to the end; it ends a walk",
           build + walker + Push({"160", "100"}) + Shown("w, iswayto") + Push({"160", "100"}) + Shown("w, goto") +
               Push({"160", "100"}) + Shown("w, length") + Shown("w, iswalking") + Push({"300", "300"}) + Shown("w, length"),
           "int 1\nint 0\nreal 20\nint 0\nreal -1\n"},
          {"copy: the named path's graph", build + "new path, v\n" + Push({"\"w\"", "2.0"}) + "call v, copy\n" + Push({"2"}) +
                                               Shown("v, getxver"),
           "int 160\n"},
          {"setbase, getbase, letturn, canturn, setmovetype, getmovetype, vecdir",
           build + Shown("w, getbase") + Push({"\"run\""}) + "call w, setbase\n" + Shown("w, getbase") + Push({"1"}) +
               "call w, letturn\n" + Shown("w, canturn") + Push({"10", "0"}) + Shown("w, vecdir") + Push({"0", "-10"}) +
               Shown("w, vecdir") + Push({"1"}) + "call w, setmovetype\n" + Shown("w, getmovetype") + Push({"0", "-10"}) +
               Shown("w, vecdir"),
           "string go\nstring run\nint 1\nstring rr\nstring uu\nint 1\nstring ll\n"},
          {"getidpath: always -1", build + Push({"1", "2"}) + Shown("w, getidpath"), "int -1\n"},
          {"goto: 0, a walk with onvisit at every point and onfinish at the end; the walk's points; stand",
           build + walker + "push \"onvisit\"\npush \"visited\"\ncall w, addmethod\npush \"onfinish\"\npush \"arrived\"\n"
                            "call w, addmethod\n" + Push({"160", "100"}) + Shown("w, goto") + Shown("w, iswalking") +
               Shown("w, getidgo") + Shown("w, getidgopath") + Push({"1"}) + Shown("w, getgover") +
               "@methods\n"
               "method visited\npush \"visit\"\ncthis out\nend method\n"
               "method arrived_points\ncall w, getidan\ncthis out\ncall w, getidan2\ncthis out\ncall w, getidanpath\ncthis out\n"
               "call w, getidan2path\ncthis out\npush 1\ncall w, getanver\ncthis out\npush 2\npush 1\npush -1\n"
               "call w, getfromver\ncthis out\nend method\n"
               "method arrived\npush \"arrived\"\ncthis out\ncall w, iswalking\ncthis out\ncall man, getposx\ncthis out\ncthis arrived_points\n"
               "call w, stand\ncall man, actionname\ncthis out\n"
               "push \"NEXT\"\ncall gameapi, play\nend method\n",
           "int 0\nint 1\nint 2\nint 0\nint 1\nstring visit\nstring visit\nstring visit\nstring arrived\nint 0\nint 160\n"
           "int 1\nint 2\nint 0\nint 0\nint -1\nint -1\nstring standrr\n"},
          {"getanver: n steps on from the walker's point, -1 for 0; getgover: n steps before the end, -1 from the walker's point",
           build + walker + Push({"160", "100"}) + "call w, goto\npop $e\n" + Push({"0"}) + Shown("w, getanver") + Push({"1"}) +
               Shown("w, getanver") + Push({"2"}) + Shown("w, getanver") + Push({"0"}) + Shown("w, getgover") + Push({"1"}) +
               Shown("w, getgover") + Push({"2"}) + Shown("w, getgover"),
           "int -1\nint 1\nint 2\nint 2\nint 1\nint -1\n"},
          {"stop with 1 raises onfinish",
           build + walker + "push \"onfinish\"\npush \"arrived\"\ncall w, addmethod\n" + Push({"160", "100"}) +
               Shown("w, goto") + "push 1\ncall w, stop\n" + Shown("w, iswalking") +
               "@methods\nmethod arrived\npush \"finish\"\ncthis out\nend method\n",
           "int 0\nstring finish\nint 0\n"},
          {"build: steps from 1 to the screen's width and height, ends included; a speed above 0 and below the screen's height, "
           "ends excluded (800 x 600)",
           [] {
             std::string script = "new path, w\n";
             // Each argument set is split at its first and last comma: 10,10,599.9 gives 10, 10
             // and 599.9, pushed after the file name and before the 0. Every build reuses the path
             // w; a refused one leaves no point 1, so getxver answers 0 even after a good build
             // before it, while an accepted one answers 140.
             for (const char* args : {"800,600,5.0", "801,10,5.0", "10,601,5.0", "0,10,5.0", "10,0,5.0", "10,10,599.9",
                                      "10,10,600.0", "10,10,0.0", "10,10,0.001"}) {
               std::string list = args;
               const size_t a = list.find(','), b = list.rfind(',');
               script += Push({"\"line.ptf\"", list.substr(0, a), list.substr(a + 1, b - a - 1), list.substr(b + 1), "0"}) +
                         "call w, build\n" + Push({"1"}) + Shown("w, getxver");
             }
             return script;
           }(),
           "int 140\nint 0\nint 0\nint 0\nint 0\nint 140\nint 0\nint 0\nint 140\n"},
          {"build and copy let go of the character linked before them: goto -1 until linkanima",
           "new path, w\n" + walker + Push({"\"line.ptf\"", "10", "10", "5.0", "0"}) + "call w, build\n" +
               Push({"160", "100"}) + Shown("w, goto") + Push({"\"man\""}) + "call w, linkanima\n" +
               Push({"160", "100"}) + Shown("w, goto") + "push 0\ncall w, stop\nnew path, v\n" + Push({"\"man\""}) +
               "call v, linkanima\n" + Push({"\"w\"", "2.0"}) + "call v, copy\n" + Push({"160", "100"}) + Shown("v, goto"),
           "int -1\nint 0\nint -1\n"},
          {"build: a walk under way stops where it is, without onfinish, the character showing its walking action",
           build + walker + "push \"onfinish\"\npush \"arrived\"\ncall w, addmethod\n" + Push({"160", "100"}) + Shown("w, goto") +
               "new timer, t\n" + Push({"2"}) + "call t, setcycle\npush \"onfinish\"\npush \"rebuild\"\ncall t, addmethod\n"
               "call t, play\n"
               "@methods\n"
               "method arrived\npush \"finish\"\ncthis out\nend method\n"
               "method rebuild\ncall man, getposx\npop $e\n" + Push({"\"line.ptf\"", "10", "10", "5.0", "0"}) +
               "call w, build\n" + Shown("w, iswalking") + Push({"4"}) + "call t, setcycle\npush \"onfinish\"\n"
               "push \"later\"\ncall t, addmethod\ncall t, play\nend method\n"
               "method later\ncall man, getposx\npop $a\ncmp $e, $a\nje @same\npush \"moved\"\ncthis out\n@same:\n"
               "call man, actionname\ncthis out\npush -1\ncall man, isplaying\ncthis out\npush \"NEXT\"\ncall gameapi, play\nend method\n",
           "int 0\nint 0\nstring gorr\nint 3\n"},
          {"turn: one eighth a frame, then onfinish; a text that is none of the eight counts as lu",
           build + walker + Push({"\"standrr\""}) + "call man, play\npush \"onfinish\"\npush \"turned\"\ncall w, addmethod\n" +
               Push({"\"dd\""}) + "call w, turn\n" + Shown("w, iswalking") +
               "@methods\n"
               "method turned\ncall w, stand\ncall man, actionname\ncthis out\ncall man, actionname\npop $e\ncmp $e, \"standlu\"\n"
               "je @done\npush \"xx\"\ncall w, turn\nret\n@done:\ncall w, iswalking\ncthis out\npush \"NEXT\"\ncall gameapi, play\n"
               "end method\n",
           "int 1\nstring standdd\nstring standlu\nint 0\n"},
          {"turn: without the action a step needs, the turn never ends until stop",
           build + "new anima, man\n" + Push({"\"nolu.zrv\""}) + "call man, load\n" + Push({"\"standrr\""}) + "call man, play\n" +
               Push({"\"man\""}) + "call w, linkanima\n" + Push({"\"lu\""}) + "call w, turn\nnew timer, t\n" + Push({"20"}) +
               "call t, setcycle\npush \"onfinish\"\npush \"later\"\ncall t, addmethod\ncall t, play\n"
               "@methods\n"
               "method later\ncall w, iswalking\ncthis out\ncall man, actionname\ncthis out\npush 0\ncall w, stop\n"
               "call w, iswalking\ncthis out\npush \"NEXT\"\ncall gameapi, play\nend method\n",
           "int 1\nstring standuu\nint 0\n"},
          {"setanstep, setzsize, setscalepower, linkfilter, scalean, unlinkfilter, dotcolor, excludev, unlinkanima: take their arguments",
           build + walker + Push({"2.0"}) + "call w, setanstep\n" + Push({"100.0"}) + "call w, setzsize\n" + Push({"0.5"}) +
               "call w, setscalepower\ncall w, linkfilter\ncall w, scalean\ncall w, unlinkfilter\n" + Push({"1", "2", "3"}) +
               "call w, dotcolor\n" + Push({"2"}) + "call w, excludev\ncall w, unlinkanima\n" + Shown("engine, getstack"),
           "int -1\n"},
      },
      {{"line.ptf", LineGraph()},
       {"man.zrv", WalkerDescription()},
       {"nolu.zrv", WalkerDescription("standlu")},
       {"cut.ptf", "<graph> 4 </graph>\n<vertex>\n<v> 0 100 100 0 0 </v>\n<v> 1 140 100 0 0 </v>\n</vertex>\n<edge>\n<e> 0 1 </e>\n"},
       {"side.ptf", "<graph> 4 </graph>\r\n<vertex>\n<v> 2 160 100 0 0 </v>\n</vertex>\r\n<edge>\n</edge>\n"}});
}

// "filter": turning, zooming, opacity and layers, seen through the linked picture's size and
// through `blitscreen`, which draws the scene as it is drawn.
TEST(ReferenceClaims, Filter) {
  using claims::Picture;
  using claims::Push;
  using claims::Shown;
  // A 10 x 6 red picture at (100, 100) linked to filter f; a zoom of 2 then makes p's own width
  // 20.
  const std::string linked = Picture("p", 10, 6, 200, 0, 0, 255, 100, 100) + "new filter, f\n" + Push({"\"p\""}) + "call f, link\n";
  // The scene drawn into a picture "shot" (made first, so drawn under), then its colour at (x, y).
  auto shotAt = [&](const std::string& x, const std::string& y) {
    // Recreates shot black at 400 x 300 each time, so nothing drawn into it earlier remains, draws
    // the scene into it with blitscreen and prints the four components at (x, y).
    return Push({"400", "300", "0", "0", "0", "255"}) + "call shot, create\ncall shot, blitscreen\n" + "push " + x + "\npush " + y + "\n" + Shown("shot, getrgba", 4);
  };
  // Claims that use shotAt put shot at the very start of their snippet, before linked, and z -10
  // keeps it under what they make.
  const std::string shot = Picture("shot", 400, 300, 0, 0, 0, 255) + "push -10\ncall shot, setz\n";
  // Opacity worked through on red 200 over black: 300 draws it opaque (200), -5 draws nothing (0),
  // and 128 gives 100, about 200 x 128 / 255. setlevel compares each pixel's brightness, cut to a
  // whole number, with the level: grey 101 is not above 100 and shows black, grey 102 shows white.
  // A 4 x 4 layer at (100, 100) covers (101, 101) but not (108, 101), where p's red shows. After
  // delete f, p's width is back to 10.
  claims::RunSection({
      {"setangle, setrotate, rotate adds, getangle", linked + Push({"30.0"}) + "call f, setangle\n" + Push({"15.0"}) +
                                                         "call f, rotate\n" + Shown("f, getangle") + Push({"5.0"}) +
                                                         "call f, setrotate\n" + Shown("f, getangle"),
       "real 45\nreal 5\n"},
      {"setzoom, setzoomxy, getzoomx, getzoomy; the linked picture's size is the filtered one",
       linked + Push({"2.0"}) + "call f, setzoom\n" + Shown("f, getzoomx") + Shown("p, getw") + Shown("f, getw") +
           Push({"1.0", "0.5"}) + "call f, setzoomxy\n" + Shown("f, getzoomy") + Shown("f, geth"),
       "real 2\nint 20\nint 20\nreal 0.5\nint 3\n"},
      {"setanglezoom, setanglezoomxy, rotatezoom, rotatezoomxy",
       linked + Push({"10.0", "2.0"}) + "call f, setanglezoom\n" + Push({"5.0", "3.0"}) + "call f, rotatezoom\n" +
           Shown("f, getangle") + Shown("f, getzoomx") + Push({"0.0", "1.0", "2.0"}) + "call f, setanglezoomxy\n" +
           Push({"1.0", "4.0", "4.0"}) + "call f, rotatezoomxy\n" + Shown("f, getangle") + Shown("f, getzoomy"),
       "real 15\nreal 3\nreal 1\nreal 4\n"},
      {"normal: angle 0, zoom 1", linked + Push({"10.0", "2.0"}) + "call f, setanglezoom\ncall f, normal\n" + Shown("f, getangle") +
                                      Shown("f, getzoomx"),
       "real 0\nreal 1\n"},
      {"unlink: lets it go, the transform is reset; isin 0 when not linked",
       linked + Push({"2.0"}) + "call f, setzoom\ncall f, unlink\n" + Shown("p, getw") + Shown("f, getzoomx") +
           Push({"101", "101", "0", "0"}) + Shown("f, isin"),
       "int 10\nreal 1\nint 0\n"},
      {"isin: the hit test of the filtered picture", linked + Push({"2.0"}) + "call f, setzoom\n" + Push({"0"}) +
                                                          "call f, setpivottype\n" + Shown("f, getpx") + Push({"96", "98", "0", "0"}) +
                                                          Shown("f, isin"),
       "int 95\nint 1\n"},
      {"setopacity keeps any value: 255 and above draw opaque, 0 and below nothing",
       shot + linked + Push({"300"}) + "call f, setopacity\n" + Shown("f, getopacity") + shotAt("101", "101") + Push({"-5"}) +
           "call f, setopacity\n" + Shown("f, getopacity") + shotAt("101", "101") + Push({"128"}) + "call f, setopacity\n" +
           shotAt("101", "101"),
       "int 300\nint 200\nint 0\nint 0\nint 255\nint -5\nint 0\nint 0\nint 0\nint 255\nint 100\nint 0\nint 0\nint 255\n"},
      {"setlevel: white where the brightness cut to a whole number is above the level; grey 101 counts as 100",
       shot + Picture("g1", 4, 4, 101, 101, 101, 255, 100, 100) + Picture("g2", 4, 4, 102, 102, 102, 255, 200, 100) +
           "new filter, f1\n" + Push({"\"g1\""}) + "call f1, link\n" + Push({"100"}) + "call f1, setlevel\nnew filter, f2\n" +
           Push({"\"g2\""}) + "call f2, link\n" + Push({"100"}) + "call f2, setlevel\n" + shotAt("101", "101") +
           shotAt("201", "101"),
       "int 0\nint 0\nint 0\nint 255\nint 255\nint 255\nint 255\nint 255\n"},
      {"getlevel: -1 before any; setlevel: white where brighter", linked + Shown("f, getlevel") + Push({"50"}) + "call f, setlevel\n" +
                                                                      Shown("f, getlevel"),
       "int -1\nint 50\n"},
      {"blend, mask, umask, lineardodge, loupe, removeblend, removeallblend, setmaskalpha, setsmooth, reversexy, setrotpoint: take their arguments",
       linked + Picture("layer", 4, 4, 0, 0, 255, 255, 100, 100) + Push({"\"layer\""}) + "call f, blend\n" + Push({"\"layer\""}) +
           "call f, mask\n" + Push({"\"layer\""}) + "call f, umask\n" + Push({"\"layer\""}) + "call f, lineardodge\n" +
           Push({"\"layer\""}) + "call f, loupe\n" + Push({"\"layer\""}) + "call f, removeblend\ncall f, removeallblend\n" +
           Push({"1"}) + "call f, setmaskalpha\n" + Push({"0"}) + "call f, setsmooth\n" + Push({"1", "0"}) + "call f, reversexy\n" +
           Push({"3", "3"}) + "call f, setrotpoint\n",
       ""},
      {"blend: a layer drawn over the picture where it is not transparent",
       shot + linked + Picture("layer", 4, 4, 0, 0, 255, 255, 100, 100) + "call layer, hide\n" + Push({"\"layer\""}) +
           "call f, blend\n" + shotAt("101", "101") + shotAt("108", "101"),
       "int 0\nint 0\nint 255\nint 255\nint 200\nint 0\nint 0\nint 255\n"},
      {"setzoom, setzoomxy: a negative zoom mirrors on that axis; a result wider than 16383 pixels shows nothing",
       shot + linked + Push({"100", "100", "0", "200", "0", "255"}) + "call p, putrgba\n" + Push({"-1.0", "1.0"}) +
           "call f, setzoomxy\n" + shotAt("100", "100") + shotAt("109", "100") + Push({"2000.0"}) + "call f, setzoom\n" +
           shotAt("101", "101"),
       "int 200\nint 0\nint 0\nint 255\nint 0\nint 200\nint 0\nint 255\nint 0\nint 0\nint 0\nint 255\n"},
      {"A deleted layer or object is dropped by the filter; a deleted filter lets go of both at once",
       shot + linked + Picture("layer", 4, 4, 0, 0, 255, 255, 100, 100) + "call layer, hide\n" + Push({"\"layer\""}) +
           "call f, blend\n" + shotAt("101", "101") + "delete layer\n" + shotAt("101", "101") +
           Picture("layer2", 4, 4, 0, 0, 255, 255, 100, 100) + "call layer2, hide\n" + Push({"\"layer2\""}) +
           "call f, blend\n" + Push({"2.0"}) + "call f, setzoom\ndelete f\n" + Shown("p, getw") + shotAt("101", "101") +
           "new filter, g\n" + Push({"\"p\""}) + "call g, link\ndelete p\n" + Shown("g, getw"),
       "int 0\nint 0\nint 255\nint 255\nint 200\nint 0\nint 0\nint 255\nint 10\nint 200\nint 0\nint 0\nint 255\nint 0\n"},
      {"An object without a picture of its own as a layer changes nothing, except under loupe, which then shows nothing",
       shot + linked + "new img, e\n" + Push({"\"e\""}) + "call f, blend\n" + shotAt("101", "101") +
           "call f, removeallblend\n" + Push({"\"e\""}) + "call f, loupe\n" + shotAt("101", "101"),
       "int 200\nint 0\nint 0\nint 255\nint 0\nint 0\nint 0\nint 255\n"},
  });
}

// "vector" and "db".
TEST(ReferenceClaims, VectorAndDb) {
  using claims::Push;
  using claims::Shown;
  // A vector holding 3, 1 and 2 in that order; swap 0, 2 gives 2 1 3 and sort 1 gives 1 2 3.
  const std::string vec = "new vector, v\n" + Push({"3"}) + "call v, add\n" + Push({"1"}) + "call v, add\n" + Push({"2"}) +
                          "call v, add\n";
  // A table of two rows, a b and c; addrow pushes the row count each time (1, then 2), and the two
  // popax drop them so the stack stays empty.
  const std::string table = "new db, t\ncall t, addrow\ncall t, addrow\npopax\npopax\n" + Push({"0", "\"a\""}) + "call t, add\n" +
                            Push({"0", "\"b\""}) + "call t, add\n" + Push({"1", "\"c\""}) + "call t, add\n";
  // set and add worked through on that table: set 0 0 z makes row 0 z b, a row 9 changes nothing,
  // addbegin 1 y makes row 1 y c, add -1 n appends row 2, addrow makes four rows and pushes 4, and
  // addbeginrow puts an empty row in front, pushing 5 and moving the others down one. findbyrow
  // looks only at first cells: c finds row 1, b is not found. short.txt announces 3 values but
  // holds 2, so the last one repeats.
  claims::RunSection(
      {
          {"db setseparator: a blank until set; a cell holding it comes back as two; \"\" makes the NUL byte the separator",
           "new db, d\n" + Push({"-1", "\"a b\""}) + "call d, add\n" + Push({"\"sep.db\""}) + "call d, save\nnew db, e\n" +
               Push({"\"sep.db\""}) + "call e, load\n" + Push({"0"}) + Shown("e, getcolsno") + "new db, f\n" + Push({"\"\""}) +
               "call f, setseparator\n" + Push({"-1", "\"a b\""}) + "call f, add\n" + Push({"\"nul.db\""}) +
               "call f, save\nnew db, g\n" + Push({"\"\""}) + "call g, setseparator\n" + Push({"\"nul.db\""}) +
               "call g, load\n" + Push({"0"}) + Shown("g, getcolsno"),
           "int 2\nint 1\n"},
          {"vector: int at first; get, set, size, empty, first, last, print",
           vec + Shown("v, getvectype") + Push({"1"}) + Shown("v, get") + Push({"1", "7"}) + "call v, set\n" + Shown("v, size") +
               Shown("v, empty") + Shown("v, first") + Shown("v, last") + "call v, print\n",
           "string int\nint 1\nint 3\nint 0\nint 3\nint 2\nvector v type(int) :\n3 7 2 \n"},
          {"vector: values are converted to the current type and left in $a, the value of set in $b",
           "new vector, v\n" + Push({"\"12abc\""}) + "call v, add\npush $a\ncthis out\n" + Push({"0", "5.5"}) +
               "call v, set\npush $b\ncthis out\n" + Push({"0"}) + Shown("v, get"),
           "string 12abc\nreal 5.5\nint 5\n"},
          {"vector: type switches lists without converting; free empties all three",
           vec + Push({"\"string\""}) + "call v, type\n" + Shown("v, size") + Push({"\"x\""}) + "call v, add\n" + Push({"\"int\""}) +
               "call v, type\n" + Shown("v, size") + "call v, free\n" + Shown("v, size") + Push({"\"string\""}) +
               "call v, type\n" + Shown("v, size"),
           "int 0\nint 3\nint 0\nint 0\n"},
          {"vector: addbegin, beginadd, pop, removeat, remove",
           vec + Push({"9"}) + "call v, addbegin\n" + Push({"\"begin\"", "4", "5"}) + "call v, beginadd\n" + Shown("v, pop") +
               Push({"0"}) + "call v, removeat\n" + Push({"3"}) + "call v, remove\ncall v, print\n",
           "int 2\nvector v type(int) :\n5 9 1 \n"},
          {"vector: find, findfrom, contains", vec + Push({"1"}) + Shown("v, find") + Push({"8"}) + Shown("v, find") + Push({"3", "1"}) +
                                                    Shown("v, findfrom") + Push({"2"}) + Shown("v, contains"),
           "int 1\nint -1\nint -1\nint 1\n"},
          {"vector: swap, sort, hash keeps the values, resize", vec + Push({"0", "2"}) + "call v, swap\ncall v, print\n" + Push({"1"}) +
                                                                     "call v, sort\ncall v, print\n" + Push({"0"}) +
                                                                     "call v, sort\ncall v, hash\n" + Shown("v, size") +
                                                                     Push({"2", "8"}) + "call v, resize\ncall v, print\n" +
                                                                     Push({"0", "8"}) + "call v, resize\n" + Shown("v, size"),
           "vector v type(int) :\n2 1 3 \nvector v type(int) :\n1 2 3 \nint 3\nvector v type(int) :\n8 8 \nint 0\n"},
          {"vector: copy; save and load (strings as words)",
           "new vector, v\n" + Push({"\"string\""}) + "call v, type\n" + Push({"\"a b\""}) + "call v, add\n" + Push({"\"c\""}) +
               "call v, add\n" + Push({"\"v.txt\""}) + "call v, save\nnew vector, w\n" + Push({"\"string\""}) + "call w, type\n" +
               Push({"\"v.txt\""}) + "call w, load\ncall w, print\nnew vector, u\n" + Push({"\"string\""}) + "call u, type\n" +
               Push({"\"v\""}) + "call u, copy\n" + Shown("u, size") + Push({"\"nothere.txt\""}) + "call u, load\n" + Shown("u, size"),
           "vector w type(string) :\nxqvector : a, b, \n\nint 2\nint 0\n"},
          {"vector: load: a file with fewer values than its count repeats the last one",
           "new vector, v\n" + Push({"\"short.txt\""}) + "call v, load\ncall v, print\n", "vector v type(int) :\n4 9 9 \n"},
          {"db: get, getrowsno, getcolsno, rowinrange, findbyrow", table + Push({"0", "1"}) + Shown("t, get") + Shown("t, getrowsno") +
                                                                        Push({"0"}) + Shown("t, getcolsno") + Push({"2"}) +
                                                                        Shown("t, rowinrange") + Push({"\"c\""}) + Shown("t, findbyrow") +
                                                                        Push({"\"b\""}) + Shown("t, findbyrow"),
           "string b\nint 2\nint 2\nint 0\nint 1\nint -1\n"},
          {"db: set (a row out of range: nothing), addbegin, add with row -1 appends a row, addrow pushes the count",
           table + Push({"0", "0", "\"z\""}) + "call t, set\n" + Push({"9", "0", "\"z\""}) + "call t, set\n" + Push({"1", "\"y\""}) +
               "call t, addbegin\n" + Push({"-1", "\"n\""}) + "call t, add\n" + Shown("t, addrow") + Shown("t, addbeginrow") +
               "call t, print\n",
           "int 4\nint 5\ndata base t:\nrow: 0 xqvector : \nrow: 1 xqvector : z, b, \nrow: 2 xqvector : y, c, \n"
           "row: 3 xqvector : n, \nrow: 4 xqvector : \n\n"},
          {"db: removeat, removen, removerow, swap, free", table + Push({"0", "0"}) + "call t, removeat\n" + Push({"0", "1"}) +
                                                               "call t, swap\n" + Push({"1"}) + "call t, removerow\n" +
                                                               Push({"0", "0", "5"}) + "call t, removen\ncall t, print\n" +
                                                               "call t, free\n" + Shown("t, getrowsno"),
           "data base t:\nrow: 0 xqvector : \n\nint 0\n"},
          {"db: setsize fills with \"0\"", "new db, t\n" + Push({"2", "3"}) + "call t, setsize\n" + Push({"1", "2"}) + Shown("t, get"),
           "string 0\n"},
          {"db: copyvec fills the string list whatever the current type; getvec", table + "new vector, v\n" + Push({"\"v\"", "0"}) + "call t, copyvec\n" + Shown("v, getvectype") +
                                      Push({"\"v\"", "0"}) + "call t, getvec\n" + Shown("v, size") + Push({"\"string\""}) + "call v, type\n" +
                                      Push({"1"}) + Shown("v, get") + Push({"\"v\"", "1"}) + "call t, getvec\n" + Push({"1", "1"}) +
                                      Shown("t, get"),
           "string int\nint 0\nstring b\nstring b\n"},
          {"db: save and load with the separator", table + Push({"\";\""}) + "call t, setseparator\n" + Push({"\"t.db\""}) +
                                                         "call t, save\nnew string, s\n" + Push({"\"t.db\"", "\"\""}) +
                                                         "call s, load\npush s\ncthis out\nnew db, u\n" + Push({"\"t.db\""}) +
                                                         "call u, load\n" + Push({"1", "0"}) + Shown("u, get"),
           "string ';'\na;b;\nc;\nstring c\n"},
          {"db: loadscript skips empty lines and # lines; a line starting with a blank gives an empty first cell",
           "new db, t\n" + Push({"\"s.txt\""}) + "call t, loadscript\ncall t, print\n" + Push({"\"out.txt\""}) + "call t, savescript\n",
           "data base t:\nrow: 0 xqvector : x, y, \nrow: 1 xqvector : , z, \n\n"},
          {"db: loadbeh: { } makes one row across lines; quotes kept; parens are cells; a } after an item lets the next line join",
           "new db, t\n" + Push({"\"b.txt\""}) + "call t, loadbeh\ncall t, print\n",
           "data base t:\nrow: 0 xqvector : walk, (, x, y, ), \nrow: 1 xqvector : a, \"b c, d, \nrow: 2 xqvector : \n"
           "row: 3 xqvector : e, \n\n"},
          {"db: readonly changes nothing a script sees", table + "call t, readonly\n" + Push({"1", "0"}) + Shown("t, get"), "string c\n"},
      },
      {{"s.txt", "# comment\n\nx  y\n z\n"}, {"short.txt", "3\n4\n9\n"}, {"b.txt", "walk (x, y)\n{ a\n\"b c\" }\nd\n{\n}\ne\n"}});
}

TEST(ReferenceClaims, VectorAndDbErrors) {
  // A table of one row holding x, for the out-of-range errors.
  const std::string table = "new db, t\ncall t, addrow\npopax\npush 0\npush \"x\"\ncall t, add\n";
  // Each error claim starts from the one-row table, and the messages differ by method: get in a
  // game prints the place, the message and then the whole table; get of a cell lists the table
  // after its message; add and getcolsno name the class method; set reports the vector position;
  // getvec gives the index and the row count. A setsize of 20000 x 20000 asks for 400,000,000
  // cells and is refused with the bounds in its message.
  claims::RunFatal({
      {"vector: a position outside the list", "new vector, v\npush 0\ncall v, get\n", "\nxqvector::get wrong pos 0\n", 1},
      {"vector: at most 16777216 values", "new vector, v\npush 16777217\npush 0\ncall v, resize\n",
       "\nxqvector too long: 16777217, at most 16777216\n", 1},
      {"vector: another type word", "new vector, v\npush \"text\"\ncall v, type\n", "\nvector unknown type text", 1},
      {"db: get out of range: the place first, then the message and the table",
       "game g\nmethod init\n" + table + "push 3\npush 0\ncall t, get\nend method\nend game\npush \"g\"\ncall gameapi, play\n",
       "\ngame : g\nclass : g\nmethod: get within init\n\ndb t error: wrong row: 3 rowsno: 1\ndata base t:\nrow: 0 xqvector : x, \n\n\n",
       1},
      {"db: get of a cell out of range", table + "push 0\npush 4\ncall t, get\n",
       "\ndb t error: wrong col: 4 row: 0 colsno: 1\ndata base t:\nrow: 0 xqvector : x, \n\n\n", 1},
      {"db: add to a row out of range", table + "push 5\npush \"y\"\ncall t, add\n", "asmClassDB::t->Add: row behind range 5\n", 1},
      {"db: getcolsno out of range", table + "push 5\ncall t, getcolsno\n", "asmClassDB::GetColsNo: row behind range 5\n", 1},
      {"db: set of a cell out of range", table + "push 0\npush 5\npush \"y\"\ncall t, set\n", "\nxqvector::get wrong pos 5\n", 1},
      {"db: getvec out of range", table + "new vector, v\npush \"v\"\npush 4\ncall t, getvec\n", "db get vec index out of range 4 1\n", 1},
      {"db: a file that cannot be opened", "new db, t\npush \"nothere.db\"\ncall t, load\n", "failed to open nothere.db\n", 1},
      {"db: a save that cannot be written", table + "push \"nofolder/t.db\"\ncall t, save\n", "failed to open nofolder/t.db\n", 1},
      {"db: a savescript that cannot be written", table + "push \"nofolder/t.db\"\ncall t, savescript\n",
       "failed to open nofolder/t.db\n", 1},
      {"db: setsize too large", "new db, t\npush 20000\npush 20000\ncall t, setsize\n",
       "\ndb setsize too large, at most 16777216 rows and 16777216 cells: 20000 x 20000\n", 1},
  });
}

// The built-in objects "gameapi", "engine", "mouse" and "keyboard".
TEST(ReferenceClaims, BuiltinObjects) {
  using claims::Picture;
  using claims::Push;
  using claims::Shown;
  // Order matters here: the getnextgame claim must be first, since it expects claim0 and claim1,
  // and the setscreensize claim last, since the scale it sets stays. Claims that change volumes
  // put 100 back at their end. Worked numbers: setfps 60 gives 17 (1000 / 60 = 16.7, rounded), 3
  // gives 333, 1500 gives 1 and 0.001 gives 1000000; with a global volume of 50, a sound set to 80
  // reads 160 after load.
  claims::RunSection(
      {
          {"gameapi: getgamename, getnextgame (exit until a play, the name after)",
           Shown("gameapi, getgamename") + Shown("gameapi, getnextgame") + Push({"\"NEXT\""}) + "call gameapi, play\n" +
               Shown("gameapi, getnextgame"),
           "string claim0\nstring exit\nstring claim1\n"},
          {"gameapi: play does not stop the method that calls it; the game's exit runs",
           Push({"\"NEXT\""}) + "call gameapi, play\npush \"after play\"\ncthis out\n@methods\nmethod exit\npush \"exit\"\ncthis out\nend method\n",
           "string after play\nstring exit\n"},
          {"gameapi: pause, resume, ispaused", Shown("gameapi, ispaused") + "call gameapi, pause\ncall gameapi, pause\n" +
                                                   Shown("gameapi, ispaused") + "call gameapi, resume\n" + Shown("gameapi, ispaused"),
           "int 0\nint 1\nint 0\n"},
          {"gameapi: setsndvol keeps 0 to 100; getsndvol", Push({"150"}) + "call gameapi, setsndvol\n" + Shown("gameapi, getsndvol") +
                                                               Push({"-5"}) + "call gameapi, setsndvol\n" + Shown("gameapi, getsndvol") +
                                                               Push({"100"}) + "call gameapi, setsndvol\n",
           "int 100\nint 0\n"},
          {"snd load: under a global volume below 100, load raises the sound's own volume",
           Push({"50"}) + "call gameapi, setsndvol\nnew snd, s\n" + Push({"80"}) + "call s, setvol\n" + Push({"\"beep.wav\""}) +
               "call s, load\n" + Shown("s, getvol") + Push({"100"}) + "call gameapi, setsndvol\n",
           "int 160\n"},
          {"engine setsndvol: every sound's own volume becomes the global one",
           "new snd, s\n" + Push({"30"}) + "call s, setvol\n" + Push({"70"}) + "call engine, setsndvol\n" + Shown("s, getvol") +
               Shown("gameapi, getsndvol") + Push({"100"}) + "call engine, setsndvol\n",
           "int 70\nint 70\n"},
          {"gameapi setsndvol: the sounds keep their own volumes",
           "new snd, s\n" + Push({"30"}) + "call s, setvol\n" + Push({"70"}) + "call gameapi, setsndvol\n" + Shown("s, getvol") +
               Shown("gameapi, getsndvol") + Push({"100"}) + "call gameapi, setsndvol\n",
           "int 30\nint 70\n"},
          {"gameapi: stdbkg, freestdbkg", "call gameapi, stdbkg\n" + Push({"5", "5", "0", "0", "-1000000", "1000000"}) +
                                              Shown("engine, getimg") + "call gameapi, freestdbkg\n",
           "string null\n"},
          {"gameapi: music: loadmusic, startmusic, ismusicplaying, setmusicvol, getmusicvol, endmusic 1 runs onmusicfin",
           Push({"\"beep.wav\""}) + "call gameapi, loadmusic\n" + Shown("gameapi, ismusicplaying") + "call gameapi, startmusic\n" +
               Shown("gameapi, ismusicplaying") + Push({"40"}) + "call gameapi, setmusicvol\n" + Shown("gameapi, getmusicvol") +
               Shown("engine, islocalmusic") + Shown("engine, getactmusic") + "push 1\ncall gameapi, endmusic\n" +
               Shown("gameapi, ismusicplaying") +
               "@methods\nmethod onmusicfin\npush \"music ended\"\ncthis out\npush 100\ncall gameapi, setmusicvol\n"
               "push \"NEXT\"\ncall gameapi, play\nend method\n",
           "int 0\nint 1\nint 40\nint 1\nstring beep.wav\nint 0\nstring music ended\n"},
          {"onmusicfin: at a piece's own end; not after stopmusic or endmusic 0; a stopmusic after endmusic 1 drops it",
           Push({"\"long.wav\""}) + "call gameapi, loadmusic\ncall gameapi, startmusic\ncall gameapi, stopmusic\n"
               "call gameapi, startmusic\npush 0\ncall gameapi, endmusic\ncall gameapi, startmusic\npush 1\n"
               "call gameapi, endmusic\ncall gameapi, stopmusic\ncall gameapi, startmusic\n"
               "@methods\nmethod onmusicfin\ncall gameapi, ismusicplaying\ncthis out\npush \"NEXT\"\ncall gameapi, play\nend method\n",
           "int 0\n"},
          {"onmusicfin: after fadeoutmusic", Push({"\"long.wav\""}) + "call gameapi, playmusic\npush 10\ncall gameapi, fadeoutmusic\n"
               "@methods\nmethod onmusicfin\npush \"faded\"\ncthis out\npush \"NEXT\"\ncall gameapi, play\nend method\n",
           "string faded\n"},
          {"gameapi: setmusicvol keeps the value as given, also without music; getmusicvol answers it, as does engine's",
           Push({"150"}) + "call gameapi, setmusicvol\n" + Shown("gameapi, getmusicvol") + Push({"-5"}) +
               "call gameapi, setmusicvol\n" + Shown("gameapi, getmusicvol") + Shown("engine, getmusicvol") + Push({"100"}) +
               "call gameapi, setmusicvol\n",
           "int 150\nint -5\nint -5\n"},
          {"gameapi: playmusic plays for ever; pausemusic, resumemusic, fadeoutmusic, stopmusic; fadeinmusic plays",
           Push({"\"beep.wav\""}) + "call gameapi, playmusic\n" + Shown("gameapi, ismusicplaying") +
               "call gameapi, pausemusic\n" + Shown("gameapi, ismusicplaying") + "call gameapi, resumemusic\n" + Push({"10"}) + "call gameapi, fadeoutmusic\n" +
               "call gameapi, stopmusic\n" + Shown("gameapi, ismusicplaying") + Push({"10"}) + "call gameapi, fadeinmusic\n" +
               Shown("gameapi, ismusicplaying") + "call gameapi, stopmusic\n",
           "int 1\nint 1\nint 0\nint 1\n"},
          {"engine: actclassname, varexist, getstack", "new int, here\ncall engine, actclassname\ncall gameapi, getgamename\ncmpje\ncthis out\n" + Push({"\"here\""}) +
                                                           Shown("engine, varexist") + Push({"\"nothere\""}) + Shown("engine, varexist") +
                                                           Shown("engine, getstack"),
           "int 1\nint 1\nint 0\nint -1\n"},
          {"engine: getimg: the top picture at the point with z in the range; else the bottom one", Picture("low", 10, 10, 0, 0, 0, 255, 50, 50) +
               Picture("high", 10, 10, 0, 0, 0, 255, 50, 50) + Push({"3"}) + "call high, setz\n" +
               Push({"55", "55", "1", "1", "-100", "100"}) + Shown("engine, getimg") + Push({"55", "55", "1", "1", "-100", "1"}) +
               Shown("engine, getimg") + Push({"300", "300", "1", "1", "-100", "100"}) + Shown("engine, getimg"),
           "string high\nstring low\nstring low\n"},
          {"engine: removeimg takes a picture out of the drawing list", Picture("p", 10, 10, 0, 0, 0, 255, 50, 50) + Push({"\"p\""}) +
                                                                              "call engine, removeimg\n" +
                                                                              Push({"55", "55", "1", "1", "-100", "100"}) +
                                                                              Shown("engine, getimg"),
           "string null\n"},
          {"engine: removeimg for good: show, hide and show, setz, a new load do not bring it back; isvisible answers 1",
           Picture("p", 10, 10, 0, 0, 0, 255, 50, 50) + Push({"\"p.bmp\""}) + "call p, save\n" + Push({"\"p\""}) +
               "call engine, removeimg\ncall p, show\ncall p, hide\ncall p, show\n" + Push({"5"}) + "call p, setz\n" +
               Push({"\"p.bmp\""}) + "call p, load\n" + Push({"50", "50"}) + "call p, setpos\ncall engine, refresh\n" +
               Push({"55", "55", "1", "1", "-100", "100"}) + Shown("engine, getimg") + Shown("p, isvisible") + Shown("p, getw"),
           "string null\nint 1\nint 10\n"},
          {"engine: removeimg: an animation taken out no longer plays, nor raises its events",
           "new anima, a\n" + Push({"\"man.zrv\""}) + "call a, load\npush \"onfinish\"\npush \"finished\"\ncall a, addmethod\n" +
               Push({"\"a\""}) + "call engine, removeimg\n" + Push({"\"gorr\""}) + "call a, play\n" +
               "new anima, b\n" + Push({"\"man.zrv\""}) + "call b, load\npush \"onfinish\"\npush \"finished\"\ncall b, addmethod\n" +
               Push({"\"gorr\""}) + "call b, play\nnew timer, t\n" + Push({"5"}) +
               "call t, setcycle\npush \"onfinish\"\npush \"later\"\ncall t, addmethod\ncall t, play\n"
               "@methods\n"
               "method finished\ncall engine, actclassname\ncthis out\nend method\n"
               "method later\ncall a, framenr\ncthis out\npush -1\ncall a, isplaying\ncthis out\npush \"NEXT\"\ncall gameapi, play\n"
               "end method\n",
           "string b\nint 0\nint 3\n"},
          {"engine: refresh, redraw, redrawnoblit, sortimages, removesnd, print, setvideomode: nothing to see",
           "call engine, refresh\ncall engine, redraw\ncall engine, redrawnoblit\ncall engine, sortimages\ncall engine, removesnd\n"
           "call engine, print\ncall engine, setvideomode\n",
           ""},
          {"engine: fileexist, mkdir, chdir, getsavepath", Push({"\"configs/ruv_config\""}) + Shown("engine, fileexist") +
                                                               Push({"\"configs\""}) + Shown("engine, fileexist") + Push({"\"made\""}) +
                                                               Shown("engine, mkdir") + Push({"\"made\""}) + Shown("engine, mkdir") +
                                                               Push({"\"no/such/parent\""}) + Shown("engine, mkdir") +
                                                               Push({"\"nowhere\""}) + Shown("engine, chdir") + Push({"\".\""}) + Shown("engine, chdir") +
                                                               Shown("engine, getsavepath"),
           "int 1\nint 0\nint 0\nint 1\nint -1\nint -1\nint 0\nstring saves/\n"},
          {"engine: getspecialpath: null for anything but appdata", Push({"\"other\""}) + Shown("engine, getspecialpath"),
           "string null\n"},
          {"engine: system runs a command and waits", Push({"\"echo ran > ran.txt\""}) + "call engine, system\n" + Push({"\"ran.txt\""}) +
                                                          Shown("engine, fileexist"),
           "int 1\n"},
          {"engine: linkwww ignores empty texts and texts starting with -; setpath", Push({"\"\""}) + "call engine, linkwww\n" +
                                                                                       Push({"\"-x\""}) + "call engine, linkwww\n" +
                                                                                       Push({"\"here\""}) + "call engine, setpath\n",
           ""},
          {"engine: screen sizes", Shown("engine, getscreenres", 2) + Shown("engine, getappsize", 2) +
                                       Shown("engine, getscreensize", 2) + Shown("engine, getscreenscale", 2) +
                                       Shown("engine, getscreenoffset", 2) + Shown("engine, getxandro"),
           "int 800\nint 600\nint 800\nint 600\nint 800\nint 600\nreal 1\nreal 1\nint 0\nint 0\nint 0\n"},
          {"engine: setloopdelay, getloopdelay, setfps (0 or less changes nothing)",
           Shown("engine, getloopdelay") + Push({"20"}) + "call engine, setloopdelay\n" + Shown("engine, getloopdelay") +
               Push({"60.0"}) + "call engine, setfps\n" + Shown("engine, getloopdelay") + Push({"0.0"}) + "call engine, setfps\n" +
               Shown("engine, getloopdelay") + Push({"33"}) + "call engine, setloopdelay\n",
           "int 33\nint 20\nint 17\nint 17\n"},
          {"engine: getloopdelay answers the delay as set (below 0 and above 10,000 too); setfps: 1000 / rate rounded",
           Push({"-5"}) + "call engine, setloopdelay\n" + Shown("engine, getloopdelay") + Push({"20000"}) +
               "call engine, setloopdelay\n" + Shown("engine, getloopdelay") + Push({"3.0"}) + "call engine, setfps\n" +
               Shown("engine, getloopdelay") + Push({"1500.0"}) + "call engine, setfps\n" + Shown("engine, getloopdelay") +
               Push({"0.001"}) + "call engine, setfps\n" + Shown("engine, getloopdelay") + Push({"33"}) +
               "call engine, setloopdelay\n",
           "int -5\nint 20000\nint 333\nint 1\nint 1000000\n"},
          {"engine: isaudio, getticks", Shown("engine, isaudio") + "call engine, getticks\npopax\n", "int 1\n"},
          {"engine: getactmusic names a file loadmusic could not read",
           Push({"\"nothere.ogg\""}) + "call engine, loadmusic\n" + Shown("engine, getactmusic"), "string nothere.ogg\n"},
          {"engine: loadmusic does not read the same file again; getactmusic; islocalmusic 0",
           Push({"\"beep.wav\""}) + "call engine, loadmusic\n" + Shown("engine, getactmusic") + Shown("engine, islocalmusic") +
               "call engine, stopmusic\n",
           "string beep.wav\nint 0\n"},
          {"gameapi loadmusic: a file of another format, or one that fails the checks of sound files, leaves no music",
           Push({"\"tune.mid\""}) + "call gameapi, loadmusic\ncall gameapi, startmusic\n" + Shown("gameapi, ismusicplaying") +
               Push({"\"slow.wav\""}) + "call gameapi, playmusic\n" + Shown("gameapi, ismusicplaying") + Push({"\"beep.wav\""}) +
               "call gameapi, playmusic\n" + Shown("gameapi, ismusicplaying") + "call gameapi, stopmusic\n",
           "int 0\nint 0\nint 1\n"},
          {"gameapi loadmusic: AIFF, FLAC, MP3 and MIDI are music too",
           [] {
             std::string script;
             // Each file is played as music and ismusicplaying printed; the last one is stopped so
             // the claims after it start without music.
             for (const char* file : {"beep.aiff", "beep.flac", "beep.mp3", "song.mid"})
               script += Push({"\"" + std::string(file) + "\""}) + "call gameapi, playmusic\n" + Shown("gameapi, ismusicplaying");
             return script + "call gameapi, stopmusic\n";
           }(),
           "int 1\nint 1\nint 1\nint 1\n"},
          {"gameapi playmusic: a tracker module (MOD, S3M, XM or IT) plays as music",
           Push({"\"tune.mod\""}) + "call gameapi, playmusic\n" + Shown("gameapi, ismusicplaying") + Push({"\"tune.s3m\""}) +
               "call gameapi, playmusic\n" + Shown("gameapi, ismusicplaying") + Push({"\"tune.xm\""}) +
               "call gameapi, playmusic\n" + Shown("gameapi, ismusicplaying") + Push({"\"tune.it\""}) +
               "call gameapi, playmusic\n" + Shown("gameapi, ismusicplaying") + "call gameapi, stopmusic\n",
           "int 1\nint 1\nint 1\nint 1\n"},
          {"mouse: setpos, getpx, getposx, getpy, getpos, getsyspos", Push({"120", "130"}) + "call mouse, setpos\n" +
                                                                           Shown("mouse, getpx") + Shown("mouse, getposy") +
                                                                           Shown("mouse, getpos", 2) + Shown("mouse, getsyspos", 2),
           "int 120\nint 130\nint 120\nint 130\nint 120\nint 130\n"},
          {"mouse: show, hide, isvisible; setcursor, stdcursor, stdbutcursor, getcx, showsys, hidesys, setsyscursor",
           Shown("mouse, isvisible") + "call mouse, hide\n" + Shown("mouse, isvisible") + "call mouse, show\n" +
               Picture("arrow", 8, 6, 0, 0, 0, 255) + Push({"\"arrow\""}) + "call mouse, setcursor\n" + Shown("mouse, getcx") +
               Shown("mouse, getcy") + "call mouse, stdcursor\n" + Push({"\"arrow\""}) + "call mouse, stdbutcursor\n" +
               "new int, notapicture\n" + Push({"\"notapicture\""}) + "call mouse, stdbutcursor\ncall mouse, showsys\ncall mouse, hidesys\n" +
               Push({"\"arrow\""}) + "call mouse, setsyscursor\n",
           "int 1\nint 0\nint 4\nint 3\n"},
          {"mouse: getcx, getcy: the cursor picture's centre where it lies, at the pointer from the next frame",
           Picture("c", 40, 20, 1, 1, 1, 255, 300, 200) + Push({"\"c\""}) + "call mouse, setcursor\n" + Shown("mouse, getcx") +
               Push({"100", "100"}) + "call mouse, setpos\n" + Shown("mouse, getcx") + "new timer, t\n" + Push({"2"}) +
               "call t, setcycle\n" + Push({"\"onfinish\"", "\"later\""}) + "call t, addmethod\ncall t, play\n"
               "@methods\nmethod later\ncall mouse, getcx\ncthis out\ncall mouse, getcy\ncthis out\ncall mouse, stdcursor\n"
               "push \"NEXT\"\ncall gameapi, play\nend method\n",
           "int 320\nint 320\nint 120\nint 110\n"},
          {"keyboard: outside a key event iskey and iskeydown -1 answer 0; the argument is left in $a; getkey",
           Push({"\"a\""}) + Shown("keyboard, iskey") + Push({"-1"}) + Shown("keyboard, iskeydown") + Push({"\"space\""}) +
               Shown("keyboard, iskeydown") + "push $a\ncthis out\n" + Push({"\"A\""}) + Shown("keyboard, iskeydown") +
               Shown("keyboard, getkey"),
           "int 0\nint 0\nint 0\nstring space\nint 0\nstring \n"},
          {"keyboard: getkeystate, keypressed, isalpha, isdigit, isalnum, autorepeat, setautorepeat, pause, resume",
           "call keyboard, getkeystate\n" + Push({"\"a\""}) + Shown("keyboard, keypressed") + Shown("keyboard, isalpha") +
               Shown("keyboard, isdigit") + Shown("keyboard, isalnum") + Push({"0"}) + "call keyboard, autorepeat\n" + Push({"500", "30"}) +
               "call keyboard, setautorepeat\ncall keyboard, pause\ncall keyboard, resume\n",
           "int 0\nint 0\nint 0\nint 0\n"},
          {"engine: getdesktopres (the dummy desktop is 0 x 0); setscreensize scales, and only to a smaller area (the last claim: it stays); getxandro; stdbutcursor; img load is scaled, loadnoscale not",
           Shown("engine, getdesktopres", 2) + Push({"400", "300"}) + "call engine, setscreensize\n" +
               Shown("engine, getscreenscale", 2) + Shown("engine, getscreensize", 2) + Push({"800", "600"}) +
               "call engine, setscreensize\n" + Shown("engine, getscreenscale", 2) + Shown("engine, getxandro") + Picture("arrow", 4, 4, 0, 0, 0, 255) +
               Push({"\"arrow\""}) + "call engine, stdbutcursor\n" + Push({"\"arrow.bmp\""}) + "call arrow, save\nnew img, scaled\n" +
               Push({"\"arrow.bmp\""}) + "call scaled, load\n" + Shown("scaled, getw") + Push({"\"arrow.bmp\""}) +
               "call scaled, loadnoscale\n" + Shown("scaled, getw"),
           "int 0\nint 0\nreal 0.5\nreal 0.5\nint 400\nint 300\nreal 0.5\nreal 0.5\nint 200\nint 2\nint 4\n"},
      },
      {{"beep.wav", ruvtest::MakeWav(50)}, {"long.wav", ruvtest::MakeWav(3000)}, {"man.zrv", WalkerDescription()},
       {"slow.wav", ruvtest::MakeWavBytes([] {
          ruvtest::WavSpec eightHertz;
          // The same rate-8 WAV the timer section uses, here expected to leave no music.
          eightHertz.rate = 8;
          return eightHertz;
        }())},
       {"tune.mid", std::string("MThd\0\0\0\x06\0\0\0\x01\0\x60MTrk\0\0\0\x04\0\xff\x01\x7f", 26)},  // text past its track
       {"song.mid", ruvtest::MidiBytes({ruvtest::kMidiNote})},
       {"beep.aiff", ruvtest::AiffBytes(2, 2205, 16, 44100)},
       {"beep.flac", ruvtest::FlacBytes(3)},
       {"beep.mp3", ruvtest::MpegFrame(ruvtest::kMp3Stereo44100, ruvtest::kMp3Stereo44100Length) +
                        ruvtest::MpegFrame(ruvtest::kMp3Stereo44100, ruvtest::kMp3Stereo44100Length)},
       {"tune.mod", ruvtest::SeedBytes("module_mod")}, {"tune.s3m", ruvtest::SeedBytes("module_s3m")},
       {"tune.xm", ruvtest::SeedBytes("module_xm")}, {"tune.it", ruvtest::SeedBytes("module_it")}});
}

TEST(ReferenceClaims, BuiltinObjectsErrors) {
  // printtypes worked through: classes a and ab and game b are declared, and a word that begins a
  // longer one is left out, so a (which begins ab and anima) and b (which begins button) are
  // missing while ab is listed, with global among the type words. The exit claim shows the rest of
  // init running before the game's exit method, with exit code 0.
  claims::RunFatal({
      {"gameapi exit: the rest of the calling method runs, then the game's exit",
       "game g\nmethod init\ncall gameapi, exit\nnew string, s\nmov s, \"after exit\"\ncall s, print\nend method\n"
       "method exit\nnew string, e\nmov e, \"exit\"\ncall e, print\nend method\nend game\npush \"g\"\ncall gameapi, play\n",
       "\nstring s: after exit\n\nstring e: exit\n", 0},
      {"gameapi: play before any game: the last one counts",
       "game a\nmethod init\npush \"a\"\ncall gameapi, getgamename\ncall gameapi, exit\nend method\nend game\n"
       "game b\nmethod init\ncall gameapi, getgamename\npop $j\ncall $j, print\ncall gameapi, exit\nend method\nend game\n"
       "push \"a\"\ncall gameapi, play\npush \"b\"\ncall gameapi, play\n",
       "\nstring _regjx: b\n", 0},
      {"engine: printtypes: the type words and global; a word that begins a longer one is left out",
       "class a\nend class\nclass ab\nend class\ngame b\nend game\ncall engine, printtypes\n",
       "ab\nanima\nbutton\ndb\ndef\nfilter\nfont\nglobal\nimg\nint\nmenu\npath\nreal\nsnd\nstring\ntext\ntimer\nvector\n", 0},
      {"gameapi getmusicvol: 100 at start (engine's answers the same volume before a game)",
       "call engine, getmusicvol\npop $j\ncall $j, print\n", "\nint _regjx: 100\n", 0},
      {"gameapi: anything but play before a game", "call gameapi, getgamename\n", "\ncall game method not within game!\n", 1},
      {"gameapi: a name that is no game", "push \"nothing\"\ncall gameapi, play\n", "\nno such class to new object: nothing\n", 1},
      {"gameapi: the name of a class", "class c\nend class\npush \"c\"\ncall gameapi, play\n", "\nno such game to play: c\n", 1},
  });
}

// "pause" and a game switch, over the global code's timer: it counts the frames of every game
// that is not paused.
TEST(ReferenceClaims, PauseAndTheNextGame) {
  // Declared in the global code, so ticks and the timer gt belong to no game; counted adds one to
  // ticks on each of up to 1000 ticks.
  const std::string globalTimer =
      "new int, ticks\nnew timer, gt\npush 1\ncall gt, setcycle\npush 1000\ncall gt, settick\n"
      "push \"ontick\"\npush \"counted\"\ncall gt, addmethod\ncall gt, play\n"
      "method counted\nadd ticks, 1\npop ticks\nend method\n";
  // A timer of the game made now that calls `method` after ten frames.
  auto TenFrames = [](const std::string& method) {
    // The timer is named t in each game, so a and b each make their own.
    return "new timer, t\npush 1\ncall t, setcycle\npush 10\ncall t, settick\npush \"onfinish\"\npush \"" + method +
           "\"\ncall t, addmethod\ncall t, play\n";
  };
  // Worked through: game a pauses everything, the global timer too, then makes its own timer,
  // which runs because it came after the pause; ten frames later ticks still reads 0. a plays b
  // while paused; b finds ispaused 0 before and after resume, and after its own ten frames ticks
  // reads 10, so the global timer counted every frame of b.
  claims::RunFatal({
      {"gameapi: pause, resume: the global code's objects too; objects made later are not paused; a game that "
       "plays the next one while paused leaves nothing paused; ispaused: 0 when a game starts",
       globalTimer + "game a\nmethod init\ncall gameapi, pause\n" + TenFrames("later") +
           "method later\ncall ticks, print\npush \"b\"\ncall gameapi, play\nend method\nend game\n"
           "game b\nmethod init\ncall gameapi, ispaused\npop $j\ncall $j, print\ncall gameapi, resume\n"
           "call gameapi, ispaused\npop $j\ncall $j, print\n" +
           TenFrames("later") + "method later\ncall ticks, print\ncall gameapi, exit\nend method\nend game\n"
           "push \"a\"\ncall gameapi, play\n",
       "\nint ticks: 0\n\nint _regjx: 0\n\nint _regjx: 0\n\nint ticks: 10\n", 0},
  });
}

// Names of objects of the wrong kind, and the bounds of the scene classes.
TEST(ReferenceClaims, WrongKindsAndBounds) {
  // An int named n, to pass where another kind of object is asked for.
  const std::string anInt = "new int, n\n";
  // Each method given the name of an int fails with a message naming the kind it wanted; a name
  // that names nothing fails with no such var, and a menu file that cannot be read is no error and
  // prints nothing.
  claims::RunFatal({
      {"A name that names nothing", "new img, p\npush \"nothing\"\ncall p, blit\n", "\nno such var: nothing\n", 1},
      {"not an image:", anInt + "new img, p\npush \"n\"\ncall p, blit\n", "\nnot an image: n\n", 1},
      {"not an animation:", anInt + "new anima, a\npush \"n\"\ncall a, copy\n", "\nnot an animation: n\n", 1},
      {"not a text:", anInt + "new text, t\npush 0\npush 0\npush \"n\"\ncall t, copybkg\n", "\nnot a text: n\n", 1},
      {"not a font:", anInt + "new text, t\npush \"n\"\ncall t, setfont\n", "\nnot a font: n\n", 1},
      {"not a vector:", anInt + "new db, t\npush \"n\"\npush 0\ncall t, copyvec\n", "\nnot a vector: n\n", 1},
      {"not a path:", anInt + "new path, w\npush \"n\"\npush 1.0\ncall w, copy\n", "\nnot a path: n\n", 1},
      {"menu: an unreadable file gives an empty menu", "new menu, m\npush \"nothere.db\"\ncall m, load\n", "", 0},
  });
}

// Every example of the reference (an indented block after an empty line) runs as written, with
// what the text around it says it needs, and prints what the text says. An example block that
// is a program's output is compared with what its program prints.
struct Example {
  std::string firstLine;  // the block's first line, without its indent
  std::string before;     // what the example needs around it, as the reference says
  std::string after;
  std::string out;        // what it prints (for an output block: the program in `before`)
  // The code the run must end with.
  int exitCode;
  // True for a block that shows a program's output rather than code; the block's text then becomes
  // the expected output.
  bool isOutput;
};

// The examples: runs of lines indented by four blanks that begin after an empty line.
std::vector<std::vector<std::string>> ExampleBlocks(const std::vector<std::string>& lines) {
  // Collects the reference's example blocks in the order they appear, each as its lines without
  // their indent.
  std::vector<std::vector<std::string>> blocks;
  bool inside = false;
  for (size_t i = 0; i < lines.size(); i++) {
    // A line counts as indented when it starts with four blanks and holds something else; a line
    // of blanks only does not, so it ends a block.
    const bool indented = StartsWith(lines[i], "    ") && lines[i].find_first_not_of(' ') != std::string::npos;
    // A block opens only after an empty line or at the file's start; an indented line after other
    // text, such as a wrapped list item, opens nothing and is skipped.
    if (indented && !inside && (i == 0 || lines[i - 1].empty())) {
      blocks.emplace_back();
      inside = true;
    } else if (!indented) {
      inside = false;
    }
    // Kept lines lose exactly four blanks, so deeper indentation inside an example survives.
    if (inside) blocks.back().push_back(lines[i].substr(4));
  }
  return blocks;
}

TEST(ReferenceClaims, EveryExampleRunsAsWritten) {
  // Each entry is found by its block's first line, indent removed; before and after wrap the block
  // into a whole source, and out and exitCode are what that source must give. The entry "(empty
  // line)" marks the output block: its program, a class whose init pushes an unknown name, sits
  // entirely in before and ends with code 1, while the block's own lines are the output.
  const std::vector<Example> examples = {
      {"method place_ball", "", "", "", 0, false},
      {"class walker", "", "", "\nstring _regax: room\n", 0, false},
      {"push \"onclick\"               ; the event", "game g\nmethod init\nnew button, startbutton\n",
       "push \"onclick\"\ncall startbutton, hasaddedmet\npop $j\ncall $j, print\ncall gameapi, exit\nend method\n"
       "method start_pressed\nend method\nend game\npush \"g\"\ncall gameapi, play\n",
       "\nint _regjx: 1\n", 0, false},
      {"(empty line)",
       "class ball_class\nmethod init\nnew img, pic\npush 1\npush 2\ncall pic, setpos\npush nothing\nend method\nend class\n"
       "game room\nmethod init\nnew ball_class, ball\nend method\nend game\npush \"room\"\ncall gameapi, play\n",
       "", "", 1, true},
      {"push 3", "new string, n\n", "", "no method :  n::sett\n", 0, false},
      {"method first", "", "", "\nstring s: first 0\n\nPopArg  : stack pointer < 0\n", 1, false},
      {"push \"scripts/save.db\"", "method m\nnew db, table\n", "no_save:\nend method\ncthis m\n", "", 0, false},
      {"push 10", "new img, pic\n", "push $b\npop $j\ncall $j, print\npush $c\npop $j\ncall $j, print\n",
       "\nint _regjx: 20\n\nint _regjx: 10\n", 0, false},
  };
  const std::vector<std::vector<std::string>> blocks = ExampleBlocks(ReadLines(ReferencePath()));
  // The counts must agree, so an example added to the reference without an entry here, or an entry
  // left here after its example went, fails even when every block found a match.
  EXPECT_EQ(blocks.size(), examples.size()) << "an example of the reference without its line here, or the other way round";
  std::vector<Fatal> runs;
  for (const auto& block : blocks) {
    std::string text;
    for (const std::string& line : block) text += line + "\n";
    const Example* example = nullptr;
    // If two entries share a first line, the later one is used.
    for (const Example& candidate : examples)
      if (candidate.firstLine == block.front()) example = &candidate;
    // A block without an entry fails with its text and is not run.
    if (example == nullptr) {
      ADD_FAILURE() << "an example of the reference without its line in this table:\n" << text;
      continue;
    }
    if (example->isOutput) {
      std::string out;
      // Each line of an output block gets a line end, "(empty line)" standing for an empty one,
      // and that text is what the program in before must print.
      for (const std::string& line : block) out += (line == "(empty line)" ? "" : line) + "\n";
      runs.push_back({"the output example " + block.front(), example->before, out, example->exitCode});
    } else {
      // A code block runs as before, the block's lines each with a line end, then after.
      runs.push_back({"the example " + block.front(), example->before + text + example->after, example->out, example->exitCode});
    }
  }
  // All examples run as separate processes through RunFatal, so each compares both its output and
  // its exit code like the fatal claims.
  claims::RunFatal(runs);
}

}  // namespace
