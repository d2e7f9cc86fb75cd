// The script class "menu": the dispatch of its built-in methods over xqMenu.
#include "scriptlib/asmClassMenu.h"

#include <cstdio>
#include <string>

#include "engine/SceneManager.h"
#include "scene/DrawableMethods.h"
#include "script/BuiltinSupport.h"
#include "script/ScriptError.h"
#include "script/asmClass.h"
#include "script/asmMachine.h"
#include "script/asmVar.h"
#include "script/asmVarReg.h"

// Dispatches script calls on a menu object. CallBuiltIn first hands the methods shared with other
// drawables (move, setz, getz and its alias getid, pause, resume, isin) to CallDrawableMethod,
// then handles the menu's own item methods over xqMenu. Arguments that may be a number or an item
// name are popped as a Selector: -1 stands for the whole menu, and for hide and show 0 passes a
// null item name. The object joins the current scene's image list when it is made and leaves it
// when it is destroyed, in both cases only when a scene exists.
asmClass* asmClassMenu::ClassDescriptor = nullptr;

namespace {

const char* const kMethodNames[asmClassMenu::MENU_METHOD_COUNT] = {
    "hide",  "show", "on",   "isvissub", "getid",   "getcheckedtxt", "getcheckedname",
    "isin",  "setz", "isvisible", "move", "next",   "prev",          "getz",
    "addback", "addfront", "rewind", "pause", "resume", "load"};

// A popped selector: an int, or the text of any other value as an item name.
struct Selector {
  bool isInt;
  int number;
  std::string name;
};

// A value with no text gives empty text, so the std::string is never built from null.
std::string TextOf(asmVarReg* value) {
  const char* text = value->GetString();
  return text != nullptr ? text : "";
}

// An int keeps its number and leaves name empty; any other value keeps only its text, with number
// 0.
Selector PopSelector() {
  asmVarReg* value = PopArg(REG_AX);
  Selector selector;
  selector.isInt = value->GetType() == VAR_INT;
  selector.number = selector.isInt ? value->GetInt() : 0;
  if (!selector.isInt) selector.name = TextOf(value);
  return selector;
}

// A null text from xqMenu is pushed as empty text.
void PushText(const char* text) { PushArg(text != nullptr ? text : ""); }

// The methods "menu" shares with the other script classes of drawables ("getid" is "getz").
DrawableMethod SharedMethod(int index) {
  switch (index) {
    case asmClassMenu::MENU_MOVE: return DrawableMethod::kMove;
    case asmClassMenu::MENU_SETZ: return DrawableMethod::kSetZ;
    // getid has no method of its own and reports the z value.
    case asmClassMenu::MENU_GETZ:
    case asmClassMenu::MENU_GETID: return DrawableMethod::kGetZ;
    case asmClassMenu::MENU_PAUSE: return DrawableMethod::kPause;
    case asmClassMenu::MENU_RESUME: return DrawableMethod::kResume;
    case asmClassMenu::MENU_ISIN: return DrawableMethod::kIsIn;
    // kNone leaves the index to the menu's own switch below.
    default: return DrawableMethod::kNone;
  }
}

}  // namespace

asmClassMenu::asmClassMenu(asmClass* descriptor, const char* name) : xqMenu(nullptr) {
  ReplaceClass(descriptor);
  if (SceneManager::Current != nullptr) SceneManager::Current->AddImage(this);
  SetName(name);
}

asmClassMenu::~asmClassMenu() {
  if (SceneManager::Current != nullptr) SceneManager::Current->RemoveImage(this);
}

void asmClassMenu::CreateClassDescriptor() { NewBuiltinDescriptor(ClassDescriptor, kMethodNames, MENU_METHOD_COUNT); }

void asmClassMenu::DeleteClassDescriptor() { DeleteBuiltinDescriptor(ClassDescriptor); }

asmClassObj* asmClassMenu::Create(asmClass* descriptor, const char* name) { return new asmClassMenu(descriptor, name); }

void asmClassMenu::CallBuiltIn(int index) {
  // A true result means the shared handler took the index, so the menu's own switch is skipped.
  if (CallDrawableMethod(*this, SharedMethod(index))) return;
  switch (index) {
    case MENU_HIDE: {
      const Selector selector = PopSelector();
      // A name acts on that item; -1 hides the whole menu through Obraz; 0 passes a null name; any
      // other int only prints a message.
      if (!selector.isInt)
        HideItem(selector.name.c_str());
      else if (selector.number == -1)
        Obraz::Hide();
      else if (selector.number == 0)
        HideItem(nullptr);
      else
        std::printf("\nmenu:hide forbidden argument :%d", selector.number);
      break;
    }
    case MENU_SHOW: {
      const Selector selector = PopSelector();
      if (!selector.isInt)
        ShowItem(selector.name.c_str());
      else if (selector.number == -1)
        Obraz::Show();
      else if (selector.number == 0)
        ShowItem(nullptr);
      else
        std::printf("\nmenu:show forbidden argument :%d", selector.number);
      break;
    }
    case MENU_ISVISIBLE: {
      // Only -1 is taken as the whole menu here; 0 and other ints print a message and push no
      // result.
      const Selector selector = PopSelector();
      if (!selector.isInt)
        PushArg(IsItemVisible(selector.name.c_str()));
      else if (selector.number == -1)
        PushArg(IsVisible());
      else
        std::printf("\nmenu:isvisible forbidden argument :%d", selector.number);
      break;
    }
    case MENU_ISVISSUB: {
      const std::string name = PopArgString();
      PushArg(IsSubmenuOpen(name.c_str()));
      break;
    }
    case MENU_ON: {
      const std::string name = PopArgString();
      PushArg(IsChecked(name.c_str()));
      break;
    }
    case MENU_GETCHECKEDTXT: PushText(GetCheckedText()); break;
    case MENU_GETCHECKEDNAME: PushText(GetCheckedName()); break;
    case MENU_ADDBACK:
    case MENU_ADDFRONT: {
      // The list name is popped first, from AX, so the script passes the item and then the list
      // name.
      const std::string list = TextOf(PopArg(REG_AX));
      const std::string item = TextOf(PopArg(REG_BX));
      if (index == MENU_ADDBACK)
        AddBack(item.c_str(), list.c_str());
      else
        AddFront(item.c_str(), list.c_str());
      break;
    }
    case MENU_NEXT: {
      const std::string name = PopArgString();
      Next(name.c_str());
      break;
    }
    case MENU_PREV: {
      const std::string name = PopArgString();
      Prev(name.c_str());
      break;
    }
    case MENU_REWIND: {
      // Popped last first: the script passes the item, then the size.
      const int size = PopArg(REG_AX)->GetInt();
      const std::string item = TextOf(PopArg(REG_BX));
      RewindItem(item.c_str(), size);
      break;
    }
    case MENU_LOAD: {
      const std::string path = PopArgString();
      LoadDescription(path.c_str());
      break;
    }
    // Unlike keyboard and mouse, an unknown index here goes to FatalMessage.
    default: FatalMessage("\nmenu unknown built in method %d", index);
  }
}
