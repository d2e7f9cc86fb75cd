// The root of every object a script can name: script values, engine objects, the built-in
// objects and the plain objects made from script classes, modules and games.
// An object answers the methods of its class descriptor, the fifteen common methods, the
// methods bound to it alone ("addmethod"), and script methods of its builder, of the running
// game and of the global module (CallMethod gives the order).
#ifndef RUV_SCRIPT_ASMCLASSOBJ_H
#define RUV_SCRIPT_ASMCLASSOBJ_H

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "foundation/NameTrie.h"
#include "foundation/ShortText.h"
#include "foundation/xqString.h"

class asmClass;
class asmMethod;
class asmVar;

// Event numbers: the flag an engine object tests (HasEvent) before it calls the event's
// script method by name.
enum asmEvent {
  EVENT_ONSTART = 0,
  EVENT_ONSETFRAME = 1,
  EVENT_ONENDFRAME = 2,
  EVENT_ONTICK = 3,
  EVENT_ONFINISH = 4,
  EVENT_ONCLICK = 5,
  EVENT_ONMOVEON = 6,
  EVENT_ONMOVEOFF = 7,
  EVENT_ONREL = 8,
  EVENT_ONVISIT = 9,
  EVENT_COUNT = 10
};

class asmClassObj {
 public:
  explicit asmClassObj(asmClass* cls);
  asmClassObj(const asmClassObj&) = delete;
  asmClassObj& operator=(const asmClassObj&) = delete;

  virtual void SetName(const char* name);
  // Call by name: own class, common methods, added methods, builder, running game, global
  // module. A missing method is not an error.
  virtual void CallMethod(const char* name);
  // The same from a call instruction whose method name lives as long as the compiled code:
  // siteCache is where the instruction keeps the number of the cache remembering what the
  // name was found to be. When the cache holds for this object and nothing is traced, the
  // method found runs at once; otherwise as CallMethod.
  void CallAtSite(const char* name, uint32_t* siteCache);
  // Runs built-in method number index; empty here, overridden by every built-in class.
  virtual void CallBuiltIn(int index);
  // What a deleted object does to leave the world at once (Withdraw): an engine object leaves
  // the scene's lists and falls silent. Nothing here. Links to other objects are cut by the
  // destructor, at the release: an operation still running may rely on them.
  virtual void LeaveWorld() {}
  // What a deleted object that must wait for its release (asmMachine::Dispose) lets go of at
  // once: its heavy memory (pixels, sound samples, contents, renders). What is left is an
  // empty object of its kind, which every operation still running on it handles as it handles
  // one that never had any. Nothing here.
  virtual void ReleaseContents() {}
  virtual ~asmClassObj();

  const char* GetName() const { return name.Get(); }
  // This object's variables; an object that never had one gets its (empty) table now.
  NameTrie<asmClassObj>* GetVars() const;
  // The same, or null while the object has no variable table (lookups that must not make one).
  NameTrie<asmClassObj>* VarsOrNull() const { return extras != nullptr ? extras->vars : nullptr; }
  asmClass* GetClass() const { return cls; }
  // Replaces the class descriptor (the "clparent" instruction swaps it for one call).
  void ReplaceClass(asmClass* descriptor);
  asmClassObj* GetBuilder() const { return builder; }
  void SetBuilder(asmClassObj* obj);
  // The script's id: the serial number, counted in an int that wraps.
  int GetId() const { return static_cast<int>(static_cast<uint32_t>(serial)); }
  // The number of objects made in the process before this one (asmMachine::ObjectsMade).
  uint64_t Serial() const { return serial; }
  asmClass* GetAddedMethods() const { return extras != nullptr ? extras->addedMethods : nullptr; }

  // The value behind this object, or null for an object that is not a value (an image, a
  // timer, a plain script object). No virtual call.
  asmVar* AsValue() const;
  bool IsValue() const { return isValue; }

  // Nonzero when a script method was bound to the event number with "addmethod"; 0 for a
  // deleted object.
  int HasEvent(int event) const;
  void PushName() const;

  // The lookups of the call by name; each returns the method-table entry or null.
  NameTrie<asmMethod>* FindMethod(const char* methodName) const;
  NameTrie<asmMethod>* FindBuilderMethod(const char* methodName) const;
  NameTrie<asmMethod>* FindGameMethod(const char* methodName) const;

  // Binds the script method methodName (found as the interpreter finds methods: active
  // object, running game, global module) to this object under newName. Nothing for a deleted
  // object.
  void AddMethod(const char* newName, const char* methodName);
  // Enters this object in the running game's variables as a reference; nothing without a
  // running game (the script methods "addtogamevars" and "buildfullname" refuse that case) and
  // nothing for a deleted object.
  void AddToGameVars(const char* entryName);
  // Names along the builder chain, outermost first, without separator; caller frees (delete[]).
  char* GetFullName() const;

  // Enters this object under entryName in the variables of holder as a reference (owns flag
  // clear). The entry is emptied when this object dies first; the link is dropped when the
  // holder dies first, so a reference never names a dead object. A deleted object is never
  // named again: nothing then.
  void AddReferenceIn(asmClassObj* holder, const char* entryName);
  // Forgets the reference link of a reference entry before the entry is emptied or reused
  // (the "delete" instruction on a reference). Does nothing for an owning entry.
  static void DropReference(NameTrie<asmClassObj>* entry);
  // Empties every reference entry of another object that names this one: a deleted object
  // whose freeing waits is no longer found by any name.
  void ForgetNamesOf();

  // Takes this object and every object it owns out of the world, once, when a script deletes
  // it (asmMachine::Dispose): no reference names them, they raise no event any more, and each
  // leaves whatever the engine walks (LeaveWorld). emptied: they must wait to be freed, and
  // each lets go of its heavy memory now (ReleaseContents); an operation still running on one
  // of them finishes on live memory, and whatever it still does is seen by nobody. A
  // withdrawn object can't be named, bound to events or linked again.
  void Withdraw(bool emptied = false);
  bool IsWithdrawn() const { return withdrawn; }
  // A deleted object that this one built waits to be freed: this one's death tells the machine.
  void MarkBuilderOfWaiting() { builderOfWaiting = true; }

  // This object's own variable that slot names in slotClass (the class this object had when
  // it remembered it, RememberOwnSlot), or null when it remembers none.
  asmClassObj* OwnSlot(const asmClass* slotClass, int slot) const {
    if (extras == nullptr || extras->slotClass != slotClass) return nullptr;
    if (static_cast<unsigned>(slot) >= extras->slotCount) return nullptr;
    return extras->slots[static_cast<unsigned>(slot)];
  }
  // Remembers variable, held by this object's own variable table, under slot of slotClass;
  // slots of another class are forgotten first. Whatever takes an object out of this
  // object's variables forgets them all (ForgetOwnSlots).
  void RememberOwnSlot(const asmClass* slotClass, int slot, asmClassObj* variable);
  void ForgetOwnSlots() {
    if (extras != nullptr) extras->slotClass = nullptr;
  }

  // Forgets what script code gave this object: deletes what its variables own (references
  // are dropped), its added methods and event flags. For objects that outlive a script run
  // (the values of the stack, local and register slots).
  void ReleaseScriptState();

  // A text area of this object's own for results that must stay valid until its next use
  // (the printed number of a value's GetString).
  xqString& ScratchText();

  // Event and common-method tables, built at every script start and deleted at its end.
  static void InitTables();
  static void FreeTables();
  static NameTrie<int>* EventTable() { return txobjevents; }
  static NameTrie<int>* CommonMethodTable() { return txobjmets; }
  // The id the next object gets (the process-wide counter, never reset).
  static int NextId();

 private:
  // What not every object needs: variables, bound methods, reference links, a scratch text.
  struct Extras {
    NameTrie<asmClassObj>* vars = nullptr;  // owned; null until the first variable
    asmClass* addedMethods = nullptr;  // owned; null until the first "addmethod"
    // owned; null until the first: the entries of reference links naming this object or
    // held in vars
    std::unordered_set<NameTrie<asmClassObj>*>* links = nullptr;
    xqString scratch;
    // Variables of vars by the slot numbers of slotClass (null: not remembered); they hold
    // while slotClass is set. The first few lie here, the others in a block of their own.
    const asmClass* slotClass = nullptr;
    asmClassObj** slots = inlineSlots;
    unsigned slotCount = 0;  // slots that may be read
    unsigned slotRoom = kInlineSlots;
    static const unsigned kInlineSlots = 8;
    asmClassObj* inlineSlots[kInlineSlots];
    ~Extras() {
      if (slots != inlineSlots) delete[] slots;
    }
  };
  Extras& GetExtras() const;

  void RunCommonMethod(int number);
  void RunScriptBody(asmMethod* body, const char* methodName, bool stableName);
  // Runs what a call by name found under a name that may change while it runs (the trace
  // of level 4 shows a copy of it).
  void RunFound(NameTrie<asmMethod>* entry, int common, const char* methodName, bool stableName);
  // Runs what a call found with this object held in use; level 4 traces it as tracedName.
  void RunHeld(NameTrie<asmMethod>* entry, int common, const char* methodName, const char* tracedName,
               bool stableName);
  // What a call by name finds: a method-table entry, or the number of a common method
  // (-1 for none); nothing found is (null, -1). byClass: found in the class's own table or
  // among the common methods, so the same for every object of the class.
  NameTrie<asmMethod>* ResolveCall(const char* methodName, int& common, bool& byClass) const;
  void ForgetReferences();
  std::unordered_set<NameTrie<asmClassObj>*>& LinksOf();
  bool HasLinks() const;
  // Drops the reference link of entry; emptyEntry: the entry names nothing any more.
  static void Unlink(NameTrie<asmClassObj>* entry, bool emptyEntry);

  asmClass* cls;                          // not owned
  asmClassObj* builder;                   // not owned
  mutable Extras* extras;                 // owned; null until needed
  ShortText name;                         // absent until assigned
  uint64_t serial;                        // asmMachine::ObjectsMade when it was made
  unsigned short eventBits;               // bit n: a method is bound to event n
  bool withdrawn = false;                 // deleted: out of the world, waiting for release
  bool builderOfWaiting = false;          // built a deleted object that waits (ever)

  static NameTrie<int>* txobjevents;
  static NameTrie<int>* txobjmets;

 protected:
  // Set by asmVar's constructor: lets AsValue answer without a virtual call.
  bool isValue = false;
};

#endif
