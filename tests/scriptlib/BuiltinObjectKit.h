// A script start reduced to what the built-in objects need: an interpreter with its built-in
// class descriptors, the objects "gameapi", "engine", "mouse" and "keyboard", and the value
// types on every stack slot. Methods are called by name, as scripts call them, so the names of
// each descriptor are checked along with the methods.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "script/BuiltinSupport.h"
#include "script/asmClassObj.h"
#include "script/asmInterpreter.h"
#include "script/asmMachine.h"
#include "script/asmVar.h"
#include "support/ChildRun.h"

class BuiltinObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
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
