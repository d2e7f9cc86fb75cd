// The script class "db" driven by script runs: its table operations, its three file forms
// byte for byte, its exchange with vectors, and its fatal errors with their exact output.
#include "scriptlib/asmClassDB.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "BuiltinObjectKit.h"
#include "MethodTableKit.h"
#include "support/ChildRun.h"
#include "support/ScriptRun.h"

namespace {

using ruvtest::ScriptResult;

// Script lines that push args (script operands, as written) and call method on object.
std::string Call(const std::string& object, const std::string& method, std::initializer_list<std::string> args = {}) {
  // Arguments are pushed in the order given; for example, Call("d", "add", {"0", "\"b\""}) yields
  // "push 0", then "push \"b\"", then "call d, add".
  std::string lines;
  for (const std::string& arg : args) lines += "push " + arg + "\n";
  return lines + "call " + object + ", " + method + "\n";
}
// Lines that pop the top of the stack into register cx (type and value) and print it.
const char kShow[] = "pop $c\ncall $c, print\n";
// Wraps a value in the newlines that print puts around it, as in "\nint _regcx: 2\n".
std::string Shown(const std::string& value) { return "\n" + value + "\n"; }

// A script folder with the given files, run once.
class TableRun {
 public:
  TableRun() = default;
  // The files are written into the folder before any run, so a script can load them.
  TableRun(std::initializer_list<std::pair<const char*, std::string>> files) {
    for (const auto& file : files) folder.WriteFile(file.first, file.second);
  }
  // Every script starts by creating the def object r and the db d; each call replaces main.asm in
  // the same folder, so files saved by one run stay there for the next.
  ScriptResult Run(const std::string& script) {
    folder.SetScript("main.asm", "new def, r\nnew db, d\n" + script);
    return ruvtest::RunInterpreter(folder);
  }
  // Reads in binary mode, so carriage returns and the absence of a final newline are compared
  // exactly.
  std::string File(const std::string& name) const {
    std::ifstream in(folder.Path() + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  ruvtest::ScriptFolder folder;
};

class DbTest : public BuiltinObjectTest {};

TEST_F(DbTest, EveryMethodNameSelectsItsIndex) {
  const std::map<std::string, int> expected = {
      {"add", 0},         {"get", 1},      {"set", 2},        {"getrowsno", 3},    {"getcolsno", 4},
      {"free", 5},        {"load", 6},     {"save", 7},       {"print", 8},        {"setseparator", 9},
      {"setsize", 10},    {"addrow", 11},  {"findbyrow", 12}, {"copyvec", 13},     {"loadscript", 14},
      {"swap", 15},       {"removeat", 16}, {"removen", 17},  {"rowinrange", 18},  {"loadbeh", 19},
      {"readonly", 20},   {"addbegin", 21}, {"addbeginrow", 22}, {"savescript", 23}, {"removerow", 24},
      {"getvec", 25}};
  EXPECT_EQ(ruvtest::MethodTable(asmClassDB::ClassDescriptor), expected);
}

// Index 26 is one past the last method; the call ends the process, so it runs in a child and its
// output and exit code 1 are checked.
TEST_F(DbTest, UnknownIndexEndsTheProcess) {
  asmClassDB* d = Adopt("d", new asmClassDB(asmClassDB::ClassDescriptor, "d"));
  ruvtest::ChildResult r = ruvtest::RunInChild([&] { d->CallBuiltIn(26); });
  EXPECT_EQ(r.out, "db unknown built in method 26\n");
  EXPECT_EQ(r.exitCode, 1);
}

// Trace: add -1 starts row 0 as [a], which becomes [a, b] and then [z, a, b]; addrow gives 2 rows,
// and addbeginrow puts an empty row in front, giving 3. Then 5 goes to row 2 and "new" becomes row
// 3. Set makes row 1 [z, A, b]. So getrowsno is 4, row 1 has 3 cells, and cell (1, 2) is b.
// Findbyrow finds 5 in row 2, but not A, which is cell 1, nor "", since row 0 has no cell 0.
TEST(Db, CellsAndRowsAreAddedSetAndQueried) {
  TableRun run;
  ScriptResult r = run.Run(
      // Row -1 appends a new row; addrow and addbeginrow push the new row count.
      Call("d", "add", {"-1", "\"a\""}) + Call("d", "add", {"0", "\"b\""}) + Call("d", "addbegin", {"0", "\"z\""}) +
      Call("d", "addrow") + kShow + Call("d", "addbeginrow") + kShow + Call("d", "add", {"2", "5"}) +
      Call("d", "addbegin", {"-1", "\"new\""}) +
      // "set" ignores a row out of range.
      Call("d", "set", {"1", "1", "\"A\""}) + Call("d", "set", {"7", "0", "\"x\""}) +
      Call("d", "set", {"-1", "0", "\"x\""}) + Call("d", "print") +
      Call("d", "getrowsno") + kShow + Call("d", "getcolsno", {"1"}) + kShow + Call("d", "get", {"1", "2"}) + kShow +
      Call("d", "rowinrange", {"3"}) + kShow + Call("d", "rowinrange", {"4"}) + kShow +
      Call("d", "rowinrange", {"-1"}) + kShow +
      // findbyrow looks at cell 0 of rows that have one.
      Call("d", "findbyrow", {"\"5\""}) + kShow + Call("d", "findbyrow", {"\"A\""}) + kShow +
      Call("d", "findbyrow", {"\"\""}) + kShow);
  EXPECT_EQ(r.out, Shown("int _regcx: 2") + Shown("int _regcx: 3") +
                       "data base d:\nrow: 0 xqvector : \nrow: 1 xqvector : z, A, b, \nrow: 2 xqvector : 5, \n"
                       "row: 3 xqvector : new, \n\n" +
                       Shown("int _regcx: 4") + Shown("int _regcx: 3") + Shown("string _regcx: b") + Shown("int _regcx: 1") +
                       Shown("int _regcx: 0") + Shown("int _regcx: 0") + Shown("int _regcx: 2") + Shown("int _regcx: -1") +
                       Shown("int _regcx: -1"));
  EXPECT_EQ(r.exitCode, 0);
}

TEST(Db, RemovalsIgnoreWhatIsOutOfRange) {
  TableRun run;
  std::string fill;
  for (const char* cell : {"a", "b", "c", "d", "e"}) fill += Call("d", "add", {"0", std::string("\"") + cell + "\""});
  // Starting from row 0 [a, b, c, d, e], removeat 0 1 drops b; the removals that follow are out of
  // range or count zero cells, and change nothing.
  ScriptResult r = run.Run(
      Call("d", "addrow") + Call("d", "addrow") + Call("d", "addrow") + Call("d", "add", {"2", "\"x\""}) + fill +
      // rows [a-e], [], [x]
      Call("d", "removeat", {"0", "1"}) + Call("d", "removeat", {"0", "9"}) + Call("d", "removeat", {"9", "0"}) +
      Call("d", "removeat", {"0", "-1"}) + Call("d", "removen", {"0", "1", "0"}) +
      Call("d", "removen", {"0", "-1", "2"}) + Call("d", "removen", {"5", "0", "2"}) + Call("d", "print") +
      Call("d", "removen", {"0", "1", "99"}) +  // stops at the end of the row
      Call("d", "swap", {"0", "2"}) + Call("d", "swap", {"0", "3"}) + Call("d", "swap", {"1", "1"}) +
      Call("d", "removerow", {"1"}) + Call("d", "removerow", {"2"}) + Call("d", "removerow", {"-1"}) +
      Call("d", "print"));
  EXPECT_EQ(r.out,
            "data base d:\nrow: 0 xqvector : a, c, d, e, \nrow: 1 xqvector : \nrow: 2 xqvector : x, \n\n"
            "data base d:\nrow: 0 xqvector : x, \nrow: 1 xqvector : a, \n\n");
  EXPECT_EQ(r.exitCode, 0);
}

TEST(Db, SetSizeFreeSeparatorAndReadonly) {
  TableRun run;
  // After each setsize, the saved file shows a blank separator and cells of "0". Free keeps the
  // separator, and of ";x" only ";" is saved. Setsize with -1 rows leaves no rows, and with -1
  // columns gives empty rows.
  ScriptResult r = run.Run(Call("d", "setseparator", {"\";\""}) + Call("d", "setsize", {"2", "3"}) +
                           Call("d", "save", {"\"grid\""}) + Call("d", "setseparator", {"\";x\""}) +
                           Call("d", "free") + Call("d", "getrowsno") + kShow + Call("d", "save", {"\"freed\""}) +
                           Call("d", "setsize", {"-1", "3"}) + Call("d", "getrowsno") + kShow +
                           Call("d", "setsize", {"2", "-1"}) + Call("d", "save", {"\"empty rows\""}) +
                           Call("d", "readonly") + Call("d", "add", {"1", "\"still\""}) + Call("d", "readonly") +
                           Call("d", "set", {"1", "0", "\"writable\""}) + Call("d", "get", {"1", "0"}) + kShow);
  // The saved form is the separator in quotes on the first line, then one line per row with each
  // cell followed by the separator, and no newline after the last row.
  EXPECT_EQ(run.File("grid"), "' '\n0 0 0 \n0 0 0 ");
  EXPECT_EQ(run.File("freed"), "';'");
  EXPECT_EQ(run.File("empty rows"), "' '\n\n");
  EXPECT_EQ(r.out, Shown("int _regcx: 0") + Shown("int _regcx: 0") + Shown("string _regcx: writable"));
  EXPECT_EQ(r.exitCode, 0);
}

TEST(Db, SeparatedFormIsWrittenAndReadBack) {
  std::string longCell(10000, 'w');
  // In cr.txt, row 0 is a, b; the blank line is an empty row 1; and row 2 is c, an empty cell, the
  // 10000-character cell, and d, which gives 4 columns.
  TableRun run{{"cr.txt", "'|'\r\na|b\r\n\r\nc||" + longCell + "|d"}, {"empty.txt", ""}};
  // The separator "x" set before load is replaced by the one read from the file, so again.db
  // matches t.db byte for byte.
  ScriptResult r = run.Run(
      Call("d", "add", {"-1", "\"a\""}) + Call("d", "add", {"0", "\"b\""}) + Call("d", "add", {"-1", "\"c\""}) +
      Call("d", "setseparator", {"\";\""}) + Call("d", "save", {"\"t.db\""}) + Call("d", "free") +
      Call("d", "setseparator", {"\"x\""}) + Call("d", "load", {"\"t.db\""}) + Call("d", "save", {"\"again.db\""}) +
      Call("d", "print") +
      // A carriage return is dropped with what follows it up to the next separator; a
      // cell of any length stays one cell.
      Call("d", "load", {"\"cr.txt\""}) + Call("d", "getrowsno") + kShow + Call("d", "getcolsno", {"2"}) + kShow +
      Call("d", "get", {"2", "2"}) + "pop $c\ncall $c, length\n" + kShow + Call("d", "get", {"0", "1"}) + kShow +
      Call("d", "getcolsno", {"1"}) + kShow +
      // An empty file is an empty table with a blank separator.
      Call("d", "load", {"\"empty.txt\""}) + Call("d", "getrowsno") + kShow + Call("d", "save", {"\"e.db\""}));
  EXPECT_EQ(run.File("t.db"), "';'\na;b;\nc;");
  EXPECT_EQ(run.File("again.db"), "';'\na;b;\nc;");
  EXPECT_EQ(run.File("e.db"), "' '");
  EXPECT_EQ(r.out, "data base d:\nrow: 0 xqvector : a, b, \nrow: 1 xqvector : c, \n\n" + Shown("int _regcx: 3") +
                       Shown("int _regcx: 4") + Shown("int _regcx: 10000") + Shown("string _regcx: b") + Shown("int _regcx: 0") +
                       Shown("int _regcx: 0"));
  EXPECT_EQ(r.exitCode, 0);
}

TEST(Db, BlankSeparatedFormSkipsCommentsAndBlankLines) {
  // The comment line and the blank or whitespace lines give no rows; "x  y" gives two cells, and
  // the leading blank of " z" gives an empty first cell.
  TableRun run{{"script.txt", "# a comment\n\nx  y\n z\n\t \n"}};
  ScriptResult r = run.Run(Call("d", "setseparator", {"\";\""}) + Call("d", "loadscript", {"\"script.txt\""}) +
                           Call("d", "print") + Call("d", "save", {"\"sep.db\""}) + Call("d", "setseparator", {"\",\""}) +
                           Call("d", "savescript", {"\"out.txt\""}) + Call("d", "save", {"\"kept.db\""}));
  EXPECT_EQ(r.out, "data base d:\nrow: 0 xqvector : x, y, \nrow: 1 xqvector : , z, \n\n");
  EXPECT_EQ(run.File("sep.db"), "' '\nx y \n z ");  // the separator became a blank
  EXPECT_EQ(run.File("out.txt"), "x y \n z ");
  // Savescript writes the rows without the quoted separator line.
  EXPECT_EQ(run.File("kept.db"), "','\nx,y,\n,z,");  // savescript leaves the separator as it was
  EXPECT_EQ(r.exitCode, 0);
}

// Braces gather their lines into one row, and ";" does not become an item. Parentheses become
// items of their own, and a quoted literal keeps its opening quote but not its closing one.
TEST(Db, StructuredFormMakesRowsOfItems) {
  TableRun run{{"beh.txt",
                 "# behaviour\n"
                 "walk (x, y)\n"
                 "{\n  say \"hi, you\" ; wave\n}\n"
                 "end\n"
                 "{ a\n"
                 "\"b c\" }\n"}};
  ScriptResult r = run.Run(Call("d", "setseparator", {"\";\""}) + Call("d", "loadbeh", {"\"beh.txt\""}) +
                           Call("d", "print") + Call("d", "save", {"\"beh.db\""}));
  EXPECT_EQ(r.out,
            "data base d:\nrow: 0 xqvector : walk, (, x, y, ), \nrow: 1 xqvector : say, \"hi, you, wave, \n"
            "row: 2 xqvector : end, \nrow: 3 xqvector : a, \"b c, \n\n");
  EXPECT_EQ(run.File("beh.db"), "' '\nwalk ( x y ) \nsay \"hi, you wave \nend \na \"b c ");
  EXPECT_EQ(r.exitCode, 0);
}

TEST(Db, RowsAreExchangedWithVectors) {
  TableRun run;
  // The count pushed by addrow is popped into r so that the stack is left empty. Copyvec fills v's
  // string list from row 0 while v still prints as int; getvec then copies v, with "c" added, into
  // row 1.
  ScriptResult r = run.Run("new vector, v\n" + Call("d", "add", {"-1", "\"a\""}) + Call("d", "add", {"0", "\"b\""}) +
                           Call("d", "addrow") + "pop r\n" +
                           // copyvec fills the vector's string list whatever its current type.
                           Call("v", "add", {"5"}) + Call("d", "copyvec", {"\"v\"", "0"}) + Call("v", "print") +
                           Call("v", "type", {"\"string\""}) + Call("v", "print") + Call("v", "add", {"\"c\""}) +
                           Call("d", "getvec", {"\"v\"", "1"}) + Call("d", "print"));
  EXPECT_EQ(r.out,
            "vector v type(int) :\n5 \nvector v type(string) :\nxqvector : a, b, \n\n"
            "data base d:\nrow: 0 xqvector : a, b, \nrow: 1 xqvector : a, b, c, \n\n");
  EXPECT_EQ(r.exitCode, 0);
}

// Every case must end the run with exit code 1 and exactly this output. The get errors also print
// the table. R is the def object made by TableRun, and so it is not a vector.
TEST(Db, FatalErrors) {
  const std::string oneRow = Call("d", "add", {"-1", "\"a\""});
  const std::string table = "data base d:\nrow: 0 xqvector : a, \n\n";
  struct Case {
    std::string script;
    std::string out;
  };
  const Case cases[] = {
      {Call("d", "add", {"0", "\"a\""}), "asmClassDB::d->Add: row behind range 0\n"},
      {oneRow + Call("d", "addbegin", {"1", "\"a\""}), "asmClassDB::d->AddBegin: row behind range 1\n"},
      {Call("d", "getcolsno", {"0"}), "asmClassDB::GetColsNo: row behind range 0\n"},
      {oneRow + Call("d", "get", {"1", "0"}), "\ndb d error: wrong row: 1 rowsno: 1\n" + table + "\n"},
      {oneRow + Call("d", "get", {"0", "1"}), "\ndb d error: wrong col: 1 row: 0 colsno: 1\n" + table + "\n"},
      {oneRow + Call("d", "set", {"0", "3", "\"x\""}), "\nxqvector::get wrong pos 3\n"},
      {"new vector, v\n" + Call("d", "copyvec", {"\"v\"", "0"}), "db copy vec index out of range 0 0\n"},
      {"new vector, v\n" + oneRow + Call("d", "getvec", {"\"v\"", "-1"}), "db get vec index out of range -1 1\n"},
      {oneRow + Call("d", "getvec", {"\"nothing\"", "0"}), "\nno such var: nothing\n"},
      {oneRow + Call("d", "copyvec", {"\"r\"", "0"}), "\nnot a vector: r\n"},
      {Call("d", "load", {"\"absent\""}), "failed to open absent\n"},
      {Call("d", "loadscript", {"\"scripts\""}), "failed to open scripts\n"},
      {Call("d", "loadbeh", {"\"absent\""}), "failed to open absent\n"},
      {Call("d", "save", {"\"no/such/folder\""}), "failed to open no/such/folder\n"},
      {Call("d", "savescript", {"\"scripts\""}), "failed to open scripts\n"},
      {Call("d", "loadbeh", {"\"unopened\""}), "d: db.loadbeh error:  \"}\" not opened before state: 0 \n"},
      {Call("d", "loadbeh", {"\"unclosed\""}), "d: db.loadbeh error: \"{\" not closed on the end state: 0 \n"},
      {Call("d", "loadbeh", {"\"twice\""}), "d: db.loadbeh error: \"{\" not closed before state: 1 \n"},
      {Call("d", "loadbeh", {"\"literal\""}), "d: db.loadbeh error: unexpected end within literal state: 3 \n"},
  };
  // The four malformed files for loadbeh are written once, and every case runs in this same
  // folder.
  TableRun run{{"unopened", "a\n}\n"}, {"unclosed", "{ a\nb\n"}, {"twice", "{a{"}, {"literal", "x \"ab\ncd\"\n"}};
  for (const Case& c : cases) {
    ScriptResult r = run.Run(c.script);
    EXPECT_EQ(r.out, c.out) << c.script;
    EXPECT_EQ(r.exitCode, 1) << c.script;
  }
}

}  // namespace
