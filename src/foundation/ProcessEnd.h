// Every end of the process that the engine decides itself (a fatal error, a quit while a
// script loops) comes through EndProcess: standard output is flushed and the process exits
// with the code. A host that must outlive such ends, a fuzz target running one input after
// another, sets EndProcessHook to leave by an exception instead; the hook must not return
// (when it does, the process exits all the same).
#pragma once

[[noreturn]] void EndProcess(int code);

extern void (*EndProcessHook)(int code);
