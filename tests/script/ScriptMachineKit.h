// A fresh script machine for tests of values and objects: empty stacks, the value class
// descriptors (given to every stack slot and register), the event and common-method tables.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "script/asmClassObj.h"
#include "script/asmMachine.h"
#include "script/asmVar.h"
#include "script/asmVarReg.h"

class ScriptMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    asmMachine::ResetIndexes();
    asmMachine::TraceLevel = 0;
    asmMachine::GlobalObject = nullptr;
    asmMachine::GlobalClass = nullptr;
    asmClassObj::InitTables();
    asmVarInt::CreateClassDescriptor();
    asmVarReal::CreateClassDescriptor();
    asmVarString::CreateClassDescriptor();
    for (asmVarReg& slot : asmMachine::Stack) GiveClasses(slot);
    for (asmVarReg& slot : asmMachine::Registers) GiveClasses(slot);
  }

  void TearDown() override {
    asmMachine::ResetIndexes();
    asmVarInt::DeleteClassDescriptor();
    asmVarReal::DeleteClassDescriptor();
    asmVarString::DeleteClassDescriptor();
    asmClassObj::FreeTables();
  }

  static void GiveClasses(asmVarReg& slot) {
    slot.SetClasses(asmVarInt::ClassDescriptor, asmVarReal::ClassDescriptor, asmVarString::ClassDescriptor);
  }

  static int Depth() { return asmMachine::StackIndex + 1; }
  static asmVarReg& Top() { return asmMachine::Stack[asmMachine::StackIndex]; }
  static asmVarReg& Reg(int r) { return asmMachine::Registers[r]; }
  static std::string TopText() { return Top().GetString(); }
};
