// The few operating-system services the engine needs beyond SDL and the C library:
// the user's data folder, making and changing folders, running a command line, opening a
// path or address with the desktop and giving freed memory back. Nothing else includes system
// headers for them.
#pragma once

#include <string>

namespace platform {

// The user's application-data folder: $XDG_DATA_HOME when it is an absolute path, else
// ~/.local/share. It is created when missing. The path has no trailing '/'.
// Returns false (and leaves `folder` alone) when there is no home or it cannot be made.
bool AppDataFolder(std::string& folder);

// Makes one folder: 0 when it was made, 1 when the path exists already, -1 otherwise
// (a missing parent folder included).
int MakeFolder(const char* path);

// Changes the working directory, against which every relative path is resolved:
// 0 on success, -1 on failure.
int ChangeFolder(const char* path);

// Runs a command line with /bin/sh -c and waits for it. Standard output is flushed first
// so the command's output follows what the engine printed. Returns the shell's exit
// status, or -1 when it could not be started or was ended for a quit. A quit holds no command
// up: the command runs in a process group of its own, and once the quit must stop long work
// (QuitStopsWork) the group gets SIGTERM, then SIGKILL for what is left shortly after; when
// the quit stops work already, nothing is started.
int RunCommand(const char* commandLine);

// Opens a folder, file or web address with the desktop's opener (xdg-open), without a
// shell and without waiting; its output is discarded. An empty text, or one starting with
// '-' (it would read as an option), is ignored. Returns false when nothing was started.
bool OpenWithDesktop(const char* target);

// Gives the memory the process has freed, and the C library keeps for later allocations, back
// to the system (glibc's malloc_trim): after a large piece of work is done (a walk graph of a
// million points read), what it used for a while no longer stays with the process. Nothing
// where the library keeps no such memory.
void GiveBackFreeMemory();

}  // namespace platform
