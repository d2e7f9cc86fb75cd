// The script class "img": the dispatch of its built-in methods over Obraz.
#include "scriptlib/asmClassObraz.h"

#include <SDL/SDL.h>

#include <iterator>
#include <string>

#include "engine/FilterLink.h"
#include "engine/GraphAPI.h"
#include "engine/SceneManager.h"
#include "script/BuiltinSupport.h"
#include "script/ScriptError.h"
#include "script/asmClass.h"
#include "scriptlib/ScriptLookup.h"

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

// Pops an object name and returns the drawable it names (fatal when none or another kind).
// The name is copied first: the slot's text lives only until the slot is written again.
Obraz* PopImage() {
  std::string name = PopArgString();
  return GetImageVar(name.c_str());
}

}  // namespace

asmClassObraz::asmClassObraz(asmClass* descriptor, const char* name) : Obraz(), displayFormat(0) {
  ReplaceClass(descriptor);
  if (SceneManager::Current != nullptr) SceneManager::Current->AddImage(this);
  SetName(name);
}

asmClassObraz::~asmClassObraz() {
  if (SceneManager::Current != nullptr) SceneManager::Current->RemoveImage(this);
}

void asmClassObraz::CreateClassDescriptor() {
  NewBuiltinDescriptor(ClassDescriptor, kMethods, static_cast<int>(std::size(kMethods)));
}

void asmClassObraz::DeleteClassDescriptor() { DeleteBuiltinDescriptor(ClassDescriptor); }

asmClassObj* asmClassObraz::Create(asmClass* descriptor, const char* name) {
  return new asmClassObraz(descriptor, name);
}

void asmClassObraz::CallBuiltIn(int index) {
  switch (index) {
    // ---- placing and geometry ----
    case IMG_SETPOS: {
      int y = PopArgInt();
      int x = PopArgInt();
      SetPos(x, y);
      break;
    }
    case IMG_MOVE: {
      int dy = PopArgInt();
      int dx = PopArgInt();
      Move(dx, dy);
      break;
    }
    case IMG_SETLODXY: {
      int y = PopArgInt();
      int x = PopArgInt();
      SetLodNoRefresh(x, y);
      break;
    }
    case IMG_LODX: PushArg(GetLodX()); break;
    case IMG_LODY: PushArg(GetLodY()); break;
    case IMG_GETPX: PushArg(GetScreenX()); break;
    case IMG_GETPY: PushArg(GetScreenY()); break;
    case IMG_GETPOS:
      PushArg(GetScreenX());
      PushArg(GetScreenY());
      break;
    case IMG_GETCX: PushArg(GetCenterX()); break;
    case IMG_GETCY: PushArg(GetCenterY()); break;
    case IMG_GETEX: PushArg(GetEndX()); break;
    case IMG_GETEY: PushArg(GetEndY()); break;
    case IMG_GETW: PushArg(GetWidth()); break;
    case IMG_GETH: PushArg(GetHeight()); break;
    case IMG_SETZ: SetZ(PopArgInt()); break;
    case IMG_GETZ: PushArg(GetZ()); break;
    case IMG_SHOW: Show(); break;
    case IMG_HIDE: Hide(); break;
    case IMG_ISVISIBLE: PushArg(IsVisible()); break;
    case IMG_CLIP: {
      int y2 = PopArgInt();
      int x2 = PopArgInt();
      int y1 = PopArgInt();
      int x1 = PopArgInt();
      SetClip(x1, y1, x2, y2);
      break;
    }
    case IMG_WITHINCUT: {
      int y = PopArgInt();
      int x = PopArgInt();
      PushArg(IsWithinCut(x, y));
      break;
    }
    case IMG_ISIN: {
      int checkTransparent = PopArgInt() != 0;
      int checkVisible = PopArgInt() != 0;
      int y = PopArgInt();
      int x = PopArgInt();
      PushArg(IsIn(x, y, checkVisible, checkTransparent));
      break;
    }

    // ---- pictures, files and copies ----
    case IMG_CREATE: {
      int a = PopArgInt();
      int b = PopArgInt();
      int g = PopArgInt();
      int r = PopArgInt();
      int h = PopArgInt();
      int w = PopArgInt();
      displayFormat = 0;
      Create(w, h, r, g, b, a);
      break;
    }
    case IMG_LOAD:
    case IMG_LOADNOSCALE: {
      std::string path = PopArgString();
      displayFormat = 0;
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
    case IMG_COPY: Copy(PopImage()); break;
    case IMG_CLONE: Clone(PopImage()); break;
    case IMG_EQUAL: PushArg(Equal(PopImage())); break;
    case IMG_CONVERT: ConvertLike(PopImage()); break;
    case IMG_SCALE: {
      float sy = PopArgReal();
      float sx = PopArgReal();
      Scale(sx, sy);
      break;
    }
    case IMG_BUILDROTOZOOM: {
      float zoomY = PopArgReal();
      float zoomX = PopArgReal();
      float angle = PopArgReal();
      Obraz* source = PopImage();
      RotoZoomFrom(source, angle, zoomX, zoomY);
      break;
    }
    case IMG_TRANSPARENCY: {
      int alpha = PopArgInt();
      if (!displayFormat) {
        displayFormat = 1;
        ToDisplayFormat();
      }
      SetTransparency(alpha);
      break;
    }
    case IMG_RLE: SetRLE(); break;
    case IMG_BITMASK: BuildBitmask(PopArgInt()); break;

    // ---- pixels and compositing ----
    case IMG_GETRGBA: {
      int y = PopArgInt();
      int x = PopArgInt();
      int r = 0, g = 0, b = 0, a = 0;
      GetRGBA(x, y, r, g, b, a);
      PushArg(r);
      PushArg(g);
      PushArg(b);
      PushArg(a);
      break;
    }
    case IMG_GETRGB: {
      int y = PopArgInt();
      int x = PopArgInt();
      int r = 0, g = 0, b = 0;
      GetRGB(x, y, r, g, b);
      PushArg(r);
      PushArg(g);
      PushArg(b);
      break;
    }
    case IMG_PUTRGBA: {
      int a = PopArgInt();
      int b = PopArgInt();
      int g = PopArgInt();
      int r = PopArgInt();
      int y = PopArgInt();
      int x = PopArgInt();
      PutRGBA(x, y, r, g, b, a);
      break;
    }
    case IMG_PUTRGB: {
      int b = PopArgInt();
      int g = PopArgInt();
      int r = PopArgInt();
      int y = PopArgInt();
      int x = PopArgInt();
      PutRGB(x, y, r, g, b);
      break;
    }
    case IMG_PAINT: {
      int mode = PopArgInt();
      int a = PopArgInt();
      int b = PopArgInt();
      int g = PopArgInt();
      int r = PopArgInt();
      Paint(r, g, b, a, mode);
      SceneManager::RequestRedraw();
      break;
    }
    case IMG_BLIT: Blit(PopImage()); break;
    case IMG_BLITMASK: {
      Obraz* mask = PopImage();
      Obraz* source = PopImage();
      BlitMask(source, mask);
      break;
    }
    case IMG_ERASE: {
      Obraz* other = PopImage();
      GraphAPI::Erase(GetScreenImage(), other->GetFilteredScreenImage());
      break;
    }
    case IMG_PAINTFROMGREY: {
      Obraz* paint = PopImage();
      Obraz* grey = PopImage();
      GraphAPI::PaintFromGrey(GetScreenImage(), grey->GetFilteredScreenImage(),
                              paint->GetFilteredScreenImage());
      SceneManager::RequestRedraw();
      break;
    }
    case IMG_PAINTFROMSRC: {
      Obraz* mask = PopImage();
      Obraz* source = PopImage();
      GraphAPI::PaintFromSrc(GetScreenImage(), source->GetFilteredScreenImage(),
                             mask->GetFilteredScreenImage());
      SceneManager::RequestRedraw();
      break;
    }
    case IMG_BLITSCREEN: BlitScreen(); break;
    default: FatalMessage("image unknown built in method %d\n", index);
  }
}

void asmClassObraz::ConvertLike(Obraz* model) {
  SDL_Surface* converted = GraphAPI::Convert(GetImage(), model->GetImage());
  if (converted == nullptr) return;
  // Same pixels in another format: the record keeps its placement and source rectangle.
  Image kept;
  GraphAPI::CopyRect(&area, &kept);
  GraphAPI::AttachSurface(converted, &area);
  area.imgtype = FIRST;
  GraphAPI::CopyRect(&kept, &area);
  Refresh();
}

void asmClassObraz::BlitScreen() {
  SceneManager* scene = SceneManager::Current;
  SDL_Surface* target = GetScreenImage()->img;
  if (target == nullptr) return;
  if (scene != nullptr) {
    for (int i = 0; i < scene->GetImageCount(); i++) {
      Obraz* image = scene->GetImageAt(i);
      if (image == nullptr || image == this || !image->IsVisible() || !image->HasVisiblePart())
        continue;
      FilterLink* filter = image->GetFilter();
      const Image* drawn = filter != nullptr ? filter->GetResultImage() : image->GetVisiblePart();
      // A picture sharing this very surface is skipped: drawing a surface into itself.
      if (drawn == nullptr || drawn->img == nullptr || drawn->img == target) continue;
      if (filter != nullptr)
        filter->PlaceAndDraw(target);
      else
        GraphAPI::BlitToSurface(drawn, target);
    }
  }
  SDL_UpdateRect(target, 0, 0, 0, 0);
}
