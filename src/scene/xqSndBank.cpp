// Sound banks: several sounds played at random, in turn or all at once.
#include "scene/xqSndBank.h"

#include <cstdlib>
#include <cstring>

#include "foundation/PointerArray.h"
#include "script/ScriptError.h"

// A new bank starts in random mode with no members.
xqSndBank::xqSndBank() : sounds(nullptr), lastPlayed(nullptr), count(0), mode(MODE_RANDOM), next(0) {}

xqSndBank::~xqSndBank() { Clear(); }

int xqSndBank::IsPlaying() { return lastPlayed != nullptr ? lastPlayed->IsPlaying() : 0; }

void xqSndBank::Play(int) { PlayNext(); }

void xqSndBank::AddSound(Dzwieki* sound) {
  if (sound != nullptr) ArrayAdd(sounds, sound, count);
}

void xqSndBank::SetFlags(const char* flags) {
  // Flags set before any member is added are ignored, so they must be set after AddSound.
  if (count == 0) return;
  if (flags == nullptr) flags = "";
  if (std::strchr(flags, 'r') != nullptr)
    mode = MODE_IN_TURN;
  else if (std::strchr(flags, 'a') != nullptr)
    mode = MODE_ALL;
  else
    mode = MODE_RANDOM;
  // With 't' the first member played in turn is random; otherwise it is member 0.
  next = std::strchr(flags, 't') != nullptr ? std::rand() % count : 0;
}

void xqSndBank::PlayNext() {
  if (count == 0) return;
  switch (mode) {
    case MODE_RANDOM:
      lastPlayed = sounds[std::rand() % count];
      lastPlayed->Play(0);
      break;
    case MODE_IN_TURN:
      // next is brought back into range before it is used as an index.
      if (next < 0 || next >= count) next = 0;
      lastPlayed = sounds[next];
      // For example, with three members the order is 0, 1, 2, 0, and so on.
      next = (next + 1) % count;
      lastPlayed->Play(0);
      break;
    case MODE_ALL:
      // This mode leaves lastPlayed unchanged, so IsPlaying and StopCurrent keep referring to the
      // member played earlier.
      for (int i = 0; i < count; i++) sounds[i]->Play(0);
      break;
    default: FatalMessage("\nxqSndBank: bad flag %d", mode);
  }
}

void xqSndBank::StopCurrent() {
  if (lastPlayed != nullptr && lastPlayed->IsPlaying()) lastPlayed->Stop(1);
}

void xqSndBank::Clear() {
  // Only the array is freed. The sounds belong to their makers.
  delete[] sounds;
  sounds = nullptr;
  count = 0;
  lastPlayed = nullptr;
  mode = MODE_RANDOM;
  next = 0;
}

Dzwieki* xqSndBank::GetMember(int index) const {
  if (index < 0 || index >= count) return nullptr;
  return sounds[index];
}
