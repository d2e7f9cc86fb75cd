// The script class "img": the dispatch of its built-in methods over Obraz.
#include "scriptlib/asmClassObraz.h"

#include <SDL/SDL.h>

#include <iterator>
#include <string>

#include "engine/FilterLink.h"
#include "engine/GraphAPI.h"
#include "engine/SceneManager.h"
#include "scene/DrawableMethods.h"
#include "scene/ScriptLookup.h"
#include "script/BuiltinSupport.h"
#include "script/ScriptError.h"
#include "script/asmClass.h"

// Null until CreateClassDescriptor builds it from kMethods. DeleteClassDescriptor hands it back
// through DeleteBuiltinDescriptor.
asmClass* asmClassObraz::ClassDescriptor = nullptr;

namespace {

// Method names with their indexes, in index order (two names share 6 and two share 7).
const MethodName kMethods[] = {
    {"create", asmClassObraz::IMG_CREATE},
    {"copy", asmClassObraz::IMG_COPY},
    {"load", asmClassObraz::IMG_LOAD},
    {"lodx", asmClassObraz::IMG_LODX},
    {"lody", asmClassObraz::IMG_LODY},
    {"setpos", asmClassObraz::IMG_SETPOS},
    {"getpx", asmClassObraz::IMG_GETPX},
    {"getposx", asmClassObraz::IMG_GETPX},
    {"getpy", asmClassObraz::IMG_GETPY},
    {"getposy", asmClassObraz::IMG_GETPY},
    {"getcx", asmClassObraz::IMG_GETCX},
    {"getcy", asmClassObraz::IMG_GETCY},
    {"getex", asmClassObraz::IMG_GETEX},
    {"getey", asmClassObraz::IMG_GETEY},
    {"setz", asmClassObraz::IMG_SETZ},
    {"getz", asmClassObraz::IMG_GETZ},
    {"isin", asmClassObraz::IMG_ISIN},
    {"move", asmClassObraz::IMG_MOVE},
    {"show", asmClassObraz::IMG_SHOW},
    {"hide", asmClassObraz::IMG_HIDE},
    {"transparency", asmClassObraz::IMG_TRANSPARENCY},
    {"save", asmClassObraz::IMG_SAVE},
    {"blit", asmClassObraz::IMG_BLIT},
    {"clip", asmClassObraz::IMG_CLIP},
    {"geth", asmClassObraz::IMG_GETH},
    {"getw", asmClassObraz::IMG_GETW},
    {"isvisible", asmClassObraz::IMG_ISVISIBLE},
    {"getpos", asmClassObraz::IMG_GETPOS},
    {"getrgba", asmClassObraz::IMG_GETRGBA},
    {"getrgb", asmClassObraz::IMG_GETRGB},
    {"clone", asmClassObraz::IMG_CLONE},
    {"putrgba", asmClassObraz::IMG_PUTRGBA},
    {"putrgb", asmClassObraz::IMG_PUTRGB},
    {"equal", asmClassObraz::IMG_EQUAL},
    {"convert", asmClassObraz::IMG_CONVERT},
    {"erase", asmClassObraz::IMG_ERASE},
    {"paint", asmClassObraz::IMG_PAINT},
    {"blitscreen", asmClassObraz::IMG_BLITSCREEN},
    {"withincut", asmClassObraz::IMG_WITHINCUT},
    {"blitmask", asmClassObraz::IMG_BLITMASK},
    {"scale", asmClassObraz::IMG_SCALE},
    {"loadbuffer", asmClassObraz::IMG_LOADBUFFER},
    {"createfrombuffer", asmClassObraz::IMG_CREATEFROMBUFFER},
    {"free", asmClassObraz::IMG_FREE},
    {"rle", asmClassObraz::IMG_RLE},
    {"buildrotozoom", asmClassObraz::IMG_BUILDROTOZOOM},
    {"bitmask", asmClassObraz::IMG_BITMASK},
    {"setlodxy", asmClassObraz::IMG_SETLODXY},
    {"paintfromgrey", asmClassObraz::IMG_PAINTFROMGREY},
    {"paintfromsrc", asmClassObraz::IMG_PAINTFROMSRC},
    {"loadnoscale", asmClassObraz::IMG_LOADNOSCALE},
};

// The methods "img" shares with the other script classes of drawables.
DrawableMethod SharedMethod(int index) {
  // Turns an "img" index into the method it shares with the other drawable classes. kNone marks an
  // index that CallBuiltIn must serve in its own switch. The aliases "getposx" and "getposy" reach
  // here as indexes 6 and 7, so they behave exactly like "getpx" and "getpy".
  switch (index) {
    case asmClassObraz::IMG_SETPOS: return DrawableMethod::kSetPos;
    case asmClassObraz::IMG_MOVE: return DrawableMethod::kMove;
    case asmClassObraz::IMG_LODX: return DrawableMethod::kLodX;
    case asmClassObraz::IMG_LODY: return DrawableMethod::kLodY;
    case asmClassObraz::IMG_GETPX: return DrawableMethod::kGetPx;
    case asmClassObraz::IMG_GETPY: return DrawableMethod::kGetPy;
    case asmClassObraz::IMG_GETCX: return DrawableMethod::kGetCx;
    case asmClassObraz::IMG_GETCY: return DrawableMethod::kGetCy;
    case asmClassObraz::IMG_GETEX: return DrawableMethod::kGetEx;
    case asmClassObraz::IMG_GETEY: return DrawableMethod::kGetEy;
    case asmClassObraz::IMG_GETW: return DrawableMethod::kGetW;
    case asmClassObraz::IMG_GETH: return DrawableMethod::kGetH;
    case asmClassObraz::IMG_SETZ: return DrawableMethod::kSetZ;
    case asmClassObraz::IMG_GETZ: return DrawableMethod::kGetZ;
    case asmClassObraz::IMG_SHOW: return DrawableMethod::kShow;
    case asmClassObraz::IMG_HIDE: return DrawableMethod::kHide;
    case asmClassObraz::IMG_ISVISIBLE: return DrawableMethod::kIsVisible;
    case asmClassObraz::IMG_CLIP: return DrawableMethod::kClip;
    case asmClassObraz::IMG_WITHINCUT: return DrawableMethod::kWithinCut;
    case asmClassObraz::IMG_ISIN: return DrawableMethod::kIsIn;
    case asmClassObraz::IMG_EQUAL: return DrawableMethod::kEqual;
    case asmClassObraz::IMG_BLIT: return DrawableMethod::kBlit;
    case asmClassObraz::IMG_PAINT: return DrawableMethod::kPaint;
    case asmClassObraz::IMG_GETRGBA: return DrawableMethod::kGetRGBA;
    case asmClassObraz::IMG_GETRGB: return DrawableMethod::kGetRGB;
    case asmClassObraz::IMG_PUTRGBA: return DrawableMethod::kPutRGBA;
    case asmClassObraz::IMG_PUTRGB: return DrawableMethod::kPutRGB;
    case asmClassObraz::IMG_RLE: return DrawableMethod::kRle;
    case asmClassObraz::IMG_BITMASK: return DrawableMethod::kBitmask;
    default: return DrawableMethod::kNone;
  }
}

}  // namespace

// displayFormat starts at 0, so the first "transparency" converts the picture. Registration
// depends on SceneManager::Current at this moment: with no current scene the image joins no image
// list, and the BlitScreen of another image will never draw it.
asmClassObraz::asmClassObraz(asmClass* descriptor, const char* name) : Obraz(), displayFormat(0) {
  ReplaceClass(descriptor);
  if (SceneManager::Current != nullptr) SceneManager::Current->AddImage(this);
  SetName(name);
}

// Removes the image from whichever scene is current when it is destroyed. The Obraz base
// destructor runs after this body.
asmClassObraz::~asmClassObraz() {
  if (SceneManager::Current != nullptr) SceneManager::Current->RemoveImage(this);
}

// The count comes from std::size, so a new row in kMethods needs no other change here. Because of
// the aliases, the table has more rows than distinct indexes.
void asmClassObraz::CreateClassDescriptor() {
  NewBuiltinDescriptor(ClassDescriptor, kMethods, static_cast<int>(std::size(kMethods)));
}

void asmClassObraz::DeleteClassDescriptor() { DeleteBuiltinDescriptor(ClassDescriptor); }

// Each call makes a fresh heap object and returns the only pointer to it.
asmClassObj* asmClassObraz::Create(asmClass* descriptor, const char* name) {
  return new asmClassObraz(descriptor, name);
}

void asmClassObraz::CallBuiltIn(int index) {
  // When CallDrawableMethod returns true the call is finished. Otherwise the index goes to the
  // switch below, whose default is fatal, so an index listed in SharedMethod never needs a case
  // there.
  if (CallDrawableMethod(*this, SharedMethod(index))) return;
  switch (index) {
    // ---- placing ----
    case IMG_SETLODXY: {
      // y is popped before x, so y is the script's last argument.
      int y = PopArgInt();
      int x = PopArgInt();
      SetLodNoRefresh(x, y);
      break;
    }
    case IMG_GETPOS:
      // Two results, x first and then y.
      PushArg(GetScreenX());
      PushArg(GetScreenY());
      break;

    // ---- pictures, files and copies ----
    case IMG_CREATE: {
      // Six arguments are popped last-first, so the script writes them as w, h, r, g, b, a.
      int a = PopArgInt();
      int b = PopArgInt();
      int g = PopArgInt();
      int r = PopArgInt();
      int h = PopArgInt();
      int w = PopArgInt();
      // Cleared before the new picture is made, so the next "transparency" converts that picture
      // too.
      displayFormat = 0;
      Create(w, h, r, g, b, a);
      break;
    }
    case IMG_LOAD:
    case IMG_LOADNOSCALE: {
      std::string path = PopArgString();
      displayFormat = 0;
      // Both names share this case. "load" passes 1 as the second argument and "loadnoscale"
      // passes 0.
      Load(path.c_str(), index == IMG_LOAD ? 1 : 0);
      break;
    }
    case IMG_SAVE: {
      std::string path = PopArgString();
      Save(path.c_str());
      break;
    }
    case IMG_LOADBUFFER: {
      std::string path = PopArgString();
      LoadBuffer(path.c_str());
      break;
    }
    case IMG_CREATEFROMBUFFER: CreateFromBuffer(); break;
    case IMG_FREE: Release(); break;
    case IMG_COPY: Copy(PopArgImage()); break;
    case IMG_CLONE: Clone(PopArgImage()); break;
    case IMG_CONVERT: ConvertLike(PopArgImage()); break;
    case IMG_SCALE: {
      // sy is popped first, so the script gives sx then sy.
      float sy = PopArgReal();
      float sx = PopArgReal();
      Scale(sx, sy);
      break;
    }
    case IMG_BUILDROTOZOOM: {
      // Four arguments are popped last-first, so the script order is source, angle, zoomX, zoomY.
      float zoomY = PopArgReal();
      float zoomX = PopArgReal();
      float angle = PopArgReal();
      Obraz* source = PopArgImage();
      RotoZoomFrom(source, angle, zoomX, zoomY);
      break;
    }
    case IMG_TRANSPARENCY: {
      // The alpha value is the only argument.
      int alpha = PopArgInt();
      // Only the first call after "create", "load" or "loadnoscale" converts. For example,
      // "transparency 128" then "transparency 64" converts once and sets the alpha twice.
      if (!displayFormat) {
        displayFormat = 1;
        ToDisplayFormat();
      }
      SetTransparency(alpha);
      break;
    }

    // ---- compositing ----
    case IMG_BLITMASK: {
      // The mask is popped first, so the script gives the source then the mask.
      Obraz* mask = PopArgImage();
      Obraz* source = PopArgImage();
      BlitMask(source, mask);
      break;
    }
    case IMG_ERASE: {
      Obraz* other = PopArgImage();
      // With no image named, nothing happens. Otherwise this image's screen picture and the
      // other's filtered picture go to GraphAPI::Erase, with no redraw request, unlike the two
      // paint cases below.
      if (other != nullptr) GraphAPI::Erase(GetScreenImage(), other->GetFilteredScreenImage());
      break;
    }
    case IMG_PAINTFROMGREY: {
      // The script order is grey then paint.
      Obraz* paint = PopArgImage();
      Obraz* grey = PopArgImage();
      // If either image is missing, both the painting and the redraw request are skipped.
      if (paint == nullptr || grey == nullptr) break;
      GraphAPI::PaintFromGrey(GetScreenImage(), grey->GetFilteredScreenImage(),
                              paint->GetFilteredScreenImage());
      // Asks the scene to redraw once this image's pixels have been rewritten.
      SceneManager::RequestRedraw();
      break;
    }
    case IMG_PAINTFROMSRC: {
      Obraz* mask = PopArgImage();
      Obraz* source = PopArgImage();
      // If either image is missing, both the painting and the redraw request are skipped. The
      // script gives the source before the mask.
      if (mask == nullptr || source == nullptr) break;
      GraphAPI::PaintFromSrc(GetScreenImage(), source->GetFilteredScreenImage(),
                             mask->GetFilteredScreenImage());
      SceneManager::RequestRedraw();
      break;
    }
    case IMG_BLITSCREEN: BlitScreen(); break;
    // An index that is neither shared nor listed above is fatal. This includes 26 and 27, which no
    // name maps to.
    default: FatalMessage("image unknown built in method %d\n", index);
  }
}

void asmClassObraz::ConvertLike(Obraz* model) {
  // With no model, or when the conversion yields no surface, the current picture stays as it was.
  if (model == nullptr) return;
  SDL_Surface* converted = GraphAPI::Convert(GetImage(), model->GetImage());
  if (converted == nullptr) return;
  // Same pixels in another format: the record keeps its placement and source rectangle.
  Image kept;
  // kept holds area's rectangle while AttachSurface installs the converted surface into area. The
  // CopyRect after it writes that rectangle back.
  GraphAPI::CopyRect(&area, &kept);
  GraphAPI::AttachSurface(converted, &area);
  area.imgtype = FIRST;
  GraphAPI::CopyRect(&kept, &area);
  // Runs last, once the surface and the rectangle are both in place.
  Refresh();
}

void asmClassObraz::BlitScreen() {
  SceneManager* scene = SceneManager::Current;
  SDL_Surface* target = GetScreenImage()->img;
  // With no picture to draw into, nothing happens, not even the SDL update.
  if (target == nullptr) return;
  // With no current scene nothing is drawn, but the target is still updated below.
  if (scene != nullptr) {
    // Images are drawn in the order of the scene's list, so a later image is blitted over an
    // earlier one.
    for (int i = 0; i < scene->GetImageCount(); i++) {
      Obraz* image = scene->GetImageAt(i);
      // Skips empty slots, this image itself, hidden images and images with no visible part.
      if (image == nullptr || image == this || !image->IsVisible() || !image->HasVisiblePart())
        continue;
      FilterLink* filter = image->GetFilter();
      // A filtered image is drawn from its filter's result, any other image from its visible part.
      const Image* drawn = filter != nullptr ? filter->GetResultImage() : image->GetVisiblePart();
      // A picture sharing this very surface is skipped: drawing a surface into itself.
      if (drawn == nullptr || drawn->img == nullptr || drawn->img == target) continue;
      // A filter places and draws its own result. An unfiltered image goes through a plain blit.
      if (filter != nullptr)
        filter->PlaceAndDraw(target);
      else
        GraphAPI::BlitToSurface(drawn, target);
    }
  }
  // All four values zero make SDL_UpdateRect update the whole surface.
  SDL_UpdateRect(target, 0, 0, 0, 0);
}
