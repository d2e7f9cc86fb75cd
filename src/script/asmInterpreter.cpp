// Life of the script runtime: construction and teardown of its tables, the loading
// sequence with the queue of "init" calls, objects of script classes, modules and games,
// lookup of objects by name, and the script program up to the game loop.
#include "script/asmInterpreter.h"

#include <cstring>

#include <memory>
#include <string>

#include "foundation/TextHelpers.h"
#include "platform/QuitSignal.h"
#include "script/BuiltinSupport.h"
#include "script/ScriptError.h"
#include "script/asmClass.h"
#include "script/asmClassObj.h"
#include "script/asmMachine.h"
#include "script/asmMethod.h"

asmInterpreter* asmInterpreter::Current = nullptr;
asmGameRunner asmInterpreter::GameRunner = nullptr;
void (*asmInterpreter::StartHook)() = nullptr;

asmInterpreter::asmInterpreter() {
  Current = this;
  compiling = true;
  Reset();
}

asmInterpreter::~asmInterpreter() {
  Clear();
  if (Current == this) {
    Current = nullptr;
    ShowNoNameCaches();
  }
}

void asmInterpreter::Reset() {
  Clear();
  globalObjects = new NameTrie<asmClassObj>();
  asmMachine::ResetIndexes();
  compiling = true;
}

void asmInterpreter::Clear() {
  // Objects go first: nothing an object's destructor may reach (descriptors, tables) has
  // gone yet. The slots live on: what this run made or bound in them goes now.
  asmMachine::FreeDisposed();
  for (asmVarReg& slot : asmMachine::Stack) slot.ReleaseSlotState();
  for (asmVarReg& slot : asmMachine::SpecialStack) slot.ReleaseSlotState();
  for (asmVarReg& slot : asmMachine::Locals) slot.ReleaseSlotState();
  for (asmVarReg& slot : asmMachine::Registers) slot.ReleaseSlotState();
  delete globalObjects;
  globalObjects = nullptr;
  for (asmClassObj* game : compiledGames_) delete game;
  compiledGames_.clear();
  asmMachine::GlobalObject = nullptr;
  asmMachine::ActiveObject = nullptr;
  asmMachine::RunningGame = nullptr;
  if (types != nullptr) DeleteClassDescriptors();
  delete types;
  types = nullptr;
  asmMachine::GlobalClass = nullptr;
  delete opcodes;
  opcodes = nullptr;
  delete blockKeywords;
  blockKeywords = nullptr;
  labels_.Clear();
  pendingJumps.clear();
  initQueue.clear();
  for (asmMethod* body : replacedBodies_) delete body;
  replacedBodies_.clear();
  // Every compiled body is gone: their texts and caches go too.
  texts_.Clear();
  asmTexts = nullptr;
  ForgetNameCaches();
  asmMachine::NamesChanged();
  currentClass = nullptr;
  compiledMethod = nullptr;
  globalInitMethod = nullptr;
}

void asmInterpreter::Run() {
  if (StartHook != nullptr) StartHook();
  nextGameName = "exit";
  Load();
  RunGames();
}

// The game loop: each chosen game runs in the frame loop until it names the next one;
// "exit" ends the script program, and so does a quit.
void asmInterpreter::RunGames() {
  while (nextGameName.GetText() != nullptr && !nextGameName.Equals("exit") && !platform::QuitAsked()) {
    std::string name = nextGameName.GetText();
    NameTrie<asmClass>* type = types->Find(name.c_str());
    // An unknown name is NewScriptObject's "no such class to new object:" and a built-in
    // type word its "no such class "; a class or module is no game.
    if (type != nullptr && type->payload != nullptr && (type->value == 0 || type->value == 1))
      ScriptError("no such game to play:", name.c_str());
    if (GameRunner == nullptr) ScriptError("games can't run in this program:", name.c_str());
    // The game goes, and the running game and active object are put back (never left on
    // the deleted game), however its run ends.
    struct GameRun {
      asmClassObj* before = asmMachine::ActiveObject;
      std::unique_ptr<asmClassObj> game;
      ~GameRun() {
        asmMachine::RunningGame = nullptr;
        asmMachine::ActiveObject = before;
        asmMachine::NamesChanged();
      }
    } run;
    run.game.reset(NewScriptObject(name.c_str(), name.c_str()));
    nextGameName = "exit";
    GameRunner(run.game.get(), nextGameName);
  }
}

void asmInterpreter::PrepareToCompile() {
  CreateBuiltins();
  InitTypes();
  InitOpcodes();
  InitBlockKeywords();
  CreateGlobalModule();
  EnterGlobalScope();
}

void asmInterpreter::Load() {
  PrepareToCompile();

  // "scripts/game" names the source under "scripts/", with blanks and line ends around the
  // name (a carriage return included: the file may have Windows line ends).
  char* gameFile = ReadWholeFile("scripts/game");
  if (gameFile == nullptr) FatalMessage("\nfailed to open asm file! scripts/game\n");
  std::string sourceName = gameFile;
  delete[] gameFile;
  const size_t first = sourceName.find_first_not_of(" \t\n\v\f\r");
  const size_t last = sourceName.find_last_not_of(" \t\n\v\f\r");
  if (first == std::string::npos) FatalMessage("\nfailed to open asm file! scripts/game names no file\n");
  const std::string path = "scripts/" + sourceName.substr(first, last - first + 1);
  if (!CompileFile(path.c_str())) FatalMessage("\nfailed to open asm file! %s\n", path.c_str());

  LeaveCompiledMethod();
  ResolveLabels();
  compiling = false;

  initQueue.push_back(asmMachine::GlobalObject);
  for (size_t i = 0; i < initQueue.size(); i++) {
    asmClassObj* object = initQueue[i];
    asmMachine::ActiveObject = object;
    CallOwnInit(object);
    // Each "init", the global code last, returns to a safe point.
    asmMachine::ReleaseDeleted();
  }
  initQueue.clear();
}

// Calls "init" only when the object itself has one (its class or its bound methods): an
// object without "init" is passed over, so no other object's "init" runs in its name.
void asmInterpreter::CallOwnInit(asmClassObj* object) {
  if (object->FindMethod("init") != nullptr) object->CallMethod("init");
}

void asmInterpreter::CreateGlobalModule() {
  asmClass* global = new asmClass();
  global->SetName("global");
  NameTrie<asmClass>* entry = types->Add("global");
  entry->value = 1;
  entry->payload = global;
  entry->owns = true;
  asmMachine::GlobalClass = global;
  globalInitMethod = global->NewMethod("init");
  asmMachine::GlobalObject = NewScriptObject("global", "global");
  // Queued last, after every module (Load).
  if (!initQueue.empty() && initQueue.back() == asmMachine::GlobalObject) initQueue.pop_back();
}

asmClassObj* asmInterpreter::NewScriptObject(const char* className, const char* objectName) {
  NameTrie<asmClass>* type = types->Find(className);
  if (type == nullptr || type->payload == nullptr)
    ScriptError("no such class to new object:", className != nullptr ? className : "");
  asmClass* descriptor = type->payload;
  int kind = type->value;
  if (kind == 2) {
    asmBuiltinHooks* gameHooks = FindObjectHooks("gameapi");
    if (gameHooks == nullptr || gameHooks->factory == nullptr)
      ScriptError("can't create object of such type:", className);
    asmClassObj* game = gameHooks->factory(descriptor, objectName);
    asmMachine::RunningGame = game;
    asmMachine::ActiveObject = game;
    asmMachine::NamesChanged();
    game->SetName(objectName);
    game->AddReferenceIn(game, objectName);
    if (compiling) compiledGames_.push_back(game);
    return game;
  }
  NameTrie<asmClassObj>* table;
  if (kind == 1) {
    table = globalObjects;
  } else if (kind == 0) {
    table = compiling || asmMachine::ActiveObject == nullptr ? globalObjects
                                                             : asmMachine::ActiveObject->GetVars();
  } else {
    FatalMessage("\nno such class %s\n", className);
  }
  NameTrie<asmClassObj>* entry = table->Add(objectName);
  if (entry == nullptr || entry->payload != nullptr)
    FatalMessage("\nthere's already declared object %s\n", objectName != nullptr ? objectName : "");
  asmClassObj* object = new asmClassObj(descriptor);
  entry->payload = object;
  entry->owns = true;
  asmMachine::NamesChanged();
  object->SetName(objectName);
  if (compiling || kind == 1) {
    initQueue.push_back(object);
  } else {
    object->SetBuilder(asmMachine::ActiveObject);
    // What a deleted object's method makes goes with it.
    if (asmMachine::ActiveObject != nullptr && asmMachine::ActiveObject->IsWithdrawn()) object->Withdraw();
    CallOwnInit(object);
  }
  return object;
}

namespace {

// The object that table holds under name, or null (also for no table).
asmClassObj* FindIn(const NameTrie<asmClassObj>* table, const char* name) {
  if (table == nullptr) return nullptr;
  const NameTrie<asmClassObj>* entry = table->Find(name);
  return entry != nullptr ? entry->payload : nullptr;
}

// Names FindVar was asked for, by a hash of the name, four to a set: what each stood for
// while nothing that could change it changed (asmMachine::Generation), for the same active
// object and running game. A loop through many objects by their names (an indirect name)
// looks each one up once. Names of up to 16 characters are remembered: a name is told by
// its length and its first and last 8 (or 4) bytes, which together hold all of it.
struct NameKey {
  uint64_t head = 0, tail = 0;
  uint32_t length = 0;
};

const size_t kLongestFoundName = 16;

inline uint64_t Bytes8(const char* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline uint64_t Bytes4(const char* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The key of a name of length at most kLongestFoundName.
inline NameKey KeyOf(const char* name, size_t length) {
  NameKey key;
  key.length = static_cast<uint32_t>(length);
  if (length >= 8) {
    key.head = Bytes8(name);
    key.tail = Bytes8(name + length - 8);
  } else if (length >= 4) {
    key.head = Bytes4(name);
    key.tail = Bytes4(name + length - 4);
  } else {
    for (size_t i = 0; i < length; i++) key.head |= static_cast<uint64_t>(static_cast<unsigned char>(name[i])) << (8 * i);
  }
  return key;
}

// The circumstances a remembered name holds in: a generation of the names, an active object
// and a running game. The few met lately have numbers, which the remembered names carry;
// a number stands for one set of circumstances only, so a name remembered under another
// number (or under one of circumstances now gone) does not hold.
struct Circumstances {
  uint64_t generation = 0;
  const asmClassObj* active = nullptr;
  const asmClassObj* game = nullptr;
  uint32_t number = 0;  // 0: none
};
const int kCircumstances = 8;
Circumstances circumstances[kCircumstances];
int lastCircumstances = 0;
uint32_t nextCircumstancesNumber = 1;

struct FoundName {
  uint64_t head = 0, tail = 0;
  asmClassObj* found = nullptr;
  uint32_t circumstances = 0;  // 0: nothing remembered
  uint32_t length = 0;
};
const int kFoundNameWays = 4;
const int kFoundNameBits = 10;  // sets
struct alignas(64) FoundNameSet {
  FoundName ways[kFoundNameWays];
};
FoundNameSet foundNames[size_t{1} << kFoundNameBits];

// The number of the circumstances now, given one when they are new.
__attribute__((noinline)) uint32_t NumberNewCircumstances() {
  for (int i = 0; i < kCircumstances; i++) {
    const Circumstances& c = circumstances[i];
    if (c.number != 0 && c.generation == asmMachine::Generation && c.active == asmMachine::ActiveObject &&
        c.game == asmMachine::RunningGame) {
      lastCircumstances = i;
      return c.number;
    }
  }
  if (nextCircumstancesNumber == 0) {
    // The numbers went round: everything remembered goes, so that no old number is met again.
    for (FoundNameSet& set : foundNames) set = FoundNameSet();
    for (Circumstances& c : circumstances) c = Circumstances();
    nextCircumstancesNumber = 1;
  }
  lastCircumstances = (lastCircumstances + 1) % kCircumstances;
  Circumstances& c = circumstances[lastCircumstances];
  c.generation = asmMachine::Generation;
  c.active = asmMachine::ActiveObject;
  c.game = asmMachine::RunningGame;
  c.number = nextCircumstancesNumber++;
  return c.number;
}

inline uint32_t CircumstancesNow() {
  const Circumstances& c = circumstances[lastCircumstances];
  if (c.number != 0 && c.generation == asmMachine::Generation && c.active == asmMachine::ActiveObject &&
      c.game == asmMachine::RunningGame)
    return c.number;
  return NumberNewCircumstances();
}

// The length of a name when it is short enough to be remembered, else more than that.
inline size_t ShortLength(const char* name) {
  for (size_t i = 0; i <= kLongestFoundName; i++)
    if (name[i] == 0) return i;
  return kLongestFoundName + 1;
}

}  // namespace

asmClassObj* asmInterpreter::FindVar(const char* name) const {
  if (name == nullptr) return nullptr;
  size_t length = ShortLength(name);
  if (length > kLongestFoundName) return LookUpVar(name);
  NameKey key = KeyOf(name, length);
  uint64_t hash = (key.head * 0x9E3779B97F4A7C15ull) ^ (key.tail * 0xC2B2AE3D27D4EB4Full) ^ length;
  FoundName* ways = foundNames[(hash * 0x9E3779B97F4A7C15ull) >> (64 - kFoundNameBits)].ways;
  uint32_t now = CircumstancesNow();
  for (int i = 0; i < kFoundNameWays; i++) {
    const FoundName& way = ways[i];
    if (way.head == key.head && way.tail == key.tail && way.length == key.length && way.circumstances == now)
      return way.found;
  }
  asmClassObj* found = LookUpVar(name);
  // The name found last goes first; the others move one way down, the last one drops out.
  for (int i = kFoundNameWays - 1; i > 0; i--) ways[i] = ways[i - 1];
  FoundName& memo = ways[0];
  memo.head = key.head;
  memo.tail = key.tail;
  memo.length = key.length;
  memo.circumstances = now;
  memo.found = found;
  return found;
}

asmClassObj* asmInterpreter::LookUpVar(const char* name) const {
  asmClassObj* found;
  if (asmClassObj* active = asmMachine::ActiveObject) {
    if ((found = FindIn(active->VarsOrNull(), name)) != nullptr) return found;
    if (asmClassObj* builder = active->GetBuilder())
      if ((found = FindIn(builder->VarsOrNull(), name)) != nullptr) return found;
  }
  if ((found = FindIn(globalObjects, name)) != nullptr) return found;
  if (asmClassObj* global = asmMachine::GlobalObject)
    if ((found = FindIn(global->VarsOrNull(), name)) != nullptr) return found;
  if (asmClassObj* game = asmMachine::RunningGame)
    if ((found = FindIn(game->VarsOrNull(), name)) != nullptr) return found;
  return nullptr;
}

asmClassObj* asmInterpreter::GetVar(const char* name) const {
  asmClassObj* found = FindVar(name);
  if (found == nullptr) ScriptError("no such var:", name != nullptr ? name : "");
  return found;
}

NameTrie<asmMethod>* asmInterpreter::FindMethod(const char* name) const {
  NameTrie<asmMethod>* entry;
  if (asmMachine::ActiveObject != nullptr &&
      (entry = asmMachine::ActiveObject->FindMethod(name)) != nullptr)
    return entry;
  if (asmMachine::RunningGame != nullptr &&
      (entry = asmMachine::RunningGame->FindMethod(name)) != nullptr)
    return entry;
  if (asmMachine::GlobalClass != nullptr &&
      (entry = asmMachine::GlobalClass->FindMethod(name)) != nullptr && entry->value != -1)
    return entry;
  return nullptr;
}

