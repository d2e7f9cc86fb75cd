// The table of programs: the names the program loop runs ("asmgame", the script games;
// "zorv", the animation editor; "ptbuilder", the walk-path editor; "gamechooser", the program
// chooser) with the runner that makes each program, runs it and deletes it.
#pragma once

// Enters the four programs into the program loop's table (again: the same table).
void RegisterPrograms();
