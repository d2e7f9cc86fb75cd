// The script class "button": the dispatch of its built-in methods over xqButton and its four
// events as script calls.
#include "scriptlib/asmClassButton.h"

#include <string>

#include "engine/Obraz.h"
#include "engine/SceneManager.h"
#include "scene/ScriptLookup.h"
#include "script/BuiltinSupport.h"
#include "script/ScriptError.h"
#include "script/asmClass.h"

asmClass* asmClassButton::ClassDescriptor = nullptr;

namespace {

const char* const kMethodNames[asmClassButton::BUTTON_METHOD_COUNT] = {
    "set",  "enable", "disable",  "setmouse", "setan",   "setflags", "show",        "hide",
    "getimg", "disabled", "pause", "resume", "setrect", "setpos", "setcursorpos"};

// Pops an optional image name: "null" or no text (also the empty text, which names nothing)
// is no image; any other name must name a drawable (fatal "no such var:" / "not an image:").
Obraz* PopOptionalImage() {
  const char* text = PopArgString();
  // The empty text is tested apart from IsNotNull because it names no variable, so it counts as no
  // image rather than reaching the lookup.
  if (!IsNotNull(text) || text[0] == '\0') return nullptr;
  // The lookup is given a copy held here, not the popped stack slot's text.
  std::string name = text;
  return GetImageVar(name.c_str());
}

}  // namespace

asmClassButton::asmClassButton(asmClass* descriptor, const char* name) : xqButton() {
  ReplaceClass(descriptor);
  SetName(name);
  // The button joins a button list only when a scene is current; the destructor leaves it under
  // the same test.
  if (SceneManager::Current != nullptr) SceneManager::Current->AddButton(this);
}

asmClassButton::~asmClassButton() {
  if (SceneManager::Current != nullptr) SceneManager::Current->RemoveButton(this);
}

void asmClassButton::CreateClassDescriptor() { NewBuiltinDescriptor(ClassDescriptor, kMethodNames, BUTTON_METHOD_COUNT); }

void asmClassButton::DeleteClassDescriptor() { DeleteBuiltinDescriptor(ClassDescriptor); }

asmClassObj* asmClassButton::Create(asmClass* descriptor, const char* name) {
  return new asmClassButton(descriptor, name);
}

// The script passes (normal, over, pressed), so the last argument pops first. Each name is
// resolved before SetImages runs, so a bad name ends the program before any image of the button
// changes.
void asmClassButton::PopAndSetImages() {
  Obraz* pressedImage = PopOptionalImage();
  Obraz* overImage = PopOptionalImage();
  Obraz* normalImage = PopOptionalImage();
  SetImages(normalImage, overImage, pressedImage);
}

void asmClassButton::CallBuiltIn(int index) {
  switch (index) {
    case BUTTON_SET:
    // "setan" is handled exactly as "set".
    case BUTTON_SETAN: PopAndSetImages(); break;
    case BUTTON_SETRECT: {
      // The script order is x1, y1, x2, y2; they pop last-first.
      int y2 = PopArgInt();
      int x2 = PopArgInt();
      int y1 = PopArgInt();
      int x1 = PopArgInt();
      SetRect(x1, y1, x2, y2);
      break;
    }
    case BUTTON_ENABLE: Enable(); break;
    case BUTTON_DISABLE: Disable(); break;
    case BUTTON_DISABLED: PushArg(IsDisabled()); break;
    case BUTTON_SHOW: Show(); break;
    case BUTTON_HIDE: Hide(); break;
    case BUTTON_PAUSE: Pause(); break;
    case BUTTON_RESUME: Resume(); break;
    case BUTTON_SETMOUSE: SetCursorImage(PopOptionalImage()); break;
    case BUTTON_SETFLAGS: {
      // The script order is (check visible, check pixel).
      int checkPixelFlag = PopArgInt();
      int checkVisibleFlag = PopArgInt();
      SetHitFlags(checkVisibleFlag, checkPixelFlag);
      break;
    }
    case BUTTON_GETIMG: {
      // Gives "null" when there is no normal image, when its link was emptied because the image
      // died, or when the image has no name.
      const char* imageName = normal != nullptr ? normal->GetName() : nullptr;
      PushArg(imageName != nullptr ? imageName : "null");
      break;
    }
    case BUTTON_SETPOS: {
      int y = PopArgInt();
      int x = PopArgInt();
      SetPos(x, y);
      break;
    }
    case BUTTON_SETCURSORPOS: {
      int y = PopArgInt();
      // The script order is (x, y), as in "setpos", but here it sets the cursor offset rather than
      // the button's position.
      int x = PopArgInt();
      SetCursorOffset(x, y);
      break;
    }
    // An index outside the table ends the program, while "anima" only reports it.
    default: FatalMessage("\nbutton unknown built in method %d", index);
  }
}

void asmClassButton::OnMoveOn() {
  // An event the script did not bind makes no call; each of the four handlers follows this
  // pattern.
  if (HasEvent(EVENT_ONMOVEON)) CallMethod("onmoveon");
}

void asmClassButton::OnMoveOff() {
  if (HasEvent(EVENT_ONMOVEOFF)) CallMethod("onmoveoff");
}

void asmClassButton::OnClick() {
  if (HasEvent(EVENT_ONCLICK)) CallMethod("onclick");
}

void asmClassButton::OnRel() {
  if (HasEvent(EVENT_ONREL)) CallMethod("onrel");
}
