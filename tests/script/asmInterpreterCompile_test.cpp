// The compiler: tokenizing, operand kinds, labels, scopes, declarations and compile errors.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/ProcessEnd.h"
#include "platform/QuitSignal.h"
#include "script/asmInterpreter.h"
#include "script/asmVarReg.h"
#include "support/ScriptRun.h"

using ruvtest::Lines;
using ruvtest::RunScript;
using ruvtest::ScriptResult;

namespace {

TEST(ScriptTokenizer, SplitsNameAndOperands) {
  struct Case {
    const char* line;
    int result;
    const char* name;
    const char* operand1;
    const char* operand2;
  } cases[] = {
      {"mov a, b ; comment\n", 1, "mov", "a", "b"},
      {"\tmov\ta ,\tb\n", 1, "mov", "a", "b"},
      {"mov a,b;\n", 1, "mov", "a", "b"},
      {"mov a, b, c\n", 1, "mov", "a", "c"},           // a third operand replaces the second
      {"ret;\n", 1, "ret;", "", ""},                      // ';' belongs to a name
      {"ret\n", 1, "ret", "", ""},
      {"   \n", 0, "", "", ""},
      {"; only a comment\n", 0, "", "", ""},
      {"mov a, b", 0, "mov", "a", "b"},                   // no line end: not compiled
      {"mov a, b;", 1, "mov", "a", "b"},
      {"push \"a\\\"b\\nc\\\\\"\n", 1, "push", "\"a\"b\nc\\", ""},  // opening quote kept
      {"push \"\", x\n", 1, "push", "\"", "x"},
      {"call [$c], [name]\n", 1, "call", "[$c]", "[name]"},
      {"push -1.5\n", 1, "push", "-1.5", ""},
      {"mov a, b\r\n", 1, "mov", "a", "b\r"},             // a carriage return is ordinary here
      {"push _x,Yz9\n", 1, "push", "_x", "Yz9"},           // operands may start with '_' or A-Z
      {"push \"\\q\\\n", 0, "push", "\"q\n", ""},  // any escaped character is kept, a line end too
      {"mov a ;, b\n", 1, "mov", "a", ""},                 // ';' after an operand's blank
  };
  asmInterpreter interpreter;
  for (const Case& c : cases) {
    EXPECT_EQ(interpreter.ParseLine(c.line, std::strlen(c.line)), c.result) << c.line;
    EXPECT_EQ(interpreter.InstructionName(), c.name) << c.line;
    EXPECT_EQ(interpreter.Operand1Text(), c.operand1) << c.line;
    EXPECT_EQ(interpreter.Operand2Text(), c.operand2) << c.line;
  }
}

TEST(ScriptTokenizer, OperandKinds) {
  struct Case {
    const char* text;
    int kind;
    int intValue;
    float realValue;
    const char* operandText;  // null: no text
  } cases[] = {
      {"1.0", OPERAND_REAL, 0, 1.0f, nullptr},
      {"-2.5", OPERAND_REAL, 0, -2.5f, nullptr},
      {"-3", OPERAND_INT, -3, 0, nullptr},
      {"5abc", OPERAND_INT, 5, 0, nullptr},
      {"-", OPERAND_INT, 0, 0, nullptr},
      {"$3", OPERAND_LOCAL, 3, 0, nullptr},
      {"$", OPERAND_LOCAL, 0, 0, nullptr},
      {"$c", OPERAND_REGISTER, 2, 0, nullptr},
      {"$j", OPERAND_REGISTER, 9, 0, nullptr},
      {"[$c]", OPERAND_REGREF, 2, 0, "$c"},
      {"[$12]", OPERAND_LOCALREF, 12, 0, "$12"},
      {"[abc]", OPERAND_NAMEREF, 0, 0, "abc"},
      {"[a]b", OPERAND_NAMEREF, 0, 0, "a"},
      {"\"hi", OPERAND_STRING, 0, 0, "hi"},
      {"\"", OPERAND_STRING, 0, 0, ""},
      {"name_1", OPERAND_NAME, -1, 0, "name_1"},
      {"", OPERAND_NAME, -1, 0, ""},
  };
  asmInterpreter interpreter;
  for (const Case& c : cases) {
    asmOperand operand;
    interpreter.ParseOperand(c.text, &operand);
    EXPECT_EQ(operand.kind, c.kind) << c.text;
    EXPECT_EQ(operand.intValue, c.intValue) << c.text;
    if (c.kind == OPERAND_LOCAL)  // a local also knows where its slot lies from that of $0
      EXPECT_EQ(operand.localOffset, c.intValue * static_cast<int>(sizeof(asmVarReg))) << c.text;
    else
      EXPECT_EQ(operand.realValue, c.realValue) << c.text;
    if (c.operandText == nullptr)
      EXPECT_EQ(operand.Text(), nullptr) << c.text;
    else
      EXPECT_STREQ(operand.Text(), c.operandText) << c.text;
  }
}

TEST(ScriptCompiler, CompileErrorsEndWithTheirMessage) {
  std::string longName(128, 'a');
  std::string longOperand2(256, 'b');
  std::string longBracket = "[" + std::string(1024, 'c') + "]";
  struct Case {
    std::string source;
    std::string out;
  } cases[] = {
      {"\"x\n", "\nread literal instead of instruction \"x\n\n"},
      {"Mov a\n", "\nwrong instruction name Mov a\n\n"},
      {"mov @\n", "\nwrong instruction name mov @\n\n"},
      {"push \"abc\n", "\nopened literal push \"abc\n\n"},
      {"mov a b\n", "\nwrong separator mov a b\n\n"},
      {"xyz 1\n", "\nwrong instruction xyz\n"},
      {"ret;\n", "\nwrong instruction ret;\n"},
      {longName + "\n", "\ninstruction name too long " + longName + "\n\n"},
      {longName + ":\n", "\ninstruction name too long " + longName + ":\n\n"},
      {"mov a, " + longOperand2 + "\n", "\noperand too long mov a, " + longOperand2 + "\n\n"},
      {"push " + longBracket + "\n", "\noperand too long " + longBracket + "\n"},
      {"push [abc\n", "\nmissing ] in operand [abc\n"},
      {"push $k\n", "\nno such register $k\n"},
      {"push [$z]\n", "\nno such register [$z]\n"},
      {"jmp 5\n", "\nwrong label format"},  // no line end after it
      {"jmp $1\n", "\nwrong label format"},
      {"jmp nowhere\n", "\nno such label nowhere\n"},
      {"class a\nclass a\n", "\nclass a already declared!\n"},
      {"game int\n", "\ngame int already declared!\n"},
      {"module global\n", "\nmodule global already declared!\n"},
      {"class\n", "\ndeclaration without name class\n\n"},
      {"end foo\n", "\nunknown end foo -1\n"},
      {"end\n", "\nunknown end  -1\n"},
      {"class a\nmethod m\nend method\npush 1\n", "\ninstruction not within method\n"},
      {"class a\nmethod m\nend method\nx:\n", "\ndeclared label x not within method!\n"},
      {"class a\nmethod m\nmethod m\n", "method m already in use\n"},
      {"method\n", "\nmethod without name method\n\n"},
      {"class a\nparent nothing\n", "\nno such base class nothing\n"},
      {"end module\n", "\nthere's already declared object global\n"},
  };
  for (const Case& c : cases) {
    ScriptResult r = RunScript(c.source);
    EXPECT_EQ(r.out, c.out) << c.source;
    EXPECT_EQ(r.exitCode, 1) << c.source;
  }
}

// Source text as editors write it, read from the file and from a text alike: a byte-order
// mark at the start is skipped, carriage returns end the lines of a file without line feeds
// (and are ordinary characters in one with them), and a NUL byte is an error naming its line.
TEST(ScriptCompiler, ByteOrderMarkCarriageReturnsAndNulBytes) {
  struct Case {
    std::string source;
    std::string out;
  } cases[] = {
      {"\xEF\xBB\xBFjmp 5\n", "\nwrong label format"},
      {"\xEF\xBB\xBFjmp 5\r", "\nwrong label format"},
      {"push 1\rjmp 5\r", "\nwrong label format"},
      {"push 1\rjmp 5\r\n", "\nwrong separator push 1\rjmp 5\n\n"},
      {"push 1 \xEF\xBB\xBF\n", "\nwrong separator push 1 \xEF\xBB\xBF\n\n"},  // only at the start
      {"push 1\n\rpush 2\n", "\nwrong instruction name \rpush 2\n\n"},
      {std::string("push 1\nmov a, \"x") + '\0' + "\"\n", "\nNUL byte in line 2\n"},
      {std::string("push 1\rpush 2\r") + '\0' + "\r", "\nNUL byte in line 3\n"},
      {std::string("push 1\r\npush") + '\0' + " 2\r\n", "\nNUL byte in line 2\n"},
  };
  for (const Case& c : cases) {
    ScriptResult fromFile = RunScript(c.source);
    EXPECT_EQ(fromFile.out, c.out) << c.source;
    EXPECT_EQ(fromFile.exitCode, 1) << c.source;
    ScriptResult fromText = RunScript("", [&c](asmInterpreter& interpreter) {
      interpreter.PrepareToCompile();
      interpreter.CompileSource(c.source.data(), c.source.size());
      interpreter.ResolveLabels();
    });
    EXPECT_EQ(fromText.out, c.out) << c.source;
  }
}

TEST(ScriptCompiler, LabelsShareOneTableAndTakeTheLastPosition) {
  ScriptResult r = RunScript(Lines({
      "new int, n",
      "mov n, 1",
      "jmp target",     // global position 2
      "mov n, 2",       // 3
      "target:",        // 4 in the global code ...
      "call n, print",  // 4
      "class c",
      "method m",
      "ret",
      "ret",
      "ret",
      "target:",        // ... but 3 here, declared last: the global jump lands on "mov n, 2"
      "end method",
      "end class",
  }));
  EXPECT_EQ(r.out, "\nint n: 2\n");
  EXPECT_EQ(r.exitCode, 0);
}

// The same with thousands of other labels between the mentions of "target": a long source's
// labels are still one table.
TEST(ScriptCompiler, LabelsOfALongSourceAreStillOneTable) {
  std::string filler = "class filler\nmethod m\n";
  for (int i = 0; i < 10000; i++) filler += "f" + std::to_string(i) + ":\n";
  filler += "jmp f0\nend method\nend class\n";
  ScriptResult r = RunScript("new int, n\nmov n, 1\njmp target\nmov n, 2\ntarget:\ncall n, print\n" + filler +
                             "class c\nmethod m\nret\nret\nret\ntarget:\nend method\nend class\n");
  EXPECT_EQ(r.out, "\nint n: 2\n");
  EXPECT_EQ(r.exitCode, 0);
}

TEST(ScriptCompiler, LabelLineIgnoresItsInstructionAndLastLineNeedsLineEnd) {
  ScriptResult r = RunScript(
      "new int, n\n"
      "here: mov n, 5\n"
      "call n, print\n"
      "mov n, 7\n"
      "call n, print");  // no line end: not compiled
  EXPECT_EQ(r.out, "\nint n: 0\n");
  EXPECT_EQ(r.exitCode, 0);
}

TEST(ScriptCompiler, ScopesDeclarationsAndInheritance) {
  ScriptResult r = RunScript(Lines({
      "class base",
      "new string, early",  // between a declaration and its first method: global code
      "mov early, \"early\"",
      "method hi",
      "new string, s",
      "mov s, \"base hi\"",
      "call s, print",
      "end method",
      "method bye",
      "new string, s",
      "mov s, \"base bye\"",
      "call s, print",
      "end method",
      "end class",
      "class kid",
      "method hi",           // replaced by the inherited one below
      "ret",
      "end method",
      "parent base",
      "method bye",          // replaces the inherited one
      "new string, t",
      "mov t, \"kid bye\"",
      "call t, print",
      "end method",
      "end class",
      "call early, print",
      "new kid, k",
      "call k, hi",
      "call k, bye",
      "clparent base, bye",  // the global object runs "bye" of the class "base"
  }));
  EXPECT_EQ(r.out, "\nstring early: early\n\nstring s: base hi\n\nstring t: kid bye\n"
                   "\nstring s: base bye\n");
  EXPECT_EQ(r.exitCode, 0);
}

// Inheritance as the source says it: classes chained through "parent", a second "parent",
// "parent" after own methods, from the global module and from a built-in type.
TEST(ScriptCompiler, InheritanceChains) {
  std::string chain;
  const int kClasses = 3000;
  for (int i = 0; i < kClasses; i++) {
    chain += "class c" + std::to_string(i) + "\n";
    if (i > 0) chain += "parent c" + std::to_string(i - 1) + "\n";
    if (i == 0 || i == 1500) chain += "method who\nmov t, \"c" + std::to_string(i) + "\"\ncall t, print\nend method\n";
    chain += "method m" + std::to_string(i) + "\nret\nend method\nend class\n";
  }
  ScriptResult r = RunScript("new string, t\n" + chain +
                             Lines({"new c2999, last", "call last, who", "new c1499, middle",
                                    "call middle, who", "push \"m0\"", "call last, hasmet", "pop t",
                                    "call t, print"}));
  EXPECT_EQ(r.out, "\nstring t: c1500\n\nstring t: c0\n\nstring t: 1\n");
  EXPECT_EQ(r.exitCode, 0);

  // The global module's methods as they are at "parent" (its "init", the top-level code,
  // is replaced so that making an object does not run it again).
  r = RunScript(Lines({
      "new string, t", "class a", "method hi", "mov t, \"a hi\"", "call t, print", "end method",
      "method only", "mov t, \"a only\"", "call t, print", "end method", "end class",
      "class b", "method hi", "mov t, \"b hi\"", "call t, print", "end method", "end class",
      "method g", "mov t, \"global g\"", "call t, print", "end method",
      "class c", "parent a", "parent b", "end class",                          // the second wins
      "class d", "method only", "ret", "end method", "parent a", "end class",  // parent after own
      "class e", "parent global", "method init", "end method", "end class",
      "method g2", "end method",                                               // not inherited
      "class f", "parent int", "end class",                                    // built-in indexes
      "new c, oc", "call oc, hi", "call oc, only", "new d, od", "call od, only", "new e, oe",
      "call oe, printmethods", "new f, of", "push \"sqrt\"", "call of, hasmet", "pop t",
      "call t, print",
  }));
  EXPECT_EQ(r.out, "\nstring t: b hi\n\nstring t: a only\n\nstring t: a only\ng\ninit\n"
                   "\nstring t: 1\n");
  EXPECT_EQ(r.exitCode, 0);
}

TEST(ScriptCompiler, ParentReplacingTheMethodBeingCompiledIsSafe) {
  ScriptResult r = RunScript(Lines({
      "class a",
      "method m",
      "new int, v",
      "mov v, 1",
      "call v, print",
      "end method",
      "end class",
      "class b",
      "method m",
      "jmp done",   // pending jump in the body that "parent" replaces
      "parent a",
      "push 1",     // still compiled into the replaced body, which never runs
      "done:",
      "end method",
      "end class",
      "new b, o",
      "call o, m",
  }));
  EXPECT_EQ(r.out, "\nint v: 1\n");
  EXPECT_EQ(r.exitCode, 0);
}

TEST(ScriptCompiler, BuiltinTypesWithoutTheirClassAreAClearError) {
  struct Type {
    const char* word;
    int kind;
  } types[] = {{"anima", 9}, {"img", 15}, {"button", 17}, {"text", 14}, {"font", 18},
               {"menu", 13}, {"timer", 10}, {"snd", 8}, {"vector", 11}, {"db", 12},
               {"path", 16}, {"filter", 19}};
  for (const Type& type : types) {
    asmBuiltinHooks* hooks = asmInterpreter::FindTypeHooks(type.kind);
    ASSERT_NE(hooks, nullptr) << type.word;
    EXPECT_STREQ(hooks->word, type.word);
    // Every type word is taken, whether or not its class was plugged in.
    ScriptResult r = RunScript(std::string("class ") + type.word + "\n");
    EXPECT_EQ(r.out, std::string("\nclass ") + type.word + " already declared!\n") << type.word;
    r = RunScript(std::string("new ") + type.word + ", x\n", [&type](asmInterpreter& interpreter) {
      asmInterpreter::FindTypeHooks(type.kind)->factory = nullptr;  // the class is not there
      interpreter.Run();
    });
    EXPECT_EQ(r.out, std::string("\ncan't create object of such type: ") + type.word + "\n")
        << type.word;
    EXPECT_EQ(r.exitCode, 1) << type.word;
  }
}

TEST(ScriptCompiler, MalformedSourcesEndWithAMessage) {
  // Every byte value, lines cut anywhere: the result is a message and exit code 1 or a
  // clean end, never a crash.
  unsigned seed = 12345;
  for (int round = 0; round < 40; round++) {
    std::string source;
    int length = 1 + static_cast<int>(seed % 3000);
    for (int i = 0; i < length; i++) {
      seed = seed * 1103515245u + 12345u;
      unsigned pick = (seed >> 16) % 8;
      static const char* const pieces[] = {"mov ", "[", "\"", "$", ",", "\n", ";", ":"};
      if (pick < 5)
        source += static_cast<char>((seed >> 8) & 0xFF);
      else
        source += pieces[(seed >> 12) % 8];
    }
    ScriptResult r = RunScript(source);
    EXPECT_EQ(r.signal, 0) << "round " << round;
    EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1) << "round " << round;
  }
}

// A quit asked for while a script source is compiled ends the process with 0 at the next line.
TEST(ScriptCompiler, APendingQuitEndsTheCompiler) {
  ruvtest::ScriptFolder folder;
  folder.SetScript("main.asm", "new int, n\nmov n, 5\ncall n, print\n");
  ruvtest::ScriptResult r = ruvtest::RunInterpreter(folder, [](asmInterpreter& interpreter) {
    // The chain start-up makes: the signal handler's request, seen through the hook.
    platform::WatchQuitSignals();
    QuitPendingHook = &platform::QuitPending;
    raise(SIGINT);
    interpreter.Load();
    std::printf("returned");
  });
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "");
}

}  // namespace
