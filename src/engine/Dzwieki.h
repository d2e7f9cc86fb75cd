// Dzwieki: one sound effect, a WAV chunk played on an SDL_mixer channel, with its own volume,
// a process-wide volume over all effects, loops, pause and resume, and an end reported to the
// scene on the main thread.
//
// Threads: the mixer reports a finished channel through ChannelFinished, on its audio thread
// (holding SDL's audio lock) and on the calling thread inside Mix_HaltChannel. That hook only
// marks the sound (table entry, channel, playing and finished); every reaction (FreeChunk,
// the "onfinish" event, replaying) runs on the main thread when the scene dispatches
// finished sounds (TakeFinished, then Finished). A play and its channel-table entry are one
// step under the audio lock; the main thread touches the table only under that lock, and the
// channel, playing and finished fields are atomic.
//
// Shutdown: every chunk still loaded is freed (and every channel halted) before the mixer
// closes at process exit, whatever order the remaining objects die in; a sound destroyed
// after that touches the mixer no more.
#pragma once

#include <atomic>
#include <memory>

#include <SDL/SDL_mixer.h>

#include "engine/Sygnal.h"
#include "foundation/xqString.h"

class Dzwieki : public Sygnal {
public:
  Dzwieki();
  ~Dzwieki() override;
  // Deleted by a script: halts without a report, leaves the scene's sound list and plays no
  // more.
  void LeaveWorld() override;
  // Deleted and waiting to be freed: the chunk goes (FreeChunk).
  void ReleaseContents() override;

  // Sygnal's pause and resume, which also pause and resume the channel while playing.
  void Pause() override;
  void Resume() override;

  // Loads the WAV at once when preload is set (otherwise only remembers the path); installs
  // the channel-finished hook on the first load; nothing when the mixer is not open.
  virtual void Load(const char* path);
  // Load of the file source loaded last, without reading it again: the loaded sound is shared
  // with source (and freed when the last sound holding it lets go). Only for sounds whose
  // volumes always stay equal (a per-frame sound table's, which only the global volume sets):
  // the mixer keeps one volume per loaded sound.
  void LoadSharedWith(const Dzwieki& source);
  // Plays on the first free channel, loops as SDL_mixer counts them (0 once, -1 for ever).
  virtual void Play(int loops);
  virtual void PlayIf();
  // Halts; value 1 reports the end as an event in the next frame, 0 does not (and withdraws
  // a report still pending).
  virtual void Stop(int value);
  // The sound's own volume, 0 to 100; the chunk plays at v x global / 100 percent.
  virtual void SetVol(int v);
  virtual int IsPlaying();
  // From now on the sound starts again each time its end is reported.
  virtual void Loop();

  // The chunk's volume v percent, without the global volume; the stored volume stays.
  void ChangeVol(int v);
  // Stops without report if playing, frees the chunk.
  void FreeChunk();
  // Main-thread end processing: FreeChunk when free-after-play is set, then OnFinish.
  void Finished();
  // Unless the channel is -1 or the sound loops for ever: table entry cleared, channel -1,
  // finished := value, not playing. Called with the audio lock held.
  void MarkStopped(int value);
  // 1 when an end is waiting to be reported, and the report is taken (flag cleared); else 0.
  // The scene calls it once per frame for every registered sound that is not paused.
  int TakeFinished();
  int GetFinished() const { return finished.load(); }
  void SetStartStopFlag(int preloadFlag, int freeAfterPlayFlag);

  int GetVol() const { return volume; }
  int GetChannel() const { return channel.load(); }
  int GetLoopCount() const { return loopCount; }
  int GetPreload() const { return preload; }
  int GetFreeAfterPlay() const { return freeAfterPlay; }
  Mix_Chunk* GetChunk() const { return chunk; }
  // The WAV path (null before the first Load).
  const char* GetFileName() const { return fileName != nullptr ? fileName->GetText() : nullptr; }

  // The mixer's hook: marks the sound on that channel stopped (finished := 1). A channel
  // outside the table is ignored.
  static void ChannelFinished(int channelNumber);
  // A finish callback that plays the sender (a Dzwieki) again once.
  static int ReplayCallback(void* userData, void* sender);
  // Every table entry := null (the scene list's constructor).
  static void ClearChannels();
  // The sound playing on a channel, or null (also for a channel outside the table).
  static Dzwieki* ChannelOwner(int channelNumber);
  static void SetGlobalVol(int v);
  static int GetGlobalVol();
  // The mixer volume (0..128) of a sound of volume v under the global volume g:
  // v x g / 10000 x 128 + 0.5, in single precision, truncated, limited to 0..128.
  static int MixerVolume(long long v, long long g);

  static const int ChannelTableSize = 250;
  // Channel number -> the sound playing on it; read and written under SDL's audio lock.
  static Dzwieki* Channels[ChannelTableSize];
  static int GlobalVolume;   // 0..100, initially 100
  static int HookInstalled;  // 1 until the first load installs the channel-finished hook

protected:
  Mix_Chunk* chunk;            // null when not loaded; held by heldChunk
  // The reference on the loaded chunk, shared by the sounds loaded with LoadSharedWith; the
  // last one frees it (not once the mixer is released at exit).
  std::shared_ptr<Mix_Chunk> heldChunk;
  std::atomic<int> channel;    // -1 when none
  std::atomic<int> playing;
  std::atomic<int> finished;
  int volume;                  // own volume, 100 after construction
  // The WAV path; null before the first Load. Shared by the sounds loaded with LoadSharedWith.
  std::shared_ptr<const xqString> fileName;
  int preload;                 // 1: Load loads at once; 0: loaded at each play
  int freeAfterPlay;           // 1: the chunk is freed when the sound stops or finishes
  int loopCount;               // loops of the last play; Stop sets 1

private:
  // Set (main thread, under the audio lock) once a play entered the sound in the channel
  // table; a sound never entered has no entry to clear when it dies.
  bool enteredChannels;
  // Every sound alive, for the release at exit (main thread only).
  Dzwieki* prevAlive;
  Dzwieki* nextAlive;
  static Dzwieki* firstAlive;
  static void ReleaseAllAtExit();
  // After a load: the channel-finished hook on the first one, then the volume rule of Load.
  void FinishLoad();
};
