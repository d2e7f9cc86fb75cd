// The script class "font": the dispatch of its two built-in methods over xqFont.
#include "scriptlib/asmClassFont.h"

#include <string>

#include "script/BuiltinSupport.h"
#include "script/ScriptError.h"
#include "script/asmClass.h"

asmClass* asmClassFont::ClassDescriptor = nullptr;

namespace {

const char* const kMethodNames[asmClassFont::FONT_METHOD_COUNT] = {"load", "getsize"};

}  // namespace

asmClassFont::asmClassFont(asmClass* descriptor, const char* name) : xqFont() {
  ReplaceClass(descriptor);
  SetName(name);
}

asmClassFont::~asmClassFont() {}

void asmClassFont::CreateClassDescriptor() { NewBuiltinDescriptor(ClassDescriptor, kMethodNames, FONT_METHOD_COUNT); }

void asmClassFont::DeleteClassDescriptor() { DeleteBuiltinDescriptor(ClassDescriptor); }

asmClassObj* asmClassFont::Create(asmClass* descriptor, const char* name) { return new asmClassFont(descriptor, name); }

void asmClassFont::CallBuiltIn(int index) {
  switch (index) {
    case FONT_LOAD: {
      const int size = PopArgInt();
      const std::string path = PopArgString();
      Open(path.c_str(), size);
      break;
    }
    case FONT_GETSIZE: PushArg(GetSize()); break;
    // The font class speaks with the text class's words.
    default: FatalMessage("text unknown built in method %d\n", index);
  }
}
