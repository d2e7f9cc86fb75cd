// The script runtime as a whole: loader and compiler of the script source, the stack
// machine that runs compiled methods, the tables of types, opcodes, labels and global
// objects, and the start of the script program. Exactly one exists while scripts run;
// asmInterpreter::Current refers to it.
//
// Files: asmInterpreter.cpp (life, loading, objects, lookup by name, script start),
// asmInterpreterCompile.cpp (tokenizer, operands, compile handlers),
// asmInterpreterRun.cpp (run-time operations of the instruction set),
// asmBuiltins.cpp (the table of built-in types and objects, descriptors).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "foundation/NameTrie.h"
#include "foundation/TextArena.h"
#include "foundation/xqString.h"
#include "script/LabelTable.h"
#include "script/ScriptError.h"
#include "script/asmInstruction.h"

class asmClass;
class asmClassObj;
class asmMethod;
class asmVar;
class asmVarReg;

// Makes an object of a built-in type or a built-in object: (descriptor, name) -> new object.
typedef asmClassObj* (*asmObjectFactory)(asmClass* descriptor, const char* name);

// Hooks of a built-in type word or built-in object. The language keeps one line per word in
// asmBuiltins.cpp; a class fills its line through asmInterpreter::RegisterBuiltin. A missing
// factory makes creating one a fatal script error naming the type, a missing descriptor
// builder gives an empty placeholder class.
struct asmBuiltinHooks {
  const char* word;              // type word ("img") or object name ("engine")
  int kind;                      // type kind (4..19); -1 for the built-in objects
  asmClass** descriptor;         // the class's static descriptor pointer, or null
  void (*createDescriptor)();    // builds *descriptor, or null
  void (*deleteDescriptor)();    // deletes *descriptor and nulls it, or null
  asmObjectFactory factory;      // makes an object, or null when the class does not exist yet
};

// Runs one game object (made by the "gameapi" hooks' factory with the game's class) in the
// frame loop and stores the name of the game to run next. Plugged in with the game object's
// class; see asmInterpreter::GameRunner.
typedef void (*asmGameRunner)(asmClassObj* game, xqString& nextGameName);

class asmInterpreter {
 public:
  static const int kOpcodeCount = OP_COUNT;

  asmInterpreter();
  ~asmInterpreter();
  asmInterpreter(const asmInterpreter&) = delete;
  asmInterpreter& operator=(const asmInterpreter&) = delete;

  // The interpreter of this process (null when none exists).
  static asmInterpreter* Current;

  // --- Script start (life and loading) ---
  void Reset();
  void Clear();
  // The script program: loads and compiles, runs the "init" calls, then the games.
  void Run();
  // Reads "scripts/game", compiles the source it names, resolves labels, runs the "init"
  // queue (the global object last).
  void Load();
  void CreateGlobalModule();
  // Object of a script class, module or game (see the loader for where it goes).
  asmClassObj* NewScriptObject(const char* className, const char* objectName);
  void CreateBuiltins();
  void DeleteClassDescriptors();
  // The game loop of Run: while the next game name is not "exit", makes that game's object,
  // runs it through GameRunner and deletes it. A quit is final: once one was asked for (during
  // the global code, a game or its "exit"), no further game starts, whatever name was left.
  void RunGames();

  // --- Lookup by name ---
  // First object under name: active object's variables, its builder's, global objects,
  // the global object's variables, the running game's variables. Null when none.
  asmClassObj* FindVar(const char* name) const;
  // The same, looked up in the tables (FindVar remembers what this finds).
  asmClassObj* LookUpVar(const char* name) const;
  // FindVar, or the fatal "no such var:".
  asmClassObj* GetVar(const char* name) const;
  // A method for "addmethod": active object, running game, global class (value != -1).
  NameTrie<asmMethod>* FindMethod(const char* name) const;

  // --- Errors ---
  // While a game runs: the "\ngame : ", "\nclass : ", "\nmethod: " context lines.
  void PrintContext() const { PrintScriptContext(); }

  // --- Compiler (asmInterpreterCompile.cpp) ---
  void InitOpcodes();
  void InitBlockKeywords();
  void InitTypes();
  // Tokenizes `line` (ending with its line feed when it had one): 1 when an instruction
  // is to be compiled, 0 otherwise.
  int ParseLine(const char* line, size_t length);
  // The tokens ParseLine found.
  std::string InstructionName() const { return std::string(name_.text, name_.length); }
  std::string Operand1Text() const { return std::string(operand1_.text, operand1_.length); }
  std::string Operand2Text() const { return std::string(operand2_.text, operand2_.length); }
  void CompileLine(const char* name);
  // The opcode of an instruction name, -1 for none (as the opcode table answers).
  static int OpcodeOf(const char* name);
  static int OpcodeOf(const char* name, size_t length);
  void ParseOperand(const char* text, asmOperand* operand);
  void EnterGlobalScope();
  // The method being compiled takes no more instructions (unless it is the global "init"):
  // its room is cut to its code.
  void LeaveCompiledMethod();
  void ResolveLabels();
  // Readies an empty interpreter to compile: the built-in classes, the type, opcode and block
  // keyword tables, and the global module entered (Load's first steps).
  void PrepareToCompile();
  // Compiles a whole source text (as read from the source file).
  void CompileSource(const char* text, size_t length);
  // Compiles the source file at path as it is read; false when it cannot be read (as
  // ReadWholeFile could not).
  bool CompileFile(const char* path);

  // --- Running (asmInterpreterRun.cpp) ---
  // The number of a new cache for an operand (lives until Clear). The caches may move
  // when one is added: they are reached by number.
  uint32_t NewNameCache();
  // Runs a method body from its first instruction until "ret" or its end.
  void Execute(asmMethod& body);
  // "new", "clparent" and "delete" (also run by the compiler for "new" outside methods).
  void RunNew(asmInstruction* in);
  void RunClparent(asmInstruction* in);
  void RunDelete(asmInstruction* in);

  // --- Seams for the classes above the language (plugged in at start-up) ---
  // Runs one game object in the frame loop (see asmGameRunner). Null until games can run;
  // a game chosen then is a fatal script error.
  static asmGameRunner GameRunner;
  // Called first by Run: the drawn cursor replaces the system's. Null: nothing.
  static void (*StartHook)();
  // Hooks of the built-in types (by kind 4..19) and objects ("gameapi", "engine", "mouse",
  // "keyboard"; the "gameapi" factory also makes game objects); asmBuiltins.cpp. Null when
  // unknown.
  static asmBuiltinHooks* FindTypeHooks(int kind);
  static asmBuiltinHooks* FindObjectHooks(const char* name);
  // Plugs a class into the line of its type word or built-in object name (hooks.word; the
  // kind is the language's own, hooks.kind is not read). Entering a word again replaces its
  // hooks; takes effect at the next script start. False when the language has no such word.
  static bool RegisterBuiltin(const asmBuiltinHooks& hooks);

  // --- State (read by the object model and the built-in classes) ---
  // The run-time state shared with the object model (stacks, registers, active object,
  // running game, global object and class) lives in asmMachine.
  bool compiling = true;                      // set until the labels are resolved
  NameTrie<int>* opcodes = nullptr;
  NameTrie<asmClass>* types = nullptr;        // type word -> kind and descriptor
  NameTrie<int>* blockKeywords = nullptr;
  NameTrie<asmClassObj>* globalObjects = nullptr;  // entries own their objects
  // Jumps of the source in compile order, with their label's number.
  struct PendingJump {
    asmMethod* body;
    int index;
    int label;
  };
  std::vector<PendingJump> pendingJumps;
  std::vector<asmClassObj*> initQueue;        // objects whose "init" runs after loading
  asmClass* currentClass = nullptr;           // class receiving "method" and "parent"
  asmMethod* compiledMethod = nullptr;        // method being compiled
  asmMethod* globalInitMethod = nullptr;      // "init" of the global module
  xqString currentClassName;
  xqString nextGameName;                      // "exit" ends the script program

 private:
  // Compile handlers, indexed by opcode.
  typedef void (asmInterpreter::*CompileHandler)(int opcode);
  CompileHandler compileHandlers_[kOpcodeCount] = {};
  // The texts of compiled operands (names, literals, labels): they live until Clear.
  TextArena texts_;
  // Copies a text among them (asmTexts follows where they lie); returns its place.
  uint32_t KeepText(const char* text, size_t length);
  // Labels: one table for the whole source.
  LabelTable labels_;
  // The caches of operands that named something, made when first needed (asmNameCaches
  // shows them); number 0 is the one that never holds. They live until Clear.
  std::vector<asmNameCache> nameCaches_;
  void ForgetNameCaches();
  // asmNameCaches shows only the cache that never holds (no interpreter).
  static void ShowNoNameCaches();

  // Tokens of the line being compiled.
  // A token: a stretch of the line, or of the text built for a string literal.
  struct Token {
    const char* text = "";
    size_t length = 0;
  };
  Token name_, operand1_, operand2_;
  std::string literal1_, literal2_;  // string literals with their escapes resolved
  void ParseOperand(Token token, asmOperand* operand);
  // Compiles the tokens ParseLine found.
  void CompileTokens();
  // Tokenizes and compiles one line of the source (with its line feed, when it has one).
  void CompileSourceLine(const char* line, size_t length);
  // Compiles every line of the text, the last one also without a line end.
  void CompileLines(const char* text, size_t length);
  std::string crlfLine_;  // a line without its carriage return
  // Bodies a "parent" replaced while they were still being compiled or had jumps pending:
  // kept (owned) until Clear so that no compiled instruction points into freed memory.
  std::vector<asmMethod*> replacedBodies_;
  // Game objects that "end module" made of a game's class while compiling: no table and no
  // game loop owns them, so the interpreter deletes them in Clear.
  std::vector<asmClassObj*> compiledGames_;
  // The line being compiled (in the source text, not terminated), for error messages.
  const char* lineStart_ = "";
  size_t lineLength_ = 0;
  std::string LineText() const;
  // A compile error naming the line: message, a blank, the line.
  [[noreturn]] void LineError(const char* message) const;
  // The compile error of a byte 0 in the line: "NUL byte in line" and its number.
  [[noreturn]] void NulByteError() const;
  size_t sourceLine_ = 0;  // the number of the line being compiled (1 for the first)

  void CompileInstruction(int opcode);
  void CompileJump(int opcode);
  void CompileDeclaration(int opcode);
  void CompileEnd(int opcode);
  void CompileNew(int opcode);
  void CompileParent(int opcode);
  void CompileMethod(int opcode);
  void MakeInstruction(int opcode, int operandCount, asmInstruction& instruction);
  // Lets an "add"/"sub"/"mul" carry the "pop" just appended after it, and a "cmp" the
  // jump (until a jump turns out to land between them).
  void JoinWithPrevious(asmMethod* body);
  void DeclareLabel(Token name);

  // Calls "init" on an object that has its own (class or bound methods); others are passed over.
  void CallOwnInit(asmClassObj* object);
};
