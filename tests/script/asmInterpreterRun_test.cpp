// Run-time meaning of the instruction set: arithmetic and comparisons, both stacks and the
// registers, locals and frames, calls, "new" and "delete", and run-time errors.
#include <gtest/gtest.h>

#include <string>

#include "script/asmInterpreter.h"
#include "support/ScriptRun.h"

using ruvtest::Lines;
using ruvtest::RunScript;
using ruvtest::ScriptResult;

namespace {

struct Case {
  std::string source;
  std::string out;
  int exitCode;
};

void RunCases(const Case* cases, size_t count) {
  for (size_t i = 0; i < count; i++) {
    ScriptResult r = RunScript(cases[i].source);
    EXPECT_EQ(r.out, cases[i].out) << cases[i].source;
    EXPECT_EQ(r.exitCode, cases[i].exitCode) << cases[i].source;
  }
}

// Pops the top of the main stack into a new variable and prints it.
std::string PopPrint(const char* type, const char* name) {
  return std::string("new ") + type + ", " + name + "\npop " + name + "\ncall " + name + ", print\n";
}

TEST(ScriptRun, ArithmeticAndComparisons) {
  const Case cases[] = {
      // "cmp" of a variable holding 3 with 5, then "jl" jumps.
      {Lines({"new int, v", "mov v, 3", "cmp v, 5", "jl less", "call v, print", "less:",
              "mov v, 9", "call v, print"}),
       "\nint v: 9\n", 0},
      // Two literals: ax receives the first, the result is pushed.
      {"add 2, 3\n" + PopPrint("int", "r") + "mov r, $a\ncall r, print\n",
       "\nint r: 5\n\nint r: 2\n", 0},
      // A literal and a variable: the reversed operation.
      {"new int, v\nmov v, 4\nsub 10, v\n" + PopPrint("int", "r"), "\nint r: 6\n", 0},
      {"new real, v\nmov v, 4\ndiv 2, v\nmov v, $a\ncall v, print\n", "\nreal v: 0.5\n", 0},
      // "div" leaves quotient and remainder in ax and dx and pushes nothing.
      {"push 42\ndiv 7, 2\nnew int, q\nnew int, d\nmov q, $a\nmov d, $d\ncall q, print\n"
       "call d, print\n" + PopPrint("int", "top"),
       "\nint q: 3\n\nint d: 1\n\nint top: 42\n", 0},
      {"div 1, 0\n", "\ndivision by 0\n", 1},
      // Variable with variable, variable with literal, text joining.
      {"new int, a\nnew real, b\nmov a, 7\nmov b, 0.5\nmul a, b\n" + PopPrint("int", "r") +
           "mul b, a\n" + PopPrint("real", "s"),
       "\nint r: 0\n\nreal s: 3.5\n", 0},  // an int times a value takes the value's int
      {"add \"ab\", 5\n" + PopPrint("string", "s") + "add 5, \"ab\"\n" + PopPrint("string", "t"),
       "\nstring s: ab5\n\nstring t: 5\n", 0},  // an int plus a text reads the text as int
      {"new string, s\nsub s, 1\n", "\nforbidden instruction Sub\n", 1},
      // "and" and "or" take ints only.
      {"new int, v\nmov v, 6\nand v, 3\n" + PopPrint("int", "r") + "mov $c, 1\nor $c, v\n" +
           PopPrint("int", "s"),
       "\nint r: 2\n\nint s: 7\n", 0},
      {"and \"x\", 1\n", "\nwrong argument to instruction: not int\n", 1},
      // "cmpjl" after pushing 1 and 2 pushes 1; "neg" of 0, of the text 0 and of 5.
      {"push 1\npush 2\ncmpjl\n" + PopPrint("int", "r"), "\nint r: 1\n", 0},
      {"push 0\nneg\npush \"0\"\nneg\npush 5\nneg\n" + PopPrint("int", "c") + PopPrint("int", "b") +
           PopPrint("int", "a"),
       "\nint c: 0\n\nint b: 1\n\nint a: 1\n", 0},
      {"push 3\ncmp0\nja pos\npush 100\npos:\npush 0\ncmp0\nje zero\npush 200\nzero:\npush 2\n" +
           PopPrint("int", "r") + "pop $a\n",
       "\nint r: 2\n\nInterpPop  : stack pointer < 0\n", 1},
      // "mov" converts into the target's own type; into a register it takes the source's type.
      {"new int, v\nmov v, \"12abc\"\nmov $b, \"text\"\nnew string, s\nmov s, $b\ncall v, print\n"
       "call s, print\n",
       "\nint v: 12\n\nstring s: text\n", 0},
  };
  RunCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(ScriptRun, StacksAndTheirLimits) {
  std::string thousandPushes;
  for (int i = 0; i < 1000; i++) thousandPushes += "push 1\n";
  const Case cases[] = {
      {thousandPushes + PopPrint("int", "r"), "\nint r: 1\n", 0},
      {thousandPushes + "push 1\n", "\nstack overflow\n", 1},
      {thousandPushes + "psax\n", "\nstack overflow\n", 1},
      {"pop $a\n", "\nInterpPop  : stack pointer < 0\n", 1},
      {"popax\n", "\nPopArg  : stack pointer < 0\n", 1},
      {"spop $a\n", "\nspecial stack pointer < 0\n", 1},
      {"cmpst\n", "\ncmpst: idsstack<0\n", 1},
      // Two "spush" and one "push": "cmpst" compares the second special value with the
      // pushed one, pops the main stack and leaves the special stack as it was.
      {"spush 1\nspush 5\npush 5\ncmpst\nje same\npush 99\nsame:\npush 7\n" + PopPrint("int", "a") +
           "spop $b\nspop $c\nnew int, b\nnew int, c\nmov b, $b\nmov c, $c\ncall b, print\n"
           "call c, print\npop $d\n",
       "\nint a: 7\n\nint b: 5\n\nint c: 1\n\nInterpPop  : stack pointer < 0\n", 1},
      {"push \"moved\"\nspushs\nspop $a\nnew string, s\nmov s, $a\ncall s, print\n",
       "\nstring s: moved\n", 0},
      {"psax\n", "\nunknown register type\n", 1},  // ax holds nothing yet
  };
  RunCases(cases, sizeof cases / sizeof cases[0]);
  std::string thousandSpecial;
  for (int i = 0; i < 1000; i++) thousandSpecial += "spush 1\n";
  ScriptResult r = RunScript(thousandSpecial + "spush 1\n");
  EXPECT_EQ(r.out, "\nspecial stack overflow\n");
  r = RunScript(thousandSpecial + "push 1\nspushs\n");
  EXPECT_EQ(r.out, "\nspecial stack overflow\n");
}

TEST(ScriptRun, LocalsFramesAndCalls) {
  const Case cases[] = {
      // The callee's $1 is the slot after the caller's highest declared local.
      {Lines({"class c", "method caller", "localint $1", "localint $3", "mov $1, 1", "mov $3, 3",
              "cthis callee", "localint $4", "new int, seen", "mov seen, $4", "call seen, print",
              "new int, one", "mov one, $1", "call one, print", "end method", "method callee",
              "localint $1", "mov $1, 44", "end method", "end class", "new c, o",
              "call o, caller"}),
       "\nint seen: 44\n\nint one: 1\n", 0},
      // Slots below the first or past the last are refused.
      {"localint $0\n", "\nlocals stack overflow\n", 1},
      {"mov $-3, 1\n", "\nlocals stack overflow\n", 1},
      {"localint $1000\nlocalint $1001\n", "\nlocals stack overflow\n", 1},
      {"push [$1001]\n", "\nlocals stack overflow\n", 1},
      {"method m\nmov $2147483647, 1\nend method\nlocalint $2\ncall global, m\n",
       "\nlocals stack overflow\n", 1},
      {"push $99999999999\n", "\nlocals stack overflow\n", 1},
      // Results travel on the stack; "ret" ends a method.
      {Lines({"method twice", "pop $a", "mul $a, 2", "ret", "push 1000", "end method", "push 21",
              "call global, twice", "new int, r", "pop r", "call r, print"}),
       "\nint r: 42\n", 0},
      // Deep recursion is a script error, not a crash.
      {Lines({"method down", "cthis down", "end method", "cthis down"}), "\nstack overflow\n", 1},
      // "call" on a literal does nothing; on a missing name it is fatal.
      {"call 5, print\ncall \"x\", print\n", "", 0},
      {"call nothing, print\n", "\nno such var: nothing\n", 1},
      // Recursion into a frame past the end of the locals: what lies inside still runs (the
      // instructions of locals take their checked path), the first slot outside is refused.
      {Lines({"new int, depth", "method down", "localint $1", "add depth, 1", "pop depth",
              "call depth, print", "mov $1, 5", "add $1, 1", "pop $1", "call $1, print", "cmp $1, 6",
              "je fine", "call depth, print", "fine:", "localint $400", "cthis down", "end method",
              "cthis down"}),
       "\nint depth: 1\n\nint _local0: 6\n\nint depth: 2\n\nint _local400: 6\n\nint depth: 3\n"
       "\nint _local800: 6\n\nlocals stack overflow\n",
       1},
      // Indirect names: the text value of a variable, register or local names the object.
      {Lines({"new int, target", "mov target, 8", "new string, n", "mov n, \"target\"",
              "call [n], print", "mov $c, \"target\"", "call [$c], print", "localstring $1",
              "mov $1, \"print\"", "call target, [$1]"}),
       "\nint target: 8\n\nint target: 8\n\nint target: 8\n", 0},
  };
  RunCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(ScriptRun, TargetsMustBeValues) {
  const Case cases[] = {
      {"push 1\npop 5\n", "\nno such var: \n", 1},  // a number has no name
      {"mov 3, 4\n", "\nno such var: \n", 1},
      {"cmp 2.5, 1\n", "\nno such var: \n", 1},
      {"class c\nend class\nnew c, t\npush t\n", "\nobject is not a value: t\n", 1},
      {"class c\nend class\nnew c, t\nnew int, v\nmov v, t\n", "\nobject is not a value: t\n", 1},
      {"class c\nend class\nnew c, t\npush 1\npop t\n", "\nobject is not a value: t\n", 1},
      {"class c\nend class\nnew c, t\nadd t, 1\n", "\nobject is not a value: t\n", 1},
      {"new def, d\nmov d, 2.5\ncall d, print\n", "\nreal d: 2.5\n", 0},
  };
  RunCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(ScriptRun, NewAndDelete) {
  const Case cases[] = {
      {"new int, 5x\n", "\nwrong new object name: \n", 1},  // 5x is a number: no name
      {"new nosuch, x\n", "\ndeclaration of non existing type nosuch\n", 1},
      {"new int, a\nnew int, a\n", "\nalready created a\n", 1},
      {"module m\nend module\nnew m, x\n", "\ncan't create object of such type: m\n", 1},
      {"game g\nend game\nnew g, x\n", "\ncan't create object of such type: g\n", 1},
      {"delete a\n", "\nthere is no object to delete:  a\n", 1},
      {"delete 5\n", "\nwrong new object name: \n", 1},
      {"new 5, x\n", "\ndeclaration of non existing type \n", 1},
      {"new string, s\nmov s, \"9lives\"\nnew int, [s]\n", "\nwrong new object name: 9lives\n", 1},
      // After "delete" the name is free for "new" again.
      {"new int, a\nmov a, 5\ndelete a\nnew string, a\ncall a, print\ndelete a\ndelete a\n",
       "\nstring a: null\n\nthere is no object to delete:  a\n", 1},
  };
  RunCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(ScriptRun, DeletingAnObjectInUseTakesItsNameAtOnceAndFreesItWhenItsMethodsAreDone) {
  // The worker is deleted while its own method runs ("run"), or while an object it owns runs
  // ("nest"): the method goes on in the deleted object, whose own variables still work, while
  // its name is gone at once (a second "delete" fails, "new" may take the name); the object
  // is freed once the outermost call has returned.
  std::string classes = Lines({
      "class worker",
      "method run",
      "call global, kill",
      "new int, after",
      "mov after, 5",
      "call after, print",
      "call global, look",
      "end method",
      "method nest",
      "new worker, inner",
      "call inner, run",
      "end method",
      "end class",
  });
  struct Case {
    const char* look;   // what the global object does after the deletion, while the worker runs
    const char* call;   // how the worker is started
    const char* after;  // then, at the top level
    const char* out;
    int exitCode;
  } cases[] = {
      {"ret", "call w, run", "new int, w", "\nint after: 5\n\nint w: 0\n", 0},
      {"ret", "call w, nest", "new int, w", "\nint after: 5\n\nint w: 0\n", 0},
      {"new string, w", "call w, run", "new int, x", "\nint after: 5\n\nstring w: null\n", 0},
      {"call w, getname", "call w, run", "new int, x", "\nint after: 5\n\nno such var: w\n", 1},
      {"delete w", "call w, nest", "new int, x", "\nint after: 5\n\nthere is no object to delete:  w\n", 1},
  };
  for (const Case& c : cases) {
    ScriptResult r = RunScript(classes + Lines({"method kill", "delete w", "end method", "method look",
                                                c.look, "end method", "new worker, w", c.call, c.after,
                                                "call w, print"}));
    EXPECT_EQ(r.out, c.out) << c.look << " / " << c.call;
    EXPECT_EQ(r.exitCode, c.exitCode) << c.look << " / " << c.call;
  }
}

// A name, once found, is remembered by its instruction; whatever changes in between, every
// use gives what a fresh lookup would.
TEST(ScriptRun, RememberedNamesFollowEveryChange) {
  const Case cases[] = {
      // Deleted and made again with another type; then gone.
      {Lines({"method show", "call x, print", "end method", "new int, x", "mov x, 1", "cthis show",
              "delete x", "new string, x", "mov x, \"s\"", "cthis show", "delete x", "cthis show"}),
       "\nint x: 1\n\nstring x: s\n\nno such var: x\n", 1},
      // One body, other active objects: the builder's variable, then the object's own, then
      // the builder's again.
      {Lines({"class k", "method show", "call x, print", "end method", "method make", "new int, x",
              "mov x, 42", "end method", "method drop", "delete x", "end method", "end class",
              "new int, x", "mov x, 1", "new k, o", "call o, show", "call o, make", "call o, show",
              "call o, drop", "call o, show"}),
       "\nint x: 1\n\nint x: 42\n\nint x: 1\n", 0},
      {Lines({"class k", "method init", "new int, n", "end method", "method bump", "pop $a",
              "add n, $a", "pop n", "call n, print", "end method", "end class", "new k, p",
              "new k, q", "push 5", "call p, bump", "push 2", "call q, bump", "push 1",
              "call p, bump"}),
       "\nint n: 5\n\nint n: 2\n\nint n: 6\n", 0},
      // Objects of one class take turns: each finds its own variable, and once its own is
      // deleted, the global one.
      {Lines({"new int, n", "mov n, 100", "class k", "method init", "new int, n", "end method",
              "method bump", "add n, 1", "pop n", "call n, print", "end method", "method drop", "delete n",
              "end method", "end class", "new k, p", "new k, q", "call p, bump", "call q, bump",
              "call q, drop", "call q, bump", "call p, bump", "call q, bump", "new k, r", "call r, bump",
              "call p, bump"}),
       "\nint n: 1\n\nint n: 1\n\nint n: 101\n\nint n: 2\n\nint n: 102\n\nint n: 1\n\nint n: 3\n", 0},
      // One body, objects of one builder: those without a variable of the name find the
      // builder's, the one with its own finds its own, an object of no builder the global one.
      {Lines({"class k", "method show", "call v, print", "end method", "end class", "class k2", "parent k",
              "method init", "new int, v", "mov v, 9", "end method", "end class", "class maker", "method init",
              "new int, v", "mov v, 5", "new k, kid1", "new k2, kid2", "new k, kid3", "end method", "method run",
              "call kid1, show", "call kid3, show", "call kid2, show", "call kid1, show", "call kid3, show",
              "call kid2, show", "end method", "end class", "new int, v", "mov v, 1", "new k, plain",
              "new maker, m1", "call plain, show", "call m1, run", "call plain, show"}),
       "\nint v: 1\n\nint v: 5\n\nint v: 5\n\nint v: 9\n\nint v: 5\n\nint v: 5\n\nint v: 9\n\nint v: 1\n", 0},
      // A method of the base class run for an object of the kid ("clparent") finds the kid's
      // own variable, between runs for objects of the base.
      {Lines({"class base", "method init", "new int, v", "mov v, 1", "end method", "method show",
              "call v, print", "end method", "end class", "class kid", "parent base", "method init",
              "new int, v", "mov v, 2", "end method", "method both", "cthis show", "clparent base, show",
              "end method", "end class", "new base, b", "new kid, k", "call b, show", "call k, both",
              "call b, show", "call k, both"}),
       "\nint v: 1\n\nint v: 2\n\nint v: 2\n\nint v: 1\n\nint v: 2\n\nint v: 2\n", 0},
      // One call site, objects of one class: a method bound to one object only, the global
      // method for the others.
      {Lines({"new string, t", "class c", "end class", "method m", "mov t, \"global m\"", "call t, print",
              "end method", "method first", "mov t, \"first\"", "call t, print", "end method",
              "new c, c1", "new c, c2", "push \"m\"", "push \"first\"", "call c1, addmethod",
              "new string, s", "method run", "call [s], m", "end method", "mov s, \"c1\"", "cthis run",
              "mov s, \"c2\"", "cthis run", "mov s, \"c1\"", "cthis run"}),
       "\nstring t: first\n\nstring t: global m\n\nstring t: first\n", 0},
      // Indirect names follow the text and the objects.
      {Lines({"new string, which", "new int, p1", "new int, p2", "mov p1, 1", "mov p2, 2",
              "mov which, \"p1\"", "method show", "call [which], print", "end method", "cthis show",
              "mov which, \"p2\"", "cthis show", "delete p2", "new real, p2", "mov p2, 2.5",
              "cthis show"}),
       "\nint p1: 1\n\nint p2: 2\n\nreal p2: 2.5\n", 0},
      // Many indirect names in turn, short and long, with objects deleted and made again
      // under the same names between the passes, and a name that goes missing.
      {Lines({"new string, n", "new int, a1", "new int, a2", "new int, a_name_of_twenty_c", "mov a1, 1",
              "mov a2, 2", "mov a_name_of_twenty_c, 3", "method pass", "mov n, \"a1\"", "call [n], print",
              "mov n, \"a2\"", "call [n], print", "mov n, \"a_name_of_twenty_c\"", "call [n], print",
              "end method", "cthis pass", "delete a2", "new real, a2", "mov a2, 2.5", "delete a1",
              "new string, a1", "mov a1, \"one\"", "cthis pass", "delete a2", "cthis pass"}),
       "\nint a1: 1\n\nint a2: 2\n\nint a_name_of_twenty_c: 3\n\nstring a1: one\n\nreal a2: 2.5\n"
       "\nint a_name_of_twenty_c: 3\n\nstring a1: one\n\nno such var: a2\n",
       1},
      // Method names: a binding made, replaced, and an object of another class under the name.
      {Lines({"new string, t", "class a", "method m", "mov t, \"a m\"", "call t, print",
              "end method", "end class", "class b", "method m", "mov t, \"b m\"", "call t, print",
              "end method", "end class", "method first", "mov t, \"first\"", "call t, print",
              "end method", "method second", "mov t, \"second\"", "call t, print", "end method",
              "method run", "call o, m", "call o, bound", "end method", "new a, o", "cthis run",
              "push \"bound\"", "push \"first\"", "call o, addmethod", "cthis run",
              "push \"bound\"", "push \"second\"", "call o, addmethod", "cthis run", "delete o",
              "new b, o", "cthis run"}),
       "\nstring t: a m\n\nstring t: a m\n\nstring t: first\n\nstring t: a m\n"
       "\nstring t: second\n\nstring t: b m\n",
       0},
      // "clparent" swaps the class for one call only.
      {Lines({"new string, t", "class base", "method who", "mov t, \"base\"", "call t, print",
              "end method", "end class", "class kid", "parent base", "method who", "mov t, \"kid\"",
              "call t, print", "end method", "method both", "cthis who", "clparent base, who",
              "cthis who", "end method", "end class", "new kid, k", "call k, both"}),
       "\nstring t: kid\n\nstring t: base\n\nstring t: kid\n", 0},
      // Objects of one class take turns at one body while one of them deletes its variable
      // and makes another of another type under the name, and then deletes it for good.
      {Lines({"class k", "method init", "new int, v", "mov v, 1", "end method", "method show",
              "call v, print", "end method", "method swap", "delete v", "new string, v", "mov v, \"text\"",
              "end method", "method drop", "delete v", "end method", "end class", "new int, v", "mov v, 7",
              "new k, p", "new k, q", "method both", "call p, show", "call q, show", "end method", "cthis both",
              "call q, swap", "cthis both", "call q, drop", "cthis both"}),
       "\nint v: 1\n\nint v: 1\n\nint v: 1\n\nstring v: text\n\nint v: 1\n\nint v: 7\n", 0},
      // A second name of an object in the running game's variables, read by the game's own
      // method, goes with the object.
      {Lines({"class k", "method init", "new int, v", "mov v, 3", "end method", "end class",
              "push \"g\"", "call gameapi, play", "game g", "method init", "new k, held", "push \"other\"",
              "call held, addtogamevars", "cthis show", "delete held", "cthis show", "end method",
              "method show", "call other, getname", "pop $a", "call $a, print", "end method", "end game"}),
       "\nstring _regax: held\n\ngame : g\nclass : g\nmethod: show within show\n\nno such var: other\n", 1},
      // One indirect name read by objects in turn: each finds its own variable, one without
      // any the global one; names of 8, 16 and 17 characters.
      {Lines({"new string, s", "new int, v", "mov v, 1", "new int, abcdefgh", "new int, abcdefghijklmnop",
              "new int, abcdefghijklmnopq", "mov abcdefgh, 8", "mov abcdefghijklmnop, 16",
              "mov abcdefghijklmnopq, 17", "class k", "method init", "new int, v", "mov v, 2", "end method",
              "method set", "pop v", "end method", "method show", "call [s], print", "end method", "end class",
              "class plain", "method show", "call [s], print", "end method", "end class", "new k, p",
              "new plain, q", "new k, r", "push 5", "call r, set", "mov s, \"v\"", "call p, show",
              "call q, show", "call r, show", "call p, show", "mov s, \"abcdefgh\"", "call q, show",
              "mov s, \"abcdefghijklmnop\"", "call q, show", "mov s, \"abcdefghijklmnopq\"",
              "call q, show"}),
       "\nint v: 2\n\nint v: 1\n\nint v: 5\n\nint v: 2\n\nint abcdefgh: 8\n"
       "\nint abcdefghijklmnop: 16\n\nint abcdefghijklmnopq: 17\n",
       0},
      // Recursion: every level finds the same variable.
      {Lines({"new int, depth", "method down", "add depth, 1", "pop depth", "cmp depth, 3",
              "jae done", "cthis down", "done:", "call depth, print", "end method", "cthis down"}),
       "\nint depth: 3\n\nint depth: 3\n\nint depth: 3\n", 0},
  };
  RunCases(cases, sizeof cases / sizeof cases[0]);
}

// "add"/"sub"/"mul" followed by "pop", and "cmp" followed by a jump, run as one step; what
// they leave is what the two instructions leave.
TEST(ScriptRun, InstructionPairsBehaveAsTheTwo) {
  std::string thousandPushes;
  for (int i = 0; i < 1000; i++) thousandPushes += "push 1\n";
  const Case cases[] = {
      // A jump landing on the "pop" pops what is on the stack.
      {Lines({"new int, v", "push 10", "jmp there", "add v, 1", "there:", "pop v", "call v, print"}),
       "\nint v: 10\n", 0},
      // ... but not where the label, declared again later, has moved away from the "pop".
      {Lines({"new int, v", "method m", "push 10", "jmp there", "add v, 1", "there:", "pop v",
              "call v, print", "end method", "method other", "ret", "ret", "there:", "end method",
              "cthis m"}),
       "\nint v: 1\n", 0},
      // The result goes into every kind of target as "pop" puts it there.
      {Lines({"new int, i", "new real, r", "new string, s", "new def, d", "mov i, 2147483647",
              "add i, 1", "pop i", "call i, print", "mov i, 7", "add i, 5", "pop r", "call r, print",
              "mul i, 3", "pop s", "call s, print", "sub i, 9", "pop d", "call d, print",
              "add i, i", "pop $c", "mov s, $c", "call s, print", "add \"x\", i", "pop s",
              "call s, print", "add i, \"x\"", "pop s", "call s, print"}),
       "\nint i: -2147483648\n\nreal r: 12\n\nstring s: 21\n\nint d: -2\n\nstring s: 14\n"
       "\nstring s: x7\n\nstring s: 7\n",
       0},
      // Joined texts, with a "pop" into every kind of target or without one; the left side's
      // type decides, and a part may be the target itself.
      {Lines({"new int, i", "new real, r", "new string, s", "new def, d", "new def, e", "mov i, -12",
              "mov s, \"ab\"", "mov r, 0.5", "mov d, \"dd\"", "method m", "localstring $1", "localint $2",
              "mov $2, 3", "add \"o\", $2", "pop $1", "call $1, print", "add $1, s", "pop $1", "call $1, print",
              "add s, i", "pop i", "call i, print", "add \"7\", i", "pop i", "call i, print", "add \"x\", s",
              "pop s", "call s, print", "add s, s", "pop s", "call s, print", "add d, \"!\"", "pop d",
              "call d, print", "add \"<\", d", "pop e", "call e, print", "add \"q\", r", "pop $a",
              "call $a, print", "add \"n\", $2", "pop $b", "call $b, print", "add s, $2", "pop r",
              "call r, print", "add \"z\", s", "call engine, getstack", "pop $c", "call $c, print",
              "pop $c", "call $c, print", "add $1, \"\"", "pop s", "call s, print", "end method", "cthis m"}),
       "\nstring _local0: o3\n\nstring _local0: o3ab\n\nint i: 0\n\nint i: 70\n\nstring s: xab\n"
       "\nstring s: xabxab\n\nstring d: dd!\n\nstring e: <dd!\n\nstring _regax: q0.500000\n"
       "\nstring _regbx: n3\n\nreal r: 0\n\nint _regcx: 0\n\nstring _regcx: zxabxab\n"
       "\nstring s: o3ab\n",
       0},
      // The result is pushed before "pop" stores it: a full stack overflows.
      {"new int, v\n" + thousandPushes + "add v, 1\npop v\n", "\nstack overflow\n", 1},
      // Locals of other types than int.
      {Lines({"method m", "localreal $1", "localint $2", "mov $1, 1.5", "mov $2, 2", "add $1, $2",
              "pop $1", "call $1, print", "localstring $3", "mov $3, \"ab\"", "add $3, $2", "pop $3",
              "call $3, print", "cmp $3, 5", "ja big", "push 0", "big:", "sub $2, $1", "pop $2",
              "call $2, print", "localdef $4", "add $4, 1", "end method", "cthis m"}),
       "\nreal _local0: 3.5\n\nstring _local2: ab2\n\nint _local1: -1\n"
       "\ncan't set var to register!",
       1},
      // "cmp" then a jump: the flag stays for later jumps.
      {Lines({"new int, v", "mov v, 3", "cmp v, 5", "je no", "jl yes", "no:", "mov v, 0", "yes:",
              "jne also", "mov v, 0", "also:", "call v, print"}),
       "\nint v: 3\n", 0},
  };
  RunCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(ScriptRun, RandomProgramsEndWithAMessageNeverACrash) {
  // Well-formed lines of every instruction with operands of every kind, in random order:
  // each run ends cleanly or with a fatal script error, never with a signal.
  static const char* const kInstructions[] = {
      "and", "or", "mov", "cmp", "jmp", "je", "jne", "jl", "jle", "ja", "jae", "add", "mul",
      "div", "sub", "new", "push", "pop", "ret", "call", "cthis", "clparent", "localint",
      "localstring", "localreal", "psax", "popax", "spush", "spop", "neg", "cmpje", "cmpjne",
      "cmpjae", "cmpjle", "cmpja", "cmpjl", "spushs", "cmp0", "delete", "localdef", "cmpst"};
  static const char* const kOperands[] = {
      "0", "7", "-2", "2.5", "\"s\"", "\"3\"", "vi", "vr", "vs", "vd", "$1", "$2", "$0",
      "$a", "$b", "$d", "[vs]", "[$a]", "[$1]", "int", "real", "string", "def", "c", "print",
      "getname", "m", "top", "x", "obj"};
  unsigned seed = 2024;
  auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int round = 0; round < 30; round++) {
    std::string source =
        "new int, vi\nnew real, vr\nnew string, vs\nnew def, vd\nmov vs, \"vi\"\n"
        "class c\nmethod m\nlocalint $1\nlocaldef $2\nend method\nend class\nnew c, obj\n"
        "method m\n";
    // Filled stacks and typed registers and locals let the programs run further.
    source += "mov $a, 1\nmov $b, 2.5\nmov $d, \"x\"\nlocalint $1\nlocalreal $2\n";
    for (int i = 0; i < 30; i++) source += "push 1\nspush \"2\"\n";
    for (int line = 0; line < 40; line++) {
      const char* name = kInstructions[next(sizeof kInstructions / sizeof kInstructions[0])];
      if (name[0] == 'j') {
        source += std::string(name) + " top\n";
        continue;
      }
      source += std::string(name) + " " +
                kOperands[next(sizeof kOperands / sizeof kOperands[0])] + ", " +
                kOperands[next(sizeof kOperands / sizeof kOperands[0])] + "\n";
      if (next(8) == 0) source += "top:\n";
    }
    source += "end method\ntop:\ncall obj, m\ncthis m\n";
    ScriptResult r = RunScript(source);
    EXPECT_EQ(r.signal, 0) << source;
    EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1) << source;
  }
}

}  // namespace
