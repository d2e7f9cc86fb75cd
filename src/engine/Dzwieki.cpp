#include "engine/Dzwieki.h"

#include <climits>
#include <cstdlib>
#include <vector>

#include <SDL/SDL.h>

#include "engine/GraphAPI.h"
#include "engine/SceneManager.h"
#include "foundation/SoundFileCheck.h"
#include "foundation/WrapMath.h"

Dzwieki* Dzwieki::Channels[Dzwieki::ChannelTableSize] = {};
int Dzwieki::GlobalVolume = 100;
int Dzwieki::HookInstalled = 1;
Dzwieki* Dzwieki::firstAlive = nullptr;

namespace {

// Set once the sounds were released at exit: the mixer is about to close or closed, and no
// sound may load or touch a chunk any more.
bool mixerReleased = false;

bool MixerUsable() { return GraphAPI::AudioOpened && !mixerReleased; }

// SDL's audio lock for one scope. The lock may be taken again by the thread that holds it,
// so mixer calls that lock it themselves can be made inside.
struct AudioLock {
  AudioLock() { SDL_LockAudio(); }
  ~AudioLock() { SDL_UnlockAudio(); }
  AudioLock(const AudioLock&) = delete;
  AudioLock& operator=(const AudioLock&) = delete;
};

// Frees a chunk that the last sound let go, while the mixer can still take it.
void FreeHeldChunk(Mix_Chunk* chunk) {
  if (MixerUsable()) Mix_FreeChunk(chunk);
}

// A mixer volume from a value in floating point: single precision, truncated, 0..128.
int ToMixerVolume(double value) {
  const float rounded = static_cast<float>(value);
  if (!(rounded > 0.0f)) return 0;
  if (rounded >= static_cast<float>(MIX_MAX_VOLUME)) return MIX_MAX_VOLUME;
  return static_cast<int>(rounded);
}

}  // namespace

Dzwieki::Dzwieki()
    : chunk(nullptr),
      channel(-1),
      playing(0),
      finished(0),
      volume(100),
      preload(1),
      freeAfterPlay(0),
      loopCount(0),
      enteredChannels(false),
      prevAlive(nullptr),
      nextAlive(firstAlive) {
  sender = this;
  if (firstAlive) firstAlive->prevAlive = this;
  firstAlive = this;
}

Dzwieki::~Dzwieki() {
  FreeChunk();
  if (enteredChannels) {
    // A sound never outlives its table entry, whatever state it died in.
    AudioLock lock;
    for (Dzwieki*& entry : Channels)
      if (entry == this) entry = nullptr;
  }
  if (prevAlive) prevAlive->nextAlive = nextAlive;
  else firstAlive = nextAlive;
  if (nextAlive) nextAlive->prevAlive = prevAlive;
}

int Dzwieki::MixerVolume(long long v, long long g) {
  return ToMixerVolume(static_cast<double>(v) * static_cast<double>(g) / 10000.0 * 128.0 + 0.5);
}

void Dzwieki::Pause() {
  paused = 1;
  AudioLock lock;
  if (playing.load() && channel.load() >= 0) Mix_Pause(channel.load());
}

void Dzwieki::Resume() {
  paused = 0;
  AudioLock lock;
  if (playing.load() && channel.load() >= 0) Mix_Resume(channel.load());
}

void Dzwieki::Load(const char* path) {
  if (!MixerUsable()) return;
  // Kept first, and read back: path may be the one this sound holds now.
  fileName = path != nullptr ? std::make_shared<const xqString>(path) : nullptr;
  path = GetFileName();
  FreeChunk();
  if (!preload || !path) return;
  // The mixer decodes the checked bytes whole; a file it cannot take safely stays unread.
  std::vector<unsigned char> bytes;
  if (soundfile::ReadChecked(path, SoundUse::Effect, bytes) != SoundFormat::Refused) {
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    chunk = stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
  }
  if (chunk) heldChunk.reset(chunk, FreeHeldChunk);
  FinishLoad();
}

void Dzwieki::LoadSharedWith(const Dzwieki& source) {
  if (!MixerUsable()) return;
  fileName = source.fileName;
  FreeChunk();
  if (!preload || GetFileName() == nullptr) return;
  heldChunk = source.heldChunk;
  chunk = heldChunk.get();
  FinishLoad();
}

void Dzwieki::FinishLoad() {
  if (HookInstalled == 1) {
    Mix_ChannelFinished(&Dzwieki::ChannelFinished);
    HookInstalled = 0;
    // Registered after the graphics layer's own exit handler, so it runs before the mixer
    // closes.
    std::atexit(&Dzwieki::ReleaseAllAtExit);
  }
  if (GlobalVolume == 0) {
    // The stored volume stays; the chunk plays silent, as SetVol gives for a global 0.
    SetVol(volume);
    return;
  }
  // Each load scales the stored volume up by 100 / global; repeated loads saturate
  // instead of overflowing.
  SetVol(SaturateToInt(static_cast<long long>(volume) * 100 / GlobalVolume));
}

void Dzwieki::LeaveWorld() {
  Sygnal::LeaveWorld();
  Stop(0);
  if (SceneManager::Current != nullptr) SceneManager::Current->RemoveSound(this);
}

void Dzwieki::ReleaseContents() { FreeChunk(); }

void Dzwieki::Play(int loops) {
  if (IsWithdrawn()) return;
  while (true) {
    if (!preload) {
      preload = 1;
      Load(GetFileName());
      preload = 0;
    }
    if (playing.load() && channel.load() >= 0) {
      Stop(0);  // restart; the stop in between is not reported
      continue;
    }
    break;
  }
  if (!chunk) return;
  {
    AudioLock lock;
    const int started = Mix_PlayChannelTimed(-1, chunk, loops, -1);
    if (started < 0) return;
    if (started < ChannelTableSize) {
      Channels[started] = this;
      enteredChannels = true;
    }
    channel = started;
    playing = 1;
    loopCount = loops;
  }
  OnStart();
}

void Dzwieki::PlayIf() {
  if (!IsPlaying()) Play(0);
}

void Dzwieki::Stop(int value) {
  AudioLock lock;
  loopCount = 1;  // so that the stop of an endless loop is not ignored by MarkStopped
  if (playing.load()) {
    if (channel.load() >= 0) Mix_HaltChannel(channel.load());
    if (channel.load() == -1) finished = value;  // the caller's value replaces the hook's 1
    else MarkStopped(value);
    if (freeAfterPlay) FreeChunk();
  } else if (value == 0) {
    finished = 0;  // a pending report is withdrawn
  }
}

void Dzwieki::SetVol(int v) {
  volume = v;
  if (chunk && MixerUsable()) Mix_VolumeChunk(chunk, MixerVolume(v, GlobalVolume));
}

void Dzwieki::ChangeVol(int v) {
  if (chunk && MixerUsable())
    Mix_VolumeChunk(chunk, ToMixerVolume(static_cast<double>(v) / 100.0 * 128.0 + 0.5));
}

int Dzwieki::IsPlaying() { return playing.load(); }

void Dzwieki::Loop() { onFinish = &Dzwieki::ReplayCallback; }

void Dzwieki::FreeChunk() {
  if (!chunk) return;
  if (playing.load()) Dzwieki::Stop(0);
  if (!chunk) return;  // a stop with free-after-play freed it already
  chunk = nullptr;
  heldChunk.reset();
}

void Dzwieki::Finished() {
  if (freeAfterPlay) FreeChunk();
  OnFinish();
}

void Dzwieki::MarkStopped(int value) {
  const int stoppedChannel = channel.load();
  if (stoppedChannel == -1 || loopCount == -1) return;
  if (stoppedChannel >= 0 && stoppedChannel < ChannelTableSize &&
      Channels[stoppedChannel] == this)
    Channels[stoppedChannel] = nullptr;
  channel = -1;
  finished = value;
  playing = 0;
}

int Dzwieki::TakeFinished() { return finished.exchange(0) != 0 ? 1 : 0; }

void Dzwieki::SetStartStopFlag(int preloadFlag, int freeAfterPlayFlag) {
  preload = preloadFlag;
  freeAfterPlay = freeAfterPlayFlag;
}

void Dzwieki::ChannelFinished(int channelNumber) {
  // Runs on the mixer's thread with the audio lock held, or inside Mix_HaltChannel.
  if (channelNumber < 0 || channelNumber >= ChannelTableSize) return;
  Dzwieki* sound = Channels[channelNumber];
  if (sound) sound->MarkStopped(1);
}

int Dzwieki::ReplayCallback(void*, void* sender) {
  if (sender) static_cast<Dzwieki*>(sender)->Play(0);
  return 0;
}

void Dzwieki::ClearChannels() {
  AudioLock lock;
  for (Dzwieki*& entry : Channels) entry = nullptr;
}

Dzwieki* Dzwieki::ChannelOwner(int channelNumber) {
  if (channelNumber < 0 || channelNumber >= ChannelTableSize) return nullptr;
  AudioLock lock;
  return Channels[channelNumber];
}

void Dzwieki::SetGlobalVol(int v) { GlobalVolume = v < 0 ? 0 : (v > 100 ? 100 : v); }

int Dzwieki::GetGlobalVol() { return GlobalVolume; }

void Dzwieki::ReleaseAllAtExit() {
  if (mixerReleased) return;
  if (GraphAPI::AudioOpened && Mix_QuerySpec(nullptr, nullptr, nullptr)) {
    for (Dzwieki* sound = firstAlive; sound; sound = sound->nextAlive) sound->FreeChunk();
    Mix_HaltChannel(-1);
    Mix_ChannelFinished(nullptr);
  }
  // Whatever is left (the mixer closed already) is dropped without a mixer call.
  mixerReleased = true;
  for (Dzwieki* sound = firstAlive; sound; sound = sound->nextAlive) {
    sound->chunk = nullptr;
    sound->heldChunk.reset();
  }
}
