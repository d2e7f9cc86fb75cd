#include "script/asmClassObj.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "script/BuiltinSupport.h"
#include "script/ScriptError.h"
#include "script/asmClass.h"
#include "script/asmInstruction.h"
#include "script/asmInterpreter.h"
#include "script/asmMachine.h"
#include "script/asmMethod.h"
#include "script/asmVar.h"

NameTrie<int>* asmClassObj::txobjevents = nullptr;
NameTrie<int>* asmClassObj::txobjmets = nullptr;

namespace {

const char* const kEventNames[EVENT_COUNT] = {"onstart", "onsetframe", "onendframe", "ontick", "onfinish",
                                              "onclick", "onmoveon",   "onmoveoff",  "onrel",  "onvisit"};

enum CommonMethod {
  COMMON_GETNAME,
  COMMON_ADDMETHOD,
  COMMON_GETIDOBJ,
  COMMON_ADDTOGAMEVARS,
  COMMON_GETBUILDERNAME,
  COMMON_GETFULLNAME,
  COMMON_BUILDFULLNAME,
  COMMON_SETNAME,
  COMMON_PRINTVARS,
  COMMON_PRINTMETHODS,
  COMMON_HASVAR,
  COMMON_GETTYPE,
  COMMON_METHODNAME,
  COMMON_HASMET,
  COMMON_HASADDEDMET,
  COMMON_COUNT
};

const char* const kCommonNames[COMMON_COUNT] = {
    "getname",  "addmethod", "getidobj", "addtogamevars", "getbuildername", "getfullname", "buildfullname", "setname",
    "printvars", "printmethods", "hasvar", "gettype", "methodname", "hasmet", "hasaddedmet"};

// A reference entry: a variable-table entry (owns flag clear) of holder naming target.
struct Reference {
  asmClassObj* holder;
  asmClassObj* target;
};

// Every reference by its entry. The game's table may hold very many ("addtogamevars" under
// numbered names), so links are found and dropped without scanning: here by entry, and in
// each object's own set of the entries it holds or is named by.
// The map is never destroyed, so objects that die during the process's static teardown
// (the machine's slots) can still unlink themselves.
std::unordered_map<NameTrie<asmClassObj>*, Reference>& References() {
  static auto* references = new std::unordered_map<NameTrie<asmClassObj>*, Reference>();
  return *references;
}

const char* NameOrNull(const char* name) { return name != nullptr ? name : "null"; }

bool IsScriptMethod(const NameTrie<asmMethod>* entry) {
  return entry != nullptr && entry->value == METHOD_SCRIPT && entry->payload != nullptr;
}

NameTrie<asmMethod>* KeepScriptMethod(NameTrie<asmMethod>* entry) { return IsScriptMethod(entry) ? entry : nullptr; }

NameTrie<asmMethod>* FindInClass(asmClass* cls, const char* methodName) {
  if (cls == nullptr) return nullptr;
  NameTrie<asmMethod>* entry = cls->FindMethod(methodName);
  return entry != nullptr && entry->value != METHOD_NONE ? entry : nullptr;
}

}  // namespace

asmClassObj::asmClassObj(asmClass* descriptor)
    : cls(descriptor), builder(nullptr), extras(nullptr), serial(asmMachine::ObjectsMade++), eventBits(0) {}

int asmClassObj::NextId() { return static_cast<int>(static_cast<uint32_t>(asmMachine::ObjectsMade)); }

namespace {

// Objects whose owner died, waiting for their own destruction (see ~asmClassObj), and whether
// an outer destructor is already working through them.
std::vector<asmClassObj*>& OwnedToDestroy() {
  static auto* pending = new std::vector<asmClassObj*>();
  return *pending;
}
bool destroyingOwned = false;

}  // namespace

asmClassObj::~asmClassObj() {
  // Names found in this object's tables, or naming it, are looked up again.
  asmMachine::NamesChanged();
  if (HasLinks()) ForgetReferences();
  if (builderOfWaiting && asmMachine::DisposedCount() > 0) asmMachine::ForgetBuilder(this);
  if (extras != nullptr) {
    // What this object owns dies after it, from a work list and not from inside this
    // destructor: a chain of objects each made by the one before may be of any length.
    std::vector<asmClassObj*>& pending = OwnedToDestroy();
    if (extras->vars != nullptr) {
      extras->vars->ForEachNode([&](NameTrie<asmClassObj>* entry) {
        if (!entry->owns || entry->payload == nullptr) return;
        entry->payload->builder = nullptr;
        pending.push_back(entry->payload);
        entry->payload = nullptr;
      });
    }
    delete extras->vars;
    delete extras->addedMethods;
    delete extras->links;
  }
  delete extras;
  if (destroyingOwned) return;
  destroyingOwned = true;
  std::vector<asmClassObj*>& pending = OwnedToDestroy();
  while (!pending.empty()) {
    asmClassObj* owned = pending.back();
    pending.pop_back();
    delete owned;
  }
  destroyingOwned = false;
}

asmClassObj::Extras& asmClassObj::GetExtras() const {
  if (extras == nullptr) extras = new Extras();
  return *extras;
}

xqString& asmClassObj::ScratchText() { return GetExtras().scratch; }

NameTrie<asmClassObj>* asmClassObj::GetVars() const {
  NameTrie<asmClassObj>*& vars = GetExtras().vars;
  if (vars == nullptr) vars = new NameTrie<asmClassObj>();
  return vars;
}

asmVar* asmClassObj::AsValue() const { return asmVar::Of(const_cast<asmClassObj*>(this)); }

void asmClassObj::ReplaceClass(asmClass* descriptor) {
  cls = descriptor;
  asmMachine::NamesChanged();
}

void asmClassObj::SetBuilder(asmClassObj* obj) {
  builder = obj;
  asmMachine::NamesChanged();
}

void asmClassObj::RememberOwnSlot(const asmClass* slotClass, int slot, asmClassObj* variable) {
  if (slot < 0 || slotClass == nullptr) return;
  Extras& own = GetExtras();
  if (own.slotClass != slotClass) {
    own.slotCount = 0;
    own.slotClass = slotClass;
  }
  unsigned at = static_cast<unsigned>(slot);
  if (at >= own.slotRoom) {
    unsigned room = own.slotRoom;
    while (room <= at) room *= 2;
    asmClassObj** grown = new asmClassObj*[room];
    for (unsigned i = 0; i < own.slotCount; i++) grown[i] = own.slots[i];
    if (own.slots != own.inlineSlots) delete[] own.slots;
    own.slots = grown;
    own.slotRoom = room;
  }
  for (unsigned i = own.slotCount; i <= at; i++) own.slots[i] = nullptr;
  if (own.slotCount <= at) own.slotCount = at + 1;
  own.slots[at] = variable;
}

void asmClassObj::ReleaseScriptState() {
  asmMachine::NamesChanged();
  if (HasLinks()) ForgetReferences();
  if (extras != nullptr) {
    extras->slotClass = nullptr;
    delete extras->vars;
    extras->vars = nullptr;
    delete extras->addedMethods;
    extras->addedMethods = nullptr;
  }
  eventBits = 0;
}

void asmClassObj::SetName(const char* newName) { name.Set(newName); }

void asmClassObj::CallBuiltIn(int) {}

int asmClassObj::HasEvent(int event) const {
  if (event < 0 || event >= EVENT_COUNT || withdrawn) return 0;
  return (eventBits >> event) & 1;
}

void asmClassObj::PushName() const { PushArg(name.Get()); }

NameTrie<asmMethod>* asmClassObj::FindMethod(const char* methodName) const {
  NameTrie<asmMethod>* entry = FindInClass(cls, methodName);
  if (entry != nullptr) return entry;
  if (asmClass* added = GetAddedMethods()) return KeepScriptMethod(added->FindMethod(methodName));
  return nullptr;
}

NameTrie<asmMethod>* asmClassObj::FindBuilderMethod(const char* methodName) const {
  if (builder == nullptr) return nullptr;
  return KeepScriptMethod(builder->FindMethod(methodName));
}

NameTrie<asmMethod>* asmClassObj::FindGameMethod(const char* methodName) const {
  if (asmMachine::RunningGame == nullptr) return nullptr;
  return KeepScriptMethod(asmMachine::RunningGame->FindMethod(methodName));
}

NameTrie<asmMethod>* asmClassObj::ResolveCall(const char* methodName, int& common, bool& byClass) const {
  common = -1;
  byClass = true;
  NameTrie<asmMethod>* entry = FindInClass(cls, methodName);
  if (entry != nullptr) return entry;
  if (txobjmets != nullptr) {
    const NameTrie<int>* found = txobjmets->Find(methodName, 0);
    if (found != nullptr && found->value >= 0) {
      common = found->value;
      return nullptr;
    }
  }
  // What follows depends on this object (its bound methods and builder) and the game.
  byClass = false;
  if (asmClass* added = GetAddedMethods()) entry = KeepScriptMethod(added->FindMethod(methodName));
  // "init" is an object's own start code: an object without one is passed over, and never
  // runs its builder's, the game's or the global top-level code.
  if (entry != nullptr || std::strcmp(methodName, "init") == 0) return entry;
  entry = FindBuilderMethod(methodName);
  if (entry == nullptr) entry = FindGameMethod(methodName);
  if (entry == nullptr) entry = FindInClass(asmMachine::GlobalClass, methodName);
  return entry;
}

// In use until the trace after it is printed: a method that deletes this object (an event
// handler of it) leaves it to be freed after the outermost call. Trace level 4 prints the call
// under tracedName once the method has run (the method may switch that level on).
inline void asmClassObj::RunHeld(NameTrie<asmMethod>* entry, int common, const char* methodName,
                                 const char* tracedName, bool stableName) {
  asmMachine::PushCall(this);
  if (common >= 0)
    RunCommonMethod(common);
  else if (entry->value >= 0)
    CallBuiltIn(entry->value);
  else
    RunScriptBody(entry->payload, methodName, stableName);
  if (asmMachine::TraceLevel == 4) {
    const char* shownName = GetName();
    if (shownName != nullptr)
      std::printf("method:  %s::%s   stack: %d\n", shownName, tracedName, asmMachine::StackIndex);
    else
      std::printf("method: null::%s   stack: %d\n", tracedName, asmMachine::StackIndex);
  }
  asmMachine::PopCall();
}

void asmClassObj::CallMethod(const char* methodName) {
  asmMachine::CheckPendingQuit();
  // A call instruction whose method name lives with the compiled code remembers there what
  // the name was found to be for this object.
  uint32_t* siteCache = asmMachine::TakeCallSite(methodName);
  bool stableName = siteCache != nullptr;
  if (stableName && *siteCache == 0 && asmInterpreter::Current != nullptr)
    *siteCache = asmInterpreter::Current->NewNameCache();
  // Used before the method runs (which may add caches and move them).
  asmNameCache* site = stableName && *siteCache != 0 ? &NameCacheOf(*siteCache) : nullptr;
  if (methodName == nullptr) methodName = "";
  if (stableName)
    asmMachine::SetStableCallName(methodName);
  else
    asmMachine::SetCallName(methodName);
  int common;
  NameTrie<asmMethod>* entry;
  // A method of the class (or a common method) holds for every object of the class; any
  // other for this object and the running game only.
  if (site != nullptr && site->generation == asmMachine::Generation &&
      (site->keyClass != nullptr ? site->keyClass == cls
                                 : site->key == this && site->game == asmMachine::RunningGame)) {
    entry = static_cast<NameTrie<asmMethod>*>(site->found);
    common = site->number;
  } else {
    bool byClass;
    entry = ResolveCall(methodName, common, byClass);
    if (site != nullptr) {
      site->generation = asmMachine::Generation;
      site->key = this;
      site->game = asmMachine::RunningGame;
      site->keyClass = byClass && cls != nullptr ? cls : nullptr;
      site->found = entry;
      site->number = common;
    }
  }

  if (entry == nullptr && common < 0) {
    const char* objectName = GetName();
    int level = asmMachine::TraceLevel;
    if ((level == 1 || level == 2) && asmMachine::StackIndex != -1) {
      if (objectName != nullptr)
        std::printf("stack!=-1 !! :  %s::%s\n", objectName, methodName);
      else
        std::printf("stack!=-1 !! : null::%s\n", methodName);
    } else if (level == 3) {
      if (objectName != nullptr)
        std::printf("no method :  %s::%s\n", objectName, methodName);
      else
        std::printf("no method : null::%s\n", methodName);
    }
    return;
  }

  if (asmMachine::TraceLevel == 1) std::printf("call: %s::%s\n", NameOrNull(GetName()), methodName);
  if (!stableName) {
    RunFound(entry, common, methodName, false);
    return;
  }
  // Names of compiled operands live as long as the code.
  RunHeld(entry, common, methodName, methodName, true);
}

void asmClassObj::CallAtSite(const char* name, uint32_t* siteCache) {
  // A slot forwards its calls to its value; tracing prints what CallMethod prints.
  if (*siteCache != 0 && asmMachine::TraceLevel == 0 && !(isValue && asmVar::Of(this)->TypeCode() == VAR_REG)) {
    const asmNameCache& site = NameCacheOf(*siteCache);
    if (site.generation == asmMachine::Generation &&
        (site.keyClass != nullptr ? site.keyClass == cls : site.key == this && site.game == asmMachine::RunningGame)) {
      asmMachine::CheckPendingQuit();
      asmMachine::SetStableCallName(name);
      NameTrie<asmMethod>* entry = static_cast<NameTrie<asmMethod>*>(site.found);
      int common = site.number;
      if (entry == nullptr && common < 0) return;  // no method: not an error
      // The method may switch tracing on.
      RunHeld(entry, common, name, name, true);
      return;
    }
  }
  asmMachine::AnnounceCallSite(name, siteCache);
  CallMethod(name);
}

void asmClassObj::RunFound(NameTrie<asmMethod>* entry, int common, const char* methodName, bool stableName) {
  // The name may live in a buffer the method changes, and the method may switch level 4 on
  // ("setdebugstate"): the trace after it prints a copy taken now, which fits the small
  // area or is copied into a string.
  char shortName[128];
  std::string longName;
  const char* tracedName;
  size_t nameLength = std::strlen(methodName);
  if (nameLength < sizeof shortName) {
    std::memcpy(shortName, methodName, nameLength + 1);
    tracedName = shortName;
  } else {
    longName = methodName;
    tracedName = longName.c_str();
  }
  RunHeld(entry, common, methodName, tracedName, stableName);
}

void asmClassObj::RunScriptBody(asmMethod* body, const char* methodName, bool stableName) {
  asmClassObj* savedActive = asmMachine::ActiveObject;
  int savedBase = asmMachine::LocalsBase;
  int savedFrame = asmMachine::FrameSize;
  asmMachine::ActiveObject = this;
  asmMachine::LocalsBase += asmMachine::FrameSize;
  asmMachine::EnterMethod(methodName, stableName);
  body->Run();
  asmMachine::LeaveMethod();
  asmMachine::ActiveObject = savedActive;
  asmMachine::LocalsBase = savedBase;
  asmMachine::FrameSize = savedFrame;
}

void asmClassObj::RunCommonMethod(int number) {
  switch (number) {
    case COMMON_GETNAME:
      PushName();
      break;
    case COMMON_ADDMETHOD: {
      xqString methodName(PopArgString());
      xqString newName(PopArgString());
      AddMethod(newName.GetText(), methodName.GetText());
      break;
    }
    case COMMON_GETIDOBJ:
      PushArg(GetId());
      break;
    case COMMON_ADDTOGAMEVARS: {
      xqString entryName(PopArgString());
      if (asmMachine::RunningGame == nullptr) ScriptError("addtogamevars not within game:", entryName.GetText());
      AddToGameVars(entryName.GetText());
      break;
    }
    case COMMON_GETBUILDERNAME:
      PushArg(builder != nullptr ? NameOrNull(builder->GetName()) : "null");
      break;
    case COMMON_GETFULLNAME: {
      char* fullName = GetFullName();
      PushArg(fullName);
      delete[] fullName;
      break;
    }
    case COMMON_BUILDFULLNAME: {
      char* fullName = GetFullName();
      if (asmMachine::RunningGame == nullptr) {
        xqString shown(fullName);
        delete[] fullName;
        ScriptError("buildfullname not within game:", shown.GetText());
      }
      AddToGameVars(fullName);
      delete[] fullName;
      break;
    }
    case COMMON_SETNAME: {
      xqString newName(PopArgString());
      SetName(newName.GetText());
      break;
    }
    case COMMON_PRINTVARS:
      // Every object has a variable table, an empty one until its first variable.
      if (NameTrie<asmClassObj>* vars = VarsOrNull()) vars->DumpEntries();
      break;
    case COMMON_PRINTMETHODS:
      if (cls != nullptr) cls->DumpMethods();
      if (asmClass* added = GetAddedMethods()) added->GetMethods()->DumpEntries();
      break;
    case COMMON_HASVAR: {
      const char* varName = PopArgString();
      const NameTrie<asmClassObj>* vars = VarsOrNull();
      const NameTrie<asmClassObj>* entry = vars != nullptr ? vars->Find(varName, 0) : nullptr;
      PushArg(entry != nullptr && entry->payload != nullptr ? 1 : 0);
      break;
    }
    case COMMON_GETTYPE:
      PushArg(cls != nullptr && cls->GetName() != nullptr ? cls->GetName() : "");
      break;
    case COMMON_METHODNAME:
      PushArg(asmMachine::CurrentMethodName());
      break;
    case COMMON_HASMET:
      PushArg(FindInClass(cls, PopArgString()) != nullptr ? 1 : 0);
      break;
    case COMMON_HASADDEDMET: {
      const char* methodName = PopArgString();
      asmClass* added = GetAddedMethods();
      PushArg(added != nullptr && IsScriptMethod(added->FindMethod(methodName)) ? 1 : 0);
      break;
    }
    default:
      std::printf("txobjmets unknown method!\n");
      break;
  }
}

void asmClassObj::AddMethod(const char* newName, const char* methodName) {
  if (newName == nullptr || newName[0] == 0 || withdrawn) return;
  // Found as the interpreter finds methods: active object, running game, global module.
  asmInterpreter* interpreter = asmInterpreter::Current;
  NameTrie<asmMethod>* found = interpreter != nullptr ? interpreter->FindMethod(methodName) : nullptr;
  if (!IsScriptMethod(found)) return;
  asmClass*& added = GetExtras().addedMethods;
  if (added == nullptr) added = new asmClass();
  // NewMethod makes the entry (replacing an earlier binding); the entry then shares the body.
  delete added->NewMethod(newName);
  NameTrie<asmMethod>* entry = added->LastCreated();
  entry->payload = found->payload;
  entry->value = METHOD_SCRIPT;
  entry->owns = false;
  asmMachine::NamesChanged();

  if (txobjevents == nullptr) return;
  const NameTrie<int>* event = txobjevents->Find(newName, 0);
  if (event == nullptr || event->value < 0 || event->value >= EVENT_COUNT) return;
  eventBits = static_cast<unsigned short>(eventBits | (1u << event->value));
}

void asmClassObj::AddToGameVars(const char* entryName) {
  // Without a running game there is no game variable table to enter the object in.
  asmClassObj* game = asmMachine::RunningGame;
  if (game == nullptr || entryName == nullptr || entryName[0] == 0 || withdrawn) return;
  NameTrie<asmClassObj>* gameVars = game->VarsOrNull();
  NameTrie<asmClassObj>* entry = gameVars != nullptr ? gameVars->Find(entryName, 0) : nullptr;
  if (entry != nullptr && entry->payload != nullptr) FatalMessage("there's already declared object %s\n", entryName);
  AddReferenceIn(game, entryName);
}

char* asmClassObj::GetFullName() const {
  std::vector<const asmClassObj*> chain;
  for (const asmClassObj* at = this; at != nullptr && chain.size() < 100000; at = at->builder) chain.push_back(at);
  xqString fullName("");
  for (size_t i = chain.size(); i-- > 0;) {
    if (chain[i]->GetName() != nullptr) fullName.Append(chain[i]->GetName());
  }
  char* copy = new char[fullName.GetLength() + 1];
  std::memcpy(copy, fullName.GetText(), fullName.GetLength() + 1);
  return copy;
}

void asmClassObj::AddReferenceIn(asmClassObj* holder, const char* entryName) {
  if (holder == nullptr || withdrawn) return;
  NameTrie<asmClassObj>* entry = holder->GetVars()->Add(entryName);
  if (entry == nullptr || entry->payload != nullptr) return;
  entry->payload = this;
  entry->owns = false;
  asmMachine::NamesChanged();
  References()[entry] = {holder, this};
  holder->LinksOf().insert(entry);
  LinksOf().insert(entry);
}

std::unordered_set<NameTrie<asmClassObj>*>& asmClassObj::LinksOf() {
  std::unordered_set<NameTrie<asmClassObj>*>*& links = GetExtras().links;
  if (links == nullptr) links = new std::unordered_set<NameTrie<asmClassObj>*>();
  return *links;
}

bool asmClassObj::HasLinks() const { return extras != nullptr && extras->links != nullptr && !extras->links->empty(); }

void asmClassObj::Unlink(NameTrie<asmClassObj>* entry, bool emptyEntry) {
  std::unordered_map<NameTrie<asmClassObj>*, Reference>& references = References();
  auto found = references.find(entry);
  if (found == references.end()) return;
  asmClassObj* holder = found->second.holder;
  asmClassObj* target = found->second.target;
  references.erase(found);
  if (emptyEntry) {
    entry->payload = nullptr;
    entry->owns = true;
  }
  holder->ForgetOwnSlots();
  holder->extras->links->erase(entry);
  target->extras->links->erase(entry);
}

void asmClassObj::DropReference(NameTrie<asmClassObj>* entry) {
  if (entry == nullptr || entry->owns) return;
  asmMachine::NamesChanged();
  Unlink(entry, false);
}

void asmClassObj::ForgetReferences() {
  // Taken out first: unlinking changes this object's set.
  std::vector<NameTrie<asmClassObj>*> entries(extras->links->begin(), extras->links->end());
  std::unordered_map<NameTrie<asmClassObj>*, Reference>& references = References();
  for (NameTrie<asmClassObj>* entry : entries) {
    auto found = references.find(entry);
    if (found == references.end()) continue;
    // Another holder's table outlives this object: its entry no longer names anything.
    // This object's own table dies with it, and its entries with it.
    const bool heldElsewhere = found->second.target == this && found->second.holder != this;
    Unlink(entry, heldElsewhere);
  }
}

void asmClassObj::ForgetNamesOf() {
  if (!HasLinks()) return;
  std::vector<NameTrie<asmClassObj>*> entries(extras->links->begin(), extras->links->end());
  std::unordered_map<NameTrie<asmClassObj>*, Reference>& references = References();
  for (NameTrie<asmClassObj>* entry : entries) {
    auto found = references.find(entry);
    if (found == references.end()) continue;
    if (found->second.target == this && found->second.holder != this) Unlink(entry, true);
  }
  asmMachine::NamesChanged();
}

void asmClassObj::Withdraw(bool emptied) {
  // The object and everything it owns, without recursion (ownership chains may be long); an
  // object that owns nothing needs no work list. What a withdrawn object owns is withdrawn
  // already (with it, or when it was made), and needs walking again only to be emptied.
  std::vector<asmClassObj*> pending;
  for (asmClassObj* object = this;;) {
    const bool leaving = !object->withdrawn;
    if (leaving) {
      object->withdrawn = true;
      object->eventBits = 0;
      object->ForgetNamesOf();
      object->LeaveWorld();
    }
    if (emptied) object->ReleaseContents();
    if (leaving || emptied) {
      if (NameTrie<asmClassObj>* vars = object->VarsOrNull()) {
        vars->ForEachNode([&](NameTrie<asmClassObj>* entry) {
          if (entry->owns && entry->payload != nullptr) pending.push_back(entry->payload);
        });
      }
    }
    if (pending.empty()) break;
    object = pending.back();
    pending.pop_back();
  }
  asmMachine::NamesChanged();
}

void asmClassObj::InitTables() {
  FreeTables();
  asmMachine::NamesChanged();
  txobjevents = new NameTrie<int>();
  for (int i = 0; i < EVENT_COUNT; i++) RegisterName(txobjevents, kEventNames[i], i);
  txobjmets = new NameTrie<int>();
  for (int i = 0; i < COMMON_COUNT; i++) RegisterName(txobjmets, kCommonNames[i], i);
}

void asmClassObj::FreeTables() {
  asmMachine::NamesChanged();
  delete txobjevents;
  txobjevents = nullptr;
  delete txobjmets;
  txobjmets = nullptr;
}
