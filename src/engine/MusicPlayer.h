// MusicPlayer: the background music on SDL_mixer's music channel, one piece at a time, with
// fade-in and fade-out, pause and resume and a volume in percent. One instance,
// MusicPlayer::Current, lives for the whole process.
//
// Threads: MusicFinishedHook runs on the mixer's audio thread when a piece ends by itself or
// after a fade-out, and on the calling thread inside Mix_HaltMusic; it only writes the two
// atomic flags Playing and Finished. The frame loop reads and clears Finished once per frame.
//
// Shutdown: the piece is freed before the mixer closes at process exit, whatever order the
// static objects die in.
#pragma once

#include <atomic>
#include <vector>

#include <SDL/SDL_mixer.h>

#include "foundation/SoundFileCheck.h"
#include "foundation/xqString.h"

class MusicPlayer {
public:
  MusicPlayer();
  ~MusicPlayer();
  MusicPlayer(const MusicPlayer&) = delete;
  MusicPlayer& operator=(const MusicPlayer&) = delete;

  // Playing := 0, Finished := 0, no piece, name emptied, local := 0.
  void Reset();
  // local 1: loaded by a game; 0: by the engine methods, which keep a piece already loaded
  // from the same path (a playing piece goes on). Nothing when the mixer is not open.
  // A file that is no music the engine reads (see foundation/SoundFileCheck.h) leaves no
  // piece, and nothing of it open.
  void Load(const char* path, int localFlag);
  // loops as SDL_mixer counts them (-1 for ever); fadeMs 0 plays without fade-in.
  void Play(int loops, int fadeMs);
  // Halts; value 1 reports the end ("onmusicfin") in the next frame, 0 does not.
  void Stop(int value);
  void Pause();
  void Resume();
  void FadeOut(int ms);
  void Free();
  // Volume in percent (remembered unclamped, also while nothing is loaded).
  void SetVol(int percent);
  int GetVol();
  // The file's path, null when none (never loaded, or freed).
  const char* GetFileName();
  int IsLocal() const { return local; }
  Mix_Music* GetMusic() const { return music; }

  // The mixer's music-finished hook: Finished := 1, Playing := 0.
  static void MusicFinishedHook();
  // The mixer volume (0..128) of a percentage: percent / 100 x 128 in single precision,
  // truncated, limited to 0..128.
  static int MixerVolume(long long percent);

  static MusicPlayer Current;
  static std::atomic<int> Playing;
  static std::atomic<int> Finished;
  static int Volume;         // percent, 100 at start
  static int HookInstalled;  // 1 until the first load installs the hook

private:
  static void ReleaseAtExit();
  Mix_Music* OpenMusic(const char* path);
  void CloseMusicFile();

  Mix_Music* music;  // owned; null when none
  // The stream the piece plays from, over the file's checked bytes: both owned by the player
  // (never by the mixer) and let go after the piece is freed; null and empty when none.
  SDL_RWops* musicFile;
  std::vector<unsigned char> musicBytes;
  xqString fileName;
  int local;
};
