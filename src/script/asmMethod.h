// A script method body: the compiled instructions in order. Run executes them from the
// first: each instruction returns the index of the next one, -1 ("ret") or any index past
// the end ends the body.
#ifndef RUV_SCRIPT_ASMMETHOD_H
#define RUV_SCRIPT_ASMMETHOD_H

#include "foundation/xqString.h"

class asmInstruction;

class asmMethod {
 public:
  explicit asmMethod(const char* methodName = nullptr);
  asmMethod(const asmMethod&) = delete;
  asmMethod& operator=(const asmMethod&) = delete;
  ~asmMethod();

  // Appends an instruction (owned from now on); the array grows by 32 slots.
  void AddInstruction(asmInstruction* instruction);
  void Run();

  int GetCount() const { return count; }
  asmInstruction* GetInstruction(int index) const { return instructions[index]; }
  const char* GetName() const { return name.GetText(); }

 private:
  int capacity = 0;
  int count = 0;
  xqString name;
  asmInstruction** instructions = nullptr;  // owned, with the instructions
};

#endif
