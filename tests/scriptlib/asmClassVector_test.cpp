// The script class "vector" driven by script runs: every method through the script's own
// calls, its files byte for byte, and its fatal errors with their exact output.
#include "scriptlib/asmClassVector.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "BuiltinObjectKit.h"
#include "MethodTableKit.h"
#include "support/ChildRun.h"
#include "support/ScriptRun.h"

namespace {

using ruvtest::Lines;
using ruvtest::RunScript;
using ruvtest::ScriptResult;

// Reads the whole file in binary, so line ends are compared byte for byte. A file that cannot be
// opened yields an empty string.
std::string FileText(const ruvtest::ScriptFolder& folder, const std::string& name) {
  std::ifstream in(folder.Path() + "/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// This in-process fixture serves the method table and the unknown index. The script tests below
// need no fixture and use plain TEST.
class VectorTest : public BuiltinObjectTest {};

TEST_F(VectorTest, EveryMethodNameSelectsItsIndex) {
  // 26 names map to 0..25 with none shared, so 26 is the first unknown index.
  const std::map<std::string, int> expected = {
      {"get", 0},       {"set", 1},       {"add", 2},       {"find", 3},        {"type", 4},      {"remove", 5},
      {"size", 6},      {"removeat", 7},  {"sort", 8},      {"load", 9},        {"save", 10},     {"contains", 11},
      {"free", 12},     {"beginadd", 13}, {"hash", 14},     {"print", 15},      {"resize", 16},   {"swap", 17},
      {"last", 18},     {"findfrom", 19}, {"addbegin", 20}, {"empty", 21},      {"getvectype", 22}, {"pop", 23},
      {"first", 24},    {"copy", 25}};
  EXPECT_EQ(ruvtest::MethodTable(asmClassVector::ClassDescriptor), expected);
}

TEST_F(VectorTest, UnknownIndexEndsTheProcess) {
  asmClassVector* v = Adopt("v", new asmClassVector(asmClassVector::ClassDescriptor, "v"));
  // RunInChild captures the output and exit code of a call that ends the process. This message
  // starts with a newline and has none after it.
  ruvtest::ChildResult r = ruvtest::RunInChild([&] { v->CallBuiltIn(26); });
  EXPECT_EQ(r.out, "\nvector unknown built in method 26");
  EXPECT_EQ(r.exitCode, 1);
}

TEST(Vector, ListsOfTheThreeTypesLiveSideBySide) {
  ScriptResult r = RunScript(Lines({
      "new vector, v", "push 9", "call v, add",
      // "begin" marks the bottom of the values; they go in front in the order pushed.
      "push \"begin\"", "push 1", "push 2.7", "push \"3\"", "call v, beginadd", "call v, print",
      "push \"real\"", "call v, type", "push 1.5", "call v, add", "push 2", "call v, add", "call v, print",
      "push \"int\"", "call v, type", "call v, print",
      "push \"string\"", "call v, type", "call v, getvectype", "call v, add", "push \"a b\"", "call v, addbegin",
      "call v, print", "call v, size", "call v, empty", "push \"real\"", "call v, type", "call v, getvectype",
      "call v, free", "call v, size", "push \"int\"", "call v, type", "call v, empty",
      "new int, n", "pop n", "call n, print", "pop n", "call n, print", "new string, s", "pop s", "call s, print",
      "pop n", "call n, print", "pop n", "call n, print",
  }));
  EXPECT_EQ(r.out,
            "vector v type(int) :\n1 2 3 9 \n"
            "vector v type(real) :\n1.5 2 \n"
            "vector v type(int) :\n1 2 3 9 \n"
            "vector v type(string) :\nxqvector : a b, string, \n\n"
            "\nint n: 1\n\nint n: 0\n\nstring s: real\n\nint n: 0\n\nint n: 2\n");
  EXPECT_EQ(r.exitCode, 0);
}

// resize with 3 and 7 gives [7, 7, 7], the two sets give [4, 5, 7], and add gives [4, 5, 7, 6].
// Then find 5 is 1, find 8 is -1, findfrom 7 from 1 is 2, findfrom 4 from 1 is -1, contains "7.9"
// is 1 and contains 3 is 0. get 1 pushes 5 and leaves the position in ax, and the pops return
// these in reverse.
TEST(Vector, ElementsAreFoundReplacedAndRemoved) {
  // Each query pushes one result; they are printed last first.
  ScriptResult r = RunScript(Lines({
      "new vector, v", "new int, n", "new string, s",
      "push 1", "push 2", "call v, resize", "push 3", "push 7", "call v, resize",  // [7, 7, 7]
      "push 1", "push 5", "call v, set", "push 0", "push 4", "call v, set",         // [4, 5, 7]
      "push 6", "call v, add", "push 5", "call v, find", "push 8", "call v, find", "push 7", "push 1",
      "call v, findfrom", "push 4", "push 1", "call v, findfrom", "push \"7.9\"", "call v, contains",
      "push 3", "call v, contains",
      "push 1", "call v, get", "call $a, print", "pop n", "call n, print",
      "pop n", "call n, print", "pop n", "call n, print", "pop n", "call n, print", "pop n", "call n, print",
      "pop n", "call n, print", "pop n", "call n, print",
      "push 7", "call v, remove", "push 0", "call v, removeat", "call v, print",  // [5, 6]
      "call v, pop", "pop n", "call n, print", "call v, print",
      "push 2", "call v, add", "push 0", "push 1", "call v, swap", "call v, first", "call v, last", "pop n",
      "call n, print", "pop n", "call n, print",
      "push \"string\"", "call v, type", "push \"ab\"", "call v, add", "push \"abc\"", "call v, add",
      "push \"abc\"", "call v, find", "pop n", "call n, print", "push \"ab\"", "call v, remove",
      "push 0", "call v, get", "pop s", "call s, print",
  }));
  // remove 7 and removeat 0 leave [5, 6]. pop pushes 6 and drops it, then add 2 and swap give [2,
  // 5], so first pushes 2 and last pushes 5, popped 5 then 2. In the string list find "abc" is 1,
  // and once "ab" is removed, get 0 is "abc".
  EXPECT_EQ(r.out,
            "\nint _regax: 1\n\nint n: 5\n"                               // get 1; ax keeps the position
            "\nint n: 0\n\nint n: 1\n\nint n: -1\n\nint n: 2\n\nint n: -1\n\nint n: 1\n"
            "vector v type(int) :\n5 6 \n"
            "\nint n: 6\nvector v type(int) :\n5 \n"
            "\nint n: 5\n\nint n: 2\n"                                    // last, then first
            "\nint n: 1\n\nstring s: abc\n");
  EXPECT_EQ(r.exitCode, 0);
}

TEST(Vector, ValuesComeThroughTheRegisters) {
  ScriptResult r = RunScript(Lines({
      "new vector, v", "push \"real\"", "call v, type", "push 1", "call v, add",
      "push 0", "push \"2.5x\"", "call v, set", "call $b, print", "push 0", "call v, get", "call $a, print",
      "new real, x", "pop x", "call x, print",
  }));
  // set takes the position, then the value. bx keeps the value text "2.5x" as given, the real list
  // stores 2.5, and get 0 pushes it while ax holds 0.
  EXPECT_EQ(r.out, "\nstring _regbx: 2.5x\n\nint _regax: 0\n\nreal x: 2.5\n");
  EXPECT_EQ(r.exitCode, 0);
}

TEST(Vector, SortAndShuffle) {
  // sort 1 puts ints in ascending order and sort 0 in descending order. After hash reorders the
  // list, sort 1 gives 1 2 3 again. For strings, sort 1 gives exactly abc, ab, b. hash on an empty
  // vector is not fatal.
  ScriptResult r = RunScript(Lines({
      "new vector, v", "push 3", "call v, add", "push 1", "call v, add", "push 2", "call v, add",
      "push 1", "call v, sort", "call v, print", "push 0", "call v, sort", "call v, print",
      "call v, hash", "push 1", "call v, sort", "call v, print",
      "push \"string\"", "call v, type", "push \"b\"", "call v, add", "push \"abc\"", "call v, add",
      "push \"ab\"", "call v, add", "push 1", "call v, sort", "call v, print",
      "new vector, e", "call e, hash", "call e, print",
  }));
  EXPECT_EQ(r.out,
            "vector v type(int) :\n1 2 3 \nvector v type(int) :\n3 2 1 \nvector v type(int) :\n1 2 3 \n"
            "vector v type(string) :\nxqvector : abc, ab, b, \n\n"
            "vector e type(int) :\n\n");
  EXPECT_EQ(r.exitCode, 0);
}

TEST(Vector, CopyTakesTheListOfTheCurrentType) {
  // copy replaces the list of b's current type with the named vector's list of that type. b's 9 is
  // gone in favour of a's ints, and b's string list becomes just "s".
  ScriptResult r = RunScript(Lines({
      "new vector, a", "new vector, b", "push 1", "call a, add", "push 2", "call a, add",
      "push \"string\"", "call a, type", "push \"s\"", "call a, add",
      "push 9", "call b, add", "push \"a\"", "call b, copy", "call b, print",
      "push \"string\"", "call b, type", "push \"a\"", "call b, copy", "call b, print",
      // A copy of itself keeps the list.
      "push \"b\"", "call b, copy", "call b, print",
  }));
  EXPECT_EQ(r.out,
            "vector b type(int) :\n1 2 \n"
            "vector b type(string) :\nxqvector : s, \n\n"
            "vector b type(string) :\nxqvector : s, \n\n");
  EXPECT_EQ(r.exitCode, 0);
}

TEST(Vector, FilesAreVectorFiles) {
  // A saved file holds the count on one line, then one value per line. Reals are written with six
  // decimals, an empty string stays as an empty line, and the largest int comes back unchanged.
  ruvtest::ScriptFolder folder;
  folder.WriteFile("words.txt", "3\nx y\n\nz\n");
  folder.SetScript("main.asm",
                   Lines({"new vector, v", "push -7", "call v, add", "push 2147483647", "call v, add",
                          "push \"ints.txt\"", "call v, save",
                          "push \"real\"", "call v, type", "push 1.5", "call v, add", "push 2", "call v, add",
                          "push \"reals.txt\"", "call v, save",
                          "push \"string\"", "call v, type", "push \"a\"", "call v, add", "push \"\"",
                          "call v, add", "push \"b c\"", "call v, add", "push \"strings.txt\"", "call v, save",
                          "new vector, w", "push \"ints.txt\"", "call w, load", "call w, print",
                          "push \"real\"", "call w, type", "push \"reals.txt\"", "call w, load", "call w, print",
                          "push \"string\"", "call w, type", "push \"words.txt\"", "call w, load",
                          "call w, print", "push \"missing.txt\"", "call w, load", "call w, size",
                          "new int, n", "pop n", "call n, print"}));
  ScriptResult r = ruvtest::RunInterpreter(folder);
  EXPECT_EQ(FileText(folder, "ints.txt"), "2\n-7\n2147483647\n");
  EXPECT_EQ(FileText(folder, "reals.txt"), "2\n1.500000\n2.000000\n");
  EXPECT_EQ(FileText(folder, "strings.txt"), "3\na\n\nb c\n");
  // Loading splits on blanks and skips empty lines, so "3", "x y", an empty line and "z" yield x,
  // y, z. Loading a missing file is not fatal and leaves the list empty.
  EXPECT_EQ(r.out,
            "vector w type(int) :\n-7 2147483647 \n"
            "vector w type(real) :\n1.5 2 \n"
            "vector w type(string) :\nxqvector : x, y, z, \n\n"
            "\nint n: 0\n");
  EXPECT_EQ(r.exitCode, 0);
}

TEST(Vector, AStringWithBlanksComesBackAsWords) {
  // The count says two values, and the file's words are read: "c" is never reached.
  ruvtest::ScriptFolder folder;
  folder.SetScript("main.asm", Lines({"new vector, v", "push \"string\"", "call v, type", "push \"a b\"",
                                      "call v, add", "push \"c\"", "call v, add", "push \"s.txt\"",
                                      "call v, save", "new vector, w", "push \"string\"", "call w, type",
                                      "push \"s.txt\"", "call w, load", "call w, print"}));
  ScriptResult r = ruvtest::RunInterpreter(folder);
  EXPECT_EQ(FileText(folder, "s.txt"), "2\na b\nc\n");
  EXPECT_EQ(r.out, "vector w type(string) :\nxqvector : a, b, \n\n");
  EXPECT_EQ(r.exitCode, 0);
}

TEST(Vector, AFileWithFewerValuesThanItsCountRepeatsTheLastOne) {
  ruvtest::ScriptFolder folder;
  // A count above the values given repeats the last value: 4 ints from 5 and 6 give 5 6 6 6, 3
  // reals from 0.5 give 0.5 three times, and 4 strings from "x y" give x y y y.
  folder.WriteFile("ints.txt", "4\n5\n6\n");
  folder.WriteFile("reals.txt", "3\n0.5\n");
  folder.WriteFile("words.txt", "4\nx y\n");
  folder.WriteFile("huge.txt", "2000000\n8\n9\n");
  folder.SetScript("main.asm",
                   Lines({"new vector, v", "push \"ints.txt\"", "call v, load", "call v, print",
                          "push \"real\"", "call v, type", "push \"reals.txt\"", "call v, load", "call v, print",
                          "push \"string\"", "call v, type", "push \"words.txt\"", "call v, load",
                          "call v, print",
                          // A count beyond the size cap: the cap's worth, the last value repeated.
                          "push \"int\"", "call v, type", "push \"huge.txt\"", "call v, load", "call v, size",
                          "call v, last", "push 1", "call v, get", "new int, n", "pop n", "call n, print", "pop n",
                          "call n, print", "pop n", "call n, print"}));
  ScriptResult r = ruvtest::RunInterpreter(folder);
  // The huge file's count of 2000000 is cut to 1048576, and both element 1 and the last element
  // are 9. Pops come in reverse order: get 1, last, size.
  EXPECT_EQ(r.out,
            "vector v type(int) :\n5 6 6 6 \n"
            "vector v type(real) :\n0.5 0.5 0.5 \n"
            "vector v type(string) :\nxqvector : x, y, y, y, \n\n"
            "\nint n: 9\n\nint n: 9\n\nint n: 1048576\n");
  EXPECT_EQ(r.exitCode, 0);
}

TEST(Vector, FatalErrors) {
  struct Case {
    const char* script;
    const char* out;
  };
  // Each message shows the position that was asked for: pop on an empty list asks for -1 and first
  // asks for 0. set at 1 with one element and removeat 0 on an empty list are out of range.
  // beginadd with no "begin" below pops past the bottom of the stack. The unknown-type message has
  // no newline after it.
  const Case cases[] = {
      {"new vector, v\npush \"float\"\ncall v, type\n", "\nvector unknown type float"},
      {"new vector, v\ncall v, pop\n", "\nxqvector::get wrong pos -1\n"},
      {"new vector, v\ncall v, first\n", "\nxqvector::get wrong pos 0\n"},
      {"new vector, v\npush 1\ncall v, add\npush 1\npush 5\ncall v, set\n", "\nxqvector::get wrong pos 1\n"},
      {"new vector, v\npush 0\ncall v, removeat\n", "\nxqvector::get wrong pos 0\n"},
      {"new vector, v\npush 1\ncall v, beginadd\n", "\nPopArg  : stack pointer < 0\n"},
      {"new vector, v\npush \"w\"\ncall v, copy\n", "\nno such var: w\n"},
      {"new vector, v\nnew int, i\npush \"i\"\ncall v, copy\n", "\nnot a vector: i\n"},
  };
  for (const Case& c : cases) {
    ScriptResult r = RunScript(c.script);
    EXPECT_EQ(r.out, c.out) << c.script;
    // Every case must end the run with exit code 1, and the script text labels any failure.
    EXPECT_EQ(r.exitCode, 1) << c.script;
  }
}

}  // namespace
