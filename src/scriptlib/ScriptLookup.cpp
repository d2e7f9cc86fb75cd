// Lookup of script-named objects for the built-in methods, with the check of their kind.
#include "scriptlib/ScriptLookup.h"

#include "engine/Obraz.h"
#include "scene/Animacja.h"
#include "script/ScriptError.h"
#include "script/asmClassObj.h"
#include "script/asmInterpreter.h"
#include "scriptlib/asmClassVector.h"

// Returns null whenever no interpreter is running, before any name is looked at.
asmClassObj* FindScriptVar(const char* name) {
  if (asmInterpreter::Current == nullptr) return nullptr;
  return asmInterpreter::Current->FindVar(name);
}

asmClassObj* GetScriptVar(const char* name) {
  asmClassObj* found = FindScriptVar(name);
  // A null name is reported as the empty text.
  if (found == nullptr) ScriptError("no such var:", name != nullptr ? name : "");
  return found;
}

Obraz* GetImageVar(const char* name) {
  // dynamic_cast gives null for an object of another kind, which then reports "not an image:". The
  // vector and animation lookups below follow the same pattern.
  Obraz* image = dynamic_cast<Obraz*>(GetScriptVar(name));
  if (image == nullptr) ScriptError("not an image:", name != nullptr ? name : "");
  return image;
}

asmClassVector* GetVectorVar(const char* name) {
  asmClassVector* vector = dynamic_cast<asmClassVector*>(GetScriptVar(name));
  if (vector == nullptr) ScriptError("not a vector:", name != nullptr ? name : "");
  return vector;
}

Animacja* GetAnimationVar(const char* name) {
  Animacja* animation = dynamic_cast<Animacja*>(GetScriptVar(name));
  if (animation == nullptr) ScriptError("not an animation:", name != nullptr ? name : "");
  return animation;
}
