// Objects named by scripts, as the built-in methods of the script classes find them: through
// the running interpreter's lookup (active object, its builder, global objects, the global
// module, the running game), and checked to be of the kind the method works on.
#pragma once

class Animacja;
class asmClassObj;
class asmClassVector;
class Obraz;
class xqFont;
class xqTekst;

// The object under name, or null (also when no interpreter exists).
asmClassObj* FindScriptVar(const char* name);
// The object under name; none is the fatal script error "no such var:" with the name.
asmClassObj* GetScriptVar(const char* name);
// The drawable under name. No object is "no such var:", an object of another kind (a value,
// a timer, a sound, ...) is the fatal script error "not an image:" with the name.
Obraz* GetImageVar(const char* name);
// The "vector" object under name. No object is "no such var:", an object of another kind is
// the fatal script error "not a vector:" with the name.
asmClassVector* GetVectorVar(const char* name);
// The animation under name. No object is "no such var:", an object of another kind the fatal
// script error "not an animation:" with the name.
Animacja* GetAnimationVar(const char* name);
// The text ("text" object) under name: "no such var:" when none, "not a text:" for another kind.
xqTekst* GetTextVar(const char* name);
// The font ("font" object) under name: "no such var:" when none, "not a font:" for another kind.
xqFont* GetFontVar(const char* name);
