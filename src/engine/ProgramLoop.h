// The program loop: programs run one at a time by name (ActiveProgram) until the name is
// "exit". The loop knows a table of programs, not the programs: whoever ties the system
// together enters each program's name with a runner that makes the program, runs it and
// deletes it.
#pragma once

#include "foundation/xqString.h"

// The name of the program to run next ("exit" ends the loop). Written only by the program
// loop and the program chooser.
extern xqString ActiveProgram;

// Makes one program, runs it and deletes it.
typedef void (*ProgramRunner)();

// Enters a program under a name; entering a name again replaces its runner.
void RegisterProgram(const char* name, ProgramRunner run);
// The runner entered under the name (compared exactly), null when none.
ProgramRunner FindProgram(const char* name);

// One pass of the program loop: resets ActiveProgram to "exit" and runs the program the
// name stands for; a name with nothing to run runs nothing.
void RunProgram(const char* name);
// Runs programs while ActiveProgram is not "exit" and no quit was asked for: a quit during a
// program (the chooser included, which may have named another) ends the loop.
void RunProgramLoop();
