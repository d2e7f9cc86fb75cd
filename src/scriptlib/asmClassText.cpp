// The script class "text": the dispatch of its built-in methods over xqTekst.
#include "scriptlib/asmClassText.h"

#include <string>

#include "engine/SceneManager.h"
#include "scene/DrawableMethods.h"
#include "scene/ScriptLookup.h"
#include "scene/xqFont.h"
#include "script/BuiltinSupport.h"
#include "script/ScriptError.h"
#include "script/asmClass.h"

// Null until CreateClassDescriptor builds it from kMethodNames. DeleteClassDescriptor hands it
// back.
asmClass* asmClassText::ClassDescriptor = nullptr;

namespace {

// The method names in index order.
const char* const kMethodNames[asmClassText::TEXT_METHOD_COUNT] = {
    "set",       "isin",    "letall",  "letalf",     "letcyph", "lock",   "unlock", "unlocked",
    "setz",      "getz",    "setpos",  "getpx",      "getpy",   "setbkg", "copybkg", "getcx",
    "getcy",     "getex",   "getey",   "setborders", "show",    "hide",   "pause",  "resume",
    "createtxt", "get",     "setfont", "getw",       "geth",    "load",   "loadtxt", "buildbkg",
    "move",      "isvisible", "create", "getcolor",  "clip"};

// The methods "text" shares with the other script classes of drawables.
DrawableMethod SharedMethod(int index) {
  // Unlike "img", "text" shares no lod, pixel, blit or paint method. It adds "pause" and "resume",
  // which "img" lacks.
  switch (index) {
    case asmClassText::TEXT_SETPOS: return DrawableMethod::kSetPos;
    case asmClassText::TEXT_MOVE: return DrawableMethod::kMove;
    case asmClassText::TEXT_GETPX: return DrawableMethod::kGetPx;
    case asmClassText::TEXT_GETPY: return DrawableMethod::kGetPy;
    case asmClassText::TEXT_GETCX: return DrawableMethod::kGetCx;
    case asmClassText::TEXT_GETCY: return DrawableMethod::kGetCy;
    case asmClassText::TEXT_GETEX: return DrawableMethod::kGetEx;
    case asmClassText::TEXT_GETEY: return DrawableMethod::kGetEy;
    case asmClassText::TEXT_GETW: return DrawableMethod::kGetW;
    case asmClassText::TEXT_GETH: return DrawableMethod::kGetH;
    case asmClassText::TEXT_SETZ: return DrawableMethod::kSetZ;
    case asmClassText::TEXT_GETZ: return DrawableMethod::kGetZ;
    case asmClassText::TEXT_SHOW: return DrawableMethod::kShow;
    case asmClassText::TEXT_HIDE: return DrawableMethod::kHide;
    case asmClassText::TEXT_ISVISIBLE: return DrawableMethod::kIsVisible;
    case asmClassText::TEXT_PAUSE: return DrawableMethod::kPause;
    case asmClassText::TEXT_RESUME: return DrawableMethod::kResume;
    case asmClassText::TEXT_CLIP: return DrawableMethod::kClip;
    case asmClassText::TEXT_ISIN: return DrawableMethod::kIsIn;
    default: return DrawableMethod::kNone;
  }
}

}  // namespace

// The colour starts at 0, 0, 0, which "create" uses until "createtxt" sets another. The text is
// set to "" last, after registration and naming.
asmClassText::asmClassText(asmClass* descriptor, const char* name)
    : xqTekst(nullptr), colorR(0), colorG(0), colorB(0) {
  ReplaceClass(descriptor);
  if (SceneManager::Current != nullptr) SceneManager::Current->AddImage(this);
  SetName(name);
  SetText("");
}

// Removes the text from whichever scene is current when it is destroyed.
asmClassText::~asmClassText() {
  if (SceneManager::Current != nullptr) SceneManager::Current->RemoveImage(this);
}

// The names go to the descriptor by position, so kMethodNames must stay in the order of the enum,
// with exactly TEXT_METHOD_COUNT entries.
void asmClassText::CreateClassDescriptor() { NewBuiltinDescriptor(ClassDescriptor, kMethodNames, TEXT_METHOD_COUNT); }

void asmClassText::DeleteClassDescriptor() { DeleteBuiltinDescriptor(ClassDescriptor); }

// Each call makes a fresh heap object and returns the only pointer to it.
asmClassObj* asmClassText::Create(asmClass* descriptor, const char* name) { return new asmClassText(descriptor, name); }

void asmClassText::CallBuiltIn(int index) {
  // Shared methods are served first. Only an index SharedMethod maps to kNone, or one
  // CallDrawableMethod declines, reaches the switch.
  if (CallDrawableMethod(*this, SharedMethod(index))) return;
  switch (index) {
    // ---- text and editing ----
    case TEXT_SET: {
      // The slot's text lives only until the slot is written again.
      const std::string shown = PopArgString();
      SetText(shown.c_str());
      break;
    }
    case TEXT_GET: {
      const char* shown = GetText();
      // A null text is handed back as "", so the script always gets a string.
      PushArg(shown != nullptr ? shown : "");
      break;
    }
    case TEXT_LOADTXT: {
      int rgb[3];
      // The three colour ints come off the stack before the path beneath them.
      PopArgInts(rgb);
      const std::string path = PopArgString();
      LoadText(path.c_str(), rgb[0], rgb[1], rgb[2]);
      break;
    }
    case TEXT_CREATETXT: {
      int rgb[3];
      PopArgInts(rgb);
      // Remembered so that "create" can rebuild with it and "getcolor" can report it.
      colorR = rgb[0];
      colorG = rgb[1];
      colorB = rgb[2];
      CreateTxt(colorR, colorG, colorB);
      break;
    }
    // Rebuilds with the remembered colour, which is black before any "createtxt".
    case TEXT_CREATE: CreateTxt(colorR, colorG, colorB); break;
    case TEXT_GETCOLOR:
      // Three results, pushed in the order red, green, blue.
      PushArg(colorR);
      PushArg(colorG);
      PushArg(colorB);
      break;
    case TEXT_SETFONT: {
      const std::string name = PopArgString();
      // The name is resolved to a font object, and the result goes straight to SetFont.
      SetFont(GetFontVar(name.c_str()));
      break;
    }
    case TEXT_LOAD: {
      const std::string path = PopArgString();
      // Passes 1 as the second argument, as "load" of "img" does.
      Load(path.c_str(), 1);
      break;
    }
    case TEXT_LOCK: Lock(); break;
    case TEXT_UNLOCK: Unlock(); break;
    // The lock state as 1 or 0.
    case TEXT_UNLOCKED: PushArg(IsUnlocked() ? 1 : 0); break;
    case TEXT_LETALL: LetAll(); break;
    case TEXT_LETALF: LetLetters(); break;
    case TEXT_LETCYPH: LetDigits(); break;

    // ---- background ----
    case TEXT_SETBKG: {
      // Eight ints, passed to CreateBackground in array order.
      int v[8];
      PopArgInts(v);
      CreateBackground(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
      break;
    }
    case TEXT_BUILDBKG: {
      // The colour comes in the reverse order of "setbkg": alpha, blue, green, red.
      int abgr[4];
      PopArgInts(abgr);
      const xqFont* font = GetFont();
      // The background sits at the text's current screen position and takes the current font's
      // width and height for the current text. It is computed once, so it does not follow later
      // changes to the text or font.
      CreateBackground(GetScreenX(), GetScreenY(), font->TextWidth(GetText()), font->TextHeight(GetText()), abgr[3],
                       abgr[2], abgr[1], abgr[0]);
      break;
    }
    case TEXT_COPYBKG: {
      // All three arguments are taken whatever the object holds, so the stack stays balanced.
      const std::string name = PopArgString();
      // The name is popped first, so the script gives x, y, then the name.
      const int y = PopArgInt();
      const int x = PopArgInt();
      xqTekst* other = GetTextVar(name.c_str());
      // Nothing is copied when the name yields no text object or that text has no background.
      if (other != nullptr && other->GetBackground() != nullptr) SetBackground(x, y, other->GetBackground());
      break;
    }
    case TEXT_SETBORDERS: {
      int v[5];
      PopArgInts(v);
      // Five ints, passed to SetBorders in array order.
      SetBorders(v[0], v[1], v[2], v[3], v[4]);
      break;
    }
    // Any index that is neither shared nor listed above is fatal.
    default: FatalMessage("\ntext unknown built in method %d", index);
  }
}
