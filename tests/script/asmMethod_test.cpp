/*
 * Tests that an asmMethod runs its instructions in order on the shared machine stack, stopping at
 * a ret or at the end of its body.
 */
#include "script/asmMethod.h"

#include "script/ScriptMachineKit.h"
#include "script/asmInstruction.h"
#include "script/asmInterpreter.h"

namespace {

asmInstruction Push(int number) {
  asmInstruction in;
  in.opcode = OP_PUSH;
  in.operand1.kind = OPERAND_INT;
  in.operand1.intValue = number;
  return in;
}

asmInstruction Ret() {
  asmInstruction in;
  in.opcode = OP_RET;
  return in;
}

class MethodBody : public ScriptMachineTest {
 protected:
  asmInterpreter interpreter;
};

TEST_F(MethodBody, RunsInOrderUntilRetOrTheEnd) {
  asmMethod body("m");
  // 33 pushes of 0 to 32 leave 33 values, with 32 on top.
  for (int i = 0; i < 33; i++) body.AddInstruction(Push(i));
  EXPECT_EQ(body.GetCount(), 33);
  body.Run();
  EXPECT_EQ(Depth(), 33);
  EXPECT_EQ(Top().GetInt(), 32);
  // Setting StackIndex to -1 empties the stack, so the next body's depth counts from zero.
  asmMachine::StackIndex = -1;

  asmMethod early("e");
  early.AddInstruction(Push(1));
  early.AddInstruction(Ret());
  early.AddInstruction(Push(2));
  early.Run();
  EXPECT_EQ(Depth(), 1);
  EXPECT_EQ(Top().GetInt(), 1);

  asmMethod empty("none");
  // An empty body does nothing, so the 1 left by the previous body stays.
  empty.Run();
  EXPECT_EQ(Depth(), 1);
}

}  // namespace
