// The script program as a user runs it: `ruv` in a game folder reads "scripts/game",
// compiles the named source, runs the "init" calls and ends; errors print their message
// and end with exit code 1.
#include <gtest/gtest.h>

#include <string>

#include "support/GameFolder.h"

using ruvtest::GameFolder;
using ruvtest::RunResult;

namespace {

TEST(ScriptProgram, CountingLoopEndsWithoutGame) {
  GameFolder folder;
  // The game file names the source to compile, so `ruv` compiles "t1.asm" rather than "main.asm".
  // The script declares no game, so the program ends once the top-level lines have run.
  folder.WriteFile("scripts/game", "t1.asm\n");
  folder.WriteFile("scripts/t1.asm",
                   "new int, i\nnew int, sum\nnew real, f\nmov i, 1\nloop:\nadd sum, i\npop sum\n"
                   "add i, 1\npop i\ncmp i, 10\njle loop\ncall sum, print\nadd 2.9, i\npop f\n"
                   "call f, print\ndiv 7, -2\nmov i, $d\ncall i, print\n");
  RunResult r = folder.Run();
  // The loop adds i = 1..10 while `jle` holds, so sum is 55 and i leaves at 11; 2.9 + 11 prints
  // 13.9; `div 7, -2` leaves the remainder 1 in $d, which `mov i, $d` copies.
  EXPECT_EQ(r.out, "\nint sum: 55\n\nreal f: 13.9\n\nint i: 1\n");
  EXPECT_EQ(r.exitCode, 0);
}

TEST(ScriptProgram, ErrorsPrintTheirMessageAndEndWithOne) {
  struct Case {
    // The loop gives each case its own folder, so a file written for one case never reaches
    // another.
    const char* source;  // null: no source file at all
    const char* out;
  } cases[] = {
      {nullptr, "\nfailed to open asm file! scripts/main.asm\n"},
      {"mov a b\n", "\nwrong separator mov a b\n\n"},
      {"jmp nowhere\n", "\nno such label nowhere\n"},
      {"call missing, print\n", "\nno such var: missing\n"},
      {"pop $a\n", "\nInterpPop  : stack pointer < 0\n"},
      {"method down\ncthis down\nend method\ncthis down\n", "\nstack overflow\n"},
  };
  for (const Case& c : cases) {
    GameFolder folder;
    // The null case writes only the game file, which names a main.asm that is never written, so
    // opening it fails with the first message. The "stack overflow" case has a method that calls
    // itself through `cthis` with no way out.
    if (c.source != nullptr)
      folder.SetScript("main.asm", c.source);
    else
      folder.WriteFile("scripts/game", "main.asm\n");
    RunResult r = folder.Run();
    EXPECT_EQ(r.out, c.out) << (c.source ? c.source : "(no source)");
    EXPECT_EQ(r.exitCode, 1) << (c.source ? c.source : "(no source)");
  }
}

// The error is raised inside "helper", which "init" reached through `cthis`. The expected text
// shows the game and class names, then "helper within helper", then the message.
TEST(ScriptProgram, ErrorsInAGamePrintTheGameContext) {
  GameFolder folder;
  folder.SetScript("main.asm",
                   "game g\n"
                   "method init\n"
                   "cthis helper\n"
                   "end method\n"
                   "method helper\n"
                   "call missing, print\n"
                   "end method\n"
                   "end game\n"
                   "push \"g\"\n"
                   "call gameapi, play\n");
  RunResult r = folder.Run();
  EXPECT_EQ(r.out, "\ngame : g\nclass : g\nmethod: helper within helper\n\nno such var: missing\n");
  EXPECT_EQ(r.exitCode, 1);
}

// Both games are played, yet only b's init output appears, never "a runs". Building "thing" runs
// its init at once, and `getbuildername` there answers "b".
TEST(ScriptProgram, TheGameNamedLastStartsAndBuildsObjectsAtOnce) {
  GameFolder folder;
  folder.SetScript("main.asm",
                   "class thing\n"
                   "method init\n"
                   "cthis getbuildername\n"
                   "new string, builder\n"
                   "pop builder\n"
                   "call builder, print\n"
                   "end method\n"
                   "end class\n"
                   "game a\n"
                   "method init\n"
                   "new string, s\n"
                   "mov s, \"a runs\"\n"
                   "call s, print\n"
                   "call gameapi, exit\n"
                   "end method\n"
                   "end game\n"
                   "game b\n"
                   "method init\n"
                   "new thing, t\n"
                   "call gameapi, exit\n"
                   "end method\n"
                   "end game\n"
                   "push \"a\"\n"
                   "call gameapi, play\n"
                   "push \"b\"\n"
                   "call gameapi, play\n");
  RunResult r = folder.Run();
  EXPECT_EQ(r.out, "\nstring builder: b\n");
  EXPECT_EQ(r.exitCode, 0);
}

// One run of `ruv` per case: the exact output and exit code.
struct ProgramCase {
  // The whole source is written to scripts/main.asm exactly as given, including a missing final
  // line end or embedded NUL bytes.
  std::string source;
  std::string out;
  // The exit code the run must end with: 0 or 1 in these tables.
  int exitCode;
};

// Each case gets a fresh folder and one run. The signal check fails a crash even when the exit
// code happens to match, and the source is streamed as context for any failure.
void RunPrograms(const ProgramCase* cases, size_t count) {
  for (size_t i = 0; i < count; i++) {
    GameFolder folder;
    folder.SetScript("main.asm", cases[i].source);
    RunResult r = folder.Run();
    EXPECT_EQ(r.out, cases[i].out) << cases[i].source;
    EXPECT_EQ(r.exitCode, cases[i].exitCode) << cases[i].source;
    EXPECT_EQ(r.signal, 0) << cases[i].source;
  }
}

// In the first case, "mov i, 1, 2" takes the third operand, so it prints 2. "here: mov i, 9" only
// declares the label, so i stays 2 until the CRLF line sets 7. The final "call s, print" has no
// line end, so s prints once.
TEST(ScriptProgram, LinesAreTokenizedAsTheStateTableSays) {
  const ProgramCase cases[] = {
      // Blanks and tabs anywhere between tokens, ';' comments after operands, a third
      // operand in place of the second, a label line whose instruction is ignored, string
      // escapes, and a last line without line end that is not compiled.
      {"new int, i\n"
       "  \tmov\ti ,\t5 ; the rest is a comment\n"
       "call i, print;print once\n"
       "mov i, 1, 2\n"
       "call i, print\n"
       "here: mov i, 9\n"
       "new string, s\n"
       "mov s, \"a\\\"b\\nc\\\\\"\n"
       "call s, print\n"
       "mov i, 7\r\n"
       "call i, print\r\n"
       "call s, print",
       "\nint i: 5\n\nint i: 2\n\nstring s: a\"b\nc\\\n\nint i: 7\n", 0},
      // Operands are separated by commas: a blank between two is the wrong separator.
      {"new int i\n", "\nwrong separator new int i\n\n", 1},
      {"push \"a\" b\n", "\nwrong separator push \"a\" b\n\n", 1},
      {"\"x\"\n", "\nread literal instead of instruction \"x\"\n\n", 1},
      {"Push 1\n", "\nwrong instruction name Push 1\n\n", 1},
      {"mov ,a\n", "\nwrong instruction name mov ,a\n\n", 1},
      {"mov a, .5\n", "\nwrong instruction name mov a, .5\n\n", 1},
      {"push \"abc\n", "\nopened literal push \"abc\n\n", 1},
      {"ret;\n", "\nwrong instruction ret;\n", 1},
      // Errors are found at the character, even on a last line without line end.
      {"Push 1", "\nwrong instruction name Push 1\n", 1},
      {"push \"abc", "", 0},
  };
  // sizeof cases / sizeof cases[0] is the element count, so adding a case needs no other edit.
  RunPrograms(cases, sizeof cases / sizeof cases[0]);
}

// Each expected text is compared whole, so its exact form matters. Some messages have no leading
// newline ("method m already in use"), and "wrong label format" has no line end at all.
TEST(ScriptProgram, CompileErrorsPrintTheirExactText) {
  const ProgramCase cases[] = {
      {"end blah\n", "\nunknown end blah -1\n", 1},
      {"end cla\n", "\nunknown end cla -1\n", 1},
      {"class c\nend method\npush 1\n", "\ninstruction not within method\n", 1},
      {"class c\nend method\nlab:\n", "\ndeclared label lab not within method!\n", 1},
      {"jmp $c\n", "\nwrong label format", 1},  // no line end after it
      {"jmp nowhere\n", "\nno such label nowhere\n", 1},
      {"class c\nmethod m\nmethod m\n", "method m already in use\n", 1},
      {"class int\n", "\nclass int already declared!\n", 1},
      {"module m\ngame m\n", "\ngame m already declared!\n", 1},
      {"parent nothing\n", "\nno such base class nothing\n", 1},
      {"class c\nend class\nclass c2\nend module\nend module\n",
       "\nthere's already declared object global\n", 1},
  };
  RunPrograms(cases, sizeof cases / sizeof cases[0]);
}

// Register operands $a..$f print under the names _regax.._regfx. The first case's last `pop $f`
// finds the stack empty, so its run must end with the pop error and exit code 1 after everything
// before has printed.
TEST(ScriptProgram, StackMachineEdgeCases) {
  const ProgramCase cases[] = {
      {"new int, v\n"
       "mov v, 3\n"
       "cmp v, 5\n"
       "jl yes\n"
       "push \"no\"\n"
       "jmp out\n"
       "yes:\n"
       "push \"yes\"\n"
       "out:\n"
       "pop $b\n"
       "call $b, print\n"
       "add 2, 3\n"          // pushes 5, leaves 2 in ax
       "call $a, print\n"
       "pop $c\n"
       "call $c, print\n"
       "mov v, 4\n"
       "sub 10, v\n"         // 10 - 4
       "pop $c\n"
       "call $c, print\n"
       "div 7, 2\n"          // ax 3, dx 1, nothing pushed
       "call $a, print\n"
       "call $d, print\n"
       "push 1\n"
       "push 2\n"
       "cmpjl\n"
       "push 0\n"
       "neg\n"
       "push \"0\"\n"
       "neg\n"
       "push 5\n"
       "neg\n"
       "and 6, 3\n"
       "or 6, 3\n"
       "spush 1\n"
       "spush 2\n"
       "push 9\n"
       "cmpst\n"             // 2 against 9, the special stack stays
       "jle le\n"
       "push \"gt\"\n"
       "le:\n"
       "spop $e\n"
       "call $e, print\n"
       "pop $f\n"            // or, and, neg x3, cmpjl
       "call $f, print\n"
       "pop $f\n"
       "call $f, print\n"
       "pop $f\n"
       "call $f, print\n"
       "pop $f\n"
       "call $f, print\n"
       "pop $f\n"
       "call $f, print\n"
       "pop $f\n"
       "call $f, print\n"
       "pop $f\n",
       "\nstring _regbx: yes\n\nint _regax: 2\n\nint _regcx: 5\n\nint _regcx: 6\n"
       "\nint _regax: 3\n\nint _regdx: 1\n\nint _regex: 2\n\nint _regfx: 7\n\nint _regfx: 2\n"
       "\nint _regfx: 0\n\nint _regfx: 1\n\nint _regfx: 1\n\nint _regfx: 1\n"
       "\nInterpPop  : stack pointer < 0\n",
       1},
      // Frames: the callee's $1 is the slot after the caller's highest declared local.
      {"method a\nlocalint $1\nlocalint $3\nmov $3, 33\ncthis b\ncall $3, print\nend method\n"
       "method b\nlocalint $1\nmov $1, 11\ncall $1, print\nend method\n"
       "localstring $2\ncthis a\n",
       "\nint _local5: 11\n\nint _local4: 33\n", 0},  // top $2: slot 1; a: 2..4; b: 5
      // Numbers have no name; names of new objects start with a letter or '_'.
      {"mov 3, 4\n", "\nno such var: \n", 1},
      {"new int, 5x\n", "\nwrong new object name: \n", 1},
      {"new string, s\nmov s, \"9x\"\nnew int, [s]\n", "\nwrong new object name: 9x\n", 1},
      {"new nosuch, x\n", "\ndeclaration of non existing type nosuch\n", 1},
      {"new int, x\nnew real, x\n", "\nalready created x\n", 1},
      {"delete x\n", "\nthere is no object to delete:  x\n", 1},
      {"and 1, 2.5\n", "\nwrong argument to instruction: not int\n", 1},
      {"localint $0\n", "\nlocals stack overflow\n", 1},
      {"cthis nothing\ncall 5, print\nclparent nothing, print\n", "", 0},
  };
  // Every case must end by itself with its code, and with no signal.
  RunPrograms(cases, sizeof cases / sizeof cases[0]);
}

// The sources are malformed or huge; the run may succeed or fail, but it must end normally with
// code 0 or 1 and no sanitizer or runtime-error text.
TEST(ScriptProgram, MalformedSourcesEndWithAMessageAndNoSanitizerReport) {
  std::string bytes;
  // A fixed seed with the linear congruential step below gives the same 4000 bytes on every run,
  // so any failure can be repeated.
  unsigned seed = 77;
  for (int i = 0; i < 4000; i++) {
    seed = seed * 1103515245u + 12345u;
    bytes += static_cast<char>((seed >> 16) & 0xFF);
    // Every 50 bytes a line starting "mov [$" is inserted, so the random bytes also reach the
    // operand parser after a bracket and a register sign.
    if (i % 50 == 0) bytes += "\nmov [$";
  }
  // This builds a chain of 200 classes in which each class's "m" creates the next class and calls
  // its "m", nesting the calls 200 deep.
  std::string deepClasses;
  for (int i = 0; i < 200; i++)
    deepClasses += "class c" + std::to_string(i) + "\nmethod m\nnew c" + std::to_string(i + 1) +
                   ", o\ncall o, m\nend method\nend class\n";
  deepClasses += "class c200\nend class\nnew c0, top\ncall top, m\n";
  const std::string sources[] = {
      bytes,
      "push \"" + std::string(100000, 'x') + "\"\ncall " + std::string(5000, 'y') + ", m\n",
      "mov a, " + std::string(300, 'b') + "\n",
      "push [" + std::string(2000, 'c') + "]\n",
      "class c\nmethod m\npush 1\nmov $" + std::string(300, '9') + ", [$",
      std::string("push 1\0\npush", 12) + "\n" + deepClasses,
  };
  for (const std::string& source : sources) {
    GameFolder folder;
    folder.SetScript("main.asm", source);
    RunResult r = folder.Run();
    // Only the first 200 bytes of the source are shown on failure, since some sources run to
    // 100000 bytes.
    EXPECT_EQ(r.signal, 0) << source.substr(0, 200);
    EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1) << source.substr(0, 200);
    // Stderr is searched for the sanitizer report marker; its first 2000 bytes are shown when the
    // marker is found.
    EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << r.err.substr(0, 2000);
    EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << r.err.substr(0, 2000);
  }
}

}  // namespace
