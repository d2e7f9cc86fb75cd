/*
 * Checks the script object model. It covers where a call by name finds its body, which object is
 * active while that body runs, the common methods, event bindings, entries in the running game's
 * variables, and deletion that withdraws an object at once but frees it only when no running call
 * can still hold it. Method bodies push a marker and may then call a method on the active object,
 * so the text left on the stack shows which body ran and which object was active. ObjectModel sets
 * a global class and object over the fresh machine, and clears them before the base teardown frees
 * the descriptors.
 */
#include "script/asmClassObj.h"

#include <string>

#include "script/BuiltinSupport.h"
#include "script/ScriptMachineKit.h"
#include "script/asmClass.h"
#include "script/asmInstruction.h"
#include "script/asmInterpreter.h"
#include "script/asmMethod.h"
#include "support/ChildRun.h"

namespace {

// "push number"
asmInstruction Push(int number) {
  asmInstruction in;
  in.opcode = OP_PUSH;
  in.operand1.kind = OPERAND_INT;
  in.operand1.intValue = number;
  return in;
}

// "cthis name": calls name on the active object (the running interpreter keeps the name
// with its compiled texts).
asmInstruction CallThis(const char* name) {
  asmInstruction in;
  in.opcode = OP_CTHIS;
  // The operand is parsed through asmInterpreter::Current, so bodies can only be built while a
  // current interpreter exists, as during an ObjectModel test, which holds one.
  asmInterpreter::Current->ParseOperand(name, &in.operand1);
  return in;
}

// A script method of cls whose body pushes marker (and, when given, calls probe on the
// active object afterwards).
void Method(asmClass& cls, const char* name, int marker, const char* probe = nullptr) {
  asmMethod* body = cls.NewMethod(name);
  body->AddInstruction(Push(marker));
  if (probe != nullptr) body->AddInstruction(CallThis(probe));
}

// An engine object with built-in methods: records how it was run.
class Gadget : public asmClassObj {
 public:
  explicit Gadget(asmClass* cls) : asmClassObj(cls) {}
  // Pushes 1000 + index so the result shows which built-in ran (index 3 leaves "1003"), and
  // records the active object to show whether the call changed it.
  void CallBuiltIn(int index) override {
    lastIndex = index;
    activeDuringCall = asmMachine::ActiveObject;
    PushArg(1000 + index);
  }
  int lastIndex = -1;
  asmClassObj* activeDuringCall = nullptr;
};

class ObjectModel : public ScriptMachineTest {
 protected:
  void SetUp() override {
    ScriptMachineTest::SetUp();
    globalClass.SetName("global");
    Method(globalClass, "init", 100);
    Method(globalClass, "helper", 200);
    asmMachine::GlobalClass = &globalClass;
    globalObject.SetName("global");
    asmMachine::GlobalObject = &globalObject;
  }
  void TearDown() override {
    asmMachine::GlobalClass = nullptr;
    asmMachine::GlobalObject = nullptr;
    ScriptMachineTest::TearDown();
  }

  // Calls name on obj, which pops argCount pushed arguments; returns what it left on the
  // stack as text ("" when nothing).
  std::string Call(asmClassObj& obj, const char* name, int argCount = 0) {
    // This is the stack index once the callee has popped its arguments: one argument pushed on an
    // empty stack puts StackIndex at 0, so before = 0 - 1 = -1 and everything above it is a
    // result.
    int before = asmMachine::StackIndex - argCount;
    obj.CallMethod(name);
    std::string pushed;
    // Pops from the top and puts each value in front of the text so far, so results read in push
    // order: 5 then "made" give "5 made".
    while (asmMachine::StackIndex > before) {
      pushed = std::string(Top().GetString()) + (pushed.empty() ? "" : " " + pushed);
      asmMachine::StackIndex--;
    }
    return pushed;
  }

  asmInterpreter interpreter;  // runs the instructions of the bodies
  asmClass globalClass;
  // Declared after globalClass, so its initializer gets a class that is already constructed.
  asmClassObj globalObject{&globalClass};
};

// Each expectation sets two places against each other: a class script method beats a common
// method, common methods beat the running game's, the builder beats the game, a built-in of the
// class beats an added binding, and an added binding beats the builder.
TEST_F(ObjectModel, LookupOrderOfACallByName) {
  asmClass heroClass;
  heroClass.SetName("hero");
  Method(heroClass, "getname", 1);  // a class method wins over the common one
  RegisterMethod(heroClass.GetMethods(), "jump", 3);
  asmClass gameClass;
  Method(gameClass, "who", 4);
  Method(gameClass, "getidobj", 4);
  Method(gameClass, "jump", 4);
  asmClass builderClass;
  Method(builderClass, "who", 3);
  Method(builderClass, "bound", 7);

  asmClassObj game(&gameClass);
  asmClassObj builder(&builderClass);
  Gadget hero(&heroClass);
  hero.SetName("h");
  hero.SetBuilder(&builder);
  asmMachine::RunningGame = &game;

  EXPECT_EQ(Call(hero, "getname"), "1");
  EXPECT_EQ(Call(hero, "getidobj"), std::to_string(hero.GetId())) << "common methods before the game's";
  EXPECT_EQ(Call(hero, "who"), "3") << "the builder before the running game";
  EXPECT_EQ(Call(hero, "helper"), "200") << "global methods answer every object";
  EXPECT_EQ(Call(hero, "nothing"), "") << "a missing method is no error";

  // AddMethod looks up the body it binds through the active object; here that is the builder,
  // whose class has "bound".
  asmMachine::ActiveObject = &builder;
  hero.AddMethod("jump", "bound");
  hero.AddMethod("who", "bound");
  EXPECT_EQ(Call(hero, "jump"), "1003") << "a built-in index of the class wins over an added method";
  EXPECT_EQ(hero.lastIndex, 3);
  EXPECT_EQ(Call(hero, "who"), "7") << "added methods before the builder";
  hero.SetBuilder(nullptr);
  asmClassObj plain(&heroClass);
  // plain has the hero class but no builder and no binding, so "who" comes from the running game's
  // class; with no game, nothing answers.
  EXPECT_EQ(Call(plain, "who"), "4") << "without builder or binding: the running game";
  asmMachine::RunningGame = nullptr;
  EXPECT_EQ(Call(plain, "who"), "");
}

// The builder's body runs with the made object active, so its trailing getname gives "made" and
// methodname gives the running script method; afterwards the caller's active object, LocalsBase
// and FrameSize are all restored.
TEST_F(ObjectModel, ScriptBodyRunsWithTheCalledObjectActive) {
  asmClass builderClass;
  Method(builderClass, "greet", 5, "getname");
  Method(builderClass, "which", 6, "methodname");
  asmClassObj builder(&builderClass);
  builder.SetName("maker");
  asmClassObj made(nullptr);
  made.SetName("made");
  made.SetBuilder(&builder);

  asmClassObj caller(nullptr);
  asmMachine::ActiveObject = &caller;
  // Non-zero values, so a call that left them changed would show.
  asmMachine::LocalsBase = 10;
  asmMachine::FrameSize = 3;
  EXPECT_EQ(Call(made, "greet"), "5 made") << "the builder's body runs with the made object active";
  EXPECT_EQ(Call(made, "which"), "6 which");
  EXPECT_EQ(asmMachine::ActiveObject, &caller);
  EXPECT_EQ(asmMachine::LocalsBase, 10);
  EXPECT_EQ(asmMachine::FrameSize, 3);
  EXPECT_STREQ(asmMachine::CurrentMethodName(), "") << "no method runs any more";
  EXPECT_EQ(asmMachine::CallCount(), 0);

  Gadget gadget(nullptr);
  RegisterMethod(builderClass.GetMethods(), "tool", 2);
  asmClassObj user(&builderClass);
  asmClass gadgetClass;
  // A built-in registered with index 9 leaves "1009" and finds the caller still active.
  RegisterMethod(gadgetClass.GetMethods(), "spin", 9);
  Gadget spinner(&gadgetClass);
  EXPECT_EQ(Call(spinner, "spin"), "1009");
  EXPECT_EQ(spinner.activeDuringCall, &caller) << "a built-in does not change the active object";
}

// init is looked up only in the object's own class: bare's builder and the running game both have
// one, yet nothing runs, while helper still reaches the global class.
TEST_F(ObjectModel, InitIsOnlyTheObjectsOwn) {
  asmClass gameClass;
  Method(gameClass, "init", 4);
  asmClassObj game(&gameClass);
  asmMachine::RunningGame = &game;
  asmClass builderClass;
  Method(builderClass, "init", 3);
  asmClassObj builder(&builderClass);
  asmClass bareClass;
  asmClassObj bare(&bareClass);
  bare.SetBuilder(&builder);

  EXPECT_EQ(Call(bare, "init"), "") << "no builder's, game's or top-level init for an object without one";
  EXPECT_EQ(Call(globalObject, "init"), "100") << "the global object runs the top-level code";
  EXPECT_EQ(Call(bare, "helper"), "200");
  EXPECT_EQ(Call(builder, "init"), "3");
}

TEST_F(ObjectModel, CommonMethods) {
  asmClass cls;
  cls.SetName("img");
  RegisterMethod(cls.GetMethods(), "setpos", 0);
  asmClassObj outer(&cls);
  outer.SetName("a");
  asmClassObj inner(&cls);
  inner.SetName("b");
  inner.SetBuilder(&outer);
  asmClass nameless;
  asmClassObj engine(&nameless);
  // The variable is entered by hand in outer's table only; inner shares the class but not the
  // table, so hasvar answers 1 for outer and 0 for inner.
  asmVarInt* owned = new asmVarInt(nullptr, "n");
  NameTrie<asmClassObj>* entry = outer.GetVars()->Add("n");
  entry->payload = owned;

  EXPECT_EQ(Call(inner, "getname"), "b");
  EXPECT_EQ(Call(outer, "getbuildername"), "null");
  EXPECT_EQ(Call(inner, "getbuildername"), "a");
  // The full name puts the builder's name before the object's own: "a" + "b" gives "ab".
  EXPECT_EQ(Call(inner, "getfullname"), "ab");
  EXPECT_EQ(Call(inner, "gettype"), "img");
  // gettype gives the class's name, which is empty for a class that was never named.
  EXPECT_EQ(Call(engine, "gettype"), "");
  EXPECT_EQ(Call(inner, "methodname"), "") << "before any script method";
  PushArg("n");
  EXPECT_EQ(Call(outer, "hasvar", 1), "1");
  PushArg("n");
  EXPECT_EQ(Call(inner, "hasvar", 1), "0");
  PushArg("setpos");
  EXPECT_EQ(Call(inner, "hasmet", 1), "1");
  PushArg("setp");
  // "setp" is an inner node on the way to "setpos" but holds no method.
  EXPECT_EQ(Call(inner, "hasmet", 1), "0") << "an inner node of the table is no method";
  PushArg("renamed");
  EXPECT_EQ(Call(inner, "setname", 1), "");
  EXPECT_STREQ(inner.GetName(), "renamed");

  // printvars and printmethods write to the output, so they run in a child whose output is
  // compared.
  ruvtest::ChildResult printed = ruvtest::RunInChild([&] {
    outer.CallMethod("printvars");
    outer.CallMethod("printmethods");
  });
  EXPECT_EQ(printed.out, "n\nsetpos\n");
}

// Names of every length, kept in the object or beside it; an object without variables
// answers like one with an empty table.
TEST_F(ObjectModel, NamesAndEmptyVariableTables) {
  asmClassObj obj(nullptr);
  EXPECT_EQ(obj.GetName(), nullptr) << "absent until assigned";
  EXPECT_EQ(Call(obj, "getname"), "");
  // Each name, the empty one included, must come back unchanged and non-null from both GetName and
  // getname; setting a null name makes it absent again.
  const std::string names[] = {"", "a", std::string(22, 'b'), std::string(23, 'c'),
                               std::string(300, 'd'), "x"};
  for (const std::string& name : names) {
    obj.SetName(name.c_str());
    ASSERT_NE(obj.GetName(), nullptr) << name;
    EXPECT_EQ(obj.GetName(), name);
    EXPECT_EQ(Call(obj, "getname"), name);
  }
  obj.SetName(nullptr);
  EXPECT_EQ(obj.GetName(), nullptr);

  // The table is made only when needed; until then hasvar and printvars answer as for an empty
  // table (printvars prints nothing and exits with 0), and GetVars still returns a table.
  EXPECT_EQ(obj.VarsOrNull(), nullptr) << "no table until the first variable";
  PushArg("n");
  EXPECT_EQ(Call(obj, "hasvar", 1), "0");
  ruvtest::ChildResult printed = ruvtest::RunInChild([&] { obj.CallMethod("printvars"); });
  EXPECT_EQ(printed.out, "");
  EXPECT_EQ(printed.exitCode, 0);
  EXPECT_NE(obj.GetVars(), nullptr);
  EXPECT_EQ(obj.GetVars()->Find("n"), nullptr);
}

TEST_F(ObjectModel, AddMethodBindsAScriptMethodAndSetsEventFlags) {
  asmClass moduleClass;
  Method(moduleClass, "pressed", 8, "getname");
  Method(moduleClass, "other", 9);
  RegisterMethod(moduleClass.GetMethods(), "native", 1);
  asmClassObj module(&moduleClass);
  asmMachine::ActiveObject = &module;
  asmClassObj button(nullptr);
  button.SetName("btn");

  // Binding to a name the active object's class lacks, or to one that is only a built-in there,
  // binds nothing and sets no event flag.
  button.AddMethod("onclick", "missing");
  button.AddMethod("onrel", "native");
  EXPECT_EQ(button.GetAddedMethods(), nullptr) << "nothing bound, no flag";
  EXPECT_EQ(button.HasEvent(EVENT_ONCLICK), 0);
  EXPECT_EQ(button.HasEvent(EVENT_ONREL), 0);

  // addmethod pops two arguments: the body's name from the top, then the event's name.
  PushArg("onclick");
  PushArg("pressed");
  button.CallMethod("addmethod");
  EXPECT_NE(button.HasEvent(EVENT_ONCLICK), 0);
  EXPECT_EQ(button.HasEvent(EVENT_ONFINISH), 0);
  EXPECT_EQ(Call(button, "onclick"), "8 btn") << "the bound body runs with the button active";
  button.AddMethod("onclick", "other");
  EXPECT_EQ(Call(button, "onclick"), "9") << "a new binding replaces the old one";
  EXPECT_NE(button.HasEvent(EVENT_ONCLICK), 0);
  PushArg("onclick");
  // hasaddedmet looks up the event name, not the name of the bound body.
  EXPECT_EQ(Call(button, "hasaddedmet", 1), "1");
  PushArg("other");
  EXPECT_EQ(Call(button, "hasaddedmet", 1), "0");

  asmMachine::ActiveObject = nullptr;
  // With no active object, the body is found in the global class.
  button.AddMethod("tick", "helper");
  EXPECT_EQ(Call(button, "tick"), "200") << "global methods can be bound too";
}

TEST_F(ObjectModel, GameVariablesHoldReferencesThatNeverDangle) {
  asmClassObj* game = new asmClassObj(nullptr);
  game->SetName("g");
  asmMachine::RunningGame = game;
  asmClassObj* hero = new asmClassObj(nullptr);
  hero->SetName("hero");
  // The running game's table gets an entry that refers to hero without owning it.
  hero->AddToGameVars("h");
  NameTrie<asmClassObj>* entry = game->GetVars()->Find("h");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->payload, hero);
  EXPECT_FALSE(entry->owns);

  // A second entry under the same name ends the process; the method part of the place lines is
  // empty because no method was entered.
  ruvtest::ChildResult twice = ruvtest::RunInChild([&] { hero->AddToGameVars("h"); });
  EXPECT_EQ(twice.exitCode, 1);
  // A game runs: the place comes first (no active object, no method here).
  EXPECT_EQ(twice.out, "\ngame : g\nclass : null\nmethod:  within \nthere's already declared object h\n");

  // Deleting hero empties the game's entry rather than leaving it pointing at the freed object.
  delete hero;
  EXPECT_EQ(entry->payload, nullptr) << "the reference is emptied when the object dies";

  asmClassObj* survivor = new asmClassObj(nullptr);
  survivor->SetName("s");
  PushArg("sv");
  survivor->CallMethod("addtogamevars");
  // The game refers to itself and is freed first; deleting survivor afterwards must not reach into
  // the game's freed table, where its "sv" entry was.
  game->AddReferenceIn(game, "g");
  asmMachine::RunningGame = nullptr;
  delete game;       // the game's table goes first...
  delete survivor;   // ...and the survivor must not touch it

  asmClassObj loner(nullptr);
  // Called from C++ with no running game, this does nothing; the same request from a script ends
  // the process, and buildfullname does the same with the object's name in the message.
  loner.AddToGameVars("x");  // no game runs: nothing to enter it in
  loner.SetName("lone");
  ruvtest::ChildResult script = ruvtest::RunInChild([&] {
    PushArg("x");
    loner.CallMethod("addtogamevars");
  });
  EXPECT_EQ(script.exitCode, 1);
  EXPECT_EQ(script.out, "\naddtogamevars not within game: x\n") << "a script asking for it is told why";
  ruvtest::ChildResult built = ruvtest::RunInChild([&] { loner.CallMethod("buildfullname"); });
  EXPECT_EQ(built.out, "\nbuildfullname not within game: lone\n");
}

// An engine object that counts how it leaves the world and when it dies.
class Tracked : public asmClassObj {
 public:
  // left counts LeaveWorld calls and died counts destructions, both held by the test so they
  // outlive the object; emptied counts ReleaseContents calls.
  Tracked(int& left, int& died) : asmClassObj(nullptr), left_(left), died_(died) {}
  ~Tracked() override { died_++; }
  void LeaveWorld() override { left_++; }
  void ReleaseContents() override { emptied++; }
  int emptied = 0;

 private:
  int& left_;
  int& died_;
};

// Enters made in owner's variables under name, as "new" does.
void Own(asmClassObj* owner, const char* name, asmClassObj* made) {
  // The owning entry plus the builder link are what make disposing owner take made with it.
  NameTrie<asmClassObj>* entry = owner->GetVars()->Add(name);
  entry->payload = made;
  entry->owns = true;
  made->SetBuilder(owner);
}

// Both objects exist before the handler's PushCall, so the engine may still hold them. Dispose
// withdraws both at once (left reaches 2, and the event flag and game entry are cleared), but
// frees neither until ReleaseDeleted runs with no call in use.
TEST_F(ObjectModel, ADeletedObjectLeavesAtOnceAndIsFreedOnlyAtASafePoint) {
  asmClassObj* game = new asmClassObj(nullptr);
  asmMachine::RunningGame = game;
  int left = 0, died = 0;
  Tracked* owner = new Tracked(left, died);
  Tracked* owned = new Tracked(left, died);
  Own(owner, "part", owned);
  owned->AddToGameVars("part");
  owned->AddMethod("onstart", "helper");
  ASSERT_EQ(owned->HasEvent(EVENT_ONSTART), 1);

  asmMachine::PushCall(game);  // a handler runs
  asmMachine::Dispose(owner);
  EXPECT_TRUE(owner->IsWithdrawn());
  EXPECT_TRUE(owned->IsWithdrawn()) << "what it owns leaves with it";
  EXPECT_EQ(left, 2);
  EXPECT_EQ(owned->HasEvent(EVENT_ONSTART), 0) << "no more events";
  EXPECT_EQ(game->GetVars()->Find("part")->payload, nullptr) << "no name finds it";
  asmMachine::ReleaseDeleted();
  EXPECT_EQ(died, 0) << "nothing is freed while anything is in use";
  asmMachine::PopCall();
  EXPECT_EQ(died, 0) << "nor when the call returns";
  asmMachine::ReleaseDeleted();
  EXPECT_EQ(died, 2);
  EXPECT_EQ(asmMachine::DisposedCount(), 0);

  Tracked* alone = new Tracked(left, died);
  // With no call on the chain, Dispose frees the object itself.
  asmMachine::Dispose(alone);
  EXPECT_EQ(died, 3) << "with nothing in use, the deletion is itself a safe point";
  asmMachine::RunningGame = nullptr;
  delete game;
}

// A disposed object that is still waiting to be freed takes no new game entries, references or
// event bindings; each attempt is ignored and the process goes on.
TEST_F(ObjectModel, ADeletedObjectIsNeitherNamedNorBoundAgain) {
  asmClassObj* game = new asmClassObj(nullptr);
  asmMachine::RunningGame = game;
  asmMachine::ActiveObject = game;
  int left = 0, died = 0;
  Tracked* owner = new Tracked(left, died);  // made before the handler: it waits
  asmMachine::PushCall(game);
  asmMachine::Dispose(owner);
  ASSERT_EQ(died, 0);
  // A method still running on it tries to name it and bind events to it.
  owner->AddToGameVars("ghost");
  owner->AddReferenceIn(game, "ghost2");
  owner->AddMethod("onstart", "helper");
  owner->AddMethod("other", "helper");
  EXPECT_EQ(game->GetVars()->Find("ghost"), nullptr);
  EXPECT_EQ(game->GetVars()->Find("ghost2"), nullptr);
  EXPECT_EQ(owner->HasEvent(EVENT_ONSTART), 0);
  EXPECT_EQ(owner->GetAddedMethods(), nullptr);
  asmMachine::PopCall();
  asmMachine::ReleaseDeleted();
  EXPECT_EQ(died, 1);
  asmMachine::ActiveObject = nullptr;
  asmMachine::RunningGame = nullptr;
  delete game;
}

// The call chain of a handler: everything made before it began may be held by the engine
// operation that raised it; what the handler makes is held only by the chain.
TEST_F(ObjectModel, ADeletedObjectIsFreedAtOnceWhenNothingInUseCanHoldIt) {
  int left = 0, died = 0;
  Tracked* older = new Tracked(left, died);
  asmMachine::PushCall(&globalObject);  // a handler runs
  Tracked* made = new Tracked(left, died);
  Tracked* part = new Tracked(left, died);
  Own(made, "part", part);
  asmMachine::Dispose(made);
  EXPECT_EQ(died, 2) << "made by the running handler and not in use: freed with what it owns at its delete";
  asmMachine::Dispose(older);
  EXPECT_EQ(died, 2) << "older than the handler: the operation that raised it may hold it";
  EXPECT_EQ(older->emptied, 1) << "its heavy memory goes at once";
  EXPECT_EQ(asmMachine::DisposedCount(), 1);
  asmMachine::ReleaseReturned();
  EXPECT_EQ(died, 2);
  asmMachine::PopCall();
  asmMachine::ReleaseReturned();
  EXPECT_EQ(died, 3) << "nothing in use";

  // A loop's method makes an object and calls a method of it that has it deleted.
  asmMachine::PushCall(&globalObject);
  // node has its own call on the chain, so it waits; it is freed only when the calls have returned
  // past its frame to the call that made it, where died reaches 4.
  Tracked* node = new Tracked(left, died);
  asmMachine::PushCall(node);
  asmMachine::PushCall(&globalObject);
  asmMachine::Dispose(node);
  EXPECT_EQ(died, 3) << "its method runs";
  EXPECT_EQ(node->emptied, 1);
  asmMachine::PopCall();
  asmMachine::ReleaseReturned();
  EXPECT_EQ(died, 3) << "back in its method, which still runs";
  asmMachine::PopCall();
  asmMachine::ReleaseReturned();
  EXPECT_EQ(died, 4) << "back in the loop that made it: freed, the loop's next round starts clean";
  asmMachine::PopCall();
  EXPECT_EQ(asmMachine::DisposedCount(), 0);
}

// Two hundred thousand objects, each owning the next; disposing the root withdraws even the last
// one, and ReleaseDeleted then frees them all, leaving DisposedCount at 0.
TEST_F(ObjectModel, ALongChainOfOwnersDiesWithoutRecursion) {
  // Deep enough to overflow the stack many times over if each destructor destroyed what it
  // owns from inside itself.
  asmClassObj* root = new asmClassObj(nullptr);
  asmClassObj* last = root;
  for (int i = 0; i < 200000; i++) {
    asmClassObj* next = new asmClassObj(nullptr);
    Own(last, "c", next);
    last = next;
  }
  asmMachine::PushCall(&globalObject);
  asmMachine::Dispose(root);  // withdrawn without recursion too
  EXPECT_TRUE(last->IsWithdrawn());
  asmMachine::PopCall();
  asmMachine::ReleaseDeleted();
  EXPECT_EQ(asmMachine::DisposedCount(), 0);
}

// FreeTables and InitTables leave the id counter alone: the next object takes the following id,
// and NextId reports the one after that.
TEST_F(ObjectModel, IdsCountOnAcrossScriptStarts) {
  asmClassObj first(nullptr);
  asmClassObj::FreeTables();
  asmClassObj::InitTables();
  asmClassObj second(nullptr);
  EXPECT_EQ(second.GetId(), first.GetId() + 1);
  EXPECT_EQ(asmClassObj::NextId(), second.GetId() + 1);
}

// Per the expected text, level 1 prints each call, plus a stack line for a missing method while
// values are left on the stack. Level 3 reports missing methods, and level 4 prints the method
// with the stack index. An unnamed object shows as null.
TEST_F(ObjectModel, TraceLines) {
  asmClass cls;
  Method(cls, "run", 1);
  asmClassObj named(&cls);
  named.SetName("obj");
  asmClassObj unnamed(&cls);
  ruvtest::ChildResult result = ruvtest::RunInChild([&] {
    asmMachine::TraceLevel = 1;
    named.CallMethod("run");
    unnamed.CallMethod("run");
    named.CallMethod("gone");  // the pushed values make the stack non-empty
    asmMachine::TraceLevel = 3;
    named.CallMethod("gone");
    unnamed.CallMethod("gone");
    asmMachine::TraceLevel = 4;
    asmMachine::StackIndex = -1;
    named.CallMethod("run");
  });
  EXPECT_EQ(result.out,
            "call: obj::run\ncall: null::run\nstack!=-1 !! :  obj::gone\n"
            "no method :  obj::gone\nno method : null::gone\nmethod:  obj::run   stack: 0\n");
}

// A method that calls itself without end runs out of stack and ends the process with "stack
// overflow" and exit code 1 instead of crashing.
TEST_F(ObjectModel, EndlessRecursionIsAScriptErrorNotACrash) {
  asmClass cls;
  asmMethod* body = cls.NewMethod("again");
  body->AddInstruction(CallThis("again"));
  asmClassObj obj(&cls);
  ruvtest::ChildResult result = ruvtest::RunInChild([&] { obj.CallMethod("again"); });
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "\nstack overflow\n");
}

}  // namespace
