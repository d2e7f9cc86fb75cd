/*
 * Starts SDL audio and the mixer for in-process tests with fixed settings, then sets
 * GraphAPI::AudioOpened to 1; the result names the failing step.
 */
#include "support/MixerKit.h"

#include <cstdlib>

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include "engine/GraphAPI.h"

namespace ruvtest {

::testing::AssertionResult OpenMixer() {
  // The final 0 keeps any driver the environment already names.
  setenv("SDL_VIDEODRIVER", "dummy", 0);  // headless unless told otherwise
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    return ::testing::AssertionFailure() << "audio: " << SDL_GetError();
  if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 4096) != 0)
    return ::testing::AssertionFailure() << "mixer: " << Mix_GetError();
  Mix_AllocateChannels(64);
  GraphAPI::AudioOpened = 1;
  return ::testing::AssertionSuccess();
}

}  // namespace ruvtest
