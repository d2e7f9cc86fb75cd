// The built-in methods of "mouse".
#include "scriptlib/asmClassMouse.h"

#include <SDL/SDL.h>

#include <cstdio>
#include <iterator>

#include "engine/MouseCursor.h"
#include "engine/Obraz.h"
#include "engine/SceneManager.h"
#include "scene/ScriptLookup.h"
#include "scene/xqButton.h"
#include "script/BuiltinSupport.h"
#include "script/asmClass.h"

// Each call reads MouseCursor::Current afresh, and the cursor methods do nothing when there is no
// cursor. getpx, getpy and getpos take their positions from SceneManager, but getsyspos reads
// SDL's own mouse state. The method-name table maps 18 names onto the 16 indexes, so two of the
// indexes each answer to two names.
asmClass* asmClassMouse::ClassDescriptor = nullptr;

namespace {

// The names of the built-in methods with their indexes, in index order.
const MethodName kMethodNames[] = {
    {"getpx", asmClassMouse::MOUSE_GETPX},
    {"getposx", asmClassMouse::MOUSE_GETPX},
    {"getpy", asmClassMouse::MOUSE_GETPY},
    {"getposy", asmClassMouse::MOUSE_GETPY},
    {"setcursor", asmClassMouse::MOUSE_SETCURSOR},
    {"show", asmClassMouse::MOUSE_SHOW},
    {"hide", asmClassMouse::MOUSE_HIDE},
    {"stdcursor", asmClassMouse::MOUSE_STDCURSOR},
    {"stdbutcursor", asmClassMouse::MOUSE_STDBUTCURSOR},
    {"getcx", asmClassMouse::MOUSE_GETCX},
    {"getcy", asmClassMouse::MOUSE_GETCY},
    {"setpos", asmClassMouse::MOUSE_SETPOS},
    {"getpos", asmClassMouse::MOUSE_GETPOS},
    {"isvisible", asmClassMouse::MOUSE_ISVISIBLE},
    {"showsys", asmClassMouse::MOUSE_SHOWSYS},
    {"hidesys", asmClassMouse::MOUSE_HIDESYS},
    {"getsyspos", asmClassMouse::MOUSE_GETSYSPOS},
    {"setsyscursor", asmClassMouse::MOUSE_SETSYSCURSOR},
};

// The centre of the cursor's current picture; 0 without a cursor or picture.
int CursorCentre(bool x) {
  // The chain stops at the first missing link: no cursor and a cursor without a picture both give
  // 0.
  MouseCursor* cursor = MouseCursor::Current;
  Obraz* picture = cursor != nullptr ? cursor->GetImg() : nullptr;
  if (picture == nullptr) return 0;
  return x ? picture->GetCenterX() : picture->GetCenterY();
}

}  // namespace

asmClassMouse::asmClassMouse(asmClass* descriptor, const char* name) : asmClassObj(descriptor) {
  SetName(name);
}

asmClassMouse::~asmClassMouse() {}

void asmClassMouse::CreateClassDescriptor() {
  // The count comes from this table (18 names), not from MOUSE_METHOD_COUNT.
  NewBuiltinDescriptor(ClassDescriptor, kMethodNames, static_cast<int>(std::size(kMethodNames)));
}

void asmClassMouse::DeleteClassDescriptor() { DeleteBuiltinDescriptor(ClassDescriptor); }

asmClassObj* asmClassMouse::Create(asmClass* descriptor, const char* name) {
  return new asmClassMouse(descriptor, name);
}

void asmClassMouse::CallBuiltIn(int index) {
  MouseCursor* cursor = MouseCursor::Current;
  switch (index) {
    case MOUSE_GETPX:
      PushArg(SceneManager::GetMouseX());
      break;
    case MOUSE_GETPY:
      PushArg(SceneManager::GetMouseY());
      break;
    case MOUSE_GETPOS:
      // x is pushed before y, in the order the script receives them.
      PushArg(SceneManager::GetMouseX());
      PushArg(SceneManager::GetMouseY());
      break;
    case MOUSE_GETSYSPOS: {
      int x = 0, y = 0;
      // Pumping SDL's event queue first makes the state read current rather than that of the last
      // poll.
      SDL_PumpEvents();
      SDL_GetMouseState(&x, &y);
      PushArg(x);
      PushArg(y);
      break;
    }
    case MOUSE_SETPOS: {
      // Popped last first: the script passes x, then y.
      int y = PopArgInt();
      int x = PopArgInt();
      if (cursor != nullptr) cursor->Warp(x, y);
      break;
    }
    // The cursor takes its own copy of the picture: the script may delete the image after.
    case MOUSE_SETCURSOR: {
      // The argument is the script name of an image variable.
      Obraz* image = GetImageVar(PopArgString());
      if (cursor != nullptr) cursor->SetCursor(image);
      break;
    }
    case MOUSE_STDCURSOR:
      if (cursor != nullptr) cursor->StdCursor();
      break;
    // Objects of other kinds are passed over; the buttons keep their own copy of the picture.
    case MOUSE_STDBUTCURSOR:
      // Only an Obraz that is not withdrawn becomes the button cursor; any other name leaves the
      // button cursor unchanged.
      if (Obraz* image = dynamic_cast<Obraz*>(GetScriptVar(PopArgString())))
        if (!image->IsWithdrawn()) xqButton::SetStdCursor(image);
      break;
    case MOUSE_SHOW:
      if (cursor != nullptr) cursor->Show();
      break;
    case MOUSE_HIDE:
      if (cursor != nullptr) cursor->Hide();
      break;
    case MOUSE_ISVISIBLE:
      PushArg(cursor != nullptr ? cursor->IsVisible() : 0);
      break;
    case MOUSE_GETCX:
      PushArg(CursorCentre(true));
      break;
    case MOUSE_GETCY:
      PushArg(CursorCentre(false));
      break;
    case MOUSE_SHOWSYS:
      // The system-cursor calls go to SceneManager and work without a drawn cursor.
      SceneManager::ShowSysCursor();
      break;
    case MOUSE_HIDESYS:
      SceneManager::HideSysCursor();
      break;
    case MOUSE_SETSYSCURSOR: {
      Obraz* image = GetImageVar(PopArgString());
      if (cursor != nullptr) cursor->SetSysCursor(image);
      break;
    }
    default:
      // An unknown index only prints and returns.
      std::printf("mouse unknown built in method %d\n", index);
      break;
  }
}
