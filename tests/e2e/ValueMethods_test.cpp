// The value types as scripts see them, through the real executable: every built-in method of
// "int", "real" and "string" with what it pushes and prints, value files byte for byte, the
// result types of mixed arithmetic, the common methods and the order in which a call by name
// looks for a method, the trace texts of the debug levels, and the fatal messages of values.
// Results are popped into register ax and printed, so each line shows the pushed type too.
#include <gtest/gtest.h>

#include <string>

#include "support/GameFolder.h"
#include "support/ScriptRun.h"

namespace {

using ruvtest::GameFolder;
using ruvtest::Lines;
using ruvtest::RunResult;

// A call that pushes one result, then the result shown with its type.
std::string Shown(const char* call) { return std::string(call) + "\npop $a\ncall $a, print\n"; }

// One script case for RunPrograms: a label that is added to every failure message, the full script
// source, the exact standard output expected, and the expected exit code.
struct Program {
  const char* what;
  std::string source;
  // Compared whole, so every blank line a print writes before its text has to be spelled out here
  // as well.
  std::string out;
  // In this file 0 means the script ran to its end, and 1 means a fatal script error.
  int exitCode;
};

// Checks each program on its own RunGameScript result. EXPECT rather than ASSERT lets a mismatch
// in one program still leave the rest run and report. count must equal the array length, which the
// callers take with sizeof.
void RunPrograms(const Program* programs, size_t count) {
  for (size_t i = 0; i < count; i++) {
    const Program& p = programs[i];
    RunResult r = ruvtest::RunGameScript(p.source);
    EXPECT_EQ(r.out, p.out) << p.what;
    // r.err is appended after the label, so a wrong exit code also shows what the run wrote to
    // standard error.
    EXPECT_EQ(r.exitCode, p.exitCode) << p.what << "\n" << r.err;
  }
}

// Each Shown line prints the pushed result as _regax with its type. With i = 10, sqrt is expected
// to push the int 3. Length of the pushed 3 and 4 gives 5. With i = 2 and 10 pushed, pow gives
// 1024. With i = 1, rand pushes 0, and the sgn after it still reads 1, so the call left i itself
// unchanged.
TEST(ValueMethods, IntMethodsPushTheirResultsWithTheirTypes) {
  GameFolder folder;
  folder.SetScript("main.asm",
                   "new int, i\nmov i, 7\n" + Shown("call i, get") + Shown("call i, to_i") +
                       "push 42\ncall i, set\ncall i, print\n"
                       "mov i, -5\n" + Shown("call i, abs") + Shown("call i, sgn") +
                       "mov i, 10\n" + Shown("call i, sqrt") +
                       "push 3\npush 4\n" + Shown("call i, length") +
                       "mov i, 2\npush 10\n" + Shown("call i, pow") + "push -1\n" + Shown("call i, pow") +
                       "mov i, 1\n" + Shown("call i, rand") + Shown("call i, sgn") +
                       "mov i, 5\n" + Shown("call i, to_r") + Shown("call i, to_s") +
                       "mov i, 0\n" + Shown("call i, sgn"));
  RunResult r = folder.Run();
  // One printed line per call above, in the same order; the 42 line carries the name i because
  // print is called on i directly.
  EXPECT_EQ(r.out,
            "\nint _regax: 7\n\nint _regax: 7\n\nint i: 42\n\nint _regax: 5\n\nint _regax: -1\n"
            "\nint _regax: 3\n\nint _regax: 5\n\nint _regax: 1024\n\nint _regax: 1\n"
            "\nint _regax: 0\n\nint _regax: 1\n\nreal _regax: 5\n\nstring _regax: 5\n"
            "\nint _regax: 0\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

// Worked values: -2.7 gives to_i -2 (toward zero), an int sgn of -1 and a real abs of 2.7. sin,
// cos, tg and ctg take degrees, so 30 and 60 give 0.5 and 45 gives 1. radsin and radcos take
// radians. asin of 1 is expected in radians, 1.5708.
TEST(ValueMethods, RealMethodsAndTheTwoWaysARealIsWritten) {
  // "print" writes six significant digits without trailing zeros; "to_s" writes "%f".
  GameFolder folder;
  // pow uses r with one pushed exponent (2.0 and 3.0 give 8). powf and length each read two pushed
  // values, here expected to give 32 and 5.
  folder.SetScript("main.asm",
                   "new real, r\nmov r, 2.5\ncall r, print\n" + Shown("call r, to_s") +
                       Shown("call r, get") + Shown("call r, to_r") +
                       "mov r, -2.7\n" + Shown("call r, to_i") + Shown("call r, sgn") + Shown("call r, abs") +
                       "mov r, 1234567.0\ncall r, print\nmov r, 0.0001\ncall r, print\n"
                       "mov r, 45.0\n" + Shown("call r, ctg") + Shown("call r, tg") +
                       "mov r, 30.0\n" + Shown("call r, sin") + "mov r, 60.0\n" + Shown("call r, cos") +
                       Shown("call r, getpi") + Shown("call r, gete") +
                       "mov r, 9.0\n" + Shown("call r, sqrt") +
                       "mov r, 2.0\npush 3.0\n" + Shown("call r, pow") +
                       "push 2.0\npush 5.0\n" + Shown("call r, powf") +
                       "push 3.0\npush 4.0\n" + Shown("call r, length") +
                       "mov r, 1.0\n" + Shown("call r, log") + Shown("call r, asin") + Shown("call r, acos") +
                       "mov r, 0.0\n" + Shown("call r, radsin") + Shown("call r, radcos") + Shown("call r, sgn") +
                       "push 2.25\ncall r, set\ncall r, print\n");
  RunResult r = folder.Run();
  // 1234567.0 shows as 1.23457e+06 because print keeps six significant digits. sgn of 0.0 is the
  // one int result in the last lines.
  EXPECT_EQ(r.out,
            "\nreal r: 2.5\n\nstring _regax: 2.500000\n\nreal _regax: 2.5\n\nreal _regax: 2.5\n"
            "\nint _regax: -2\n\nint _regax: -1\n\nreal _regax: 2.7\n"
            "\nreal r: 1.23457e+06\n\nreal r: 0.0001\n"
            "\nreal _regax: 1\n\nreal _regax: 1\n\nreal _regax: 0.5\n\nreal _regax: 0.5\n"
            "\nreal _regax: 3.14159\n\nreal _regax: 2.71828\n\nreal _regax: 3\n\nreal _regax: 8\n"
            "\nreal _regax: 32\n\nreal _regax: 5\n\nreal _regax: 0\n\nreal _regax: 1.5708\n"
            "\nreal _regax: 0\n\nreal _regax: 0\n\nreal _regax: 1\n\nint _regax: 0\n"
            "\nreal r: 2.25\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

// The offsets follow from "abcdef" and "abcabc". getb with 2 then 3 takes three characters from
// index 2, "cde". gete counts from the end: 0 and 2 give the last two, "ef", and 1 and 2 shift one
// left to "de". getbyte 3 is 97, the code of 'a', and getbyte 6, one past the end, is -1.
TEST(ValueMethods, StringMethodsSearchCutAndEdit) {
  GameFolder folder;
  // A new string prints as null and its length is expected as 4. to_u and to_l push converted
  // copies, as the following print of s still shows "aB1".
  folder.SetScript("main.asm",
                   "new string, s\ncall s, print\n" + Shown("call s, length") +
                       "mov s, \"abcdef\"\npush 2\npush 3\n" + Shown("call s, getb") +
                       "push 0\npush 2\n" + Shown("call s, gete") + "push 1\npush 2\n" + Shown("call s, gete") +
                       "mov s, \"abcabc\"\npush 1\npush \"a\"\n" + Shown("call s, findfrom") +
                       "push \"c\"\n" + Shown("call s, find") + "push \"b\"\n" + Shown("call s, rfind") +
                       "push \"ca\"\n" + Shown("call s, contains") + "push \"x\"\n" + Shown("call s, contains") +
                       "push 3\n" + Shown("call s, getbyte") + "push 6\n" + Shown("call s, getbyte") +
                       "push \"abd\"\n" + Shown("call s, cmpalph") + "push \"abcabcd\"\n" +
                       Shown("call s, cmpalph") +
                       "mov s, \"aB1\"\n" + Shown("call s, to_u") + Shown("call s, to_l") + "call s, print\n"
                       "mov s, \" \t12.5xyz \"\n" + Shown("call s, to_i") + Shown("call s, to_r") +
                       "call s, clear\ncall s, print\n"
                       "push \"xyz\"\npush \"!\"\ncall s, change\npush 0\npush 35\ncall s, setbyte\n"
                       "call s, print\n" + Shown("call s, get") + Shown("call s, to_s") +
                       // "sub" only pops its argument (into ax).
                       "push \"popped\"\ncall s, sub\ncall $a, print\n"
                       "push \"new\"\ncall s, set\ncall s, print\n"
                       "mov s, \"global\"\n" + Shown("call s, isptr") + "mov s, \"nosuchname\"\n" +
                       Shown("call s, isptr"));
  RunResult r = folder.Run();
  // The "clear" line expects "12.5xyz": clear drops the blanks and tab around the text but keeps
  // the rest. change turns "xyz" into "!", and setbyte puts code 35 at index 0, giving "#2.5!".
  EXPECT_EQ(r.out,
            "\nstring s: null\n\nint _regax: 4\n\nstring _regax: cde\n\nstring _regax: ef\n"
            "\nstring _regax: de\n\nint _regax: 3\n\nint _regax: 2\n\nint _regax: 4\n"
            "\nint _regax: 1\n\nint _regax: 0\n\nint _regax: 97\n\nint _regax: -1\n"
            "\nint _regax: -1\n\nint _regax: 1\n"
            "\nstring _regax: AB1\n\nstring _regax: ab1\n\nstring s: aB1\n"
            "\nint _regax: 12\n\nreal _regax: 12.5\n\nstring s: 12.5xyz\n\nstring s: #2.5!\n"
            "\nstring _regax: #2.5!\n\nstring _regax: #2.5!\n\nstring _regax: popped\n"
            "\nstring s: new\n\nint _regax: 1\n\nint _regax: 0\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

// load pops a file name pushed first and a default pushed second. A missing file takes the default
// and writes it out, which is why int.txt ends up as "5". The int minimum survives a save and
// load. junk.txt holds no number, so i keeps -2147483648 rather than taking the default 9.
TEST(ValueMethods, ValueFilesAreWrittenAndReadBackExactly) {
  GameFolder folder;
  folder.WriteFile("two.txt", "two\nlines\n");
  folder.WriteFile("junk.txt", "junk");
  folder.WriteFile("real.txt", " 2.5abc");
  folder.SetScript("main.asm",
                   Lines({// A missing file gets the default, which is also written to it.
                          "new int, i", "push \"int.txt\"", "push 5", "call i, load", "call i, print",
                          "mov i, -2147483648", "push \"min.txt\"", "call i, save",
                          "push \"min.txt\"", "push 1", "call i, load", "call i, print",
                          "push \"junk.txt\"", "push 9", "call i, load", "call i, print",
                          "new real, r", "mov r, 123.25", "push \"r.txt\"", "call r, save",
                          "new real, q", "push \"r.txt\"", "push 1.0", "call q, load", "call q, print",
                          "push \"real.txt\"", "push 1.0", "call q, load", "call q, print",
                          // A file without a number leaves the value as it was.
                          "push \"junk.txt\"", "push 1.0", "call q, load", "call q, print",
                          "push \"newreal.txt\"", "push -0.5", "call q, load", "call q, print",
                          "new string, s", "push \"s.txt\"", "push \"first run\"", "call s, load",
                          "call s, print", "push \"two.txt\"", "push \"x\"", "call s, load", "call s, print",
                          "mov s, \"saved\"", "push \"saved.txt\"", "call s, save"}));
  // real.txt reads as 2.5: the leading space is skipped and "abc" after the number is ignored. A
  // missing real file writes its default with "%f", giving "-0.500000".
  RunResult r = folder.Run();
  EXPECT_EQ(r.out,
            "\nint i: 5\n\nint i: -2147483648\n\nint i: -2147483648\n\nreal q: 123.25\n\nreal q: 2.5\n"
            "\nreal q: 2.5\n\nreal q: -0.5\n\nstring s: first run\n\nstring s: two\nlines\n\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The ReadFile checks show the bytes on disk. Ints are written without a newline, reals with six
  // decimals, and strings as they are. A string loaded from two.txt keeps both newlines and leaves
  // the file unchanged.
  EXPECT_EQ(folder.ReadFile("int.txt"), "5");
  EXPECT_EQ(folder.ReadFile("min.txt"), "-2147483648");
  EXPECT_EQ(folder.ReadFile("r.txt"), "123.250000");
  EXPECT_EQ(folder.ReadFile("newreal.txt"), "-0.500000");
  EXPECT_EQ(folder.ReadFile("s.txt"), "first run");
  EXPECT_EQ(folder.ReadFile("two.txt"), "two\nlines\n");
  EXPECT_EQ(folder.ReadFile("saved.txt"), "saved");
}

// With i = 7, the int-first form gives an int and the real-first form a real. add i, 2.9 gives 9
// and add 2.9, i gives 9.9. sub 10.5, i gives 3.5, and both mul forms give 3. Results go to ax, so
// i, r and s keep their values between lines.
TEST(ValueMethods, MixedArithmeticGivesTheTypeOfItsForm) {
  GameFolder folder;
  // div i, -2 sets ax to -3 and dx to 1, since 7 = -2 * -3 + 1. div 2, i leaves dx at its 55. add
  // r, "1.25" reads the string as a number, 7.0 + 1.25 = 8.25. Joining a real onto a string writes
  // it with "%f", as in "ab7.000000".
  folder.SetScript("main.asm",
                   "new int, i\nnew real, r\nnew string, s\nmov i, 7\n" +
                       // An int plus a real truncates the real; the real first gives a real.
                       Shown("add i, 2.9") + Shown("add 2.9, i") + Shown("sub i, 0.5") + Shown("sub 10.5, i") +
                       Shown("mul i, 0.5") + Shown("mul 0.5, i") +
                       // Int division leaves quotient and remainder; the R form by an int sets ax alone.
                       "mov $d, 55\ndiv i, -2\ncall $a, print\ncall $d, print\n"
                       "mov $d, 55\ndiv 2, i\ncall $a, print\ncall $d, print\n"
                       "div i, 2.0\ncall $a, print\ndiv 14.0, i\ncall $a, print\n"
                       "mov r, 7.0\ndiv r, 2\ncall $a, print\n" + Shown("add r, \"1.25\"") +
                       Shown("mul r, i") + Shown("mul i, r") +
                       "mov s, \"ab\"\n" + Shown("add s, 5") + Shown("add 5, s") + Shown("add s, 2.5") +
                       Shown("add s, r") + Shown("add \"x\", i") + Shown("add \"x\", r") +
                       // Conversions by assignment: truncation toward zero, atoi/atof, "%f".
                       "mov i, -2.9\ncall i, print\nmov i, \" 12abc\"\ncall i, print\n"
                       "mov r, \"1.5x\"\ncall r, print\nmov s, 2.5\ncall s, print\n"
                       "mov s, 3.5\ncmp s, \"3.500000\"\nje same\npush \"differs\"\ncall $a, print\n"
                       "same:\nmov r, 3.5\ncmp r, \"3.5000\"\nje numeric\npush \"differs\"\ncall $a, print\n"
                       "numeric:\nnew string, fresh\nmov i, fresh\ncall i, print\n");
  RunResult r = folder.Run();
  // mov s, 3.5 stores "3.500000", so the cmp with that text jumps past "differs". The real
  // compares equal to "3.5000" by value. A fresh string assigned to an int gives 0.
  EXPECT_EQ(r.out,
            "\nint _regax: 9\n\nreal _regax: 9.9\n\nint _regax: 7\n\nreal _regax: 3.5\n"
            "\nint _regax: 3\n\nint _regax: 3\n"
            "\nint _regax: -3\n\nint _regdx: 1\n\nint _regax: 0\n\nint _regdx: 55\n"
            "\nint _regax: 3\n\nreal _regax: 2\n\nreal _regax: 3.5\n\nreal _regax: 8.25\n"
            "\nreal _regax: 49\n\nint _regax: 49\n"
            "\nstring _regax: ab5\n\nstring _regax: 5ab\n\nstring _regax: ab2.500000\n"
            "\nstring _regax: ab7.000000\n\nstring _regax: x7\n\nstring _regax: x7.000000\n"
            "\nint i: -2\n\nint i: 12\n\nreal r: 1.5\n\nstring s: 2.500000\n\nint i: 0\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

// Worked order. Inside m's make, b's "who" is answered by module m, the builder. Outside it, o's
// "who" falls to the global one. getfullname of b is "mb" and getbuildername is "m". The common
// getname answers "o" even with g1 bound under that name, and class c's own print answers
// "c-print".
TEST(ValueMethods, CommonMethodsAndTheOrderOfACallByName) {
  GameFolder folder;
  // Binding "nothing" to the method "missing" is expected to add nothing: hasaddedmet then gives 0
  // and the call prints nothing. hasmet sees c's own print but not the common getname. engine's
  // gettype is an empty string, and the global code's methodname is "init".
  folder.SetScript("main.asm",
                   Lines({"method who", "push \"global-who\"", "pop $a", "call $a, print", "end method",
                          "method g1", "push \"g1\"", "pop $a", "call $a, print", "end method",
                          "method g2", "push \"g2\"", "pop $a", "call $a, print", "end method",
                          "method getname", "push \"global-getname\"", "end method",
                          "module m", "method who", "push \"module-who\"", "pop $a", "call $a, print",
                          "end method", "method make", "new c, b", "call b, who", "call b, names",
                          "end method", "end module",
                          "class c", "method print", "push \"c-print\"", "pop $a", "call $a, print",
                          "end method", "method names", "cthis getfullname", "pop $a", "call $a, print",
                          "cthis getbuildername", "pop $a", "call $a, print", "cthis methodname", "pop $a",
                          "call $a, print", "end method", "end class",
                          // The builder's method wins over the global one.
                          "call m, make",
                          "call m, getbuildername", "pop $a", "call $a, print",
                          "push \"b\"", "call m, hasvar", "pop $a", "call $a, print",
                          "push \"x\"", "call m, hasvar", "pop $a", "call $a, print",
                          "new c, o",
                          // A common method wins over a global one of the same name; the class's
                          // own method wins over everything, bound or not.
                          "push \"getname\"", "push \"g1\"", "call o, addmethod",
                          "call o, getname", "pop $a", "call $a, print",
                          "push \"print\"", "push \"g1\"", "call o, addmethod", "call o, print",
                          // Bound under an event name; a second binding replaces the first.
                          "push \"onclick\"", "push \"g1\"", "call o, addmethod", "call o, onclick",
                          "push \"onclick\"", "push \"g2\"", "call o, addmethod", "call o, onclick",
                          "push \"onclick\"", "call o, hasaddedmet", "pop $a", "call $a, print",
                          "push \"nothing\"", "push \"missing\"", "call o, addmethod",
                          "push \"nothing\"", "call o, hasaddedmet", "pop $a", "call $a, print",
                          "push \"print\"", "call o, hasmet", "pop $a", "call $a, print",
                          "push \"getname\"", "call o, hasmet", "pop $a", "call $a, print",
                          "call o, who", "call o, nothing",
                          "call o, gettype", "pop $a", "call $a, print",
                          "call engine, gettype", "pop $a", "call $a, print",
                          "call o, methodname", "pop $a", "call $a, print",
                          "push \"renamed\"", "call o, setname", "call o, getname", "pop $a",
                          "call $a, print", "call m, printvars"}));
  RunResult r = folder.Run();
  // The closing "b" comes from m's printvars: the one variable made inside make.
  EXPECT_EQ(r.out,
            "\nstring _regax: module-who\n\nstring _regax: mb\n\nstring _regax: m\n"
            "\nstring _regax: names\n\nstring _regax: null\n\nint _regax: 1\n\nint _regax: 0\n"
            "\nstring _regax: o\n\nstring _regax: c-print\n\nstring _regax: g1\n\nstring _regax: g2\n"
            "\nint _regax: 1\n\nint _regax: 0\n\nint _regax: 1\n\nint _regax: 0\n"
            "\nstring _regax: global-who\n\nstring _regax: c\n\nstring _regax: \n"
            "\nstring _regax: init\n\nstring _regax: renamed\nb\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

// Lookup order while a game runs. For o, built inside module m: x comes from the module, y from
// the game and z from the global code. For p, built in init with no module, x comes from the game.
// The game's methods are declared after init's body and still answer.
TEST(ValueMethods, GameMethodsAnswerAfterTheBuilderAndBeforeTheGlobalModule) {
  GameFolder folder;
  // buildfullname is expected to register "gp" in game g, so hasvar gives 1. The second
  // addtogamevars with "alias" is fatal, and the run stops with the game, class and method context
  // and exit code 1.
  folder.SetScript("main.asm",
                   Lines({"method x", "push \"global-x\"", "pop $a", "call $a, print", "end method",
                          "method y", "push \"global-y\"", "pop $a", "call $a, print", "end method",
                          "method z", "push \"global-z\"", "pop $a", "call $a, print", "end method",
                          "module m", "method x", "push \"module-x\"", "pop $a", "call $a, print",
                          "end method", "method make", "new c, o", "call o, x", "call o, y", "call o, z",
                          "end method", "end module", "class c", "end class",
                          "push \"g\"", "call gameapi, play",
                          "game g", "method init", "call m, make", "new c, p", "call p, x",
                          "call p, getbuildername", "pop $a", "call $a, print",
                          "call p, buildfullname", "push \"gp\"", "call g, hasvar", "pop $a",
                          "call $a, print", "push \"alias\"", "call p, addtogamevars",
                          "push \"alias\"", "call p, addtogamevars",
                          "method x", "push \"game-x\"", "pop $a", "call $a, print", "end method",
                          "method y", "push \"game-y\"", "pop $a", "call $a, print", "end method",
                          "end game"}));
  RunResult r = folder.Run();
  EXPECT_EQ(r.out,
            "\nstring _regax: module-x\n\nstring _regax: game-y\n\nstring _regax: global-z\n"
            "\nstring _regax: game-x\n\nstring _regax: g\n\nint _regax: 1\n"
            "\ngame : g\nclass : g\nmethod: addtogamevars within init\nthere's already declared object alias\n");
  EXPECT_EQ(r.exitCode, 1) << r.err;
}

// Level 1 reports the missing method only with a non-empty stack, then the script and built-in
// calls. Level 2 keeps only that report. Level 3 reports both missing calls. Level 4 lists every
// method with a stack figure, from -1 at setdebugstate to 1 at the final global init.
TEST(ValueMethods, TraceLevelsPrintCallsAndMissingMethods) {
  // Per level: "setdebugstate" itself, a missing method with an empty and with a non-empty
  // main stack, a script method and a built-in; at level 4 the global code's own call ends
  // last.
  auto source = [](const char* level) {
    // The level is the argument of setdebugstate, so tracing starts with that call. The "push 1"
    // left on the stack is what makes the second "nosuch" differ from the first.
    return std::string("new int, i\nmethod m\nend method\npush ") + level +
           "\ncall engine, setdebugstate\ncall i, nosuch\npush 1\ncall i, nosuch\ncall global, m\n"
           "call i, get\n";
  };
  const Program programs[] = {
      {"level 1", source("1"), "stack!=-1 !! :  i::nosuch\ncall: global::m\ncall: i::get\n", 0},
      {"level 2", source("2"), "stack!=-1 !! :  i::nosuch\n", 0},
      {"level 3", source("3"), "no method :  i::nosuch\nno method :  i::nosuch\n", 0},
      {"level 4", source("4"),
       "method:  engine::setdebugstate   stack: -1\nmethod:  global::m   stack: 0\n"
       "method:  i::get   stack: 1\nmethod:  global::init   stack: 1\n",
       0},
  };
  // The count comes from sizeof of the local array, so adding a row needs no other edit.
  RunPrograms(programs, sizeof programs / sizeof programs[0]);
}

// Each row must stop with exit code 1. The messages differ in form: most start with a newline,
// some of the def ones end without one, and the duplicate-method message has no leading blank
// line. A zero divisor is fatal whether it is an int or a real.
TEST(ValueMethods, FatalMessagesOfValues) {
  const Program programs[] = {
      {"rand of 0", "new int, i\ncall i, rand\n", "\nasmVarInt->rand(i) error i = 0\n", 1},
      {"int by int 0", "new int, i\nmov i, 0\ndiv 5, i\n", "\ndivision by 0\n", 1},
      {"int by real 0", "new int, i\nmov i, 5\ndiv i, 0.0\n", "\ndivision by 0\n", 1},
      {"real by 0", "new real, r\ndiv r, 0\n", "\ndivision by 0\n", 1},
      {"string minus", "new string, s\nsub s, 1\n", "\nforbidden instruction Sub\n", 1},
      {"int times text", "new int, i\nmul i, \"x\"\n", "\nforbidden instruction Mul\n", 1},
      {"def string divided", "new def, e\nmov e, \"x\"\ndiv e, 1\n", "\nforbidden instruction Div\n", 1},
      {"def without value called", "new def, e\ncall e, print\n", "\nunknown value of register!", 1},
      {"def without value added", "new def, e\nadd e, 1\n", "\ncan't set var to register!", 1},
      {"def without value read", "new def, e\nnew int, i\nmov i, e\n", "\ncan't get var from register!", 1},
      {"def without value compared", "new def, e\ncmp e, 1\n", "\nunknown register type\n", 1},
      {"method declared twice", "method m\nend method\nmethod m\nend method\n", "method m already in use\n", 1},
      // Inside a game the value errors that go through the script error print the context.
      {"missing argument in a game",
       Lines({"push \"g\"", "call gameapi, play", "game g", "method init", "new int, i", "call i, set",
              "end game"}),
       "\ngame : g\nclass : g\nmethod: set within init\n\nPopArg  : stack pointer < 0\n", 1},
  };
  // Each program is checked on its own run, so the fatal stop of one does not hide the others.
  RunPrograms(programs, sizeof programs / sizeof programs[0]);
}

}  // namespace
