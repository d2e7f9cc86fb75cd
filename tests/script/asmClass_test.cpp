/*
 * Tests the per-class method table, a NameTrie keyed by method name. NewMethod creates a body the
 * entry owns, and a second NewMethod of the same name ends the process. InheritMethod copies a
 * parent's entry so that both point at the parent's body without owning it, and a later NewMethod
 * takes that entry back. ShareBase lets lookups fall through to a chain of parent tables, and
 * CopyBaseIn copies those entries in and drops the base.
 */
#include "script/asmClass.h"

#include <gtest/gtest.h>

#include "script/BuiltinSupport.h"
#include "script/asmMethod.h"
#include "support/ChildRun.h"

#include <string>
#include <vector>

namespace {

TEST(ScriptClass, NewMethodOwnsItsBodyAndRefusesASecondOne) {
  asmClass cls;
  asmMethod* body = cls.NewMethod("walk");
  NameTrie<asmMethod>* entry = cls.FindMethod("walk");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry, cls.LastCreated());
  EXPECT_EQ(entry->payload, body);
  EXPECT_EQ(entry->value, METHOD_SCRIPT);
  EXPECT_TRUE(entry->owns);
  EXPECT_STREQ(body->GetName(), "walk");
  // A proper prefix of a stored name finds an inner trie node whose value is METHOD_NONE, while a
  // longer name finds nothing at all.
  EXPECT_EQ(cls.FindMethod("wal")->value, METHOD_NONE);
  EXPECT_EQ(cls.FindMethod("walks"), nullptr);

  // The duplicate exits with code 1, so it runs in a child process to keep this process and cls
  // intact.
  ruvtest::ChildResult again = ruvtest::RunInChild([&] { cls.NewMethod("walk"); });
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_EQ(again.out, "method walk already in use\n");
}

TEST(ScriptClass, InheritedEntriesShareBodiesAndGiveWayToOwnMethods) {
  asmClass parent;
  asmMethod* shared = parent.NewMethod("walk");
  parent.GetMethods()->Add("draw")->value = 3;
  asmClass child;
  child.NewMethod("walk");  // declared before "parent": the inherited entry replaces it
  // Inheriting over the child's own "walk" replaces it with a non-owning entry pointing at the
  // parent's body.
  child.InheritMethod("walk", parent.GetMethods());
  child.InheritMethod("draw", parent.GetMethods());
  NameTrie<asmMethod>* walk = child.FindMethod("walk");
  EXPECT_EQ(walk->payload, shared);
  EXPECT_FALSE(walk->owns);
  EXPECT_EQ(child.FindMethod("draw")->value, 3);

  // NewMethod on a non-owned entry makes a fresh owned body instead of refusing it.
  asmMethod* own = child.NewMethod("walk");  // declared after: takes the entry over
  EXPECT_NE(own, shared);
  EXPECT_TRUE(child.FindMethod("walk")->owns);
  EXPECT_EQ(parent.FindMethod("walk")->payload, shared) << "the parent's body is untouched";
}

// A class sharing its parent's table answers as one that copied the parent's entries under
// its own; copying the shared entries in later changes nothing it answers.
TEST(ScriptClass, ASharedBaseAnswersAsCopiedEntries) {
  asmClass grand;
  asmMethod* walk = grand.NewMethod("walk");
  grand.NewMethod("walker");
  asmClass parent;
  parent.ShareBase(&grand);
  asmMethod* run = parent.NewMethod("run");
  RegisterMethod(parent.GetMethods(), "draw", 3);
  asmClass child;
  child.ShareBase(&parent);
  asmMethod* ownRun = child.NewMethod("run");  // declared after "parent": replaces it
  child.NewMethod("w");

  // The same expectations run before and after CopyBaseIn, so copying the base must change no
  // answer.
  auto check = [&](const char* when) {
    EXPECT_EQ(child.FindMethod("walk")->payload, walk) << when;
    EXPECT_EQ(child.FindMethod("run")->payload, ownRun) << when;
    EXPECT_EQ(child.FindMethod("draw")->value, 3) << when;
    EXPECT_EQ(child.FindMethod("wal")->value, METHOD_NONE) << when;  // a prefix only
    EXPECT_EQ(child.FindMethod("walks"), nullptr) << when;
    EXPECT_EQ(child.MethodNames(),
              (std::vector<std::string>{"draw", "run", "w", "walk", "walker"})) << when;
    ruvtest::ChildResult printed = ruvtest::RunInChild([&] { child.DumpMethods(); });
    EXPECT_EQ(printed.out, "draw\nrun\nw\nwalk\nwalker\n") << when;  // every name, prefixes too
  };
  check("shared");
  EXPECT_EQ(parent.FindMethod("run")->payload, run);
  child.CopyBaseIn();
  EXPECT_EQ(child.GetBase(), nullptr);
  // Copied entries still point at the ancestors' bodies, so the child does not own them.
  EXPECT_FALSE(child.GetMethods()->Find("walk")->owns);
  check("copied");
}

}  // namespace
