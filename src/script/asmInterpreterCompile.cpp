// The compiler: tokenizes each source line into an instruction name and up to two operand
// texts, decodes operands once, and appends instructions to the method being compiled.
// Declarations of classes, modules, games and methods change the compile scope at once.
// Every compile error is fatal and printed without game context.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "script/ScriptError.h"
#include "foundation/ProcessEnd.h"
#include "foundation/TextHelpers.h"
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

// The number a text reads as (as TextToInt reads it); plain short numbers are read here,
// anything else by TextToInt.
int NumberOf(const char* text, size_t length) {
  size_t i = length > 0 && text[0] == '-' ? 1 : 0;
  size_t digits = 0;
  int value = 0;
  while (i + digits < length && digits < 9 && text[i + digits] >= '0' && text[i + digits] <= '9') {
    value = value * 10 + (text[i + digits] - '0');
    digits++;
  }
  if (digits > 0 && (i + digits == length || text[i + digits] < '0' || text[i + digits] > '9'))
    return i == 1 ? -value : value;
  std::string copy(text, length);
  return TextToInt(copy.c_str());
}

// Reads the decimal number of a local after '$' (at most kMaxNumberDigits characters).
int LocalNumber(const char* digits, size_t length) {
  return NumberOf(digits, length < kMaxNumberDigits ? length : kMaxNumberDigits);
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

void asmInterpreter::LeaveCompiledMethod() {
  // The global "init" takes instructions all through the source: it keeps its room.
  if (compiledMethod != nullptr && compiledMethod != globalInitMethod) compiledMethod->FitToCode();
}

void asmInterpreter::EnterGlobalScope() {
  currentClass = asmMachine::GlobalClass;
  LeaveCompiledMethod();
  compiledMethod = globalInitMethod;
  asmMachine::ActiveObject = asmMachine::GlobalObject;
  currentClassName = "global";
}

namespace {

// Character classes of the tokenizer. Blanks are space and tab; a line end is a line feed;
// a byte 0 ends the text like the end of the buffer.
enum : unsigned short {
  CH_BLANK = 1, CH_LINE_END = 2, CH_COLON = 4, CH_SEMICOLON = 8, CH_COMMA = 16, CH_QUOTE = 32,
  CH_BACKSLASH = 64, CH_END = 128, CH_OPERAND_START = 256, CH_LOWER = 512
};

struct CharClasses {
  unsigned short of[256] = {};
  CharClasses() {
    of[static_cast<unsigned char>(' ')] = of[static_cast<unsigned char>('\t')] = CH_BLANK;
    of[static_cast<unsigned char>('\n')] = CH_LINE_END;
    of[static_cast<unsigned char>(':')] = CH_COLON;
    of[static_cast<unsigned char>(';')] = CH_SEMICOLON;
    of[static_cast<unsigned char>(',')] = CH_COMMA;
    of[static_cast<unsigned char>('"')] = CH_QUOTE;
    of[static_cast<unsigned char>('\\')] = CH_BACKSLASH;
    of[0] = CH_END;
    for (int c = 'a'; c <= 'z'; c++) of[c] = CH_OPERAND_START | CH_LOWER;
    for (int c = 'A'; c <= 'Z'; c++) of[c] = CH_OPERAND_START;
    for (int c = '0'; c <= '9'; c++) of[c] = CH_OPERAND_START;
    for (char c : {'_', '$', '[', '-'}) of[static_cast<unsigned char>(c)] = CH_OPERAND_START;
  }
};
const CharClasses kClasses;

inline unsigned short ClassOf(char c) { return kClasses.of[static_cast<unsigned char>(c)]; }

// The first position from i on whose character is of one of the classes (or length).
inline size_t SkipUntil(const char* line, size_t i, size_t length, unsigned short classes) {
  while (i < length && (ClassOf(line[i]) & classes) == 0) i++;
  return i;
}

inline size_t SkipBlanks(const char* line, size_t i, size_t length) {
  while (i < length && ClassOf(line[i]) == CH_BLANK) i++;
  return i;
}

const unsigned short kNameStops = CH_BLANK | CH_LINE_END | CH_COLON | CH_END;
const unsigned short kOperandStops = CH_BLANK | CH_LINE_END | CH_SEMICOLON | CH_COMMA | CH_END;
const unsigned short kStringStops = CH_BACKSLASH | CH_LINE_END | CH_QUOTE | CH_END;

}  // namespace

std::string asmInterpreter::LineText() const { return std::string(lineStart_, lineLength_); }

void asmInterpreter::LineError(const char* message) const {
  std::string line = LineText();
  ScriptError(message, line.c_str());
}

// A byte 0 would end the line's text there, and the rest of the line with it: the line would
// be lost without a word. It is named by its number, since its text cannot be shown whole.
void asmInterpreter::NulByteError() const {
  ScriptError("NUL byte in line", std::to_string(sourceLine_).c_str());
}

// The line is read in runs (a name, an operand, the text of a literal) rather than byte by
// byte; what it accepts and refuses, and in which order, is that of a state machine over
// the states start, name, gap, string, escape, operand and after.
int asmInterpreter::ParseLine(const char* line, size_t length) {
  name_ = operand1_ = operand2_ = Token();
  lineStart_ = line;
  lineLength_ = length;

  // start
  size_t i = SkipBlanks(line, 0, length);
  if (i >= length) return 0;
  unsigned short cls = ClassOf(line[i]);
  if (cls & CH_END) NulByteError();
  if (cls & (CH_LINE_END | CH_SEMICOLON)) return 0;  // empty line or comment
  if (cls & CH_QUOTE) LineError("read literal instead of instruction");
  if (!(cls & CH_LOWER)) LineError("wrong instruction name");

  // name
  size_t nameEnd = SkipUntil(line, i + 1, length, kNameStops);
  name_ = Token{line + i, nameEnd - i};
  if (name_.length > kMaxNameLength) LineError("instruction name too long");
  i = nameEnd;
  if (i >= length) return 0;
  cls = ClassOf(line[i]);
  if (cls & CH_END) NulByteError();
  if (cls & CH_LINE_END) return 1;
  if (cls & CH_COLON) {
    DeclareLabel(name_);
    return 0;
  }
  i++;  // the blank after the name

  Token* operand = &operand1_;
  std::string* literal = &literal1_;
  for (;;) {
    // gap
    i = SkipBlanks(line, i, length);
    if (i >= length) return 0;
    cls = ClassOf(line[i]);
    if (cls & CH_END) NulByteError();
    if (cls & (CH_LINE_END | CH_SEMICOLON)) return 1;
    if (cls & CH_QUOTE) {
      // string: the opening quote is kept; escapes give the next character (n: a line feed)
      literal->assign(1, '"');
      *operand = Token{literal->data(), literal->size()};
      i++;
      for (;;) {
        size_t runEnd = SkipUntil(line, i, length, kStringStops);
        literal->append(line + i, runEnd - i);
        *operand = Token{literal->data(), literal->size()};
        if (operand2_.length > kMaxOperand2Length) LineError("operand too long");
        i = runEnd;
        if (i >= length) return 0;
        cls = ClassOf(line[i]);
        if (cls & CH_END) NulByteError();
        if (cls & CH_LINE_END) LineError("opened literal");
        if (cls & CH_QUOTE) {
          i++;
          break;
        }
        // backslash: the next character, whatever it is
        i++;
        if (i >= length) return 0;
        if (line[i] == 0) NulByteError();
        literal->push_back(line[i] == 'n' ? '\n' : line[i]);
        *operand = Token{literal->data(), literal->size()};
        if (operand2_.length > kMaxOperand2Length) LineError("operand too long");
        i++;
      }
    } else if (cls & CH_OPERAND_START) {
      size_t runEnd = SkipUntil(line, i + 1, length, kOperandStops);
      *operand = Token{line + i, runEnd - i};
      if (operand2_.length > kMaxOperand2Length) LineError("operand too long");
      i = runEnd;
      if (i >= length) return 0;
      cls = ClassOf(line[i]);
      if (cls & CH_END) NulByteError();
      if (cls & (CH_LINE_END | CH_SEMICOLON)) return 1;
      if (cls & CH_COMMA) {
        operand = &operand2_;  // a third operand replaces the second
        literal = &literal2_;
        *operand = Token();
        i++;
        continue;
      }
      i++;  // a blank
    } else {
      LineError("wrong instruction name");
    }
    // after
    i = SkipBlanks(line, i, length);
    if (i >= length) return 0;
    cls = ClassOf(line[i]);
    if (cls & CH_END) NulByteError();
    if (cls & (CH_LINE_END | CH_SEMICOLON)) return 1;
    if (!(cls & CH_COMMA)) LineError("wrong separator");
    operand = &operand2_;
    literal = &literal2_;
    *operand = Token();
    i++;
  }
}

void asmInterpreter::DeclareLabel(Token name) {
  if (compiledMethod == nullptr)
    CompileFatal("declared label " + std::string(name.text, name.length) + " not within method!");
  labels_.Declare(labels_.Number(name.text, name.length), compiledMethod->GetCount());
}

namespace {

// The opcodes by name, in buckets by length and first letter (the opcode trie answers the
// same, slower): a name is compared with the one or few of its bucket.
struct OpcodeTable {
  static const size_t kLongest = 11;  // "localstring"
  std::vector<int> buckets[kLongest + 1][26];
  OpcodeTable() {
    for (int opcode = 0; opcode < asmInterpreter::kOpcodeCount; opcode++) {
      const char* name = kOpcodes[opcode].name;
      buckets[std::strlen(name)][name[0] - 'a'].push_back(opcode);
    }
  }
};
const OpcodeTable kOpcodeTable;

}  // namespace

int asmInterpreter::OpcodeOf(const char* name) { return OpcodeOf(name, std::strlen(name)); }

int asmInterpreter::OpcodeOf(const char* name, size_t length) {
  if (length == 0 || length > OpcodeTable::kLongest || !IsLower(name[0])) return -1;
  for (int opcode : kOpcodeTable.buckets[length][name[0] - 'a']) {
    const char* known = kOpcodes[opcode].name;
    size_t i = 1;
    while (i < length && known[i] == name[i]) i++;
    if (i == length) return opcode;
  }
  return -1;
}

void asmInterpreter::CompileLine(const char* name) {
  int opcode = OpcodeOf(name);
  if (opcode < 0) ScriptError("wrong instruction", name);
  CompileHandler handler = compileHandlers_[opcode];
  (this->*handler)(opcode);
}

void asmInterpreter::CompileTokens() {
  int opcode = OpcodeOf(name_.text, name_.length);
  if (opcode < 0) ScriptError("wrong instruction", InstructionName().c_str());
  CompileHandler handler = compileHandlers_[opcode];
  (this->*handler)(opcode);
}

void asmInterpreter::CompileSourceLine(const char* line, size_t length) {
  EndIfQuitPending();
  sourceLine_++;
  // A carriage return directly before the line feed is dropped (text-mode reading).
  if (length >= 2 && line[length - 1] == '\n' && line[length - 2] == '\r') {
    crlfLine_.assign(line, length - 2);
    crlfLine_.push_back('\n');
    line = crlfLine_.data();
    length = crlfLine_.size();
  }
  if (ParseLine(line, length)) CompileTokens();
  lineStart_ = "";
  lineLength_ = 0;
}

namespace {

// The length of a UTF-8 byte-order mark at the start of the text (which editors may write
// there and which is no part of the script), else 0.
size_t ByteOrderMarkLength(const char* text, size_t length) {
  return length >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
}

// For a source without a single line feed, whose lines end in carriage returns (as old
// Macintosh editors wrote them): each carriage return becomes the line end. A source that holds
// a line feed anywhere keeps its lone carriage returns as ordinary characters.
void CarriageReturnsToLineEnds(char* text, size_t length) {
  for (size_t i = 0; i < length; i++)
    if (text[i] == '\r') text[i] = '\n';
}

}  // namespace

void asmInterpreter::CompileSource(const char* text, size_t length) {
  sourceLine_ = 0;
  const size_t mark = ByteOrderMarkLength(text, length);
  text += mark;
  length -= mark;
  std::string lines;
  if (std::memchr(text, '\n', length) == nullptr && std::memchr(text, '\r', length) != nullptr) {
    lines.assign(text, length);
    CarriageReturnsToLineEnds(&lines[0], length);
    text = lines.data();
  }
  CompileLines(text, length);
}

void asmInterpreter::CompileLines(const char* text, size_t length) {
  size_t start = 0;
  while (start < length) {
    const char* lineEnd = static_cast<const char*>(std::memchr(text + start, '\n', length - start));
    size_t end = lineEnd ? static_cast<size_t>(lineEnd - text) + 1 : length;
    CompileSourceLine(text + start, end - start);  // the last one without line end too
    start = end;
  }
}

bool asmInterpreter::CompileFile(const char* path) {
  // Closed however compiling ends (a compile error may leave by an exception in hosts that
  // outlive fatal errors).
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenWholeFile(path), &std::fclose);
  if (file == nullptr) return false;
  // Read in blocks, each complete line compiled as it comes; a line longer than the block
  // makes the block grow. The whole source is never held at once.
  std::vector<char> block(64 * 1024);
  size_t filled = 0;
  bool first = true;       // the block holds the start of the file
  bool lineFeeds = false;  // a line feed has been read
  sourceLine_ = 0;
  for (;;) {
    if (filled == block.size()) block.resize(block.size() * 2);
    size_t got = std::fread(block.data() + filled, 1, block.size() - filled, file.get());
    if (got == 0) break;
    filled += got;
    size_t start = 0;
    if (first && filled >= 3) {
      start = ByteOrderMarkLength(block.data(), filled);
      first = false;
    }
    while (const char* lineEnd = static_cast<const char*>(std::memchr(block.data() + start, '\n', filled - start))) {
      lineFeeds = true;
      first = false;
      size_t end = static_cast<size_t>(lineEnd - block.data()) + 1;
      CompileSourceLine(block.data() + start, end - start);
      start = end;
    }
    std::memmove(block.data(), block.data() + start, filled - start);
    filled -= start;
  }
  file.reset();
  // Without a line feed the whole file is still in the block, not a line of it compiled yet:
  // its carriage returns may end its lines.
  if (!lineFeeds) CarriageReturnsToLineEnds(block.data(), filled);
  CompileLines(block.data(), filled);
  return true;
}

uint32_t asmInterpreter::KeepText(const char* text, size_t length) {
  uint32_t where = texts_.Copy(text, length);
  asmTexts = texts_.Base();
  return where;
}

void asmInterpreter::ParseOperand(const char* text, asmOperand* operand) {
  ParseOperand(Token{text, std::strlen(text)}, operand);
}

void asmInterpreter::ParseOperand(Token token, asmOperand* operand) {
  const char* text = token.text;
  size_t length = token.length;
  operand->intValue = 0;
  operand->cache = 0;  // and the real value and the local's offset with it
  operand->textAt = 0;
  char first = length > 0 ? text[0] : 0;
  if (first == '[') {
    const char* close = static_cast<const char*>(std::memchr(text + 1, ']', length - 1));
    if (close == nullptr) ScriptError("missing ] in operand", std::string(text, length).c_str());
    size_t innerLength = static_cast<size_t>(close - (text + 1));
    if (innerLength > kMaxBracketLength) ScriptError("operand too long", std::string(text, length).c_str());
    operand->textAt = KeepText(text + 1, innerLength);
    const char* inner = operand->Text();
    if (inner[0] != '$') {
      operand->kind = OPERAND_NAMEREF;
    } else if (IsLower(inner[1])) {
      operand->kind = OPERAND_REGREF;
      operand->intValue = inner[1] - 'a';
    } else {
      operand->kind = OPERAND_LOCALREF;
      operand->intValue = LocalNumber(inner + 1, innerLength - 1);
    }
  } else if (first == '$') {
    if (length > 1 && IsLower(text[1])) {
      operand->kind = OPERAND_REGISTER;
      operand->intValue = text[1] - 'a';
    } else {
      operand->kind = OPERAND_LOCAL;
      operand->intValue = LocalNumber(text + 1, length - 1);
      // Only a local within reach of the locals array is ever reached through its offset.
      if (operand->intValue >= -asmMachine::LocalsSize && operand->intValue <= asmMachine::LocalsSize)
        operand->localOffset = operand->intValue * static_cast<int>(sizeof(asmVarReg));
    }
  } else if ((first >= '0' && first <= '9') || first == '-') {
    if (std::memchr(text, '.', length) != nullptr) {
      operand->kind = OPERAND_REAL;
      operand->realValue = TextToFloat(std::string(text, length).c_str());
    } else {
      operand->kind = OPERAND_INT;
      operand->intValue = NumberOf(text, length);
    }
  } else if (first == '"') {
    operand->kind = OPERAND_STRING;
    operand->textAt = KeepText(text + 1, length - 1);
  } else {
    operand->kind = OPERAND_NAME;
    operand->intValue = -1;
    operand->textAt = KeepText(text, length);
  }
  if ((operand->kind == OPERAND_REGISTER || operand->kind == OPERAND_REGREF) &&
      operand->intValue >= asmMachine::RegisterCount)
    ScriptError("no such register", std::string(text, length).c_str());
}

void asmInterpreter::MakeInstruction(int opcode, int operandCount, asmInstruction& instruction) {
  instruction.opcode = opcode;
  if (operandCount >= 1) ParseOperand(operand1_, &instruction.operand1);
  if (operandCount >= 2) ParseOperand(operand2_, &instruction.operand2);
}

void asmInterpreter::CompileInstruction(int opcode) {
  if (currentClass == nullptr) CompileFatal("instruction not within class");
  if (compiledMethod == nullptr) CompileFatal("instruction not within method");
  MakeInstruction(opcode, kOpcodes[opcode].operands, compiledMethod->AppendInstruction());
  JoinWithPrevious(compiledMethod);
}

namespace {

bool IsJump(int opcode) { return opcode >= OP_JMP && opcode <= OP_JAE; }

// The form that runs a joined "add"/"sub"/"mul", or a "cmp", of locals (the second operand
// a local, or an int literal), or the plain opcode.
int LocalsForm(int opcode, const asmInstruction& in) {
  bool literal = in.operand2.kind == OPERAND_INT;
  switch (opcode) {
    case OP_ADD: return literal ? OP_ADD_LOCAL_INT : OP_ADD_LOCALS;
    case OP_SUB: return literal ? OP_SUB_LOCAL_INT : OP_SUB_LOCALS;
    case OP_MUL: return literal ? OP_MUL_LOCAL_INT : OP_MUL_LOCALS;
    case OP_CMP: return literal ? OP_CMP_LOCAL_INT : OP_CMP_LOCALS;
    default: return opcode;
  }
}

int PlainForm(int opcode) {
  switch (opcode) {
    case OP_ADD_LOCALS: case OP_ADD_LOCAL_INT: return OP_ADD;
    case OP_SUB_LOCALS: case OP_SUB_LOCAL_INT: return OP_SUB;
    case OP_MUL_LOCALS: case OP_MUL_LOCAL_INT: return OP_MUL;
    default: return opcode;
  }
}

bool IsCompare(int opcode) { return opcode == OP_CMP || opcode == OP_CMP_LOCALS || opcode == OP_CMP_LOCAL_INT; }

bool OfLocals(const asmInstruction& in) {
  return in.operand1.kind == OPERAND_LOCAL &&
         (in.operand2.kind == OPERAND_LOCAL || in.operand2.kind == OPERAND_INT);
}

}  // namespace

// The instruction just appended joins the one before it (see asmFusion); a jump found to
// land on it later parts them again (ResolveLabels). A "cmp" of locals takes its form at once.
void asmInterpreter::JoinWithPrevious(asmMethod* body) {
  int count = body->GetCount();
  asmInstruction& last = *body->GetInstruction(count - 1);
  if (last.opcode == OP_CMP && OfLocals(last)) last.opcode = LocalsForm(OP_CMP, last);
  if (count < 2) return;
  asmInstruction& before = *body->GetInstruction(count - 2);
  int opcode = before.opcode;
  if ((opcode == OP_ADD || opcode == OP_SUB || opcode == OP_MUL) && last.opcode == OP_POP) {
    before.fusion = FUSED_POP;
    if (OfLocals(before) && last.operand1.kind == OPERAND_LOCAL) before.opcode = LocalsForm(opcode, before);
  } else if (IsCompare(opcode) && IsJump(last.opcode)) {
    before.fusion = FUSED_JUMP;
  }
}

void asmInterpreter::CompileJump(int opcode) {
  if (currentClass == nullptr) CompileFatal("instruction not within class");
  if (compiledMethod == nullptr) CompileFatal("instruction not within method");
  asmInstruction jump;
  MakeInstruction(opcode, 1, jump);
  if (jump.operand1.textAt == 0)
    FatalMessage("\nwrong label format");  // this message ends without a line end
  jump.operand1.kind = OPERAND_LABEL;
  // The label's number, given now if need be: a later declaration sets its position.
  pendingJumps.push_back({compiledMethod, compiledMethod->GetCount(),
                          labels_.Number(jump.operand1.Text(), std::strlen(jump.operand1.Text()))});
  compiledMethod->AddInstruction(jump);
  JoinWithPrevious(compiledMethod);
}

void asmInterpreter::CompileDeclaration(int opcode) {
  static const char* const kWords[] = {"class ", "module ", "game "};
  std::string declaredName = Operand1Text();
  const char* name = declaredName.c_str();
  NameTrie<asmClass>* entry = types->Add(name);
  if (entry == nullptr) LineError("declaration without name");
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
  std::string word = Operand1Text();
  NameTrie<int>* entry = blockKeywords->Find(word.c_str());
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
      LeaveCompiledMethod();
      compiledMethod = currentClass == asmMachine::GlobalClass ? globalInitMethod : nullptr;
      break;
    default:
      CompileFatal("unknown end " + word + " " + std::to_string(keyword));
  }
}

void asmInterpreter::CompileNew(int opcode) {
  asmInstruction instruction;
  MakeInstruction(opcode, 2, instruction);
  if (compiledMethod != nullptr) {
    compiledMethod->AddInstruction(instruction);
    JoinWithPrevious(compiledMethod);
    return;
  }
  // Outside any method the object is made at once.
  RunNew(&instruction);
}

void asmInterpreter::CompileParent(int) {
  if (currentClass == nullptr) CompileFatal("can't add methods from base class: no child class");
  std::string parentName = Operand1Text();
  const char* name = parentName.c_str();
  NameTrie<asmClass>* entry = types->Find(name);
  if (entry == nullptr || entry->payload == nullptr) ScriptError("no such base class", name);
  asmClass* parent = entry->payload;
  // A class declared before this one can change no more (declarations are never reopened),
  // except the global module, which every global scope extends: a class with nothing of
  // its own yet shares such a parent's table, so a chain of classes compiles in linear time.
  if (parent != currentClass && parent != asmMachine::GlobalClass && currentClass->GetBase() == nullptr &&
      currentClass->GetMethods()->count == 0) {
    currentClass->ShareBase(parent);
    return;
  }
  currentClass->CopyBaseIn();
  for (const std::string& methodName : parent->MethodNames()) {
    NameTrie<asmMethod>* source = parent->FindMethod(methodName.c_str());
    // A body of this class that the inherited one replaces may be the method being
    // compiled or hold pending jumps: the interpreter keeps it until Clear.
    NameTrie<asmMethod>* own = currentClass->GetMethods()->Find(methodName.c_str());
    if (own != nullptr && own->owns && own->payload != nullptr && own != source) {
      replacedBodies_.push_back(own->payload);
      own->owns = false;
    }
    currentClass->InheritEntry(methodName.c_str(), source);
  }
}

void asmInterpreter::CompileMethod(int) {
  if (currentClass == nullptr) CompileFatal("method without class");
  if (operand1_.length == 0) LineError("method without name");
  LeaveCompiledMethod();
  compiledMethod = currentClass->NewMethod(Operand1Text().c_str());
}

void asmInterpreter::ResolveLabels() {
  const std::vector<int> positions = labels_.Positions();
  labels_.Clear();
  for (const PendingJump& pending : pendingJumps) {
    asmInstruction* code = pending.body->Code();
    asmOperand& target = code[pending.index].operand1;
    int landing = positions[static_cast<size_t>(pending.label)];
    if (landing < 0) CompileFatal(std::string("no such label ") + target.Text());
    // A position past this body's end (a label declared in a longer method) ends the body
    // as its closing "ret" does: the jump lands there.
    if (landing > pending.body->GetCount()) landing = pending.body->GetCount();
    target.intValue = landing;
    target.textAt = 0;
    // The instruction the jump lands on runs on its own.
    if (landing > 0 && landing < pending.body->GetCount()) {
      asmInstruction& before = code[landing - 1];
      before.fusion = FUSED_NONE;
      before.opcode = PlainForm(before.opcode);
    }
  }
  pendingJumps.clear();
}
