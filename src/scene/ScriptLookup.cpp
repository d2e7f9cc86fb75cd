// Lookup of script-named objects for the built-in methods, with the check of their kind.
#include "scene/ScriptLookup.h"

#include <string>

#include "engine/Obraz.h"
#include "scene/Animacja.h"
#include "scene/xqFont.h"
#include "scene/xqPathFinder.h"
#include "scene/xqTekst.h"
#include "script/BuiltinSupport.h"
#include "script/ScriptError.h"
#include "script/asmClassObj.h"
#include "script/asmInterpreter.h"

asmClassObj* FindScriptVar(const char* name) {
  // Without a running interpreter every name is unknown: null, with no error here.
  if (asmInterpreter::Current == nullptr) return nullptr;
  return asmInterpreter::Current->FindVar(name);
}

asmClassObj* GetScriptVar(const char* name) {
  asmClassObj* found = FindScriptVar(name);
  // A null name is reported as an empty one; the lookup's result is returned either way.
  if (found == nullptr) ScriptError("no such var:", name != nullptr ? name : "");
  return found;
}

// Each getter is GetVarOfKind with its kind and the message for a wrong kind.
Obraz* GetImageVar(const char* name) { return GetVarOfKind<Obraz>(name, "not an image:"); }

xqTekst* GetTextVar(const char* name) { return GetVarOfKind<xqTekst>(name, "not a text:"); }

xqFont* GetFontVar(const char* name) { return GetVarOfKind<xqFont>(name, "not a font:"); }

Animacja* GetAnimationVar(const char* name) { return GetVarOfKind<Animacja>(name, "not an animation:"); }

xqPathFinder* GetPathVar(const char* name) { return GetVarOfKind<xqPathFinder>(name, "not a path:"); }

Obraz* PopArgImage() {
  // The lookup runs on this copy of the popped name.
  const std::string name = PopArgString();
  return GetImageVar(name.c_str());
}

Animacja* PopArgAnimation() {
  const std::string name = PopArgString();
  return GetAnimationVar(name.c_str());
}
