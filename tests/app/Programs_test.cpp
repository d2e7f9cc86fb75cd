// The table of programs: the four program names of the loop have runners, nothing else does.
#include "app/Programs.h"

#include <gtest/gtest.h>

#include "engine/ProgramLoop.h"

namespace {

TEST(Programs, TheFourProgramNamesHaveRunners) {
  RegisterPrograms();
  RegisterPrograms();  // entering them again changes nothing
  for (const char* name : {"asmgame", "zorv", "ptbuilder", "gamechooser"})
    EXPECT_NE(FindProgram(name), nullptr) << name;
  for (const char* name : {"exit", "chooser", "Zorv", ""}) EXPECT_EQ(FindProgram(name), nullptr) << name;
}

}  // namespace
