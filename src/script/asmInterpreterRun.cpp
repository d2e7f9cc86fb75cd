// Run-time operations of the instruction set. Each takes its instruction and the program
// counter and returns the next counter (-1 ends the method). Operands were decoded by the
// compiler; named operands are looked up at every execution (no allocation, no copy).
#include <cstdio>
#include <string>

#include "script/BuiltinSupport.h"
#include "script/ScriptError.h"
#include "script/asmClass.h"
#include "script/asmClassObj.h"
#include "script/asmInterpreter.h"
#include "script/asmMachine.h"
#include "script/asmVar.h"
#include "script/asmVarReg.h"

namespace {

// The slot of local N of the running frame; slots outside the locals array (below the
// first slot or past the last) are the fatal "locals stack overflow".
inline asmVarReg* LocalSlot(int number) {
  long long slot = static_cast<long long>(asmMachine::LocalsBase) + number;
  if (slot < 0 || slot >= asmMachine::LocalsSize) ScriptError("locals stack overflow");
  return &asmMachine::Locals[slot];
}

inline bool IsLiteral(const asmOperand* operand) { return operand->kind <= OPERAND_STRING; }

// A name for messages: a number has no name, which shows as the empty text.
inline const char* Shown(const char* name) { return name != nullptr ? name : ""; }

// Name of an operand: the text value behind an indirect operand, else the operand's own
// text (null for numbers, $N and $x).
const char* NameOf(const asmOperand* operand) {
  switch (operand->kind) {
    case OPERAND_NAMEREF: {
      const char* inner = operand->text.GetText();
      return RequireValue(asmInterpreter::Current->GetVar(inner), inner)->GetString();
    }
    case OPERAND_REGREF:
      return asmMachine::Registers[operand->intValue].GetString();
    case OPERAND_LOCALREF:
      return LocalSlot(operand->intValue)->GetString();
    default:
      return operand->text.GetText();
  }
}

// Object of an operand: the named object, the local or the register; null for literals.
asmClassObj* ObjectOf(const asmOperand* operand) {
  switch (operand->kind) {
    case OPERAND_NAMEREF:
    case OPERAND_REGREF:
    case OPERAND_LOCALREF:
    case OPERAND_NAME:
      return asmInterpreter::Current->GetVar(NameOf(operand));
    case OPERAND_LOCAL:
      return LocalSlot(operand->intValue);
    case OPERAND_REGISTER:
      return &asmMachine::Registers[operand->intValue];
    default:
      return nullptr;
  }
}

// Target of an operand, as a value: the local, the register or the named object. A literal
// number has no name: "no such var:" with the empty name; an object that is not a value is
// refused.
asmVar* TargetOf(const asmOperand* operand) {
  switch (operand->kind) {
    case OPERAND_LOCAL:
      return LocalSlot(operand->intValue);
    case OPERAND_REGISTER:
      return &asmMachine::Registers[operand->intValue];
    case OPERAND_INT:
    case OPERAND_REAL:
      ScriptError("no such var:", "");
    default: {
      const char* name = NameOf(operand);
      return RequireValue(asmInterpreter::Current->GetVar(name), name);
    }
  }
}

// The value of an operand that has an object (rule 2), as a value.
inline asmVar* ValueOf(const asmOperand* operand) {
  if (operand->kind == OPERAND_LOCAL) return LocalSlot(operand->intValue);
  if (operand->kind == OPERAND_REGISTER) return &asmMachine::Registers[operand->intValue];
  const char* name = NameOf(operand);
  return RequireValue(asmInterpreter::Current->GetVar(name), name);
}

// Copy into a register or stack slot: the slot takes type and value.
inline void CopyInto(asmVarReg* slot, const asmOperand* source) {
  switch (source->kind) {
    case OPERAND_INT: slot->setas(source->intValue); break;
    case OPERAND_REAL: slot->setas(source->realValue); break;
    case OPERAND_STRING: slot->setas(source->text); break;
    default: slot->setas(TargetOf(source)); break;
  }
}

// Assignment to a local or named value: converted to the target's own type.
inline void AssignTo(asmVar* target, const asmOperand* source) {
  switch (source->kind) {
    case OPERAND_INT: target->SetInt(source->intValue); break;
    case OPERAND_REAL: target->SetReal(source->realValue); break;
    case OPERAND_STRING: target->SetString(source->text); break;
    default: target->Set(TargetOf(source)); break;
  }
}

// The int of an operand for "and" and "or".
int IntOf(const asmOperand* operand) {
  switch (operand->kind) {
    case OPERAND_INT: return operand->intValue;
    case OPERAND_NAME: return ValueOf(operand)->GetInt();
    case OPERAND_LOCAL: return LocalSlot(operand->intValue)->GetInt();
    case OPERAND_REGISTER: return asmMachine::Registers[operand->intValue].GetInt();
    default: FatalMessage("\nwrong argument to instruction: not %s\n", "int");
  }
}

// Moves the top of a stack into an operand: assignment to a local or named value, copy
// into a register.
inline void StoreTop(asmVarReg* top, const asmOperand* operand) {
  if (operand->kind == OPERAND_REGISTER)
    asmMachine::Registers[operand->intValue].setas(top);
  else
    TargetOf(operand)->Set(top);
}

inline asmVarReg* NewMainTop() {
  if (asmMachine::StackIndex + 1 >= asmMachine::StackSize) ScriptError("stack overflow");
  return &asmMachine::Stack[++asmMachine::StackIndex];
}

inline asmVarReg* NewSpecialTop() {
  if (asmMachine::SpecialIndex + 1 >= asmMachine::StackSize) ScriptError("special stack overflow");
  return &asmMachine::SpecialStack[++asmMachine::SpecialIndex];
}

enum ArithmeticOp { ARITH_ADD, ARITH_SUB, ARITH_MUL, ARITH_DIV };

// receiver op literal
void ApplyLiteral(asmVar* receiver, ArithmeticOp op, const asmOperand* literal) {
  switch (literal->kind) {
    case OPERAND_INT: {
      int a = literal->intValue;
      switch (op) {
        case ARITH_ADD: receiver->Add(a); break;
        case ARITH_SUB: receiver->Sub(a); break;
        case ARITH_MUL: receiver->Mul(a); break;
        case ARITH_DIV: receiver->Div(a); break;
      }
      break;
    }
    case OPERAND_REAL: {
      float x = literal->realValue;
      switch (op) {
        case ARITH_ADD: receiver->Add(x); break;
        case ARITH_SUB: receiver->Sub(x); break;
        case ARITH_MUL: receiver->Mul(x); break;
        case ARITH_DIV: receiver->Div(x); break;
      }
      break;
    }
    case OPERAND_STRING: {
      const xqString& s = literal->text;
      switch (op) {
        case ARITH_ADD: receiver->Add(s); break;
        case ARITH_SUB: receiver->Sub(s); break;
        case ARITH_MUL: receiver->Mul(s); break;
        case ARITH_DIV: receiver->Div(s); break;
      }
      break;
    }
    default:
      ScriptError("unknown format");
  }
}

// literal op receiver (the reversed forms)
void ApplyLiteralReversed(asmVar* receiver, ArithmeticOp op, const asmOperand* literal) {
  switch (literal->kind) {
    case OPERAND_INT: {
      int a = literal->intValue;
      switch (op) {
        case ARITH_ADD: receiver->AddR(a); break;
        case ARITH_SUB: receiver->SubR(a); break;
        case ARITH_MUL: receiver->MulR(a); break;
        case ARITH_DIV: receiver->DivR(a); break;
      }
      break;
    }
    case OPERAND_REAL: {
      float x = literal->realValue;
      switch (op) {
        case ARITH_ADD: receiver->AddR(x); break;
        case ARITH_SUB: receiver->SubR(x); break;
        case ARITH_MUL: receiver->MulR(x); break;
        case ARITH_DIV: receiver->DivR(x); break;
      }
      break;
    }
    default: {
      const xqString& s = literal->text;
      switch (op) {
        case ARITH_ADD: receiver->AddR(s); break;
        case ARITH_SUB: receiver->SubR(s); break;
        case ARITH_MUL: receiver->MulR(s); break;
        case ARITH_DIV: receiver->DivR(s); break;
      }
      break;
    }
  }
}

// "add", "sub", "mul", "div" with operands a and b.
void Arithmetic(const asmInstruction* in, ArithmeticOp op) {
  const asmOperand* a = in->operand1;
  const asmOperand* b = in->operand2;
  if (b->kind == OPERAND_LABEL) ScriptError("unknown format");
  bool bHasObject = !IsLiteral(b);
  if (IsLiteral(a)) {
    if (bHasObject) {
      ApplyLiteralReversed(ValueOf(b), op, a);
    } else {
      asmVarReg* ax = &asmMachine::Registers[REG_AX];
      CopyInto(ax, a);
      ApplyLiteral(ax, op, b);
    }
    return;
  }
  asmVar* receiver = TargetOf(a);
  if (!bHasObject) {
    ApplyLiteral(receiver, op, b);
    return;
  }
  asmVar* other = ValueOf(b);
  switch (op) {
    case ARITH_ADD: receiver->Add(other); break;
    case ARITH_SUB: receiver->Sub(other); break;
    case ARITH_MUL: receiver->Mul(other); break;
    case ARITH_DIV: receiver->Div(other); break;
  }
}

// Pushes int 1 when the comparison result satisfies the test, else 0.
inline void PushTruth(bool truth) { PushArg(truth ? 1 : 0); }

// Pops into bx, then into ax; returns ax compared with bx.
inline int PopAndCompare() {
  asmVarReg* bx = PopArg(REG_BX);
  asmVarReg* ax = PopArg(REG_AX);
  return ax->Cmp(bx);
}

// The name given to "new" and "delete" must start with a letter or '_'.
const char* CheckedObjectName(const asmOperand* operand) {
  const char* name = NameOf(operand);
  char first = name != nullptr ? name[0] : 0;
  bool valid = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || first == '_';
  if (!valid) ScriptError("wrong new object name:", Shown(name));
  return name;
}

}  // namespace

int asmInterpreter::OpAnd(asmInstruction* in, int pc) {
  PushArg(IntOf(in->operand1) & IntOf(in->operand2));
  return pc + 1;
}

int asmInterpreter::OpOr(asmInstruction* in, int pc) {
  PushArg(IntOf(in->operand1) | IntOf(in->operand2));
  return pc + 1;
}

int asmInterpreter::OpMov(asmInstruction* in, int pc) {
  if (in->operand1->kind == OPERAND_REGISTER)
    CopyInto(&asmMachine::Registers[in->operand1->intValue], in->operand2);
  else
    AssignTo(TargetOf(in->operand1), in->operand2);
  return pc + 1;
}

int asmInterpreter::OpCmp(asmInstruction* in, int pc) {
  asmVar* target = TargetOf(in->operand1);
  const asmOperand* b = in->operand2;
  switch (b->kind) {
    case OPERAND_INT: asmMachine::CompareFlag = target->Cmp(b->intValue); break;
    case OPERAND_REAL: asmMachine::CompareFlag = target->Cmp(b->realValue); break;
    case OPERAND_STRING: asmMachine::CompareFlag = target->Cmp(b->text.GetText() ? b->text.GetText() : ""); break;
    default: asmMachine::CompareFlag = target->Cmp(ValueOf(b)); break;
  }
  return pc + 1;
}

// Every taken jump goes through here: a backward one may close an endless loop, so it looks
// for a pending quit (one load and a branch while none is pending).
inline int JumpTo(const asmInstruction* in, int pc) {
  const int target = in->operand1->intValue;
  if (target <= pc) asmMachine::CheckPendingQuit();
  return target;
}

int asmInterpreter::OpJmp(asmInstruction* in, int pc) { return JumpTo(in, pc); }
int asmInterpreter::OpJe(asmInstruction* in, int pc) {
  return asmMachine::CompareFlag == 0 ? JumpTo(in, pc) : pc + 1;
}
int asmInterpreter::OpJne(asmInstruction* in, int pc) {
  return asmMachine::CompareFlag != 0 ? JumpTo(in, pc) : pc + 1;
}
int asmInterpreter::OpJl(asmInstruction* in, int pc) {
  return asmMachine::CompareFlag < 0 ? JumpTo(in, pc) : pc + 1;
}
int asmInterpreter::OpJle(asmInstruction* in, int pc) {
  return asmMachine::CompareFlag <= 0 ? JumpTo(in, pc) : pc + 1;
}
int asmInterpreter::OpJa(asmInstruction* in, int pc) {
  return asmMachine::CompareFlag > 0 ? JumpTo(in, pc) : pc + 1;
}
int asmInterpreter::OpJae(asmInstruction* in, int pc) {
  return asmMachine::CompareFlag >= 0 ? JumpTo(in, pc) : pc + 1;
}

int asmInterpreter::OpAdd(asmInstruction* in, int pc) { Arithmetic(in, ARITH_ADD); return pc + 1; }
int asmInterpreter::OpMul(asmInstruction* in, int pc) { Arithmetic(in, ARITH_MUL); return pc + 1; }
int asmInterpreter::OpDiv(asmInstruction* in, int pc) { Arithmetic(in, ARITH_DIV); return pc + 1; }
int asmInterpreter::OpSub(asmInstruction* in, int pc) { Arithmetic(in, ARITH_SUB); return pc + 1; }

int asmInterpreter::OpNew(asmInstruction* in, int pc) {
  const char* typeName = NameOf(in->operand1);
  NameTrie<asmClass>* type = types->Find(typeName);
  if (type == nullptr || type->value == -1)
    ScriptError("declaration of non existing type", Shown(typeName));
  const char* objectName = CheckedObjectName(in->operand2);
  int kind = type->value;
  if (kind == 0) {
    NewScriptObject(typeName, objectName);
    return pc + 1;
  }
  asmBuiltinHooks* hooks = kind >= 4 ? FindTypeHooks(kind) : nullptr;
  if (hooks == nullptr || hooks->factory == nullptr)
    ScriptError("can't create object of such type:", typeName);
  asmClassObj* owner = asmMachine::ActiveObject;
  NameTrie<asmClassObj>* table = owner != nullptr ? owner->GetVars() : globalObjects;
  NameTrie<asmClassObj>* entry = table->Add(objectName);
  if (entry->payload != nullptr) ScriptError("already created", objectName);
  asmClassObj* made = hooks->factory(type->payload, objectName);
  made->SetBuilder(owner);
  entry->payload = made;
  entry->owns = true;
  return pc + 1;
}

int asmInterpreter::OpPush(asmInstruction* in, int pc) {
  if (asmMachine::StackIndex + 1 >= asmMachine::StackSize) ScriptError("stack overflow");
  // The source is read before the slot is claimed, so a failing lookup leaves the stack alone.
  asmVarReg* top = &asmMachine::Stack[asmMachine::StackIndex + 1];
  CopyInto(top, in->operand1);
  asmMachine::StackIndex++;
  return pc + 1;
}

int asmInterpreter::OpPop(asmInstruction* in, int pc) {
  if (asmMachine::StackIndex < 0) StackError("InterpPop");
  StoreTop(&asmMachine::Stack[asmMachine::StackIndex], in->operand1);
  asmMachine::StackIndex--;
  return pc + 1;
}

int asmInterpreter::OpRet(asmInstruction*, int) { return -1; }

int asmInterpreter::OpCall(asmInstruction* in, int pc) {
  asmClassObj* object = ObjectOf(in->operand1);
  if (object != nullptr) {
    const char* method = NameOf(in->operand2);
    object->CallMethod(method != nullptr ? method : "");
  }
  return pc + 1;
}

int asmInterpreter::OpCthis(asmInstruction* in, int pc) {
  asmClassObj* active = asmMachine::ActiveObject;
  if (active == nullptr) ScriptError("callthis: active object is null");
  const char* method = NameOf(in->operand1);
  active->CallMethod(method != nullptr ? method : "");
  return pc + 1;
}

int asmInterpreter::OpClparent(asmInstruction* in, int pc) {
  NameTrie<asmClass>* type = types->Find(NameOf(in->operand1));
  if (type == nullptr || type->payload == nullptr) return pc + 1;
  asmClassObj* active = asmMachine::ActiveObject;
  if (active == nullptr) ScriptError("callthis: active object is null");
  asmClass* own = active->GetClass();
  const char* method = NameOf(in->operand2);
  active->ReplaceClass(type->payload);
  active->CallMethod(method != nullptr ? method : "");
  active->ReplaceClass(own);
  return pc + 1;
}

namespace {

// Declares local $N: the frame grows to N, the slot's sub-value of that type becomes current.
inline asmVarReg* DeclareLocal(const asmInstruction* in) {
  int number = in->operand1->intValue;
  asmVarReg* slot = LocalSlot(number);
  if (number > asmMachine::FrameSize) asmMachine::FrameSize = number;
  return slot;
}

}  // namespace

int asmInterpreter::OpLocalInt(asmInstruction* in, int pc) { DeclareLocal(in)->UseInt(); return pc + 1; }
int asmInterpreter::OpLocalString(asmInstruction* in, int pc) { DeclareLocal(in)->UseString(); return pc + 1; }
int asmInterpreter::OpLocalReal(asmInstruction* in, int pc) { DeclareLocal(in)->UseReal(); return pc + 1; }
int asmInterpreter::OpLocalDef(asmInstruction* in, int pc) { DeclareLocal(in)->Clear(); return pc + 1; }

int asmInterpreter::OpPsax(asmInstruction*, int pc) {
  NewMainTop()->setas(&asmMachine::Registers[REG_AX]);
  return pc + 1;
}

int asmInterpreter::OpPopax(asmInstruction*, int pc) {
  PopArg(REG_AX);
  return pc + 1;
}

int asmInterpreter::OpSpush(asmInstruction* in, int pc) {
  if (asmMachine::SpecialIndex + 1 >= asmMachine::StackSize) ScriptError("special stack overflow");
  CopyInto(&asmMachine::SpecialStack[asmMachine::SpecialIndex + 1], in->operand1);
  asmMachine::SpecialIndex++;
  return pc + 1;
}

int asmInterpreter::OpSpop(asmInstruction* in, int pc) {
  if (asmMachine::SpecialIndex < 0) ScriptError("special stack pointer < 0");
  StoreTop(&asmMachine::SpecialStack[asmMachine::SpecialIndex], in->operand1);
  asmMachine::SpecialIndex--;
  return pc + 1;
}

int asmInterpreter::OpNeg(asmInstruction*, int pc) {
  PushTruth(PopArg(REG_AX)->Cmp(0) == 0);
  return pc + 1;
}

int asmInterpreter::OpCmpje(asmInstruction*, int pc) { PushTruth(PopAndCompare() == 0); return pc + 1; }
int asmInterpreter::OpCmpjne(asmInstruction*, int pc) { PushTruth(PopAndCompare() != 0); return pc + 1; }
int asmInterpreter::OpCmpjae(asmInstruction*, int pc) { PushTruth(PopAndCompare() >= 0); return pc + 1; }
int asmInterpreter::OpCmpjle(asmInstruction*, int pc) { PushTruth(PopAndCompare() <= 0); return pc + 1; }
int asmInterpreter::OpCmpja(asmInstruction*, int pc) { PushTruth(PopAndCompare() > 0); return pc + 1; }
int asmInterpreter::OpCmpjl(asmInstruction*, int pc) { PushTruth(PopAndCompare() < 0); return pc + 1; }

int asmInterpreter::OpSpushs(asmInstruction*, int pc) {
  asmVarReg* top = NewSpecialTop();
  top->setas(PopArg(REG_AX));
  return pc + 1;
}

int asmInterpreter::OpCmp0(asmInstruction*, int pc) {
  asmMachine::CompareFlag = PopArg(REG_AX)->Cmp(0);
  return pc + 1;
}

int asmInterpreter::OpCmpst(asmInstruction*, int pc) {
  if (asmMachine::SpecialIndex < 0) ScriptError("cmpst: idsstack<0");
  asmVarReg* ax = PopArg(REG_AX);
  asmMachine::CompareFlag = asmMachine::SpecialStack[asmMachine::SpecialIndex].Cmp(ax);
  return pc + 1;
}

int asmInterpreter::OpDelete(asmInstruction* in, int pc) {
  asmClassObj* owner = asmMachine::ActiveObject;
  NameTrie<asmClassObj>* table = owner != nullptr ? owner->GetVars() : globalObjects;
  const char* name = CheckedObjectName(in->operand1);
  NameTrie<asmClassObj>* entry = table->Find(name);
  if (entry == nullptr || entry->payload == nullptr)
    ScriptError("there is no object to delete: ", name);
  if (!entry->owns) {
    // A reference: only the entry is dropped; the object lives on with its owner.
    asmClassObj::DropReference(entry);
    entry->payload = nullptr;
    entry->owns = true;
    return pc + 1;
  }
  asmClassObj* doomed = entry->payload;
  if (IsOnCallChain(doomed)) ScriptError("can't delete running object:", name);
  entry->payload = nullptr;
  delete doomed;
  return pc + 1;
}
