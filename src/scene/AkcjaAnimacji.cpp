// Animation actions: frames with their sound names, and the action's own stepping.
#include "scene/AkcjaAnimacji.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/SceneManager.h"
#include "script/asmClassObj.h"
#include "script/asmInterpreter.h"

// The new copy is made before the earlier one is deleted, so text may be the holder's own current
// text. Because an empty text is ignored, a sound name once set cannot be cleared through this
// function.
void DupString(SoundName* holder, const char* text) {
  if (holder == nullptr || text == nullptr || text[0] == 0) return;
  size_t length = std::strlen(text);
  char* copy = new char[length + 1];
  std::memcpy(copy, text, length + 1);
  delete[] holder->text;
  holder->text = copy;
}

// The action names itself as its own sender.
AkcjaAnimacji::AkcjaAnimacji() : currentFrame(0), playing(false), hide(0), loop(0) {
  sender = this;
}

AkcjaAnimacji::~AkcjaAnimacji() { Clear(); }

void AkcjaAnimacji::Pause() { playing = false; }

void AkcjaAnimacji::Resume() { playing = true; }

// With delay 3, tickCount runs 1, 2, 0, so the frame advances on every third tick. Stepping past
// the last frame makes Stop put the index back on the last frame. For 3 frames at index 2, the
// index goes to 3 and then back to 2, so before and after are the same picture and no redraw is
// asked. A redraw is requested only when the drawn surface pointer really changes.
void AkcjaAnimacji::Tick() {
  if (!playing || delay == 0) return;
  tickCount = NextTickCount(tickCount, delay);
  if (tickCount != 0) return;
  Obraz* before = GetCurrentFrame();
  currentFrame++;
  if (currentFrame >= GetFrameCount()) Stop(true);
  Obraz* after = GetCurrentFrame();
  SDL_Surface* beforeSurface = before != nullptr ? before->GetImage()->img : nullptr;
  SDL_Surface* afterSurface = after != nullptr ? after->GetImage()->img : nullptr;
  if (beforeSurface != afterSurface) SceneManager::RequestRedraw();
}

void AkcjaAnimacji::AppendFrame(Obraz* frame) {
  frames.emplace_back(frame);
  soundNames.push_back(std::make_unique<SoundName>());
}

// Copying from itself is refused because Clear would first delete the very frames being read. Each
// copied frame gets the sound of the same index; empty source names stay null.
void AkcjaAnimacji::CopyFrom(AkcjaAnimacji* other) {
  if (other == nullptr || other == this) return;
  Clear();
  for (size_t i = 0; i < other->frames.size(); i++) {
    AddFrameFromObraz(other->frames[i].get());
    DupString(soundNames.back().get(), other->soundNames[i]->text);
  }
}

// Copy takes the picture, offset and clip; the source index and name are then set explicitly, and
// z is overwritten with the action's.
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

// The index given here replaces the action's source index that AddFrameFromImage set.
void AkcjaAnimacji::AddFrame(Image* picture, int index, const char* name, int x, int y) {
  AddFrameFromImage(picture);
  Obraz* frame = frames.back().get();
  frame->SetFrameName(name);
  frame->SetPosNoLod(0, 0);
  frame->SetLod(x, y);
  frame->SetSourceIndex(index);
}

Obraz* AkcjaAnimacji::GetFrame(int index) {
  if (index < 0 || index >= GetFrameCount()) return nullptr;
  return frames[static_cast<size_t>(index)].get();
}

Obraz* AkcjaAnimacji::GetCurrentFrame() { return GetFrame(currentFrame); }

// Without frames the count minus one is -1, so any current index fails the test and null comes
// back.
Obraz* AkcjaAnimacji::GetNextFrame() {
  if (currentFrame < 0 || currentFrame >= GetFrameCount() - 1) return nullptr;
  return frames[static_cast<size_t>(currentFrame) + 1].get();
}

void AkcjaAnimacji::SetFrameNr(int index) { currentFrame = index; }

void AkcjaAnimacji::Play() {
  playing = true;
  currentFrame = 0;
}

void AkcjaAnimacji::Stop(bool) {
  playing = false;
  currentFrame = GetFrameCount() > 0 ? GetFrameCount() - 1 : 0;
}

void AkcjaAnimacji::Finish() { Stop(true); }

const char* AkcjaAnimacji::GetCurrentFrameName() { return GetNameOfFrame(currentFrame); }

// For frames A, B, C and position 0, the copy X is appended at index 3 and rotated to index 1,
// giving A, X, B, C. The new empty sound name stays appended at the end, so X now carries B's old
// sound. Position count leaves X last.
void AkcjaAnimacji::InsertFrame(Obraz* source, int position) {
  if (source == nullptr || position < 0 || position > GetFrameCount()) return;
  AddFrameFromObraz(source);
  const size_t target = static_cast<size_t>(position) + 1;
  if (target >= frames.size()) return;  // already last
  // Only the frames move; the sound names keep their positions.
  std::rotate(frames.begin() + static_cast<long>(target), frames.end() - 1, frames.end());
}

// Unlike InsertFrame and SwapFrames, removal erases both lists at the same index, so later frames
// keep their own sounds.
void AkcjaAnimacji::RemoveFrame(int index) {
  if (index < 0 || index >= GetFrameCount()) return;
  frames.erase(frames.begin() + index);
  soundNames.erase(soundNames.begin() + index);
  if (currentFrame >= GetFrameCount()) currentFrame = GetFrameCount() > 0 ? GetFrameCount() - 1 : 0;
}

void AkcjaAnimacji::SwapFrames(int i, int j) {
  if (i < 0 || j < 0 || i >= GetFrameCount() || j >= GetFrameCount()) return;
  std::swap(frames[static_cast<size_t>(i)], frames[static_cast<size_t>(j)]);
}

const char* AkcjaAnimacji::GetNameOfFrame(int index) {
  Obraz* frame = GetFrame(index);
  return frame != nullptr ? frame->GetFrameName() : nullptr;
}

int AkcjaAnimacji::FindFrame(const char* name) {
  if (name == nullptr) return -1;
  for (size_t i = 0; i < frames.size(); i++) {
    const char* own = frames[i]->GetFrameName();
    if (own != nullptr && std::strcmp(own, name) == 0) return static_cast<int>(i);
  }
  return -1;
}

void AkcjaAnimacji::SetFrameSound(int index, const char* name) {
  if (index < 0 || index >= GetFrameCount()) return;
  DupString(soundNames[static_cast<size_t>(index)].get(), name);
}

const char* AkcjaAnimacji::GetFrameSound(int index) {
  if (index < 0 || index >= GetFrameCount()) return nullptr;
  return soundNames[static_cast<size_t>(index)]->text;
}

void AkcjaAnimacji::PlayFrameSound() { PlayFrameSoundAt(currentFrame); }

// The sound name is the name of a variable in the current interpreter; without a running
// interpreter or such a variable, nothing is played.
void AkcjaAnimacji::PlayFrameSoundAt(int index) {
  const char* sound = GetFrameSound(index);
  if (sound == nullptr || asmInterpreter::Current == nullptr) return;
  // The name is copied: the script method may change this action's sound names.
  std::string name = sound;
  asmClassObj* player = asmInterpreter::Current->FindVar(name.c_str());
  if (player != nullptr) player->CallMethod("play");
}

// Destroying the owning pointers deletes each frame and, through SoundName's destructor, each
// sound text.
void AkcjaAnimacji::Clear() {
  frames.clear();
  soundNames.clear();
}
