// Vectors and tables end to end with the real executable: one game writes them to files,
// the next reads them back, and a broken behaviour file ends a running game with its message.
#include <gtest/gtest.h>

#include <string>

#include "support/GameFolder.h"
#include "support/ScriptRun.h"

namespace {

using ruvtest::Lines;

// The writer game saves an int vector, then switches the same vector to its string list and saves
// again, and saves one table in both table formats; it then plays the reader game, which loads
// each file into new objects and prints them, so every format is checked from both sides.
TEST(ScriptTables, OneGameWritesWhatTheNextReadsBack) {
  ruvtest::GameFolder folder;
  // Writing an empty file first makes the saves folder exist; a save into a missing folder writes
  // nothing and only prints why.
  folder.WriteFile("saves/.keep", "");
  folder.SetScript(
      "main.asm",
      Lines({"push \"writer\"", "call gameapi, play",
             "game writer", "method init",
             "new vector, v", "push 3", "call v, add", "push -1", "call v, add",
             "push \"saves/ints\"", "call v, save",
             "push \"string\"", "call v, type", "push \"left\"", "call v, add", "push \"right\"", "call v, add",
             "push \"saves/words\"", "call v, save",
             "new db, d", "push -1", "push \"name\"", "call d, add", "push 0", "push \"Ann Lee\"", "call d, add",
             "call d, addrow", "push \"v\"", "push 1", "call d, getvec", "push 1", "push 42", "call d, addbegin",
             "push 1", "push \"age\"", "call d, addbegin",
             "push \"|\"", "call d, setseparator", "push \"saves/people.db\"", "call d, save",
             "push \"saves/people.txt\"", "call d, savescript",
             "push \"reader\"", "call gameapi, play", "end game",
             "game reader", "method init",
             "new vector, w", "push \"saves/ints\"", "call w, load", "call w, print",
             "push \"string\"", "call w, type", "push \"saves/words\"", "call w, load", "call w, print",
             "new db, e", "push \"saves/people.db\"", "call e, load", "call e, print",
             "push \"saves/people.txt\"", "call e, loadscript", "call e, print",
             "call gameapi, exit", "end game"}));
  ruvtest::RunResult r = folder.Run();
  EXPECT_EQ(folder.ReadFile("saves/ints"), "2\n3\n-1\n");
  EXPECT_EQ(folder.ReadFile("saves/words"), "2\nleft\nright\n");
  // The table file starts with the quoted separator, and every cell, the last included, is
  // followed by it. Row 1 came from the string vector through getvec, then two addbegin calls put
  // 42 and age in front.
  EXPECT_EQ(folder.ReadFile("saves/people.db"), "'|'\nname|Ann Lee|\nage|42|left|right|");
  EXPECT_EQ(folder.ReadFile("saves/people.txt"), "name Ann Lee \nage 42 left right ");
  // The fourth block differs from the third: savescript joins cells with blanks, so loadscript
  // splits the cell holding a blank into two. Loading replaces the two rows rather than adding to
  // them.
  EXPECT_EQ(r.out,
            "vector w type(int) :\n3 -1 \n"
            "vector w type(string) :\nxqvector : left, right, \n\n"
            "data base e:\nrow: 0 xqvector : name, Ann Lee, \nrow: 1 xqvector : age, 42, left, right, \n\n"
            "data base e:\nrow: 0 xqvector : name, Ann, Lee, \nrow: 1 xqvector : age, 42, left, right, \n\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST(ScriptTables, ABrokenBehaviourFileEndsTheGame) {
  ruvtest::GameFolder folder;
  folder.WriteFile("scripts/hero.beh", "{ idle\n  walk (1, 2)\n  { run\n}\n");
  folder.SetScript("main.asm", Lines({"push \"g\"", "call gameapi, play", "game g", "method init", "new db, hero",
                                      "push \"scripts/hero.beh\"", "call hero, loadbeh", "end game"}));
  ruvtest::RunResult r = folder.Run();
  // The place of the error (game, class, the method called last) comes before the message, which
  // starts with the object's name.
  EXPECT_EQ(r.out, "\ngame : g\nclass : g\nmethod: loadbeh within init\n"
                   "hero: db.loadbeh error: \"{\" not closed before state: 0 \n");
  EXPECT_EQ(r.exitCode, 1) << r.err;
}

}  // namespace
