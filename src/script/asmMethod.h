// A script method body: the compiled instructions in order, contiguous, followed by a "ret"
// of the body's own (not counted), so that running past the last instruction needs no
// check. Run executes them from the first: each instruction gives the index of the next
// one; -1 ("ret") or any index past the end ends the body.
#ifndef RUV_SCRIPT_ASMMETHOD_H
#define RUV_SCRIPT_ASMMETHOD_H

#include <vector>

#include "foundation/BlockPool.h"
#include "foundation/ShortText.h"
#include "script/asmInstruction.h"

class asmMethod {
 public:
  explicit asmMethod(const char* methodName = nullptr);
  asmMethod(const asmMethod&) = delete;
  asmMethod& operator=(const asmMethod&) = delete;
  ~asmMethod();

  // A script has many methods: they come from a pool.
  static void* operator new(size_t size);
  static void operator delete(void* method, size_t size);

  // Most methods are short: room for this many instructions comes from a pool.
  static const size_t kFirstCapacity = 8;

  // Appends a copy of instruction; the body grows geometrically, so appending stays cheap
  // however long the method.
  void AddInstruction(const asmInstruction& instruction);
  // Appends an empty instruction (opcode "ret", no operands) and returns it to be filled.
  asmInstruction& AppendInstruction();
  // Gives back the room beyond the code (once no more instructions come).
  void FitToCode() { code.shrink_to_fit(); }
  void Run();

  int GetCount() const { return code.empty() ? 0 : static_cast<int>(code.size()) - 1; }
  asmInstruction* GetInstruction(int index) { return &code[index]; }
  // The instructions, followed by the closing "ret"; null while there is none.
  asmInstruction* Code() { return code.empty() ? nullptr : code.data(); }
  const char* GetName() const { return name.Get(); }

  // The lowest and highest local numbers ($N) the instructions name; false when they name
  // none.
  bool LocalNumbers(int& lowest, int& highest) {
    if (localsCounted != GetCount()) CountLocals();
    lowest = lowestLocal;
    highest = highestLocal;
    return lowestLocal <= highestLocal;
  }

 private:
  ShortText name;
  std::vector<asmInstruction, FirstBlockAllocator<asmInstruction, kFirstCapacity>> code;
  void CountLocals();
  // LocalNumbers as found for the first localsCounted instructions (-1: not yet).
  int localsCounted = -1;
  int lowestLocal = 0;
  int highestLocal = -1;
};

#endif
