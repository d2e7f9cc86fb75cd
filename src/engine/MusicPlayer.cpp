#include "engine/MusicPlayer.h"

#include <cstdlib>

#include "engine/GraphAPI.h"

std::atomic<int> MusicPlayer::Playing(0);
std::atomic<int> MusicPlayer::Finished(0);
int MusicPlayer::Volume = 100;
int MusicPlayer::HookInstalled = 1;
// Constructed after the flags above (same file, in order of definition).
MusicPlayer MusicPlayer::Current;

namespace {

// Set once the music was released at exit: no piece may be loaded or touched any more.
bool musicReleased = false;

bool MixerUsable() { return GraphAPI::AudioOpened && !musicReleased; }

// The mixer's reader of a checked format (MikMod for every tracker module).
Mix_MusicType MusicTypeOf(SoundFormat format) {
  switch (format) {
    case SoundFormat::OggVorbis: return MUS_OGG;
    case SoundFormat::TrackerModule: return MUS_MOD;
    // AIFF is read by the WAV reader; FLAC, MP3 and MIDI by their own:
    case SoundFormat::Flac: return MUS_FLAC;
    case SoundFormat::Mp3: return MUS_MP3;
    case SoundFormat::Midi: return MUS_MID;
    default: return MUS_WAV;
  }
}

}  // namespace

MusicPlayer::MusicPlayer() : music(nullptr), musicFile(nullptr), local(0) { Reset(); }

MusicPlayer::~MusicPlayer() { Free(); }

void MusicPlayer::Reset() {
  Playing = 0;
  Finished = 0;
  music = nullptr;
  musicFile = nullptr;
  fileName.Clear();
  local = 0;
}

void MusicPlayer::Load(const char* path, int localFlag) {
  if (!MixerUsable()) return;
  if (HookInstalled == 1) {
    Mix_HookMusicFinished(&MusicPlayer::MusicFinishedHook);
    HookInstalled = 0;
    // Registered after the graphics layer's own exit handler, so it runs before the mixer
    // closes.
    std::atexit(&MusicPlayer::ReleaseAtExit);
  }
  if (local == 0 && localFlag == 0 && path && fileName.Equals(path)) return;
  // A copy first: the path may be the stored name itself, which Free empties.
  const xqString newName(path);
  Free();
  fileName = newName;
  local = localFlag;
  music = newName.GetText() ? OpenMusic(newName.GetText()) : nullptr;
  SetVol(Volume);
}

void MusicPlayer::Play(int loops, int fadeMs) {
  if (!music || !MixerUsable()) return;
  if (Playing.load()) {
    Stop(0);
    Play(loops, 0);
    return;
  }
  Finished = 0;
  SetVol(Volume);
  // Playing is set before the start, so that a piece too short to outlive the call leaves
  // the hook's "not playing" behind rather than a stale "playing".
  Playing = 1;
  const int result = fadeMs != 0 ? Mix_FadeInMusic(music, loops, fadeMs) : Mix_PlayMusic(music, loops);
  if (result != 0) Playing = 0;
}

void MusicPlayer::Stop(int value) {
  if (!music || !MixerUsable()) return;
  Mix_HaltMusic();
  Playing = 0;
  Finished = value;  // replaces what the hook wrote inside the halt
}

void MusicPlayer::Pause() {
  if (music && Playing.load() && MixerUsable()) Mix_PauseMusic();
}

void MusicPlayer::Resume() {
  if (music && Playing.load() && MixerUsable()) Mix_ResumeMusic();
}

void MusicPlayer::FadeOut(int ms) {
  if (MixerUsable()) Mix_FadeOutMusic(ms);
}

void MusicPlayer::Free() {
  fileName.Clear();
  if (!music) return;
  if (MixerUsable()) {
    Stop(0);
    Mix_FreeMusic(music);
  }
  music = nullptr;
  CloseMusicFile();
}

// The piece is read whole and checked; the mixer streams it from these bytes, which the player
// keeps (with the stream over them) until the piece is freed. A file that cannot be read, is
// too large or fails the checks leaves no piece.
Mix_Music* MusicPlayer::OpenMusic(const char* path) {
  const SoundFormat format = soundfile::ReadChecked(path, SoundUse::Music, musicBytes);
  if (format == SoundFormat::Refused) return nullptr;
  const size_t start = soundfile::AudioStart(musicBytes.data(), musicBytes.size(), format);
  musicFile = SDL_RWFromConstMem(musicBytes.data() + start, static_cast<int>(musicBytes.size() - start));
  Mix_Music* loaded = musicFile != nullptr ? Mix_LoadMUSType_RW(musicFile, MusicTypeOf(format), 0) : nullptr;
  if (loaded == nullptr) CloseMusicFile();
  return loaded;
}

void MusicPlayer::CloseMusicFile() {
  if (musicFile != nullptr) SDL_RWclose(musicFile);
  musicFile = nullptr;
  std::vector<unsigned char>().swap(musicBytes);
}

int MusicPlayer::MixerVolume(long long percent) {
  const float value = static_cast<float>(static_cast<double>(percent) / 100.0 * 128.0);
  if (!(value > 0.0f)) return 0;
  if (value >= static_cast<float>(MIX_MAX_VOLUME)) return MIX_MAX_VOLUME;
  return static_cast<int>(value);
}

void MusicPlayer::SetVol(int percent) {
  Volume = percent;
  if (music && MixerUsable()) Mix_VolumeMusic(MixerVolume(percent));
}

int MusicPlayer::GetVol() { return Volume; }

const char* MusicPlayer::GetFileName() { return fileName.GetText(); }

void MusicPlayer::MusicFinishedHook() {
  Finished = 1;
  Playing = 0;
}

void MusicPlayer::ReleaseAtExit() {
  if (musicReleased) return;
  if (GraphAPI::AudioOpened && Mix_QuerySpec(nullptr, nullptr, nullptr)) {
    Current.Free();
    Mix_HookMusicFinished(nullptr);
  }
  musicReleased = true;
  Current.music = nullptr;  // the mixer closed already: dropped without a mixer call
  Current.CloseMusicFile();
}
