// Animations from and to files: descriptions (".zrv") with their image files or image bank,
// animations made straight from a ".ruv" bank, all images saved into one bank, and images
// reloaded from numbered PNG files.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/GraphAPI.h"
#include "foundation/FileReplacement.h"
#include "foundation/ProcessEnd.h"
#include "foundation/TextHelpers.h"
#include "foundation/WrapMath.h"
#include "scene/Animacja.h"
#include "scene/AnimationDescription.h"

namespace {

// True when part occurs anywhere in text, and false for a null text, so ".ruv" in the middle of a
// path also counts as a match.
bool Holds(const char* text, const char* part) { return text != nullptr && std::strstr(text, part) != nullptr; }

// The fractional part of a float product, as truncation leaves it.
float Fraction(float value) { return value - std::trunc(value); }

// A scaled frame offset: the integer part of fraction + 0.5 + scale x value.
int ScaleOffset(float fraction, float scale, int value) {
  // The sum is truncated, so the 0.5 rounds it. For example, fraction 0.25, scale 1.5 and value 10
  // give 0.25 + 0.5 + 15 = 15.75, which becomes 15.
  return SaturatingTrunc(static_cast<double>(fraction) + 0.5 + static_cast<double>(scale * static_cast<float>(value)));
}

}  // namespace

// Clears the animation, reads the description, and loads its images from either separate files or
// one bank. It then builds one action per described action. If the file cannot be read, the
// animation is left empty.
void Animacja::LoadAnimation(const char* path, float scaleX, float scaleY) {
  Clear();
  const float sx = GraphAPI::ScaleX * scaleX;
  const float sy = GraphAPI::ScaleY * scaleY;
  // Exact comparison of the combined factors: a global ScaleX of 2 with scaleX 0.5 gives 1, so x
  // is not scaled.
  const bool scaled = sx != 1.0f || sy != 1.0f;
  // These stay 0 for separate image files. For a bank they end up holding the fractions of the
  // last image zoomed, and every frame offset uses them.
  float fx = 0.0f, fy = 0.0f;
  xqString dir, file;
  SplitPath(dir, file, path);
  // Bank words without '/' are resolved against this folder, which is empty when the path has no
  // folder part.
  const std::string folder = dir.GetText() != nullptr ? dir.GetText() : "";

  AnimationDescription description;
  if (!ReadAnimationDescription(path, description)) return;
  Obraz::SetDelay(description.delay);
  // Only the name is kept here; the sound bank itself is loaded last, relative to the
  // description's folder.
  if (description.hasBank) soundBankName.Set(description.bank.c_str());

  // A positive count loads separate files, zero loads one bank word, and a negative count loads no
  // images, so every frame falls back to the empty picture.
  if (description.fileCount > 0) {
    // Image files, relative to the working folder, not scaled.
    for (const std::string& name : description.files) {
      EndIfQuitPending();
      Image* image = new Image();
      GraphAPI::LoadImage(image, name.c_str());
      images.emplace_back(image);
      fileNames.emplace_back(name.c_str());
    }
  } else if (description.fileCount == 0) {
    // The parser always stores exactly one word when the count is 0, so files[0] exists.
    const std::string& word = description.files[0];
    // The bank word is recorded even when the bank is missing, so Save can later write the images
    // back to it.
    fileNames.emplace_back(word.c_str());
    const std::string bank = BankPathOf(folder, word);
    if (!word.empty() && FileExists(bank.c_str())) {
      Image** read = nullptr;
      // ".w16" anywhere in the path selects the W16 reader; anything else is read as RUV.
      int count = Holds(bank.c_str(), ".w16") ? GraphAPI::LoadW16(read, bank.c_str())
                                              : GraphAPI::LoadRuv(read, bank.c_str());
      for (int i = 0; i < count; i++) {
        EndIfQuitPending();
        if (scaled) {
          // Taken from the unzoomed size: sx 1.5 with w 7 gives 10.5, so fx is 0.5.
          fx = Fraction(sx * static_cast<float>(read[i]->w));
          fy = Fraction(sy * static_cast<float>(read[i]->h));
          GraphAPI::Zoom(read[i], sx, sy);
        }
        images.emplace_back(read[i]);
      }
      // Only the pointer array is freed; the images are now owned by images.
      delete[] read;
    }
  }

  for (const AnimationDescription::Action& entry : description.actions) {
    AkcjaAnimacji* action = AddEmptyAction();
    if (entry.hasName) action->SetFrameName(entry.name.c_str());
    action->SetDelay(delay);
    action->SetLoop(entry.loop ? 1 : 0);
    action->SetHide(entry.hide ? 1 : 0);
    for (const AnimationDescription::Frame& frame : entry.frames) {
      EndIfQuitPending();
      int x = frame.x, y = frame.y;
      if (scaled) {
        // With fx 0.5, sx 1.5 and x 3: 0.5 + 0.5 + 4.5 = 5.5, which becomes 5.
        x = ScaleOffset(fx, sx, x);
        y = ScaleOffset(fy, sy, y);
      }
      // An index the image list does not have shows the animation's own empty picture.
      if (frame.image < 0 || frame.image >= GetImageCount())
        action->AddFrame(&area, -1, frame.name.c_str(), x, y);
      else
        action->AddFrame(images[frame.image].get(), frame.image, frame.name.c_str(), x, y);
      // The sound belongs to the frame just added, which is the last one.
      if (frame.hasSound) action->SetFrameSound(action->GetFrameCount() - 1, frame.sound.c_str());
    }
    action->SetZ(z);
  }

  cloneCount = 1;
  // Runs once, after every image and action is in place.
  Refresh();
  if (description.hasBank) LoadSoundBank((folder + description.bank).c_str());
}

// Writes nothing when there are no actions or no path. The writer's text goes through ReplaceFile,
// and the reason string it fills is discarded.
bool Animacja::SaveAnimation(const char* path) {
  if (ActionTotal() == 0 || path == nullptr) return false;
  std::string why;
  return ReplaceFile(path, [this](std::FILE* file) { return WriteDescription(file); }, why) != 0;
}

// Builds a description from the current state and returns true only if the whole text was written.
// The image count becomes the file count even when there is only one bank name; the writer then
// writes 0 if that name ends in ruv or w16, and empty names for any missing entries.
bool Animacja::WriteDescription(std::FILE* file) {
  if (ActionTotal() == 0 || file == nullptr) return false;
  AnimationDescription description;
  description.delay = delay;
  description.hasBank = soundBankName.GetText() != nullptr;
  if (description.hasBank) description.bank = soundBankName.GetText();
  description.fileCount = GetImageCount();
  for (int i = 0; i < GetFileNameCount(); i++) description.files.push_back(GetFileName(i) ? GetFileName(i) : "");
  for (int a = 0; a < ActionTotal(); a++) {
    AkcjaAnimacji* action = ActionAt(a);
    description.actions.emplace_back();
    AnimationDescription::Action& entry = description.actions.back();
    const char* name = action->GetFrameName();
    entry.hasName = name != nullptr;
    entry.name = name != nullptr ? name : "";
    entry.loop = action->GetLoop() != 0;
    entry.hide = action->GetHide() != 0;
    for (int f = 0; f < action->GetFrameCount(); f++) {
      Obraz* frame = action->GetFrame(f);
      AnimationDescription::Frame written;
      written.image = frame->GetSourceIndex();
      written.name = frame->GetFrameName() != nullptr ? frame->GetFrameName() : "";
      written.x = frame->GetScreenX();
      written.y = frame->GetScreenY();
      const char* sound = action->GetFrameSound(f);
      written.hasSound = sound != nullptr;
      if (sound != nullptr) written.sound = sound;
      entry.frames.push_back(written);
    }
  }
  const std::string text = WriteAnimationDescription(description);
  return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

// Bank name plus ".ruv". Each image becomes an action named by its index ("0", "1", …) with a
// single frame. A missing bank gives no actions, but its name is still recorded.
void Animacja::LoadFromImageBank(const char* name) {
  // Clears only when something is already loaded.
  if (ActionTotal() > 0 || GetImageCount() > 0) Clear();
  const std::string bank = std::string(name != nullptr ? name : "") + ".ruv";
  Obraz::SetDelay(1);
  Image** read = nullptr;
  int count = FileExists(bank.c_str()) ? GraphAPI::LoadRuv(read, bank.c_str()) : 0;
  for (int i = 0; i < count; i++) images.emplace_back(read[i]);
  delete[] read;
  fileNames.emplace_back(bank.c_str());
  for (int i = 0; i < GetImageCount(); i++) {
    const std::string actionName = std::to_string(i);
    AkcjaAnimacji* action = AddAction(actionName.c_str());
    action->SetDelay(delay);
    // The stored position becomes the frame's offset; the image itself stands at 0, 0.
    int offsetX = images[i]->x, offsetY = images[i]->y;
    // Zeroed only after the position has been copied into the frame offset.
    images[i]->x = 0;
    images[i]->y = 0;
    action->AddFrame(images[i].get(), i, actionName.c_str(), offsetX, offsetY);
    action->SetZ(z);
  }
  cloneCount = 1;
  Refresh();
}

void Animacja::SaveImages(const char* path) {
  if (GetImageCount() == 0 || path == nullptr) return;
  std::vector<Image*> all;
  for (const std::unique_ptr<Image>& image : images) all.push_back(image.get());
  // Paths that contain neither extension save nothing; ".ruv" is checked first.
  if (Holds(path, ".ruv"))
    GraphAPI::SaveRuvImages(all.data(), path, GetImageCount());
  else if (Holds(path, ".w16"))
    GraphAPI::SaveW16Images(all.data(), path, GetImageCount());
}

// Image i is reloaded from name + i + ".png"; for example, "hero" gives "hero0.png" and then
// "hero1.png".
void Animacja::LoadImages(const char* name) {
  const std::string base = name != nullptr ? name : "";
  if (GetImageCount() > 0) EditActions();  // the frames take the new pictures
  for (int i = 0; i < GetImageCount(); i++) {
    Image fresh;
    GraphAPI::LoadImage(&fresh, (base + std::to_string(i) + ".png").c_str());
    // Captured before images[i] is freed below, because frames are matched by this surface
    // pointer.
    SDL_Surface* old = images[i]->img;
    // Every frame showing the old picture shows the new one, placed as before.
    for (int a = 0; old != nullptr && a < ActionTotal(); a++) {
      for (int f = 0; f < actions[a]->GetFrameCount(); f++) {
        Obraz* frame = actions[a]->GetFrame(f);
        Image* picture = frame->GetImage();
        if (picture->img != old) continue;
        picture->FreeBitmask();
        GraphAPI::ShareSurface(fresh.img, picture);
        picture->w = picture->srw = fresh.w;
        picture->h = picture->srh = fresh.h;
        frame->Refresh();
      }
    }
    // Position saved before FreeImage and CopyImage overwrite the image.
    const int x = images[i]->x, y = images[i]->y;
    GraphAPI::FreeImage(images[i].get());
    GraphAPI::CopyImage(&fresh, images[i].get());
    images[i]->imgtype = fresh.img != nullptr ? FIRST : NONFIRST;
    images[i]->parent = nullptr;
    images[i]->x = x;
    images[i]->y = y;
  }
  Refresh();
}

// Saves the images into the first file name, taken relative to the description's folder, and then
// writes the description. Only ruv or w16 names actually save images, and the description is
// written even if SaveImages did nothing.
void Animacja::Save(const char* path) {
  if (path == nullptr) return;
  xqString dir, file;
  SplitPath(dir, file, path);
  if (GetFileNameCount() > 0 && GetFileName(0) != nullptr) {
    const std::string bank = std::string(dir.GetText() != nullptr ? dir.GetText() : "") + GetFileName(0);
    SaveImages(bank.c_str());
  }
  SaveAnimation(path);
}
