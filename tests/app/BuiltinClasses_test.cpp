// The built-in classes plugged into the language: every type word above the value types and
// every built-in object gets a class, whose descriptor a script start builds under its word.
#include "app/BuiltinClasses.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "script/asmClass.h"
#include "script/asmInterpreter.h"
#include "support/ScriptRun.h"

namespace {

using ruvtest::RunScript;
using ruvtest::ScriptResult;

TEST(BuiltinClasses, EveryBuiltinWordGetsItsClass) {
  RegisterBuiltinClasses();
  RegisterBuiltinClasses();  // plugging them in again changes nothing
  for (int kind = 8; kind <= 19; kind++) {
    asmBuiltinHooks* hooks = asmInterpreter::FindTypeHooks(kind);
    ASSERT_NE(hooks, nullptr) << kind;
    EXPECT_NE(hooks->descriptor, nullptr) << hooks->word;
    EXPECT_NE(hooks->createDescriptor, nullptr) << hooks->word;
    EXPECT_NE(hooks->deleteDescriptor, nullptr) << hooks->word;
    EXPECT_NE(hooks->factory, nullptr) << hooks->word;
  }
  for (const char* name : {"gameapi", "engine", "mouse", "keyboard"}) {
    asmBuiltinHooks* hooks = asmInterpreter::FindObjectHooks(name);
    ASSERT_NE(hooks, nullptr) << name;
    EXPECT_NE(hooks->factory, nullptr) << name;
  }
  EXPECT_NE(asmInterpreter::GameRunner, nullptr);
  // Words the language does not have take no class.
  asmBuiltinHooks unknown = *asmInterpreter::FindTypeHooks(15);
  unknown.word = "picture";
  EXPECT_FALSE(asmInterpreter::RegisterBuiltin(unknown));
  unknown.word = nullptr;
  EXPECT_FALSE(asmInterpreter::RegisterBuiltin(unknown));
}

TEST(BuiltinClasses, AScriptStartNamesEachDescriptorByItsWord) {
  ScriptResult r = RunScript("", [](asmInterpreter& interpreter) {
    interpreter.CreateBuiltins();
    interpreter.InitTypes();
    for (int kind = 8; kind <= 19; kind++) {
      asmBuiltinHooks* hooks = asmInterpreter::FindTypeHooks(kind);
      const char* name = (*hooks->descriptor)->GetName();
      std::printf("%s=%s ", hooks->word, name != nullptr ? name : "(none)");
    }
  });
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(r.out,
            "snd=snd anima=anima timer=timer vector=vector db=db menu=menu text=text img=img "
            "path=path button=button font=font filter=filter ");
}

}  // namespace
