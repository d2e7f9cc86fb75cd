// The interpreter's hot loop: runs a method body's contiguous instructions, jumping from
// each one's code straight to the next one's. Named operands remember what they were found to be (asmNameCache), so a loop looks each
// name up once; int arithmetic, copies and comparisons on int values run without virtual
// calls; every other case goes through the value operations, which give the behaviour of
// every type. Nothing here allocates.
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/TextHelpers.h"
#include "foundation/WrapMath.h"
#include "script/BuiltinSupport.h"
#include "script/ScriptError.h"
#include "script/asmClass.h"
#include "script/asmClassObj.h"
#include "script/asmInterpreter.h"
#include "script/asmMachine.h"
#include "script/asmMethod.h"
#include "script/asmVar.h"
#include "script/asmVarReg.h"

// The hot paths are forced inline into the loop, the rare ones stay out of it. Builds
// without optimisation inline nothing: there every inlined helper would keep its own
// stack space in the loop's frame, and deep script recursion needs that frame small.
#ifdef __OPTIMIZE__
#define RUV_HOT inline __attribute__((always_inline))
#else
#define RUV_HOT inline
#endif
#define RUV_COLD __attribute__((noinline))

namespace {

// The cache that never holds, shown while no interpreter exists.
asmNameCache noNameCaches[1];

}  // namespace

asmNameCache* asmNameCaches = noNameCaches;
const char* asmTexts = nullptr;

namespace {

// The slot of local N of a frame at base; slots outside the locals array (below the first
// slot or past the last) are the fatal "locals stack overflow". The loop keeps the base of
// the running frame at hand: it changes only around calls, which put it back.
RUV_HOT asmVarReg* LocalSlotAt(int base, int number) {
  unsigned long long slot = static_cast<unsigned long long>(static_cast<long long>(base) + number);
  if (slot >= static_cast<unsigned long long>(asmMachine::LocalsSize)) ScriptError("locals stack overflow");
  return &asmMachine::Locals[slot];
}

// The slot of local N of the running frame.
RUV_HOT asmVarReg* LocalSlot(int number) { return LocalSlotAt(asmMachine::LocalsBase, number); }

// The running frame as the loop sees it: its base, and whether every local the method names
// ($N operands) lies inside the locals array, checked once when the method starts (its
// locals are then reached without a check of their own).
struct Frame {
  int base;
  bool fits;
  char* zero;  // where the slot of $0 lies (used only while the frame fits)
};

// The running frame, every local checked (outside the loop).
inline Frame CurrentFrame() { return Frame{asmMachine::LocalsBase, false, nullptr}; }

// The slot of a local operand of a frame that fits.
RUV_HOT asmVarReg* FittingSlot(Frame frame, const asmOperand* local) {
  return reinterpret_cast<asmVarReg*>(frame.zero + local->localOffset);
}

// The slot of a local operand.
RUV_HOT asmVarReg* FrameSlot(Frame frame, const asmOperand* local) {
  if (__builtin_expect(frame.fits, 1)) return FittingSlot(frame, local);
  return LocalSlotAt(frame.base, local->intValue);
}

RUV_HOT asmVarReg* RegisterSlot(int number) { return &asmMachine::Registers[number]; }

RUV_HOT bool IsLiteral(const asmOperand* operand) { return operand->kind <= OPERAND_STRING; }

// A name for messages: a number has no name, which shows as the empty text.
inline const char* Shown(const char* name) { return name != nullptr ? name : ""; }

// The int behind a value when it holds one (an int, or a slot whose int is active), else
// null. Every other value takes the path of the value operations.
RUV_HOT int* IntCell(asmVar* value) {
  int type = value->TypeCode();
  if (type == VAR_INT) return &static_cast<asmVarInt*>(value)->Value();
  if (type == VAR_REG) {
    asmVarInt* active = static_cast<asmVarReg*>(value)->ActiveInt();
    if (active != nullptr) return &active->Value();
  }
  return nullptr;
}

// The string behind a value when it holds one (a string, or a slot whose string is active),
// else null.
RUV_HOT asmVarString* StringOf(asmVar* value) {
  int type = value->TypeCode();
  if (type == VAR_STRING) return static_cast<asmVarString*>(value);
  if (type == VAR_REG) return static_cast<asmVarReg*>(value)->ActiveString();
  return nullptr;
}

// The text of a string value as GetString gives it (never null).
RUV_HOT const char* TextOfString(asmVarString* value) {
  const char* text = value->Text().GetText();
  return text != nullptr ? text : "";
}

// A value's text as GetString gives it.
RUV_HOT const char* TextOfValue(asmVar* value) {
  if (asmVarString* text = StringOf(value)) return TextOfString(text);
  return value->GetString();
}

RUV_HOT int* ActiveIntOf(asmVarReg* slot) {
  asmVarInt* active = slot->ActiveInt();
  return active != nullptr ? &active->Value() : nullptr;
}

inline int CompareInts(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }

// --- Names ---

// Whether object has a variable of its own under name.
inline bool HasOwnVariable(const asmClassObj* object, const char* name) {
  const NameTrie<asmClassObj>* vars = object->VarsOrNull();
  const NameTrie<asmClassObj>* entry = vars != nullptr ? vars->Find(name) : nullptr;
  return entry != nullptr && entry->payload != nullptr;
}

// The object found under the operand's own text, remembered for the active object and the
// running game until a name table, builder or class changes; one of the active object's own
// variables is also remembered by its slot in the object's class.
RUV_COLD asmClassObj* FindNamedSlow(asmOperand* operand) {
  asmClassObj* active = asmMachine::ActiveObject;
  {
    // Another object of the builder the name was found through, without its own.
    asmNameCache& cache = NameCacheOf(operand->cache);
    if (cache.outside && cache.generation == asmMachine::Generation && cache.game == asmMachine::RunningGame &&
        active != nullptr && active->GetBuilder() == cache.builder && !HasOwnVariable(active, operand->Text())) {
      cache.key = active;
      return static_cast<asmClassObj*>(cache.found);
    }
  }
  // The active object's own variables come first in every lookup.
  NameTrie<asmClassObj>* own = nullptr;
  if (active != nullptr && active->VarsOrNull() != nullptr) own = active->VarsOrNull()->Find(operand->Text());
  asmClassObj* found = own != nullptr && own->payload != nullptr ? own->payload
                                                                  : asmInterpreter::Current->GetVar(operand->Text());
  if (operand->cache == 0) operand->cache = asmInterpreter::Current->NewNameCache();
  asmNameCache& cache = NameCacheOf(operand->cache);
  cache.generation = asmMachine::Generation;
  cache.key = active;
  cache.game = asmMachine::RunningGame;
  cache.found = found;
  bool isOwn = own != nullptr && own->payload != nullptr;
  cache.outside = active != nullptr && !isOwn;
  cache.builder = active != nullptr ? active->GetBuilder() : nullptr;
  asmClass* cls = active != nullptr ? active->GetClass() : nullptr;
  if (isOwn && cls != nullptr) {
    int slot = cls->VariableSlot(operand->Text());
    active->RememberOwnSlot(cls, slot, own->payload);
    cache.keyClass = cls;
    cache.number = slot;
  }
  return found;
}

RUV_HOT asmClassObj* FindNamed(asmOperand* operand) {
  const asmNameCache& cache = NameCacheOf(operand->cache);
  asmClassObj* active = asmMachine::ActiveObject;
  // A name found among the own variables of an object of the class: the active object's
  // own variable of that name, when it has one, is what every lookup finds first.
  if (cache.keyClass != nullptr && active != nullptr) {
    if (asmClassObj* own = active->OwnSlot(cache.keyClass, cache.number)) return own;
  }
  if (cache.generation == asmMachine::Generation && cache.key == active && cache.game == asmMachine::RunningGame)
    return static_cast<asmClassObj*>(cache.found);
  return FindNamedSlow(operand);
}

// The value found under the operand's own text; another object is refused.
RUV_COLD void NotAValue(const asmOperand* operand) { ScriptError("object is not a value:", operand->Text()); }

RUV_HOT asmVar* NamedValue(asmOperand* operand) {
  asmVar* value = asmVar::Of(FindNamed(operand));
  if (value == nullptr) NotAValue(operand);
  return value;
}

// Name of an operand: the text value behind an indirect operand, else the operand's own
// text (null for numbers, $N and $x).
const char* NameOf(asmOperand* operand) {
  switch (operand->kind) {
    case OPERAND_NAMEREF:
      return TextOfValue(NamedValue(operand));
    case OPERAND_REGREF:
      return RegisterSlot(operand->intValue)->GetString();
    case OPERAND_LOCALREF:
      return LocalSlot(operand->intValue)->GetString();
    default:
      return operand->Text();
  }
}

// Whether the operand's own text is its name (not an indirect one).
inline bool NamesItself(const asmOperand* operand) {
  return operand->kind == OPERAND_NAME || operand->kind == OPERAND_STRING;
}

// Object of an operand: the named object, the local or the register; null for literals.
asmClassObj* ObjectOf(asmOperand* operand) {
  switch (operand->kind) {
    case OPERAND_NAME:
      return FindNamed(operand);
    case OPERAND_NAMEREF:
    case OPERAND_REGREF:
    case OPERAND_LOCALREF:
      return asmInterpreter::Current->GetVar(NameOf(operand));
    case OPERAND_LOCAL:
      return LocalSlot(operand->intValue);
    case OPERAND_REGISTER:
      return RegisterSlot(operand->intValue);
    default:
      return nullptr;
  }
}

// Target of an operand, as a value: the local, the register or the named object. A literal
// number has no name: "no such var:" with the empty name; an object that is not a value is
// refused.
RUV_COLD asmVar* TargetOfIndirect(asmOperand* operand) {
  switch (operand->kind) {
    case OPERAND_INT:
    case OPERAND_REAL:
      ScriptError("no such var:", "");
    case OPERAND_STRING:
      return NamedValue(operand);
    default: {
      const char* name = NameOf(operand);
      return RequireValue(asmInterpreter::Current->GetVar(name), name);
    }
  }
}

RUV_HOT asmVar* TargetOf(asmOperand* operand) {
  switch (operand->kind) {
    case OPERAND_LOCAL:
      return LocalSlot(operand->intValue);
    case OPERAND_NAME:
      return NamedValue(operand);
    case OPERAND_REGISTER:
      return RegisterSlot(operand->intValue);
    default:
      return TargetOfIndirect(operand);
  }
}

// The value of an operand that has an object, as a value (the same as its target).
RUV_HOT asmVar* ValueOf(asmOperand* operand) { return TargetOf(operand); }

// The int of a local, register or named operand whose value holds an int, else null (also
// for every other kind, which the callers' general paths then resolve). Errors are those of
// resolving the operand as a target.
RUV_HOT int* IntCellOf(asmOperand* operand, Frame frame) {
  switch (operand->kind) {
    case OPERAND_LOCAL:
      return ActiveIntOf(FrameSlot(frame, operand));
    case OPERAND_NAME:
      return IntCell(NamedValue(operand));
    case OPERAND_REGISTER:
      return ActiveIntOf(RegisterSlot(operand->intValue));
    default:
      return nullptr;
  }
}

// A string literal as the value operations take it (copied into a scratch text, which no
// operation holds on to).
const xqString& LiteralText(const asmOperand* literal) {
  static xqString area;
  area.Set(literal->textAt != 0 ? literal->Text() : "");
  return area;
}

// Copy into a register or stack slot: the slot takes type and value.
RUV_HOT void CopyInto(asmVarReg* slot, asmOperand* source) {
  switch (source->kind) {
    case OPERAND_INT:
      slot->setas(source->intValue);
      break;
    case OPERAND_REAL:
      slot->setas(source->realValue);
      break;
    case OPERAND_STRING:
      slot->setas(Shown(source->Text()));
      break;
    default: {
      asmVar* value = TargetOf(source);
      if (int* cell = IntCell(value))
        slot->setas(*cell);
      else
        slot->setas(value);
      break;
    }
  }
}

// Assignment to a local or named value: converted to the target's own type.
RUV_HOT void AssignTo(asmVar* target, asmOperand* source) {
  switch (source->kind) {
    case OPERAND_INT:
      if (int* cell = IntCell(target))
        *cell = source->intValue;
      else
        target->SetInt(source->intValue);
      break;
    case OPERAND_REAL:
      target->SetReal(source->realValue);
      break;
    case OPERAND_STRING:
      target->SetString(Shown(source->Text()));
      break;
    default: {
      asmVar* value = TargetOf(source);
      int* to = IntCell(target);
      int* from = to != nullptr ? IntCell(value) : nullptr;
      if (from != nullptr)
        *to = *from;
      else
        target->Set(value);
      break;
    }
  }
}

// The int of an operand for "and" and "or".
int IntOf(asmOperand* operand) {
  switch (operand->kind) {
    case OPERAND_INT: return operand->intValue;
    case OPERAND_NAME: return NamedValue(operand)->GetInt();
    case OPERAND_LOCAL: return LocalSlot(operand->intValue)->GetInt();
    case OPERAND_REGISTER: return RegisterSlot(operand->intValue)->GetInt();
    default: FatalMessage("\nwrong argument to instruction: not %s\n", "int");
  }
}

// Assignment of a slot's value to a value: a text into a string at once, else by the value
// operations.
RUV_COLD void AssignSlot(asmVar* target, asmVarReg* slot) {
  asmVarString* from = slot->ActiveString();
  asmVarString* to = from != nullptr && target != slot ? StringOf(target) : nullptr;
  if (to != nullptr)
    to->Text().Set(TextOfString(from));
  else
    target->Set(slot);
}

// Moves the top of a stack into an operand: assignment to a local or named value, copy
// into a register.
RUV_HOT void StoreTop(asmVarReg* top, asmOperand* operand) {
  if (operand->kind == OPERAND_REGISTER) {
    RegisterSlot(operand->intValue)->setas(top);
    return;
  }
  asmVar* target = TargetOf(operand);
  asmVarInt* topInt = top->ActiveInt();
  int* to = topInt != nullptr ? IntCell(target) : nullptr;
  if (to != nullptr)
    *to = topInt->Value();
  else
    AssignSlot(target, top);
}

inline asmVarReg* NewMainTop() {
  if (asmMachine::StackIndex + 1 >= asmMachine::StackSize) ScriptError("stack overflow");
  return &asmMachine::Stack[++asmMachine::StackIndex];
}

inline asmVarReg* NewSpecialTop() {
  if (asmMachine::SpecialIndex + 1 >= asmMachine::StackSize) ScriptError("special stack overflow");
  return &asmMachine::SpecialStack[++asmMachine::SpecialIndex];
}

// --- Arithmetic ---

enum ArithmeticOp { ARITH_ADD, ARITH_SUB, ARITH_MUL, ARITH_DIV };

// receiver op literal
RUV_COLD void ApplyLiteral(asmVar* receiver, ArithmeticOp op, const asmOperand* literal) {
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
      const xqString& s = LiteralText(literal);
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
RUV_COLD void ApplyLiteralReversed(asmVar* receiver, ArithmeticOp op, const asmOperand* literal) {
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
      const xqString& s = LiteralText(literal);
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

// The int result of an int receiver with an int argument (add, sub, mul).
template <ArithmeticOp op>
RUV_HOT int IntResult(int receiver, int argument) {
  switch (op) {
    case ARITH_SUB: return WrapSub(receiver, argument);
    case ARITH_MUL: return WrapMul(argument, receiver);
    default: return WrapAdd(receiver, argument);
  }
}

// Stores an int result of "add", "sub" or "mul": pushed, or, when the instruction carries
// the next "pop" (FUSED_POP), put where that "pop" would put it, the stack then being as
// after the two instructions. Returns the number of instructions run.
RUV_COLD void StoreIntResultSlow(asmVar* target, int result) {
  asmVarReg* top = &asmMachine::Stack[asmMachine::StackIndex + 1];
  top->setas(result);
  target->Set(top);
}

RUV_HOT int StoreIntResult(asmInstruction* in, int result, Frame frame) {
  if (asmMachine::StackIndex + 1 >= asmMachine::StackSize) ScriptError("stack overflow");
  if (in->fusion != FUSED_POP) {
    asmMachine::Stack[++asmMachine::StackIndex].setas(result);
    return 1;
  }
  asmOperand* target = &in[1].operand1;
  if (target->kind == OPERAND_REGISTER) {
    RegisterSlot(target->intValue)->setas(result);
    return 2;
  }
  if (int* cell = IntCellOf(target, frame)) {
    *cell = result;
    return 2;
  }
  StoreIntResultSlow(TargetOf(target), result);
  return 2;
}

// After an operation that pushed its result: the carried "pop", when there is one.
RUV_HOT int FinishPushed(asmInstruction* in) {
  if (in->fusion != FUSED_POP) return 1;
  if (asmMachine::StackIndex < 0) StackError("InterpPop");
  StoreTop(&asmMachine::Stack[asmMachine::StackIndex], &in[1].operand1);
  asmMachine::StackIndex--;
  return 2;
}

// Receiver op other, both values, through the value operations.
RUV_COLD void ApplyValues(asmVar* receiver, ArithmeticOp op, asmVar* other) {
  switch (op) {
    case ARITH_ADD: receiver->Add(other); break;
    case ARITH_SUB: receiver->Sub(other); break;
    case ARITH_MUL: receiver->Mul(other); break;
    case ARITH_DIV: receiver->Div(other); break;
  }
}

// A literal first operand: the reversed operation of b's value, or, with two literals, ax
// receives a and computes with b.
RUV_COLD void ArithmeticOnLiteral(asmInstruction* in, ArithmeticOp op) {
  asmOperand* a = &in->operand1;
  asmOperand* b = &in->operand2;
  if (!IsLiteral(b)) {
    ApplyLiteralReversed(ValueOf(b), op, a);
  } else {
    asmVarReg* ax = RegisterSlot(REG_AX);
    CopyInto(ax, a);
    ApplyLiteral(ax, op, b);
  }
}

// One side of a joined text: its characters and their number.
struct TextPart {
  const char* text = "";
  int length = 0;
  char digits[kIntTextSize + 1];
};

inline void PartOfText(const char* text, TextPart& part) {
  part.text = text;
  part.length = static_cast<int>(std::strlen(text));
}

// The side of a value that is a string or an int, as the value operations print it; false
// for other values.
inline bool PartOfValue(asmVar* value, TextPart& part) {
  if (asmVarString* text = StringOf(value)) {
    PartOfText(TextOfString(text), part);
    return true;
  }
  if (int* cell = IntCell(value)) {
    part.length = FormatInt(part.digits, *cell);
    part.text = part.digits;
    return true;
  }
  return false;
}

// "add" joining texts where the value operations join a string literal or a string (on the
// left, whose type decides) with a string literal, a string or an int: the joined text is
// made at once, and a carried "pop" into a string or a register takes it without going
// through the stack. Returns the number of instructions run, 0 for every other form (which
// the value operations then run, resolving the operands again). Operands are resolved in the
// order of the value operations.
RUV_COLD int JoinTexts(asmInstruction* in) {
  asmOperand* a = &in->operand1;
  asmOperand* b = &in->operand2;
  TextPart left, right;
  if (a->kind == OPERAND_STRING) {
    if (IsLiteral(b)) return 0;
    if (!PartOfValue(ValueOf(b), right)) return 0;
    PartOfText(Shown(a->Text()), left);
  } else {
    if (IsLiteral(a)) return 0;
    asmVarString* receiver = StringOf(TargetOf(a));
    if (receiver == nullptr) return 0;
    PartOfText(TextOfString(receiver), left);
    if (b->kind == OPERAND_STRING)
      PartOfText(Shown(b->Text()), right);
    else if (IsLiteral(b) || !PartOfValue(ValueOf(b), right))
      return 0;
  }
  // A full stack is the push's "stack overflow".
  if (asmMachine::StackIndex + 1 >= asmMachine::StackSize) return 0;
  if (in->fusion == FUSED_POP) {
    asmOperand* target = &in[1].operand1;
    asmVarString* into = nullptr;
    if (target->kind == OPERAND_REGISTER) {
      asmVarReg* reg = RegisterSlot(target->intValue);
      reg->UseString();
      into = reg->ActiveString();
    } else {
      into = StringOf(TargetOf(target));
    }
    if (into != nullptr) {
      into->Text().SetJoined(left.text, left.length, right.text, right.length);
      return 2;
    }
  }
  asmVarReg* top = &asmMachine::Stack[asmMachine::StackIndex + 1];
  top->UseString();
  top->ActiveString()->Text().SetJoined(left.text, left.length, right.text, right.length);
  asmMachine::StackIndex++;
  return FinishPushed(in);
}

// "add", "sub", "mul", "div" with operands a and b; the result pushed (a quotient into
// ax). Returns the number of instructions run (2 with a carried "pop").
template <ArithmeticOp op>
RUV_COLD int ArithmeticSlow(asmInstruction* in) {
  asmOperand* a = &in->operand1;
  asmOperand* b = &in->operand2;
  if (b->kind == OPERAND_LABEL) ScriptError("unknown format");
  if (op == ARITH_ADD) {
    if (int count = JoinTexts(in)) return count;
  }
  if (IsLiteral(a)) {
    ArithmeticOnLiteral(in, op);
    return FinishPushed(in);
  }
  asmVar* receiver = TargetOf(a);
  if (IsLiteral(b)) {
    int* cell = op != ARITH_DIV && b->kind == OPERAND_INT ? IntCell(receiver) : nullptr;
    if (cell != nullptr) return StoreIntResult(in, IntResult<op>(*cell, b->intValue), CurrentFrame());
    ApplyLiteral(receiver, op, b);
    return FinishPushed(in);
  }
  asmVar* other = ValueOf(b);
  int* cell = op != ARITH_DIV ? IntCell(receiver) : nullptr;
  int* otherCell = cell != nullptr ? IntCell(other) : nullptr;
  if (otherCell != nullptr) return StoreIntResult(in, IntResult<op>(*cell, *otherCell), CurrentFrame());
  ApplyValues(receiver, op, other);
  return FinishPushed(in);
}

// Ints on both sides (a local, register or name holding an int, b also an int literal):
// computed here; everything else by the value operations. Resolving an operand has no side
// effect, so the general path may resolve again what this one gave up on.
template <ArithmeticOp op>
RUV_HOT int Arithmetic(asmInstruction* in, Frame frame) {
  asmOperand* b = &in->operand2;
  if (op != ARITH_DIV && b->kind != OPERAND_LABEL) {
    if (int* cell = IntCellOf(&in->operand1, frame)) {
      if (b->kind == OPERAND_INT) return StoreIntResult(in, IntResult<op>(*cell, b->intValue), frame);
      if (int* otherCell = IntCellOf(b, frame))
        return StoreIntResult(in, IntResult<op>(*cell, *otherCell), frame);
    }
  }
  return ArithmeticSlow<op>(in);
}

// An "add", "sub" or "mul" of locals (or a local and an int literal) carrying a "pop" into
// a local, all holding ints, in a frame that fits (only such a frame runs the form):
// computed here. Anything else, an error
// included, takes the general path, which checks in the same order.
template <ArithmeticOp op, bool literal>
RUV_HOT int ArithmeticOfLocals(asmInstruction* in, Frame frame) {
  int* cell = ActiveIntOf(FittingSlot(frame, &in->operand1));
  if (cell != nullptr) {
    int argument;
    if (literal) {
      argument = in->operand2.intValue;
    } else {
      int* otherCell = ActiveIntOf(FittingSlot(frame, &in->operand2));
      if (otherCell == nullptr) return Arithmetic<op>(in, frame);
      argument = *otherCell;
    }
    if (asmMachine::StackIndex + 1 < asmMachine::StackSize) {
      int* target = ActiveIntOf(FittingSlot(frame, &in[1].operand1));
      if (target != nullptr) {
        *target = IntResult<op>(*cell, argument);
        return 2;
      }
    }
  }
  return Arithmetic<op>(in, frame);
}

// Whether a jump is taken, by the sign of the compare flag: bit 0 when it is below 0,
// bit 1 when it is 0, bit 2 when it is above 0.
const unsigned char kTakenWhen[OP_ALL_FORMS] = {
    0, 0, 0, 0,
    7,  // jmp
    2,  // je
    5,  // jne
    1,  // jl
    3,  // jle
    4,  // ja
    6,  // jae
};

RUV_HOT bool JumpTaken(int opcode, int flag) {
  int sign = (flag >= 0) + (flag > 0);
  return (kTakenWhen[opcode] >> sign) & 1;
}

// "cmp": the compare flag of a's target against b.
RUV_COLD int CompareSlow(asmInstruction* in) {
  asmVar* target = TargetOf(&in->operand1);
  asmOperand* b = &in->operand2;
  switch (b->kind) {
    case OPERAND_INT:
      return target->Cmp(b->intValue);
    case OPERAND_REAL:
      return target->Cmp(b->realValue);
    case OPERAND_STRING:
      return target->Cmp(Shown(b->Text()));
    default: {
      asmVar* other = ValueOf(b);
      int* cell = IntCell(target);
      int* otherCell = cell != nullptr ? IntCell(other) : nullptr;
      if (otherCell != nullptr) return CompareInts(*cell, *otherCell);
      return target->Cmp(other);
    }
  }
}

RUV_HOT int Compare(asmInstruction* in, Frame frame) {
  if (int* cell = IntCellOf(&in->operand1, frame)) {
    asmOperand* b = &in->operand2;
    if (b->kind == OPERAND_INT) return CompareInts(*cell, b->intValue);
    if (int* otherCell = IntCellOf(b, frame)) return CompareInts(*cell, *otherCell);
  }
  return CompareSlow(in);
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
const char* CheckedObjectName(asmOperand* operand) {
  const char* name = NameOf(operand);
  char first = name != nullptr ? name[0] : 0;
  bool valid = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || first == '_';
  if (!valid) ScriptError("wrong new object name:", Shown(name));
  return name;
}

// Calls the method named by the operand on object. A name written in the source lives as
// long as the compiled code, so the call may keep it and remember its lookup there. Back in
// script code, what was deleted during the call and is no longer in use is freed.
inline void CallNamed(asmClassObj* object, asmOperand* method) {
  const char* name = NameOf(method);
  if (name == nullptr)
    object->CallMethod("");
  else if (NamesItself(method))
    object->CallAtSite(name, &method->cache);
  else
    object->CallMethod(name);
  asmMachine::ReleaseReturned();
}

// Declares local $N: the frame grows to N, the slot's sub-value of that type becomes current.
inline asmVarReg* DeclareLocal(const asmInstruction* in) {
  int number = in->operand1.intValue;
  asmVarReg* slot = LocalSlot(number);
  if (number > asmMachine::FrameSize) asmMachine::FrameSize = number;
  return slot;
}

}  // namespace

// The dispatch jumps straight from each instruction's code to the next one's (a label per
// opcode); `in` walks the body, which ends with a "ret" of its own, and a jump outside it
// ends the body like "ret".
void asmInterpreter::Execute(asmMethod& body) {
  if (body.GetCount() == 0) return;
  asmInstruction* const code = body.Code();
  asmInstruction* in = code;
  int lowest = 0, highest = 0;
  const bool hasLocals = body.LocalNumbers(lowest, highest);
  // Calls put the base back, so it stays what it is now while the body runs.
  Frame frame{asmMachine::LocalsBase, false, nullptr};
  frame.fits = !hasLocals || (static_cast<long long>(frame.base) + lowest >= 0 &&
                              static_cast<long long>(frame.base) + highest < asmMachine::LocalsSize);
  // The slot of $0 is one before the first while the base is -1: reached only through
  // locals that lie inside the array.
  if (frame.fits)
    frame.zero = reinterpret_cast<char*>(asmMachine::Locals) +
                 static_cast<long long>(frame.base) * static_cast<long long>(sizeof(asmVarReg));

  static void* const kLabels[OP_ALL_FORMS] = {
      &&op_and,      &&op_or,        &&op_mov,     &&op_cmp,      &&op_jump,     &&op_jump,
      &&op_jump,     &&op_jump,      &&op_jump,    &&op_jump,     &&op_jump,     &&op_add,
      &&op_mul,      &&op_div,       &&op_sub,     &&op_none,     &&op_none,     &&op_none,
      &&op_none,     &&op_new,       &&op_push,    &&op_pop,      &&op_ret,      &&op_call,
      &&op_cthis,    &&op_clparent,  &&op_none,    &&op_none,     &&op_localint, &&op_localstring,
      &&op_localreal, &&op_psax,     &&op_popax,   &&op_spush,    &&op_spop,     &&op_neg,
      &&op_cmpje,    &&op_cmpjne,    &&op_cmpjae,  &&op_cmpjle,   &&op_cmpja,    &&op_cmpjl,
      &&op_spushs,   &&op_cmp0,      &&op_delete,  &&op_localdef, &&op_cmpst,
      &&op_add_locals, &&op_sub_locals, &&op_mul_locals, &&op_cmp_locals,
      &&op_add_local_int, &&op_sub_local_int, &&op_mul_local_int, &&op_cmp_local_int};
  // In a frame that does not fit, the forms of locals run as their plain opcodes, which
  // check every local.
  static void* const kCheckedLabels[OP_ALL_FORMS] = {
      &&op_and,      &&op_or,        &&op_mov,     &&op_cmp,      &&op_jump,     &&op_jump,
      &&op_jump,     &&op_jump,      &&op_jump,    &&op_jump,     &&op_jump,     &&op_add,
      &&op_mul,      &&op_div,       &&op_sub,     &&op_none,     &&op_none,     &&op_none,
      &&op_none,     &&op_new,       &&op_push,    &&op_pop,      &&op_ret,      &&op_call,
      &&op_cthis,    &&op_clparent,  &&op_none,    &&op_none,     &&op_localint, &&op_localstring,
      &&op_localreal, &&op_psax,     &&op_popax,   &&op_spush,    &&op_spop,     &&op_neg,
      &&op_cmpje,    &&op_cmpjne,    &&op_cmpjae,  &&op_cmpjle,   &&op_cmpja,    &&op_cmpjl,
      &&op_spushs,   &&op_cmp0,      &&op_delete,  &&op_localdef, &&op_cmpst,
      &&op_add,      &&op_sub,       &&op_mul,     &&op_cmp,
      &&op_add,      &&op_sub,       &&op_mul,     &&op_cmp};
  void* const* const labels = frame.fits ? kLabels : kCheckedLabels;

#define RUV_NEXT(n)                  \
  do {                               \
    in += (n);                       \
    goto* labels[in->opcode];        \
  } while (0)
// A taken jump from the jump instruction at `from` (resolved labels lie in the body or on
// its closing "ret"); a backward one may close an endless loop, so it looks for a pending
// quit (one load and a branch while none is pending).
#define RUV_JUMP(from)                                                                    \
  do {                                                                                    \
    asmInstruction* target = code + (from)->operand1.intValue;                            \
    if (target <= (from)) asmMachine::CheckPendingQuit();                                 \
    in = target;                                                                          \
    goto* labels[in->opcode];                                                             \
  } while (0)

  goto* labels[in->opcode];

op_and:
  PushArg(IntOf(&in->operand1) & IntOf(&in->operand2));
  RUV_NEXT(1);
op_or:
  PushArg(IntOf(&in->operand1) | IntOf(&in->operand2));
  RUV_NEXT(1);
op_mov:
  if (in->operand1.kind == OPERAND_REGISTER)
    CopyInto(RegisterSlot(in->operand1.intValue), &in->operand2);
  else
    AssignTo(TargetOf(&in->operand1), &in->operand2);
  RUV_NEXT(1);
op_cmp:
  asmMachine::CompareFlag = Compare(in, frame);
  if (in->fusion == FUSED_JUMP) {
    const asmInstruction* jump = in + 1;
    if (JumpTaken(jump->opcode, asmMachine::CompareFlag)) RUV_JUMP(jump);
    RUV_NEXT(2);
  }
  RUV_NEXT(1);
// Only a frame that fits runs the forms of locals.
op_cmp_locals: {
  int* cell = ActiveIntOf(FittingSlot(frame, &in->operand1));
  if (cell == nullptr) goto op_cmp;
  int* otherCell = ActiveIntOf(FittingSlot(frame, &in->operand2));
  if (otherCell == nullptr) goto op_cmp;
  int flag = (*cell > *otherCell) - (*cell < *otherCell);  // -1, 0 or 1
  asmMachine::CompareFlag = flag;
  if (in->fusion == FUSED_JUMP) {
    const asmInstruction* jump = in + 1;
    if ((kTakenWhen[jump->opcode] >> (flag + 1)) & 1) RUV_JUMP(jump);
    RUV_NEXT(2);
  }
  RUV_NEXT(1);
}
op_cmp_local_int: {
  int* cell = ActiveIntOf(FittingSlot(frame, &in->operand1));
  if (cell == nullptr) goto op_cmp;
  int argument = in->operand2.intValue;
  int flag = (*cell > argument) - (*cell < argument);
  asmMachine::CompareFlag = flag;
  if (in->fusion == FUSED_JUMP) {
    const asmInstruction* jump = in + 1;
    if ((kTakenWhen[jump->opcode] >> (flag + 1)) & 1) RUV_JUMP(jump);
    RUV_NEXT(2);
  }
  RUV_NEXT(1);
}
op_add_locals:
  RUV_NEXT((ArithmeticOfLocals<ARITH_ADD, false>(in, frame)));
op_sub_locals:
  RUV_NEXT((ArithmeticOfLocals<ARITH_SUB, false>(in, frame)));
op_mul_locals:
  RUV_NEXT((ArithmeticOfLocals<ARITH_MUL, false>(in, frame)));
op_add_local_int:
  RUV_NEXT((ArithmeticOfLocals<ARITH_ADD, true>(in, frame)));
op_sub_local_int:
  RUV_NEXT((ArithmeticOfLocals<ARITH_SUB, true>(in, frame)));
op_mul_local_int:
  RUV_NEXT((ArithmeticOfLocals<ARITH_MUL, true>(in, frame)));
op_jump:
  if (JumpTaken(in->opcode, asmMachine::CompareFlag)) RUV_JUMP(in);
  RUV_NEXT(1);
op_add:
  RUV_NEXT(Arithmetic<ARITH_ADD>(in, frame));
op_sub:
  RUV_NEXT(Arithmetic<ARITH_SUB>(in, frame));
op_mul:
  RUV_NEXT(Arithmetic<ARITH_MUL>(in, frame));
op_div:
  RUV_NEXT(Arithmetic<ARITH_DIV>(in, frame));
op_new:
  RunNew(in);
  RUV_NEXT(1);
op_push:
  if (asmMachine::StackIndex + 1 >= asmMachine::StackSize) ScriptError("stack overflow");
  // The source is read before the slot is claimed, so a failing lookup leaves the stack
  // alone.
  CopyInto(&asmMachine::Stack[asmMachine::StackIndex + 1], &in->operand1);
  asmMachine::StackIndex++;
  RUV_NEXT(1);
op_pop:
  if (asmMachine::StackIndex < 0) StackError("InterpPop");
  StoreTop(&asmMachine::Stack[asmMachine::StackIndex], &in->operand1);
  asmMachine::StackIndex--;
  RUV_NEXT(1);
op_ret:
  return;
op_call: {
  asmClassObj* object = ObjectOf(&in->operand1);
  if (object != nullptr) CallNamed(object, &in->operand2);
  RUV_NEXT(1);
}
op_cthis: {
  asmClassObj* active = asmMachine::ActiveObject;
  if (active == nullptr) ScriptError("callthis: active object is null");
  CallNamed(active, &in->operand1);
  RUV_NEXT(1);
}
op_clparent:
  RunClparent(in);
  RUV_NEXT(1);
op_localint:
  DeclareLocal(in)->UseInt();
  RUV_NEXT(1);
op_localstring:
  DeclareLocal(in)->UseString();
  RUV_NEXT(1);
op_localreal:
  DeclareLocal(in)->UseReal();
  RUV_NEXT(1);
op_localdef:
  DeclareLocal(in)->Clear();
  RUV_NEXT(1);
op_psax:
  NewMainTop()->setas(RegisterSlot(REG_AX));
  RUV_NEXT(1);
op_popax:
  PopArg(REG_AX);
  RUV_NEXT(1);
op_spush:
  if (asmMachine::SpecialIndex + 1 >= asmMachine::StackSize) ScriptError("special stack overflow");
  CopyInto(&asmMachine::SpecialStack[asmMachine::SpecialIndex + 1], &in->operand1);
  asmMachine::SpecialIndex++;
  RUV_NEXT(1);
op_spop:
  if (asmMachine::SpecialIndex < 0) ScriptError("special stack pointer < 0");
  StoreTop(&asmMachine::SpecialStack[asmMachine::SpecialIndex], &in->operand1);
  asmMachine::SpecialIndex--;
  RUV_NEXT(1);
op_neg:
  PushTruth(PopArg(REG_AX)->Cmp(0) == 0);
  RUV_NEXT(1);
op_cmpje:
  PushTruth(PopAndCompare() == 0);
  RUV_NEXT(1);
op_cmpjne:
  PushTruth(PopAndCompare() != 0);
  RUV_NEXT(1);
op_cmpjae:
  PushTruth(PopAndCompare() >= 0);
  RUV_NEXT(1);
op_cmpjle:
  PushTruth(PopAndCompare() <= 0);
  RUV_NEXT(1);
op_cmpja:
  PushTruth(PopAndCompare() > 0);
  RUV_NEXT(1);
op_cmpjl:
  PushTruth(PopAndCompare() < 0);
  RUV_NEXT(1);
op_spushs: {
  asmVarReg* top = NewSpecialTop();
  top->setas(PopArg(REG_AX));
  RUV_NEXT(1);
}
op_cmp0:
  asmMachine::CompareFlag = PopArg(REG_AX)->Cmp(0);
  RUV_NEXT(1);
op_cmpst: {
  if (asmMachine::SpecialIndex < 0) ScriptError("cmpst: idsstack<0");
  asmVarReg* ax = PopArg(REG_AX);
  asmMachine::CompareFlag = asmMachine::SpecialStack[asmMachine::SpecialIndex].Cmp(ax);
  RUV_NEXT(1);
}
op_delete:
  RunDelete(in);
  RUV_NEXT(1);
op_none:  // declarations act while compiling and are never compiled into a body
  RUV_NEXT(1);
#undef RUV_NEXT
#undef RUV_JUMP
}

uint32_t asmInterpreter::NewNameCache() {
  nameCaches_.emplace_back();
  asmNameCaches = nameCaches_.data();
  return static_cast<uint32_t>(nameCaches_.size() - 1);
}

void asmInterpreter::ShowNoNameCaches() { asmNameCaches = noNameCaches; }

void asmInterpreter::ForgetNameCaches() {
  nameCaches_.assign(1, asmNameCache());
  asmNameCaches = nameCaches_.data();
}

void asmInterpreter::RunNew(asmInstruction* in) {
  const char* typeName = NameOf(&in->operand1);
  NameTrie<asmClass>* type = types->Find(typeName);
  if (type == nullptr || type->value == -1)
    ScriptError("declaration of non existing type", Shown(typeName));
  const char* objectName = CheckedObjectName(&in->operand2);
  int kind = type->value;
  if (kind == 0) {
    NewScriptObject(typeName, objectName);  // runs its "init"
    asmMachine::ReleaseReturned();
    return;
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
  asmMachine::NamesChanged();
  // A method of a deleted object runs to its end; what it makes goes with it.
  if (owner != nullptr && owner->IsWithdrawn()) made->Withdraw();
}

void asmInterpreter::RunClparent(asmInstruction* in) {
  NameTrie<asmClass>* type = types->Find(NameOf(&in->operand1));
  if (type == nullptr || type->payload == nullptr) return;
  asmClassObj* active = asmMachine::ActiveObject;
  if (active == nullptr) ScriptError("callthis: active object is null");
  asmClass* own = active->GetClass();
  const char* method = NameOf(&in->operand2);
  active->ReplaceClass(type->payload);
  active->CallMethod(method != nullptr ? method : "");
  active->ReplaceClass(own);
  asmMachine::ReleaseReturned();
}

void asmInterpreter::RunDelete(asmInstruction* in) {
  asmClassObj* owner = asmMachine::ActiveObject;
  NameTrie<asmClassObj>* table = owner != nullptr ? owner->VarsOrNull() : globalObjects;
  const char* name = CheckedObjectName(&in->operand1);
  NameTrie<asmClassObj>* entry = table != nullptr ? table->Find(name) : nullptr;
  if (entry == nullptr || entry->payload == nullptr)
    ScriptError("there is no object to delete: ", name);
  asmMachine::NamesChanged();
  if (owner != nullptr) owner->ForgetOwnSlots();
  if (!entry->owns) {
    // A reference: only the entry is dropped; the object lives on with its owner.
    asmClassObj::DropReference(entry);
    entry->payload = nullptr;
    entry->owns = true;
    return;
  }
  // The name is gone and the object out of the world at once; its memory goes at the next
  // safe point (asmMachine::Dispose).
  asmClassObj* doomed = entry->payload;
  entry->payload = nullptr;
  asmMachine::Dispose(doomed);
}
