// The compiler: tokenizes each source line into an instruction name and up to two operand
// texts, decodes operands once, and appends instructions to the method being compiled.
// Declarations of classes, modules, games and methods change the compile scope at once.
// Every compile error is fatal and printed without game context.
#include <cstdlib>
#include <cstring>
#include <string>

#include "script/ScriptError.h"
#include "foundation/ValueFiles.h"
#include "script/BuiltinSupport.h"
#include "script/asmClass.h"
#include "script/asmClassObj.h"
#include "script/asmInterpreter.h"
#include "script/asmMachine.h"
#include "script/asmMethod.h"

namespace {

// Longest instruction name or label, longest operand 2 and longest bracket inner text.
const size_t kMaxNameLength = 127;
const size_t kMaxOperand2Length = 255;
const size_t kMaxBracketLength = 1023;
// Digits read after '$'.
const size_t kMaxNumberDigits = 64;

enum Opcode {
  OP_AND, OP_OR, OP_MOV, OP_CMP, OP_JMP, OP_JE, OP_JNE, OP_JL, OP_JLE, OP_JA, OP_JAE,
  OP_ADD, OP_MUL, OP_DIV, OP_SUB, OP_CLASS, OP_MODULE, OP_GAME, OP_END, OP_NEW, OP_PUSH,
  OP_POP, OP_RET, OP_CALL, OP_CTHIS, OP_CLPARENT, OP_PARENT, OP_METHOD, OP_LOCALINT,
  OP_LOCALSTRING, OP_LOCALREAL, OP_PSAX, OP_POPAX, OP_SPUSH, OP_SPOP, OP_NEG, OP_CMPJE,
  OP_CMPJNE, OP_CMPJAE, OP_CMPJLE, OP_CMPJA, OP_CMPJL, OP_SPUSHS, OP_CMP0, OP_DELETE,
  OP_LOCALDEF, OP_CMPST
};

// Name, operands parsed (0, 1 or 2) and run-time operation of every opcode, in opcode order.
struct OpcodeInfo {
  const char* name;
  int operands;
  asmRunOperation operation;
};

const OpcodeInfo kOpcodes[asmInterpreter::kOpcodeCount] = {
    {"and", 2, &asmInterpreter::OpAnd},         {"or", 2, &asmInterpreter::OpOr},
    {"mov", 2, &asmInterpreter::OpMov},         {"cmp", 2, &asmInterpreter::OpCmp},
    {"jmp", 1, &asmInterpreter::OpJmp},         {"je", 1, &asmInterpreter::OpJe},
    {"jne", 1, &asmInterpreter::OpJne},         {"jl", 1, &asmInterpreter::OpJl},
    {"jle", 1, &asmInterpreter::OpJle},         {"ja", 1, &asmInterpreter::OpJa},
    {"jae", 1, &asmInterpreter::OpJae},         {"add", 2, &asmInterpreter::OpAdd},
    {"mul", 2, &asmInterpreter::OpMul},         {"div", 2, &asmInterpreter::OpDiv},
    {"sub", 2, &asmInterpreter::OpSub},         {"class", 0, nullptr},
    {"module", 0, nullptr},                     {"game", 0, nullptr},
    {"end", 0, nullptr},                        {"new", 2, &asmInterpreter::OpNew},
    {"push", 1, &asmInterpreter::OpPush},       {"pop", 1, &asmInterpreter::OpPop},
    {"ret", 0, &asmInterpreter::OpRet},         {"call", 2, &asmInterpreter::OpCall},
    {"cthis", 1, &asmInterpreter::OpCthis},     {"clparent", 2, &asmInterpreter::OpClparent},
    {"parent", 0, nullptr},                     {"method", 0, nullptr},
    {"localint", 1, &asmInterpreter::OpLocalInt},
    {"localstring", 1, &asmInterpreter::OpLocalString},
    {"localreal", 1, &asmInterpreter::OpLocalReal},
    {"psax", 0, &asmInterpreter::OpPsax},       {"popax", 0, &asmInterpreter::OpPopax},
    {"spush", 1, &asmInterpreter::OpSpush},     {"spop", 1, &asmInterpreter::OpSpop},
    {"neg", 0, &asmInterpreter::OpNeg},         {"cmpje", 0, &asmInterpreter::OpCmpje},
    {"cmpjne", 0, &asmInterpreter::OpCmpjne},   {"cmpjae", 0, &asmInterpreter::OpCmpjae},
    {"cmpjle", 0, &asmInterpreter::OpCmpjle},   {"cmpja", 0, &asmInterpreter::OpCmpja},
    {"cmpjl", 0, &asmInterpreter::OpCmpjl},     {"spushs", 0, &asmInterpreter::OpSpushs},
    {"cmp0", 0, &asmInterpreter::OpCmp0},       {"delete", 1, &asmInterpreter::OpDelete},
    {"localdef", 1, &asmInterpreter::OpLocalDef},
    {"cmpst", 0, &asmInterpreter::OpCmpst},
};

// A compile error of the plain form: a line end, the text, a line end, exit code 1.
[[noreturn]] void CompileFatal(const std::string& text) { FatalMessage("\n%s\n", text.c_str()); }

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

// Reads the decimal number of a local after '$' (at most kMaxNumberDigits characters).
int LocalNumber(const char* digits) {
  char buffer[kMaxNumberDigits + 1];
  size_t n = strnlen(digits, kMaxNumberDigits);
  std::memcpy(buffer, digits, n);
  buffer[n] = 0;
  return TextToInt(buffer);
}

}  // namespace

void asmInterpreter::InitOpcodes() {
  delete opcodes;
  opcodes = new NameTrie<int>();
  for (int opcode = 0; opcode < kOpcodeCount; opcode++) {
    RegisterName(opcodes, kOpcodes[opcode].name, opcode);
    runOperations_[opcode] = kOpcodes[opcode].operation;
    CompileHandler handler = &asmInterpreter::CompileInstruction;
    switch (opcode) {
      case OP_JMP: case OP_JE: case OP_JNE: case OP_JL: case OP_JLE: case OP_JA: case OP_JAE:
        handler = &asmInterpreter::CompileJump;
        break;
      case OP_CLASS: case OP_MODULE: case OP_GAME:
        handler = &asmInterpreter::CompileDeclaration;
        break;
      case OP_END: handler = &asmInterpreter::CompileEnd; break;
      case OP_NEW: handler = &asmInterpreter::CompileNew; break;
      case OP_PARENT: handler = &asmInterpreter::CompileParent; break;
      case OP_METHOD: handler = &asmInterpreter::CompileMethod; break;
      default: break;
    }
    compileHandlers_[opcode] = handler;
  }
}

void asmInterpreter::InitBlockKeywords() {
  delete blockKeywords;
  blockKeywords = new NameTrie<int>();
  RegisterName(blockKeywords, "class", 0);
  RegisterName(blockKeywords, "game", 1);
  RegisterName(blockKeywords, "module", 2);
  RegisterName(blockKeywords, "method", 3);
}

void asmInterpreter::EnterGlobalScope() {
  currentClass = asmMachine::GlobalClass;
  compiledMethod = globalInitMethod;
  asmMachine::ActiveObject = asmMachine::GlobalObject;
  currentClassName = "global";
}

// The tokenizer's states.
enum LineState { ST_START, ST_NAME, ST_GAP, ST_STRING, ST_ESCAPE, ST_OPERAND, ST_AFTER };

int asmInterpreter::ParseLine(const char* line, size_t length) {
  instructionName_.clear();
  operand1Text_.clear();
  operand2Text_.clear();
  lineText_ = line;
  std::string* operand = &operand1Text_;
  LineState state = ST_START;
  // A byte 0 ends the text like the end of the buffer.
  for (size_t i = 0; i < length && line[i] != 0; i++) {
    char c = line[i];
    bool blank = c == ' ' || c == '\t';
    bool lineEnd = c == '\n';
    switch (state) {
      case ST_START:
        if (blank) break;
        if (lineEnd || c == ';') return 0;
        if (c == '"') ScriptError("read literal instead of instruction", line);
        if (!IsLower(c)) ScriptError("wrong instruction name", line);
        instructionName_.push_back(c);
        state = ST_NAME;
        break;
      case ST_NAME:
        if (blank) {
          state = ST_GAP;
        } else if (lineEnd) {
          return 1;
        } else if (c == ':') {
          DeclareLabel(instructionName_);
          return 0;
        } else {
          if (instructionName_.size() >= kMaxNameLength)
            ScriptError("instruction name too long", line);
          instructionName_.push_back(c);
        }
        break;
      case ST_GAP:
        if (blank) break;
        if (lineEnd || c == ';') return 1;
        if (c == '"') {
          operand->push_back(c);
          state = ST_STRING;
        } else if (IsLower(c) || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                   c == '$' || c == '[' || c == '-') {
          operand->push_back(c);
          state = ST_OPERAND;
        } else {
          ScriptError("wrong instruction name", line);
        }
        break;
      case ST_STRING:
        if (c == '\\') {
          state = ST_ESCAPE;
        } else if (lineEnd) {
          ScriptError("opened literal", line);
        } else if (c == '"') {
          state = ST_AFTER;
        } else {
          operand->push_back(c);
        }
        break;
      case ST_ESCAPE:
        operand->push_back(c == 'n' ? '\n' : c);
        state = ST_STRING;
        break;
      case ST_OPERAND:
        if (blank) {
          state = ST_AFTER;
        } else if (lineEnd || c == ';') {
          return 1;
        } else if (c == ',') {
          operand = &operand2Text_;
          operand->clear();  // a third operand replaces the second
          state = ST_GAP;
        } else {
          operand->push_back(c);
        }
        break;
      case ST_AFTER:
        if (blank) break;
        if (lineEnd || c == ';') return 1;
        if (c != ',') ScriptError("wrong separator", line);
        operand = &operand2Text_;
        operand->clear();
        state = ST_GAP;
        break;
    }
    if (operand2Text_.size() > kMaxOperand2Length) ScriptError("operand too long", line);
  }
  return 0;  // text ended without a line end: nothing is compiled
}

void asmInterpreter::DeclareLabel(const std::string& name) {
  if (compiledMethod == nullptr)
    CompileFatal("declared label " + name + " not within method!");
  RegisterName(labels, name.c_str(), compiledMethod->GetCount());
}

void asmInterpreter::CompileLine(const char* name) {
  NameTrie<int>* entry = opcodes->Find(name);
  if (entry == nullptr || entry->value < 0) ScriptError("wrong instruction", name);
  int opcode = entry->value;
  CompileHandler handler = compileHandlers_[opcode];
  (this->*handler)(opcode);
}

void asmInterpreter::CompileSource(const char* text, size_t length) {
  std::string line;
  size_t start = 0;
  while (start < length) {
    const char* lineEnd = static_cast<const char*>(std::memchr(text + start, '\n', length - start));
    size_t end = lineEnd ? static_cast<size_t>(lineEnd - text) + 1 : length;
    line.assign(text + start, end - start);
    // A carriage return directly before the line feed is dropped (text-mode reading).
    if (line.size() >= 2 && line[line.size() - 1] == '\n' && line[line.size() - 2] == '\r')
      line.erase(line.size() - 2, 1);
    if (ParseLine(line.c_str(), line.size())) CompileLine(instructionName_.c_str());
    start = end;
  }
  lineText_ = "";
}

void asmInterpreter::ParseOperand(const char* text, asmOperand* operand) {
  operand->intValue = 0;
  operand->realValue = 0.0f;
  operand->text.Clear();
  char first = text[0];
  if (first == '[') {
    const char* close = std::strchr(text + 1, ']');
    if (close == nullptr) ScriptError("missing ] in operand", text);
    size_t innerLength = static_cast<size_t>(close - (text + 1));
    if (innerLength > kMaxBracketLength) ScriptError("operand too long", text);
    std::string inner(text + 1, innerLength);
    operand->text = inner.c_str();
    if (inner.empty() || inner[0] != '$') {
      operand->kind = OPERAND_NAMEREF;
    } else if (IsLower(inner[1])) {
      operand->kind = OPERAND_REGREF;
      operand->intValue = inner[1] - 'a';
    } else {
      operand->kind = OPERAND_LOCALREF;
      operand->intValue = LocalNumber(inner.c_str() + 1);
    }
  } else if (first == '$') {
    if (IsLower(text[1])) {
      operand->kind = OPERAND_REGISTER;
      operand->intValue = text[1] - 'a';
    } else {
      operand->kind = OPERAND_LOCAL;
      operand->intValue = LocalNumber(text + 1);
    }
  } else if ((first >= '0' && first <= '9') || first == '-') {
    if (std::strchr(text, '.') != nullptr) {
      operand->kind = OPERAND_REAL;
      operand->realValue = TextToFloat(text);
    } else {
      operand->kind = OPERAND_INT;
      operand->intValue = TextToInt(text);
    }
  } else if (first == '"') {
    operand->kind = OPERAND_STRING;
    operand->text = text + 1;
  } else {
    operand->kind = OPERAND_NAME;
    operand->intValue = -1;
    operand->text = text;
  }
  if ((operand->kind == OPERAND_REGISTER || operand->kind == OPERAND_REGREF) &&
      operand->intValue >= asmMachine::RegisterCount)
    ScriptError("no such register", text);
}

// Owned by the caller until appended, so that an operand refused on the way goes with it.
std::unique_ptr<asmInstruction> asmInterpreter::MakeInstruction(int opcode, int operandCount) {
  std::unique_ptr<asmInstruction> instruction(new asmInstruction());
  if (operandCount >= 1) {
    instruction->operand1 = new asmOperand();
    ParseOperand(operand1Text_.c_str(), instruction->operand1);
  }
  if (operandCount >= 2) {
    instruction->operand2 = new asmOperand();
    ParseOperand(operand2Text_.c_str(), instruction->operand2);
  }
  instruction->operation = runOperations_[opcode];
  return instruction;
}

void asmInterpreter::CompileInstruction(int opcode) {
  if (currentClass == nullptr) CompileFatal("instruction not within class");
  if (compiledMethod == nullptr) CompileFatal("instruction not within method");
  compiledMethod->AddInstruction(MakeInstruction(opcode, kOpcodes[opcode].operands).release());
}

void asmInterpreter::CompileJump(int opcode) {
  if (currentClass == nullptr) CompileFatal("instruction not within class");
  if (compiledMethod == nullptr) CompileFatal("instruction not within method");
  std::unique_ptr<asmInstruction> made = MakeInstruction(opcode, 1);
  if (made->operand1->text.GetText() == nullptr)
    FatalMessage("\nwrong label format");  // this message ends without a line end
  made->operand1->kind = OPERAND_LABEL;
  asmInstruction* jump = made.release();
  compiledMethod->AddInstruction(jump);
  pendingJumps.push_back(jump);
}

void asmInterpreter::CompileDeclaration(int opcode) {
  static const char* const kWords[] = {"class ", "module ", "game "};
  const char* name = operand1Text_.c_str();
  NameTrie<asmClass>* entry = types->Add(name);
  if (entry == nullptr) ScriptError("declaration without name", lineText_);
  if (entry->payload != nullptr)
    CompileFatal(std::string(kWords[opcode - OP_CLASS]) + name + " already declared!");
  asmClass* declared = new asmClass();
  declared->SetName(name);
  entry->payload = declared;
  entry->owns = true;
  entry->value = opcode - OP_CLASS;  // 0 class, 1 module, 2 game
  currentClass = declared;
  currentClassName = name;
}

void asmInterpreter::CompileEnd(int) {
  NameTrie<int>* entry = blockKeywords->Find(operand1Text_.c_str());
  int keyword = entry != nullptr ? entry->value : -1;
  switch (keyword) {
    case 0:  // class
    case 1:  // game
      EnterGlobalScope();
      break;
    case 2: {  // module: its object is made now and queued for "init"
      std::string name = currentClassName.GetText() ? currentClassName.GetText() : "";
      NewScriptObject(name.c_str(), name.c_str());
      EnterGlobalScope();
      break;
    }
    case 3:  // method
      compiledMethod = currentClass == asmMachine::GlobalClass ? globalInitMethod : nullptr;
      break;
    default:
      CompileFatal("unknown end " + operand1Text_ + " " + std::to_string(keyword));
  }
}

void asmInterpreter::CompileNew(int opcode) {
  std::unique_ptr<asmInstruction> instruction = MakeInstruction(opcode, 2);
  if (compiledMethod != nullptr) {
    compiledMethod->AddInstruction(instruction.release());
    return;
  }
  // Outside any method the object is made at once.
  OpNew(instruction.get(), 0);
}

void asmInterpreter::CompileParent(int) {
  if (currentClass == nullptr) CompileFatal("can't add methods from base class: no child class");
  const char* name = operand1Text_.c_str();
  NameTrie<asmClass>* entry = types->Find(name);
  if (entry == nullptr || entry->payload == nullptr) ScriptError("no such base class", name);
  NameTrie<asmMethod>* source = entry->payload->GetMethods();
  xqString** names = nullptr;
  int count = 0;
  source->CollectNames(names, count);
  for (int i = 0; i < count; i++) {
    // A body of this class that the inherited one replaces may be the method being
    // compiled or hold pending jumps: the interpreter keeps it until Clear.
    NameTrie<asmMethod>* own = currentClass->GetMethods()->Find(names[i]->GetText());
    if (own != nullptr && own->owns && own->payload != nullptr &&
        own != source->Find(names[i]->GetText())) {
      replacedBodies_.push_back(own->payload);
      own->owns = false;
    }
    currentClass->InheritMethod(names[i]->GetText(), source);
    delete names[i];
  }
  delete[] names;
}

void asmInterpreter::CompileMethod(int) {
  if (currentClass == nullptr) CompileFatal("method without class");
  if (operand1Text_.empty()) ScriptError("method without name", lineText_);
  compiledMethod = currentClass->NewMethod(operand1Text_.c_str());
}

void asmInterpreter::ResolveLabels() {
  for (asmInstruction* jump : pendingJumps) {
    asmOperand* target = jump->operand1;
    NameTrie<int>* label = labels->Find(target->text.GetText());
    if (label == nullptr || label->value < 0)
      CompileFatal(std::string("no such label ") + target->text.GetText());
    target->intValue = label->value;
    target->text.Clear();
  }
  pendingJumps.clear();
}

asmInstruction::~asmInstruction() {
  delete operand1;
  delete operand2;
}
