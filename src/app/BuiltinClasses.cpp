/*
 * Registers the script language's built-in classes with the interpreter. Each word is paired with
 * its class's descriptor pointer, its descriptor create and delete functions and its instance
 * factory. Then the sixteen entries are handed to asmInterpreter::RegisterBuiltin in array order,
 * and the interpreter's game runner is pointed at asmGameObj::RunGame.
 */
#include "app/BuiltinClasses.h"

#include "scene/xqFilter.h"
#include "scene/xqPathFinder.h"
#include "script/asmInterpreter.h"
#include "scriptlib/asmClassAnima.h"
#include "scriptlib/asmClassButton.h"
#include "scriptlib/asmClassDB.h"
#include "scriptlib/asmClassDzwieki.h"
#include "scriptlib/asmClassEngine.h"
#include "scriptlib/asmClassFont.h"
#include "scriptlib/asmClassKeyboard.h"
#include "scriptlib/asmClassMenu.h"
#include "scriptlib/asmClassMouse.h"
#include "scriptlib/asmClassObraz.h"
#include "scriptlib/asmClassText.h"
#include "scriptlib/asmClassTimer.h"
#include "scriptlib/asmClassVector.h"
#include "scriptlib/asmGameObj.h"

namespace {

// The hooks of a class with the usual static members.
template <class Class>
asmBuiltinHooks HooksOf(const char* word) {
  // The second field is 0 for every class; the descriptor goes by address, the three static
  // functions as function pointers.
  return {word, 0, &Class::ClassDescriptor, Class::CreateClassDescriptor,
          Class::DeleteClassDescriptor, Class::Create};
}

}  // namespace

void RegisterBuiltinClasses() {
  const asmBuiltinHooks classes[] = {
      HooksOf<asmClassFont>("font"),      HooksOf<asmClassAnima>("anima"),
      HooksOf<asmClassObraz>("img"),      HooksOf<asmClassDzwieki>("snd"),
      HooksOf<asmClassVector>("vector"),  HooksOf<asmClassDB>("db"),
      HooksOf<asmClassText>("text"),      HooksOf<asmClassMenu>("menu"),
      HooksOf<asmClassTimer>("timer"),    HooksOf<xqPathFinder>("path"),
      HooksOf<asmClassButton>("button"),  HooksOf<xqFilter>("filter"),
      // The "gameapi" factory also makes the game objects.
      HooksOf<asmGameObj>("gameapi"),     HooksOf<asmClassEngine>("engine"),
      HooksOf<asmClassMouse>("mouse"),    HooksOf<asmClassKeyboard>("keyboard"),
  };
  for (const asmBuiltinHooks& hooks : classes) asmInterpreter::RegisterBuiltin(hooks);
  asmInterpreter::GameRunner = &asmGameObj::RunGame;
}
