#include "engine/MusicPlayer.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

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

// The mixer reads this many bytes to recognise a format; no music file is shorter.
const int kMusicHeaderBytes = 12;

// The music type the file name's extension suggests, the guess the mixer makes when it opens
// a file itself; MUS_NONE lets it recognise the format by the first bytes.
Mix_MusicType TypeOfExtension(const char* path) {
  const char* dot = std::strrchr(path, '.');
  if (dot == nullptr) return MUS_NONE;
  static const struct {
    const char* extension;
    Mix_MusicType type;
  } kTypes[] = {{"wav", MUS_WAV}, {"mid", MUS_MID},  {"midi", MUS_MID}, {"kar", MUS_MID},
                {"ogg", MUS_OGG}, {"flac", MUS_FLAC}, {"mpg", MUS_MP3}, {"mpeg", MUS_MP3},
                {"mp3", MUS_MP3}, {"mad", MUS_MP3}};
  for (const auto& entry : kTypes)
    if (strcasecmp(dot + 1, entry.extension) == 0) return entry.type;
  return MUS_NONE;
}

// Loads a piece from a file that the player opens and owns: a failed load closes it here
// (the mixer's own file opening kept the file of a failed load open when it was shorter than
// a format's header), a loaded piece returns it in `file`, to be closed after the piece is
// freed. Files shorter than any music (empty, a folder, /dev/null) are refused before the
// mixer sees them.
Mix_Music* OpenMusic(const char* path, SDL_RWops*& file) {
  file = nullptr;
  SDL_RWops* source = nullptr;
  GraphAPI::OpenFileRW(source, path);
  if (source == nullptr) return nullptr;
  char header[kMusicHeaderBytes];
  if (SDL_RWread(source, header, 1, kMusicHeaderBytes) != kMusicHeaderBytes ||
      SDL_RWseek(source, 0, RW_SEEK_SET) != 0) {
    SDL_RWclose(source);
    return nullptr;
  }
  Mix_Music* music = Mix_LoadMUSType_RW(source, TypeOfExtension(path), 0);
  if (music == nullptr) {
    SDL_RWclose(source);
    return nullptr;
  }
  file = source;
  return music;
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
  music = newName.GetText() ? OpenMusic(newName.GetText(), musicFile) : nullptr;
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

void MusicPlayer::CloseMusicFile() {
  if (musicFile != nullptr) SDL_RWclose(musicFile);
  musicFile = nullptr;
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
