// Animation actions: frames with their sound names, and the action's own stepping.
#include "scene/AkcjaAnimacji.h"

#include <cstring>
#include <string>

#include "engine/SceneManager.h"
#include "foundation/PointerArray.h"
#include "script/asmClassObj.h"
#include "script/asmInterpreter.h"

void DupString(SoundName* holder, const char* text) {
  if (holder == nullptr || text == nullptr || text[0] == 0) return;
  size_t length = std::strlen(text);
  char* copy = new char[length + 1];
  std::memcpy(copy, text, length + 1);
  delete[] holder->text;
  holder->text = copy;
}

AkcjaAnimacji::AkcjaAnimacji()
    : currentFrame(0), frameCount(0), playing(false), frames(nullptr), hide(0), loop(0),
      soundNames(nullptr) {
  sender = this;
}

AkcjaAnimacji::~AkcjaAnimacji() { Clear(); }

void AkcjaAnimacji::Pause() { playing = false; }

void AkcjaAnimacji::Resume() { playing = true; }

void AkcjaAnimacji::Tick() {
  if (!playing || delay == 0) return;
  tickCount = NextTickCount(tickCount, delay);
  if (tickCount != 0) return;
  Obraz* before = GetCurrentFrame();
  currentFrame++;
  if (currentFrame >= frameCount) Stop(true);
  Obraz* after = GetCurrentFrame();
  SDL_Surface* beforeSurface = before != nullptr ? before->GetImage()->img : nullptr;
  SDL_Surface* afterSurface = after != nullptr ? after->GetImage()->img : nullptr;
  if (beforeSurface != afterSurface) SceneManager::RequestRedraw();
}

void AkcjaAnimacji::AppendFrame(Obraz* frame) {
  int soundCount = frameCount;
  ArrayAdd(frames, frame, frameCount);
  ArrayAdd(soundNames, new SoundName(), soundCount);
}

void AkcjaAnimacji::CopyFrom(AkcjaAnimacji* other) {
  if (other == nullptr || other == this) return;
  Clear();
  for (int i = 0; i < other->frameCount; i++) {
    AddFrameFromObraz(other->frames[i]);
    DupString(soundNames[frameCount - 1], other->soundNames[i]->text);
  }
}

void AkcjaAnimacji::AddFrameFromObraz(Obraz* source) {
  if (source == nullptr) return;
  Obraz* frame = new Obraz();
  frame->Copy(source);
  frame->SetSourceIndex(source->GetSourceIndex());
  frame->SetFrameName(source->GetFrameName());
  frame->SetZ(z);
  AppendFrame(frame);
}

void AkcjaAnimacji::AddFrameFromImage(Image* picture) {
  Obraz* frame = new Obraz();
  frame->SetImage(picture);
  frame->SetSourceIndex(sourceIndex);
  frame->SetZ(z);
  AppendFrame(frame);
}

void AkcjaAnimacji::AddFrame(Image* picture, int index, const char* name, int x, int y) {
  AddFrameFromImage(picture);
  Obraz* frame = frames[frameCount - 1];
  frame->SetFrameName(name);
  frame->SetPosNoLod(0, 0);
  frame->SetLod(x, y);
  frame->SetSourceIndex(index);
}

Obraz* AkcjaAnimacji::GetFrame(int index) {
  if (index < 0 || index >= frameCount) return nullptr;
  return frames[index];
}

Obraz* AkcjaAnimacji::GetCurrentFrame() { return GetFrame(currentFrame); }

Obraz* AkcjaAnimacji::GetNextFrame() {
  if (currentFrame < 0 || currentFrame >= frameCount - 1) return nullptr;
  return frames[currentFrame + 1];
}

void AkcjaAnimacji::SetFrameNr(int index) { currentFrame = index; }

void AkcjaAnimacji::Play() {
  playing = true;
  currentFrame = 0;
}

void AkcjaAnimacji::Stop(bool) {
  playing = false;
  currentFrame = frameCount > 0 ? frameCount - 1 : 0;
}

void AkcjaAnimacji::Finish() { Stop(true); }

const char* AkcjaAnimacji::GetCurrentFrameName() { return GetNameOfFrame(currentFrame); }

void AkcjaAnimacji::InsertFrame(Obraz* source, int position) {
  if (source == nullptr || position < 0 || position > frameCount) return;
  AddFrameFromObraz(source);
  int target = position + 1;
  if (target >= frameCount) return;  // already last
  // Only the frame pointers move; the sound names keep their positions.
  Obraz* added = frames[frameCount - 1];
  for (int i = frameCount - 1; i > target; i--) frames[i] = frames[i - 1];
  frames[target] = added;
}

void AkcjaAnimacji::RemoveFrame(int index) {
  if (index < 0 || index >= frameCount) return;
  delete frames[index];
  delete soundNames[index];
  int soundCount = frameCount;
  ArrayRemoveAt(frames, frameCount, index);
  ArrayRemoveAt(soundNames, soundCount, index);
  if (currentFrame >= frameCount) currentFrame = frameCount > 0 ? frameCount - 1 : 0;
}

void AkcjaAnimacji::SwapFrames(int i, int j) {
  if (i < 0 || j < 0 || i >= frameCount || j >= frameCount) return;
  ArraySwap(frames[i], frames[j]);
}

const char* AkcjaAnimacji::GetNameOfFrame(int index) {
  Obraz* frame = GetFrame(index);
  return frame != nullptr ? frame->GetFrameName() : nullptr;
}

int AkcjaAnimacji::FindFrame(const char* name) {
  if (name == nullptr) return -1;
  for (int i = 0; i < frameCount; i++) {
    const char* own = frames[i]->GetFrameName();
    if (own != nullptr && std::strcmp(own, name) == 0) return i;
  }
  return -1;
}

void AkcjaAnimacji::SetFrameSound(int index, const char* name) {
  if (index < 0 || index >= frameCount) return;
  DupString(soundNames[index], name);
}

const char* AkcjaAnimacji::GetFrameSound(int index) {
  if (index < 0 || index >= frameCount) return nullptr;
  return soundNames[index]->text;
}

void AkcjaAnimacji::PlayFrameSound() {
  const char* sound = GetFrameSound(currentFrame);
  if (sound == nullptr || asmInterpreter::Current == nullptr) return;
  // The name is copied: the script method may change this action's sound names.
  std::string name = sound;
  asmClassObj* player = asmInterpreter::Current->FindVar(name.c_str());
  if (player != nullptr) player->CallMethod("play");
}

void AkcjaAnimacji::Clear() {
  for (int i = 0; i < frameCount; i++) {
    delete frames[i];
    delete soundNames[i];
  }
  delete[] frames;
  delete[] soundNames;
  frames = nullptr;
  soundNames = nullptr;
  frameCount = 0;
}
