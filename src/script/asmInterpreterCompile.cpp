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

// Name and operands parsed (0, 1 or 2) of every opcode, in opcode order.
struct OpcodeInfo {
  const char* name;
  int operands;
};

const OpcodeInfo kOpcodes[asmInterpreter::kOpcodeCount] = {
    {"and", 2},       {"or", 2},         {"mov", 2},      {"cmp", 2},       {"jmp", 1},
    {"je", 1},        {"jne", 1},        {"jl", 1},       {"jle", 1},       {"ja", 1},
    {"jae", 1},       {"add", 2},        {"mul", 2},      {"div", 2},       {"sub", 2},
    {"class", 0},     {"module", 0},     {"game", 0},     {"end", 0},       {"new", 2},
    {"push", 1},      {"pop", 1},        {"ret", 0},      {"call", 2},      {"cthis", 1},
    {"clparent", 2},  {"parent", 0},     {"method", 0},   {"localint", 1},  {"localstring", 1},
    {"localreal", 1}, {"psax", 0},       {"popax", 0},    {"spush", 1},     {"spop", 1},
    {"neg", 0},       {"cmpje", 0},      {"cmpjne", 0},   {"cmpjae", 0},    {"cmpjle", 0},
    {"cmpja", 0},     {"cmpjl", 0},      {"spushs", 0},   {"cmp0", 0},      {"delete", 1},
    {"localdef", 1},  {"cmpst", 0},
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
  operand->text = nullptr;
  operand->cache = asmNameCache();
  char first = text[0];
  if (first == '[') {
    const char* close = std::strchr(text + 1, ']');
    if (close == nullptr) ScriptError("missing ] in operand", text);
    size_t innerLength = static_cast<size_t>(close - (text + 1));
    if (innerLength > kMaxBracketLength) ScriptError("operand too long", text);
    const char* inner = texts_.Copy(text + 1, innerLength);
    operand->text = inner;
    if (inner[0] != '$') {
      operand->kind = OPERAND_NAMEREF;
    } else if (IsLower(inner[1])) {
      operand->kind = OPERAND_REGREF;
      operand->intValue = inner[1] - 'a';
    } else {
      operand->kind = OPERAND_LOCALREF;
      operand->intValue = LocalNumber(inner + 1);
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
    operand->text = texts_.Copy(text + 1, std::strlen(text + 1));
  } else {
    operand->kind = OPERAND_NAME;
    operand->intValue = -1;
    operand->text = texts_.Copy(text, std::strlen(text));
  }
  if ((operand->kind == OPERAND_REGISTER || operand->kind == OPERAND_REGREF) &&
      operand->intValue >= asmMachine::RegisterCount)
    ScriptError("no such register", text);
}

void asmInterpreter::MakeInstruction(int opcode, int operandCount, asmInstruction& instruction) {
  instruction.opcode = opcode;
  if (operandCount >= 1) ParseOperand(operand1Text_.c_str(), &instruction.operand1);
  if (operandCount >= 2) ParseOperand(operand2Text_.c_str(), &instruction.operand2);
}

void asmInterpreter::CompileInstruction(int opcode) {
  if (currentClass == nullptr) CompileFatal("instruction not within class");
  if (compiledMethod == nullptr) CompileFatal("instruction not within method");
  asmInstruction instruction;
  MakeInstruction(opcode, kOpcodes[opcode].operands, instruction);
  compiledMethod->AddInstruction(instruction);
}

void asmInterpreter::CompileJump(int opcode) {
  if (currentClass == nullptr) CompileFatal("instruction not within class");
  if (compiledMethod == nullptr) CompileFatal("instruction not within method");
  asmInstruction jump;
  MakeInstruction(opcode, 1, jump);
  if (jump.operand1.text == nullptr)
    FatalMessage("\nwrong label format");  // this message ends without a line end
  jump.operand1.kind = OPERAND_LABEL;
  pendingJumps.emplace_back(compiledMethod, compiledMethod->GetCount());
  compiledMethod->AddInstruction(jump);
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
  asmInstruction instruction;
  MakeInstruction(opcode, 2, instruction);
  if (compiledMethod != nullptr) {
    compiledMethod->AddInstruction(instruction);
    return;
  }
  // Outside any method the object is made at once.
  RunNew(&instruction);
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
  compiledBodies_.push_back(compiledMethod);
}

void asmInterpreter::ResolveLabels() {
  for (const std::pair<asmMethod*, int>& pending : pendingJumps) {
    asmOperand& target = pending.first->GetInstruction(pending.second)->operand1;
    NameTrie<int>* label = labels->Find(target.text);
    if (label == nullptr || label->value < 0)
      CompileFatal(std::string("no such label ") + target.text);
    target.intValue = label->value;
    target.text = nullptr;
  }
  pendingJumps.clear();
  JoinInstructionPairs();
}

namespace {

bool IsJump(int opcode) { return opcode >= OP_JMP && opcode <= OP_JAE; }

}  // namespace

void asmInterpreter::JoinInstructionPairs() {
  std::vector<bool> landing;
  for (asmMethod* body : compiledBodies_) {
    int count = body->GetCount();
    asmInstruction* code = body->Code();
    landing.assign(static_cast<size_t>(count) + 1, false);
    for (int i = 0; i < count; i++) {
      if (!IsJump(code[i].opcode) || code[i].operand1.kind != OPERAND_LABEL) continue;
      int target = code[i].operand1.intValue;
      if (target >= 0 && target < count) landing[target] = true;
    }
    for (int i = 0; i + 1 < count; i++) {
      if (landing[i + 1]) continue;
      int opcode = code[i].opcode;
      int next = code[i + 1].opcode;
      if ((opcode == OP_ADD || opcode == OP_SUB || opcode == OP_MUL) && next == OP_POP)
        code[i].fusion = FUSED_POP;
      else if (opcode == OP_CMP && IsJump(next) && code[i + 1].operand1.kind == OPERAND_LABEL)
        code[i].fusion = FUSED_JUMP;
    }
    for (int i = 0; i < count; i++) {
      asmInstruction& in = code[i];
      bool locals = in.operand1.kind == OPERAND_LOCAL &&
                    (in.operand2.kind == OPERAND_LOCAL || in.operand2.kind == OPERAND_INT);
      if (!locals) continue;
      if (in.opcode == OP_CMP) {
        in.opcode = OP_CMP_LOCALS;
      } else if (in.fusion == FUSED_POP && code[i + 1].operand1.kind == OPERAND_LOCAL) {
        if (in.opcode == OP_ADD) in.opcode = OP_ADD_LOCALS;
        if (in.opcode == OP_SUB) in.opcode = OP_SUB_LOCALS;
        if (in.opcode == OP_MUL) in.opcode = OP_MUL_LOCALS;
      }
    }
  }
  compiledBodies_.clear();
}
