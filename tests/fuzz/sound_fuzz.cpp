// Fuzz target: sound and music files over arbitrary bytes, through the engine's own loading
// paths with the mixer open as a game has it: a sound effect loaded (Dzwieki::Load: the
// check, then SDL_mixer and SDL's WAV and Ogg readers) and played, and the same bytes loaded
// as music (MusicPlayer::Load) and played. The mixer's callback is run here, on this thread,
// for a few buffers, so the decoders and the converter do their work within the input
// instead of on the dummy driver's audio thread, which paces itself in real time.
#include <dlfcn.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include <SDL/SDL.h>

#include "FuzzSupport.h"
#include "engine/Dzwieki.h"
#include "engine/MusicPlayer.h"

namespace {

using MixCallback = void (*)(void*, Uint8*, int);
MixCallback mixerCallback = nullptr;
void* mixerData = nullptr;

// Mixes `buffers` buffers of the mixer's output as the audio thread would.
void MixBuffers(int buffers) {
  if (mixerCallback == nullptr) return;
  static std::vector<Uint8> stream(4096 * 4);
  for (int i = 0; i < buffers; ++i) {
    SDL_LockAudio();
    mixerCallback(mixerData, stream.data(), static_cast<int>(stream.size()));
    SDL_UnlockAudio();
  }
}

}  // namespace

// SDL_mixer opens the audio device through this; the callback it passes is kept, then SDL's
// own function opens the device as usual.
extern "C" int SDL_OpenAudio(SDL_AudioSpec* desired, SDL_AudioSpec* obtained) {
  using OpenAudio = int (*)(SDL_AudioSpec*, SDL_AudioSpec*);
  static OpenAudio sdlOpenAudio = reinterpret_cast<OpenAudio>(dlsym(RTLD_NEXT, "SDL_OpenAudio"));
  mixerCallback = desired->callback;
  mixerData = desired->userdata;
  return sdlOpenAudio(desired, obtained);
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* path = fuzz::WriteInput("sound", data, size);
  {
    Dzwieki sound;
    sound.Load(path);
    sound.Play(0);
    MixBuffers(2);
    sound.Stop(0);
  }
  MusicPlayer::Current.Load(path, 1);
  MusicPlayer::Current.Play(0, 0);
  MixBuffers(4);
  MusicPlayer::Current.Free();
  fuzz::ClearSandbox();
  return 0;
}
