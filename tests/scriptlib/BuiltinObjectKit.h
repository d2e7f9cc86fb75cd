// A script start reduced to what the built-in objects need: an interpreter with its built-in
// class descriptors, the objects "gameapi", "engine", "mouse" and "keyboard", and the value
// types on every stack slot. Methods are called by name, as scripts call them, so the names of
// each descriptor are checked along with the methods. SceneObjectTest adds the screen and a
// scene of its own for the objects that live in one (images, buttons, timers, sounds).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "app/BuiltinClasses.h"
#include "engine/SceneManager.h"
#include "script/BuiltinSupport.h"
#include "script/asmClassObj.h"
#include "script/asmInterpreter.h"
#include "script/asmMachine.h"
#include "script/asmVar.h"
#include "support/ChildRun.h"
#include "support/DrawingKit.h"

class BuiltinObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterBuiltinClasses();
    interpreter = std::make_unique<asmInterpreter>();
    interpreter->CreateBuiltins();
    interpreter->InitTypes();
  }
  void TearDown() override { interpreter.reset(); }

  // A built-in object ("engine", "mouse", ...).
  asmClassObj* Builtin(const char* name) {
    NameTrie<asmClassObj>* entry = interpreter->globalObjects->Find(name);
    return entry != nullptr ? entry->payload : nullptr;
  }
  // Enters object as a global object owned by the interpreter; returns it.
  template <class T>
  T* Adopt(const char* name, T* object) {
    object->SetName(name);
    NameTrie<asmClassObj>* entry = interpreter->globalObjects->Add(name);
    entry->payload = object;
    entry->owns = true;
    entry->value = 1;
    return object;
  }
  // Deletes a global object entered by Adopt, as the script's "delete" would.
  void Forget(const char* name) {
    NameTrie<asmClassObj>* entry = interpreter->globalObjects->Find(name);
    delete entry->payload;
    entry->payload = nullptr;
  }

  static int Depth() { return asmMachine::StackIndex + 1; }
  static int PopInt() { return PopArgInt(); }
  static float PopReal() { return PopArgReal(); }
  static std::string PopText() { return PopArgString(); }

  std::unique_ptr<asmInterpreter> interpreter;
};

class SceneObjectTest : public BuiltinObjectTest {
 protected:
  void SetUp() override {
    ruvtest::StartVideo(320, 240);
    BuiltinObjectTest::SetUp();
    scene = new SceneManager();
    SceneManager::Current = scene;
  }
  void TearDown() override {
    BuiltinObjectTest::TearDown();  // the objects leave the scene first
    SceneManager::Current = nullptr;
    delete scene;
  }

  // Calls method on obj with int or name arguments pushed in script order.
  static void Call(asmClassObj* obj, const char* method, std::initializer_list<int> args = {}) {
    for (int arg : args) PushArg(arg);
    obj->CallMethod(method);
  }
  static void CallNames(asmClassObj* obj, const char* method, std::initializer_list<const char*> names) {
    for (const char* name : names) PushArg(name);
    obj->CallMethod(method);
  }

  SceneManager* scene = nullptr;
};

// A call that must end the process: what it is, the call, and all that it must print.
struct FatalCase {
  const char* what;
  std::function<void()> call;
  const char* out;
};

// Each case's call, run in a child, prints exactly its text and ends with exit code 1.
inline void ExpectFatal(std::initializer_list<FatalCase> cases) {
  for (const FatalCase& c : cases) {
    ruvtest::ChildResult r = ruvtest::RunInChild(c.call);
    EXPECT_EQ(r.out, c.out) << c.what;
    EXPECT_EQ(r.exitCode, 1) << c.what;
  }
}
