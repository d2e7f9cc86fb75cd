// xqSndBank: a sound effect that stands for several sounds and plays one of them at random,
// the next one in turn, or all at once. Its own sound part stays unloaded; playing the bank
// plays its next member, so Dzwieki::PlayIf on a bank plays the next member unless the one
// played last is still playing. The members belong to whoever made them (the per-frame sound
// table) and must outlive the bank.
#pragma once

#include "engine/Dzwieki.h"

class xqSndBank : public Dzwieki {
 public:
  enum { MODE_RANDOM = 0, MODE_IN_TURN = 1, MODE_ALL = 2 };

  xqSndBank();
  ~xqSndBank() override;

  // Whether the member played last is playing; false when none was played.
  int IsPlaying() override;
  // Playing the bank is PlayNext (the loops are not used).
  void Play(int loops) override;

  void AddSound(Dzwieki* sound);  // a null sound is not added
  // When the bank has members: mode := in turn when the word holds 'r', else all at once when
  // it holds 'a', else random; next := a random member when it holds 't', else 0.
  void SetFlags(const char* flags);
  // Nothing without members. Random: a random member, once; in turn: the next member, once;
  // all at once: every member once, in order (the member played last does not change).
  void PlayNext();
  // Stops the member played last when it plays.
  void StopCurrent();
  // Forgets the members (not deleted); back to the initial state.
  void Clear();

  int GetCount() const { return count; }
  int GetMode() const { return mode; }
  int GetNext() const { return next; }
  Dzwieki* GetLastPlayed() const { return lastPlayed; }
  Dzwieki* GetMember(int index) const;  // null outside 0..count-1

 private:
  Dzwieki** sounds;      // the members, not owned
  Dzwieki* lastPlayed;   // one of the members, or null
  int count;
  int mode;
  int next;              // index of the next member in turn
};
