// The built-in script classes of this system: the types "font", "anima", "img", "snd",
// "vector", "db", "text", "menu", "timer", "path", "button" and "filter", the objects
// "gameapi", "engine", "mouse" and "keyboard", and the frame loop that runs script games. The
// language knows their words; this is where each word gets its class.
#pragma once

// Plugs every built-in class into the language (again: the same classes).
void RegisterBuiltinClasses();
