// A script method body: the compiled instructions in order, contiguous. Run executes them
// from the first: each instruction gives the index of the next one; -1 ("ret") or any
// index past the end ends the body.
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
  void Run();

  int GetCount() const { return static_cast<int>(code.size()); }
  asmInstruction* GetInstruction(int index) { return &code[index]; }
  asmInstruction* Code() { return code.data(); }
  const char* GetName() const { return name.Get(); }

 private:
  ShortText name;
  std::vector<asmInstruction, FirstBlockAllocator<asmInstruction, kFirstCapacity>> code;
};

#endif
