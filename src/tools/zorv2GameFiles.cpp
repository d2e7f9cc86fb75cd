// The animation editor's files: the file panel's path, loading pictures, layered pictures and
// descriptions into the lists, building an animation from the lists, saving it as a
// description with its image bank, the PNG exports, the screenshot, the preview, actions made
// from marked pictures, and what the editor writes and releases at exit.
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/GraphAPI.h"
#include "engine/SceneManager.h"
#include "engine/xqCanvas.h"
#include "foundation/FileReplacement.h"
#include "foundation/PointerArray.h"
#include "foundation/TextHelpers.h"
#include "foundation/ValueFiles.h"
#include "scene/Animacja.h"
#include "scene/AnimationDescription.h"
#include "scene/MotionPoint.h"
#include "scene/xqTekst.h"
#include "tools/LayeredImage.h"
#include "tools/PngWriter.h"
#include "tools/ToolKeys.h"
#include "tools/ToolMessage.h"
#include "tools/TypedName.h"
#include "tools/zorv2Game.h"

namespace {

// A name as a description can hold it: a single word. Every white-space character becomes '_'
// (descriptions read names as words), and an empty name becomes "_".
void WordName(const char* name, xqString& out) {
  out.Set(name != nullptr ? name : "");
  for (char* c = out.GetText(); c != nullptr && *c != '\0'; ++c)
    if (std::isspace(static_cast<unsigned char>(*c))) *c = '_';
  if (out.GetLength() == 0) out.Set("_");
}

// A sound name as a description can hold it: white space becomes '_'; no name stays none.
void WordSound(const char* name, xqString& out) {
  out.Set(name != nullptr ? name : "");
  for (char* c = out.GetText(); c != nullptr && *c != '\0'; ++c)
    if (std::isspace(static_cast<unsigned char>(*c))) *c = '_';
}

// The name as the user typed it, and marked as a file name for the messages.
std::string Typed(const char* path) { return path != nullptr ? path : ""; }
std::string Named(const char* path) { return FileName(Typed(path)); }

// The beginning of a message that a load failed.
std::string NotLoaded(const std::string& name) { return name.empty() ? "nothing loaded: " : name + " not loaded: "; }

const char* TextOf(xqTekst* text) {
  const char* value = text != nullptr ? text->GetText() : nullptr;
  return value != nullptr ? value : "";
}

// The picture of an images-list entry, made from a record: its position becomes its offset.
zorvObraz* ListPicture(Image* image) {
  zorvObraz* picture = new zorvObraz(image);
  picture->SetZ(100);
  picture->PosToLod();
  return picture;
}

// A description names an action, a frame or a picture file (any other text reads as one
// nameless action without frames).
bool DescribesSomething(const AnimationDescription& description) {
  for (const AnimationDescription::Action& action : description.actions)
    if (action.hasName || !action.frames.empty()) return true;
  for (const std::string& file : description.files)
    if (!file.empty()) return true;
  return false;
}

void DeleteEntries(xqObrazContainer* container) {
  if (container == nullptr) return;
  container->DeleteAll();
  delete container;
}

}  // namespace

// ---- the file panel's path ----

void zorv2Game::BuildFilePath(xqString& out) {
  out.Set(TrimmedName(TextOf(pathField)).c_str());
  out.Append(TrimmedName(TextOf(fileField)).c_str());
}

// ---- loading ----

int zorv2Game::LoadBackground(const char* path) {
  const std::string name = Named(path);
  std::string why = NotReadable(Typed(path));
  Obraz* picture = new Obraz();
  if (why.empty()) {
    ShowBusy("loading " + name + " ...");
    picture->Load(path, 1);
    if (picture->GetImage() == nullptr || picture->GetImage()->img == nullptr) why = "not a picture";
  }
  // A name that gives no picture leaves the background as it is.
  if (why.empty()) PaintBackground(picture);
  delete picture;
  Tell(why.empty() ? name + " loaded as the background" : NotLoaded(name) + why);
  return why.empty() ? 1 : 0;
}

int zorv2Game::LoadFile() {
  xqString typed;
  BuildFilePath(typed);
  const char* path = typed.GetText();
  const std::string name = Named(path);
  std::string why = NotReadable(Typed(path));
  std::string loaded = " loaded";
  const bool layered = EndsWith(path, "xcf"), description = EndsWith(path, "zrv");
  const bool picture = EndsWith(path, "bmp") || EndsWith(path, "png") || EndsWith(path, "jpg");
  if (why.empty() && (layered || description || picture)) ShowBusy("loading " + name + " ...");
  if (!why.empty()) {
    // Nothing to read.
  } else if (layered) {
    const int layers = LoadLayeredFile(path);
    loaded += ": " + std::to_string(layers) + (layers == 1 ? " layer" : " layers");
  } else if (description) {
    std::string note;
    if (!LoadAnimationFile(path, &note)) why = "not an animation description";
    loaded += note;
  } else if (picture) {
    if (!LoadImageFile(path)) why = "not a picture";
  } else {
    // A picture (.png .bmp .jpg), a layered picture (.xcf) or a description (.zrv).
    why = "use .png .bmp .jpg .xcf or .zrv";
  }
  Tell(why.empty() ? name + loaded : NotLoaded(name) + why);
  return why.empty() ? 1 : 0;
}

// A new images-list group named by the file, its head selected, its entries not deletable.
ActionManager* zorv2Game::AddFileGroup(const char* path) {
  // The cursor leaves wherever it was (inside a group too): one line shows it.
  imagesList->ClearSelection();
  imagesList->GetRoot()->MarkLast();
  xqString directory, file;
  SplitPath(directory, file, path);
  ActionManager* group = imagesList->AddNamedGroup(file.GetText() != nullptr ? file.GetText() : "");
  if (group == nullptr) return nullptr;
  group->UnselectAll();
  group->SelectHead();
  group->SetDeletable(0);
  return group;
}

int zorv2Game::LoadImageFile(const char* path) {
  // Read first: a file that is no picture leaves the lists alone.
  Obraz* loaded = new Obraz();
  loaded->Load(path, 1);
  ActionManager* group = nullptr;
  if (loaded->GetImage() == nullptr || loaded->GetImage()->img == nullptr || (group = AddFileGroup(path)) == nullptr) {
    delete loaded;
    return 0;
  }
  group->AddEntry(ListPicture(loaded->GetImage()), group->GetText(), 1);
  group->Collapse();
  // The head was selected to take the entry; the list's cursor is elsewhere.
  group->UnselectAll();
  ArrayAdd(pictureSources, loaded, pictureSourceCount);
  return 1;
}

int zorv2Game::LoadLayeredFile(const char* path) {
  ActionManager* group = AddFileGroup(path);
  if (group == nullptr) return 0;
  LayeredImage* layered = new LayeredImage(path);
  for (int i = 0; i < layered->GetCount(); i++) {
    xqString name(layered->GetLayerName(i) != nullptr ? layered->GetLayerName(i) : "");
    name.ReplaceChar(' ', '_');
    group->AddEntry(ListPicture(layered->GetLayerImage(i)), name.GetText(), 1);
  }
  group->Collapse();
  group->UnselectAll();
  const int layers = layered->GetCount();
  ArrayAdd(layeredSources, layered, layeredSourceCount);
  ActivateImagesWindow();
  return layers;
}

int zorv2Game::LoadAnimationFile(const char* path, std::string* note) {
  // Read first: a file that names no action, frame or picture is no description, and leaves
  // the lists alone.
  AnimationDescription description;
  if (!ReadAnimationDescription(path, description) || !DescribesSomething(description)) return 0;
  Animacja* animation = new Animacja(path);
  for (SpreadList* list : {imagesList, animationList}) {
    list->ClearSelection();
    list->GetRoot()->MarkLast();
  }
  frameDelay = animation->GetDelay();
  valueField->SetTextUInt(static_cast<unsigned>(frameDelay));

  ActionManager* group = AddFileGroup(path);
  for (int i = 0; group != nullptr && i < animation->GetImageCount(); i++) {
    char name[16];
    std::snprintf(name, sizeof name, "%d", i);
    group->AddEntry(ListPicture(animation->GetImageAt(i)), name, 1);
    group->MarkLast();
  }
  if (group != nullptr) group->Collapse();
  ArrayAdd(animationSources, animation, animationSourceCount);
  imagesList->ClearSelection();

  // The file a frame's picture comes from: the bank, or the frame's picture file.
  xqString folder, ignored;
  SplitPath(folder, ignored, path);
  auto sourceFile = [&description](int image) -> std::string {
    if (description.fileCount == 0) return description.files.empty() ? "" : description.files[0];
    return image < static_cast<int>(description.files.size()) ? description.files[static_cast<size_t>(image)] : "";
  };
  std::string missing, missingBeyond;
  int missingFrames = 0;
  // How many pictures the frames can name: those the bank says it holds (once it was read),
  // or the picture files listed; -1 when unknown.
  long long pictureCount = -1;
  if (description.fileCount > 0)
    pictureCount = static_cast<long long>(description.files.size());
  else if (animation->GetImageCount() > 0 && !description.files.empty())
    pictureCount = GraphAPI::GetStoredImagesNo(BankPathOf(folder.GetText() != nullptr ? folder.GetText() : "",
                                                          description.files[0]).c_str());

  int r, g, b;
  animationList->GetGroupColor(r, g, b);
  for (int a = 0; a < animation->GetNofActions(); a++) {
    animationList->ClearSelection();
    animationList->GetRoot()->MarkLast();
    animation->SetActionFrame(a, 0);
    AkcjaAnimacji* source = animation->GetCurrentAction();
    ActionManager* action = new ActionManager();
    action->SetLoop(source != nullptr ? source->GetLoop() : 0);
    action->SetHide(source != nullptr ? source->GetHide() : 0);
    const char* actionName = animation->GetActionName();
    if (animationList->AddGroup(action, actionName != nullptr ? actionName : "", 1) == nullptr) {
      delete action;
      continue;
    }
    action->SetColors(r, g, b);
    for (int f = 0; f < animation->GetNofFrames(); f++) {
      action->UnmarkAll();
      action->MarkLast();
      animation->SetActionFrame(a, f);
      zorvObraz* picture = new zorvObraz(animation->GetScreenImage());
      const char* sound = source != nullptr ? source->GetFrameSound(f) : nullptr;
      if (sound != nullptr) picture->SoundField()->SetText(sound);
      SDL_Surface* surface = picture->GetImage()->img;
      for (int i = 0; surface != nullptr && i < animation->GetImageCount(); i++) {
        Image* image = animation->GetImageAt(i);
        if (image == nullptr || image->img != surface) continue;
        int screenX = picture->GetScreenX();
        int screenY = picture->GetScreenY();
        picture->SetPosAsLod(image->x, image->y);
        picture->SetPos(screenX - image->x, screenY - image->y);
        break;
      }
      // A frame that names a picture which was not read keeps the name of its file.
      const AnimationDescription::Frame* read = nullptr;
      if (a < static_cast<int>(description.actions.size()) && f < static_cast<int>(description.actions[a].frames.size()))
        read = &description.actions[a].frames[static_cast<size_t>(f)];
      if (surface == nullptr && read != nullptr && read->image >= 0) {
        const std::string file = sourceFile(read->image);
        std::string beyond;
        if (pictureCount >= 0 && read->image >= pictureCount) {
          const char* frameName = animation->GetCurrentFrameName();
          beyond = "frame " + std::string(frameName != nullptr && *frameName != 0 ? frameName : std::to_string(f)) +
                   " names picture " + std::to_string(read->image) + ", " +
                   (description.fileCount > 0 ? std::string("the description lists ")
                                              : FileName(description.files[0]) + " holds ") +
                   std::to_string(pictureCount);
        }
        picture->SetMissingFile(file.empty() ? "picture " + std::to_string(read->image) : file, beyond);
        if (missingFrames == 0) {
          missing = picture->GetMissingFile();
          missingBeyond = beyond;
        }
        missingFrames++;
      }
      picture->SetZ(100);
      FrameManager* entry = action->CreateFrameEntry(picture, animation->GetCurrentFrameName(), 1);
      if (!action->InsertEntry(entry)) delete entry;
    }
    action->Collapse();
    animationList->ClearSelection();
  }
  ActivateImagesWindow();
  if (note != nullptr) *note = PictureNote(description, folder.GetText() != nullptr ? folder.GetText() : "",
                                           animation->GetImageCount(), missingFrames, missing, missingBeyond);
  return 1;
}

// Whatever was read of a damaged bank, the load says that the bank is incomplete and how many
// of its pictures were read; else, when frames have no picture, which file failed them.
std::string zorv2Game::PictureNote(const AnimationDescription& description, const std::string& folder, int read,
                                   int missingFrames, const std::string& missing, const std::string& beyond) {
  const bool bank = description.fileCount == 0;
  if (bank && !description.files.empty() && !description.files[0].empty()) {
    const std::string path = BankPathOf(folder, description.files[0]);
    const uint32_t declared = FileExists(path.c_str()) ? GraphAPI::GetStoredImagesNo(path.c_str()) : 0;
    if (read > 0 && static_cast<uint32_t>(read) < declared)
      return ", its bank " + FileName(description.files[0]) + " is incomplete: read " + std::to_string(read) + " of " +
             std::to_string(declared) + " pictures";
  }
  if (missingFrames == 0) return "";
  if (!bank && !beyond.empty()) return ", " + beyond;
  // Picture files count from the working folder, a bank from the description's.
  const std::string where = bank ? BankPathOf(folder, missing) : missing;
  std::string why = " could not be read";
  if (!FileExists(where.c_str()))
    why = " is missing";
  else if (bank && read > 0)
    why = " has only " + std::to_string(read) + (read == 1 ? " picture" : " pictures");
  return std::string(", ") + (bank ? "its bank " : "its picture file ") + FileName(missing) + why;
}

int zorv2Game::MissingPictureFrames(std::string& file, std::string& beyond) {
  int frames = 0;
  file.clear();
  beyond.clear();
  for (int g = 0; g < animationList->GetGroupCount(); g++) {
    ActionManager* group = animationList->GroupAt(g);
    for (int i = 0; group != nullptr && i < group->GetCount(); i++) {
      zorvObraz* picture = group->EntryAt(i)->GetItem();
      if (picture == nullptr || picture->GetMissingFile().empty()) continue;
      if (frames == 0) {
        file = picture->GetMissingFile();
        beyond = picture->GetPictureBeyond();
      }
      frames++;
    }
  }
  return frames;
}

// ---- building ----

void zorv2Game::FreePictureArrays() {
  delete[] usedPictures;
  usedPictures = nullptr;
  usedPictureCount = 0;
  delete[] picturePool;
  picturePool = nullptr;
  picturePoolCount = 0;
}

void zorv2Game::ReleaseBuiltAnimation() {
  if (builtAnimation != nullptr) {
    if (SceneManager::Current != nullptr) SceneManager::Current->RemoveImage(builtAnimation);
    delete builtAnimation;
    builtAnimation = nullptr;
  }
  FreePictureArrays();
}

// The screen pictures of every images-list entry, in list order.
void zorv2Game::CollectPool() {
  for (int g = 0; g < imagesList->GetGroupCount(); g++) {
    ActionManager* group = imagesList->GroupAt(g);
    for (int i = 0; group != nullptr && i < group->GetCount(); i++) {
      zorvObraz* picture = group->EntryAt(i)->GetItem();
      if (picture != nullptr) ArrayAdd(picturePool, picture->GetScreenImage(), picturePoolCount);
    }
  }
}

// The index of the used picture showing the same surface; a new one (the pool's record of that
// surface when there is one, else the picture itself) when none does.
int zorv2Game::UsedPictureIndex(Image* picture) {
  for (int i = 0; i < usedPictureCount; i++)
    if (usedPictures[i]->img == picture->img) return i;
  Image* kept = picture;
  for (int i = 0; i < picturePoolCount; i++) {
    if (picturePool[i]->img == picture->img) {
      kept = picturePool[i];
      break;
    }
  }
  ArrayAdd(usedPictures, kept, usedPictureCount);
  return usedPictureCount - 1;
}

int zorv2Game::BuildAnimation(const char* path, int w16) {
  ReleaseBuiltAnimation();
  if (animationList->GetGroupCount() == 0 || imagesList->GetGroupCount() == 0) return 0;
  builtAnimation = new Animacja();
  builtAnimation->Show();
  xqString directory, file;
  SplitPath(directory, file, path);
  file.OverwriteEnd(w16 ? "w16" : "ruv");
  builtAnimation->AddFileName(file.GetText());
  CollectPool();
  xqString name, sound;
  for (int g = 0; g < animationList->GetGroupCount(); g++) {
    ActionManager* group = animationList->GroupAt(g);
    if (group == nullptr) continue;
    WordName(group->GetText(), name);
    AkcjaAnimacji* action = builtAnimation->AddAction(name.GetText());
    action->SetLoop(group->GetLoop());
    action->SetHide(group->GetHide());
    for (int i = 0; i < group->GetCount(); i++) {
      SpreadList::Entry* entry = group->EntryAt(i);
      zorvObraz* picture = entry->GetItem();
      WordName(entry->GetText(), name);
      Image* shown = picture != nullptr ? picture->GetImage() : nullptr;
      if (shown == nullptr || shown->img == nullptr) {
        action->AddFrame(nullptr, -1, name.GetText(), 0, 0);
      } else {
        int index = UsedPictureIndex(shown);
        action->AddFrame(shown, index, name.GetText(), picture->GetScreenX(), picture->GetScreenY());
      }
      WordSound(picture != nullptr ? picture->GetSoundName() : nullptr, sound);
      action->SetFrameSound(action->GetFrameCount() - 1, sound.GetText());
    }
  }
  builtAnimation->SetDelay(frameDelay >= 1 ? frameDelay : 1);
  bankName = directory;
  bankName.Append(file);
  return 1;
}

// ---- saving ----

int zorv2Game::SaveFile() {
  xqString typed;
  BuildFilePath(typed);
  const char* path = typed.GetText();
  const std::string name = typed.GetLength() > 0 ? Named(path) + " not saved: " : "nothing saved: ";
  if (animationList->GetGroupCount() == 0) {
    Tell(name + "no action to save");
    return 0;
  }
  const std::string noFile = NoFileName(Typed(path));
  if (!noFile.empty()) {
    Tell(name + noFile);
    return 0;
  }
  if (EndsWith(path, "bmp")) return SaveScreenshot(path);
  DrawShift shift(*this);
  if (EndsWith(path, "zrv") || EndsWith(path, "z32")) return SaveDescription(path);
  if (EndsWith(path, "avi")) return ExportFrames(path);
  if (EndsWith(path, "png")) return ExportImages(path);
  // A description (.zrv .z32), an export (.png .avi) or a screenshot (.bmp).
  Tell(name + "use .zrv .z32 .png .avi or .bmp");
  return 0;
}

int zorv2Game::SaveDescription(const char* path) {
  xqString description(path);
  int w16 = 1;
  if (description.Contains(".z32")) {
    description.OverwriteEnd("zrv");
    w16 = 0;
  }
  const std::string name = Named(description.GetText());
  // A frame whose picture was never read would be written without one: the description would
  // lose its link to the picture. Such a save is refused; exports and the preview are not.
  // A frame naming a picture its bank does not hold says so first: the bank was read.
  std::string missing, beyond;
  const int missingFrames = MissingPictureFrames(missing, beyond);
  if (missingFrames > 0) {
    const std::string frames =
        std::to_string(missingFrames) + (missingFrames == 1 ? " frame has" : " frames have") + " no picture";
    Tell(name + " not saved: " +
         (beyond.empty() ? frames + " (" + FileName(missing) + " not read)"
                         : beyond + (missingFrames == 1 ? "" : "; " + frames)));
    return 0;
  }
  if (!BuildAnimation(description.GetText(), w16)) {
    Tell(name + " not saved: no picture loaded");
    return 0;
  }
  ShowBusy("saving " + name + " ...");
  // The bank and the description are both written before either takes the old one's place.
  FileReplacement files;
  Image** used = usedPictures;
  const int count = usedPictureCount;
  const bool bank = count > 0;
  auto writeBank = [used, count, w16](std::FILE* file) { return GraphAPI::WriteBank(file, used, count, w16); };
  Animacja* built = builtAnimation;
  const bool saved = (!bank || files.Write(bankName.GetText(), writeBank)) &&
                     files.Write(description.GetText(), [built](std::FILE* file) { return built->WriteDescription(file); }) &&
                     files.Commit();
  if (!saved) {
    // A bank in the way (a folder of its name, a file that cannot be replaced) is named: the
    // description's name alone would point at the wrong file.
    const bool bankFailed = bank && files.Failed() == Typed(bankName.GetText()) && access(bankName.GetText(), F_OK) == 0;
    Tell(name + " not saved: " + (bankFailed ? "its bank " + FileName(files.Failed()) + ": " : std::string()) + files.Why());
    return 0;
  }
  Tell(bank ? name + " saved with its bank " + Named(bankName.GetText()) : name + " saved");
  return 1;
}

// The exports compose on a canvas of the background's size at the draw origin and write one
// PNG file per picture (ExportImages) or per frame (ExportFrames): the bank name without its
// extension, a number, ".png". The message line says how many were written, or why not.
int zorv2Game::ExportComposed(const char* path, int perFrame) {
  const std::string name = Named(path);
  if (!BuildAnimation(path, 0)) {
    Tell(name + " not saved: no picture loaded");
    return 0;
  }
  ShowBusy("saving " + name + " ...");
  xqString base(bankName);
  base.CutEnd(base.Tail(4));
  xqCanvas* canvas = new xqCanvas(0, 0, background->GetWidth(), background->GetHeight());
  char number[16];
  xqString file;
  std::string why;
  int written = 0;
  // Whether some picture reached past the canvas and was cut to it.
  bool cut = false;
  auto fits = [canvas](Obraz* picture) {
    const long long x = picture->GetScreenX(), y = picture->GetScreenY();
    return x >= 0 && y >= 0 && x + picture->GetWidth() <= canvas->GetWidth() && y + picture->GetHeight() <= canvas->GetHeight();
  };
  // Each picture is written whole in its turn; the first that cannot be written ends the export.
  auto save = [&]() {
    std::snprintf(number, sizeof number, "%d.png", written);
    file = base;
    file.Append(number);
    if (!SavePng(canvas->GetImage()->img, file.GetText(), &why)) return false;
    written++;
    return true;
  };
  if (!perFrame) {
    for (int i = 0; i < usedPictureCount && why.empty(); i++) {
      Obraz* picture = new Obraz(usedPictures[i]);
      picture->CopyClip(canvas);
      canvas->Clear();
      canvas->Blit(picture);
      if (!fits(picture)) cut = true;
      save();
      delete picture;
    }
  } else {
    // The background where it lies in the draw window.
    Image backdrop(*background->GetScreenImage());
    backdrop.x -= drawFrame->GetScreenX();
    backdrop.y -= drawFrame->GetScreenY();
    for (int a = 0; a < builtAnimation->GetNofActions() && why.empty(); a++) {
      for (int f = 0; f < builtAnimation->GetNofFramesOfAction(a) && why.empty(); f++) {
        builtAnimation->SetActionFrame(a, f);
        if (builtAnimation->GetImage()->img == nullptr) continue;
        GraphAPI::BlitAlpha(canvas->GetScreenImage(), &backdrop, 255);
        canvas->Blit(builtAnimation);
        if (!fits(builtAnimation)) cut = true;
        save();
      }
    }
  }
  const std::string cutTo = cut ? ", cut to " + std::to_string(canvas->GetWidth()) + " x " + std::to_string(canvas->GetHeight()) : "";
  delete canvas;
  const std::string first = FileName(Typed(base.GetText()) + "0.png");
  if (!why.empty()) {
    Tell(name + " not saved: " + Named(file.GetText()) + ": " + why);
    return 0;
  }
  if (written == 0) {
    Tell(name + " not saved: no frame has a picture");
    return 0;
  }
  if (written == 1) {
    Tell(name + " saved as " + first + cutTo);
  } else {
    Tell(name + " saved as " + std::to_string(written) + " pictures, " + first + " to " + Named(file.GetText()) + cutTo);
  }
  return 1;
}

int zorv2Game::ExportImages(const char* path) { return ExportComposed(path, 0); }

int zorv2Game::ExportFrames(const char* path) { return ExportComposed(path, 1); }

int zorv2Game::SaveScreenshot(const char* path) {
  if (!listsSlid) ToggleListsPanel();
  filePanel.Hide();
  SceneManager::RequestRedraw();
  SceneManager::Current->Redraw();
  GraphAPI::Flip();
  std::string why;
  SDL_Surface* screen = GraphAPI::ScreenSurface;
  const int saved = screen != nullptr &&
                    ReplaceFile(path, [screen](std::FILE* file) { return GraphAPI::WriteBMP(screen, file); }, why);
  if (screen == nullptr) why = "no screen";
  Tell(saved ? Named(path) + " saved" : Named(path) + " not saved: " + why);
  return saved;
}

// ---- preview ----

int zorv2Game::Play() {
  // Nothing to build: said so, and the lists stay where they are.
  if (animationList->GetGroupCount() == 0 || imagesList->GetGroupCount() == 0) {
    Tell(animationList->GetGroupCount() == 0 ? "nothing to play: no action" : "nothing to play: no picture loaded");
    return 0;
  }
  if (!listsSlid) ToggleListsPanel();
  ShowSelection(animationList);
  if (!BuildAnimation("zorv_factory/tmp.zrv", 0)) return 0;
  // Emptied through ShowSelection, so that the pictures go back to draw coordinates.
  ShowSelection(nullptr);
  builtAnimation->SetZ(777);
  ClipToDrawWindow(builtAnimation);
  builtAnimation->SetOnFinish(&zorv2Game::OnPlayFinished);
  builtAnimation->SetUserData(this);
  SceneManager::Current->AddImage(builtAnimation);
  SetState(kPlaying);
  SpreadList::RootEntry* line = animationList->SelectedRootEntry();
  xqString name;
  if (!animationList->HasCursor() || animationList->IsRootHeadSelected() || line == nullptr ||
      line->GetItem() == nullptr) {
    builtAnimation->Play(0);
    const char* first = builtAnimation->GetActionName();
    name.Set(first != nullptr ? first : "");
  } else {
    WordName(line->GetItem()->GetText(), name);
    builtAnimation->PlayByName(name.GetText());
  }
  Tell("playing " + std::string(name.GetText() != nullptr ? name.GetText() : "") + " (any key stops it)");
  playMessageShown = true;
  SceneManager::RequestRedraw();
  return 1;
}

// ---- actions from pictures ----

void zorv2Game::BuildActionFromImages() {
  if (!imagesList->HasMarkedEntry()) return;
  if (!animationList->HasSelection()) animationList->GetRoot()->MarkLast();
  xqObrazContainer* copies = imagesList->CopyMarkedEntries();
  xqString name("new");
  if (ToolKeyHeld(SDLK_LSHIFT)) {
    name.Set("");
    name.AppendInt(nextActionNumber++);
  } else if (ToolKeyHeld(SDLK_LCTRL) && copies != nullptr && !copies->IsEmpty()) {
    name.Set(static_cast<SpreadList::Entry*>(copies->First())->GetText());
  }
  ActionManager* action = new ActionManager();
  if (animationList->AddGroup(action, name.GetText(), 1) == nullptr) {
    delete action;
    DeleteEntries(copies);
    return;
  }
  int r, g, b;
  animationList->GetGroupColor(r, g, b);
  action->SetColors(r, g, b);
  action->SelectHead();
  action->AddEntries(copies);
  animationList->SetCurrentGroup(action);
  DeleteEntries(copies);
}

void zorv2Game::CopyImagesToAnimation() {
  if (!imagesList->HasMarkedEntry()) return;
  if (ToolKeyHeld(SDLK_RSHIFT)) {
    AddEmptyAction();
  } else if (animationList->HasMarkedEntry() || animationList->HasMarkedGroup()) {
    xqObrazContainer* copies = imagesList->CopyMarkedEntries();
    animationList->PasteAfter(copies);
    DeleteEntries(copies);
  } else {
    BuildActionFromImages();
  }
}

void zorv2Game::AddEmptyAction() {
  ActionManager* action = new ActionManager();
  if (animationList->AddGroup(action, "empty", 1) == nullptr) {
    delete action;
    return;
  }
  int r, g, b;
  animationList->GetGroupColor(r, g, b);
  action->SetColors(r, g, b);
  action->SelectHead();
  action->AddEntry(new zorvObraz(), "empty", 1);
  action->Expand();
  animationList->ClearSelection();
}

// ---- exit ----

void zorv2Game::ClearSources() {
  for (int i = 0; i < layeredSourceCount; i++) delete layeredSources[i];
  delete[] layeredSources;
  layeredSources = nullptr;
  layeredSourceCount = 0;
  for (int i = 0; i < animationSourceCount; i++) delete animationSources[i];
  delete[] animationSources;
  animationSources = nullptr;
  animationSourceCount = 0;
  for (int i = 0; i < pictureSourceCount; i++) delete pictureSources[i];
  delete[] pictureSources;
  pictureSources = nullptr;
  pictureSourceCount = 0;
}

void zorv2Game::OnExit() {
  SceneManager::PartialRedraws = true;
  DeleteTrail();
  if (pathField != nullptr && fileField != nullptr) {
    std::string why;
    ReplaceFileWith(PathMemoryFile, TextOf(pathField), why);
    ReplaceFileWith(FileMemoryFile, TextOf(fileField), why);
  }
  ClearActiveText();
  framesDisplay.RemoveFromScene();
  framesDisplay.RemoveAll();
  chosenPicture = nullptr;
  marksGroup.RemoveFromScene();
  marksGroup.DeleteAll();
  highlight = nullptr;
  delete[] copyRing;
  copyRing = nullptr;
  copyRingCount = 0;
  copyRingNext = 0;
  ReleaseBuiltAnimation();
  if (SceneManager::Current != nullptr) SceneManager::Current->RemoveImage(&listsPanel);
  listsPanel.DeleteAll();
  imagesList = nullptr;
  animationList = nullptr;
  ClearSources();
  FreeObject(pathLabel);
  FreeObject(fileLabel);
  FreeObject(pathField);
  FreeObject(fileField);
  FreeObject(valueField);
  FreeObject(valueLabel);
  FreeObject(stateLine);
  FreeObject(mousePositionLine);
  FreeObject(activeWindowLine);
  FreeObject(messageLine);
  filePanel.RemoveAll();
  valueDialog.RemoveAll();
  if (SceneManager::Current != nullptr) {
    SceneManager::Current->RemoveImage(&filePanel);
    SceneManager::Current->RemoveImage(&valueDialog);
  }
  // The draw window's own drawables go as well.
  FreeObject(background);
  FreeObject(backgroundCompanion);
  FreeObject(drawFrame);
  FreeObject(floorMarker);
  zorvObraz::DestroyWatcher = nullptr;
  zorvObraz::DestroyWatcherContext = nullptr;
}
