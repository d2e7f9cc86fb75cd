// Objects named by scripts, as the built-in methods of the script classes find them: through
// the running interpreter's lookup (active object, its builder, global objects, the global
// module, the running game), and checked to be of the kind the method works on. Also the
// popping of such names, and of int arguments in script order, from the script stack.
#pragma once

#include "script/BuiltinSupport.h"
#include "script/ScriptError.h"
#include "script/asmClassObj.h"

class Animacja;
class Obraz;
class xqFont;
class xqPathFinder;
class xqTekst;

// The object under name, or null (also when no interpreter exists).
asmClassObj* FindScriptVar(const char* name);
// The object under name; none is the fatal script error "no such var:" with the name.
asmClassObj* GetScriptVar(const char* name);
// The object under name as a T; none is "no such var:", another kind the fatal script error
// wrongKind with the name (the getters below, and those of the classes above the scene).
// A deleted object (what a method of a deleted object still names: what it made) is taken as
// one that died at once: null, which every built-in method taking an object treats as no
// object, so a deleted object is never linked, shown or copied again.
template <class T>
T* GetVarOfKind(const char* name, const char* wrongKind) {
  asmClassObj* found = GetScriptVar(name);
  T* object = dynamic_cast<T*>(found);
  if (object == nullptr) ScriptError(wrongKind, name != nullptr ? name : "");
  return found->IsWithdrawn() ? nullptr : object;
}
// The getters below answer null for a deleted object, as GetVarOfKind does.
// The drawable under name. No object is "no such var:", an object of another kind (a value,
// a timer, a sound, ...) is the fatal script error "not an image:" with the name.
Obraz* GetImageVar(const char* name);
// The animation under name. No object is "no such var:", an object of another kind the fatal
// script error "not an animation:" with the name.
Animacja* GetAnimationVar(const char* name);
// The text ("text" object) under name: "no such var:" when none, "not a text:" for another kind.
xqTekst* GetTextVar(const char* name);
// The font ("font" object) under name: "no such var:" when none, "not a font:" for another kind.
xqFont* GetFontVar(const char* name);
// The walk path ("path" object) under name: "no such var:" when none, "not a path:" for another kind.
xqPathFinder* GetPathVar(const char* name);

// Pop an object name from the script stack and return what GetImageVar and GetAnimationVar
// give for it. The name is copied first: a slot's text lives only until the slot is written again.
Obraz* PopArgImage();
Animacja* PopArgAnimation();

// Pops N ints into values, the last argument first, so that values keep script order.
template <int N>
void PopArgInts(int (&values)[N]) {
  for (int i = N - 1; i >= 0; i--) values[i] = PopArgInt();
}
