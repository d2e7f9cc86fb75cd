#include "script/ScriptError.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "foundation/ProcessEnd.h"
#include "script/asmClassObj.h"
#include "script/asmMachine.h"

namespace {

const char* NameOrNull(const asmClassObj* obj) {
  const char* name = obj != nullptr ? obj->GetName() : nullptr;
  return name != nullptr ? name : "null";
}

// Every fatal error, those of the lower layers included (a list's position check, a string
// grown too long), names the script's place while a game runs.
const bool kPlaceHooked = (FatalPlaceHook = PrintScriptContext, true);

}  // namespace

void FatalMessage(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FatalEndV(format, args);
}

void PrintScriptContext() {
  if (asmMachine::RunningGame == nullptr) return;
  std::printf("\ngame : %s\nclass : %s\nmethod: %s within %s\n", NameOrNull(asmMachine::RunningGame),
              NameOrNull(asmMachine::ActiveObject), asmMachine::GetCallName(),
              asmMachine::CurrentMethodName());
}

void ScriptError(const char* message, const char* argument) {
  FatalMessage("\n%s %s\n", message != nullptr ? message : "", argument != nullptr ? argument : "null");
}

void ScriptError(const char* message) {
  FatalMessage("\n%s\n", message != nullptr ? message : "");
}

void StackError(const char* who) { ScriptError(who, " : stack pointer < 0"); }
