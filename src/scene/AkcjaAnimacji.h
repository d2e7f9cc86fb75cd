// AkcjaAnimacji: one named action of an animation: an ordered list of frames, each a drawable
// sharing a picture of the animation's image list, with a frame name and a hot-spot offset,
// and beside each frame an optional sound name. The animation owns its actions, chooses the
// current one and steps its frames; the action keeps the frames, the current frame index, its
// loop and hide flags and the per-frame sound names. Actions and frames are never on the scene
// list: only the animation that holds them is drawn and ticked.
//
// Sound names belong to positions: moving frames moves only the frame pointers, so each sound
// name stays with its index (descriptions key sounds by frame index).
//
// An action without frames answers every query with its "none" value (a null frame, a null
// name, -1) and is stepped without a crash.
#pragma once

#include <memory>
#include <vector>

#include "engine/Obraz.h"

// One frame's sound name: a heap copy of a C text, null when the frame has no sound.
struct SoundName {
  char* text = nullptr;
  SoundName() = default;
  ~SoundName() { delete[] text; }
  SoundName(const SoundName&) = delete;
  SoundName& operator=(const SoundName&) = delete;
};

// Stores a new heap copy of text in holder, replacing any earlier copy; nothing for a null
// holder or a null or empty text.
void DupString(SoundName* holder, const char* text);

// The tick counter after one more tick of a frame delay: (count + 1) modulo delay, as C's
// remainder gives it (a negative delay counts like its magnitude), without overflow. The
// delay must not be 0.
inline int NextTickCount(int count, int delay) {
  return static_cast<int>((static_cast<long long>(count) + 1) % delay);
}

class AkcjaAnimacji : public Obraz {
 public:
  // No frames, current frame 0, not playing, hide and loop off, sender = itself.
  AkcjaAnimacji();
  // Deletes the frames and the sound names.
  ~AkcjaAnimacji() override;

  void Pause() override;   // clears the playing flag (the paused flag is not touched)
  void Resume() override;  // sets the playing flag
  // The action's own stepping: every delay ticks the next frame; after the last one the
  // action stops on it. A delay of 0 never advances. The animation steps its actions itself.
  void Tick() override;

  // Frames and sound names of the other action, copied in order; name, flags, delay and z stay.
  virtual void CopyFrom(AkcjaAnimacji* other);
  // A new frame sharing the source's picture (offset, clip, z taken; the source's source
  // index and name kept; z := the action's z), with an empty sound name.
  virtual void AddFrameFromObraz(Obraz* source);
  // A new frame sharing the record (source index and z: the action's), with an empty sound name.
  virtual void AddFrameFromImage(Image* picture);
  // A frame as descriptions build them: picture at 0, 0 and the offset (x, y) as hot spot.
  virtual void AddFrame(Image* picture, int sourceIndex, const char* name, int x, int y);
  // The current frame; null when the current index names no frame.
  virtual Obraz* GetCurrentFrame();
  // The frame after the current one; null at the last frame (or without frames).
  virtual Obraz* GetNextFrame();
  // Current frame := index, unchecked (the animation checks the range).
  virtual void SetFrameNr(int index);
  virtual void Play();  // playing, from frame 0
  // Not playing, on the last frame (0 without frames); the argument is not used.
  virtual void Stop(bool fire);
  virtual void Finish();  // Stop(true)
  virtual const char* GetCurrentFrameName();

  // A copy of source moves to index position + 1 (the end when that is past it); nothing for
  // a position below 0 or above the count.
  void InsertFrame(Obraz* source, int position);
  // Deletes the frame and its sound name; a current frame past the last becomes the last.
  void RemoveFrame(int index);
  // Exchanges the two frame pointers (sound names stay); both must be below the count.
  void SwapFrames(int i, int j);
  // Null outside 0..count-1.
  const char* GetNameOfFrame(int index);
  // Index of the first frame with that name (exact); -1 when none.
  int FindFrame(const char* name);
  // A null or empty name changes nothing; an index outside the frames changes nothing.
  void SetFrameSound(int index, const char* name);
  // The sound name of a frame; null when it has none or the index names no frame.
  const char* GetFrameSound(int index);
  // When the current frame has a sound name: the script object of that name, when one
  // exists, gets its script method "play" called by name.
  void PlayFrameSound();
  // The same for the frame at index (nothing outside the frames).
  void PlayFrameSoundAt(int index);
  // Deletes every frame and sound name.
  void Clear();

  int GetFrameNr() const { return currentFrame; }
  int GetFrameCount() const { return static_cast<int>(frames.size()); }
  // The frame at index; null outside 0..count-1.
  Obraz* GetFrame(int index);
  bool IsPlaying() const { return playing; }
  int GetLoop() const { return loop; }
  void SetLoop(int flag) { loop = flag; }
  int GetHide() const { return hide; }
  void SetHide(int flag) { hide = flag; }

 private:
  // Both lists grow by one: a new frame (owned from now on) and an empty sound name.
  void AppendFrame(Obraz* frame);

  int currentFrame;
  bool playing;
  // The frames and, parallel to them, one sound-name holder per frame; both owned. (Lists that
  // grow geometrically: a description of many frames is read in linear time.)
  std::vector<std::unique_ptr<Obraz>> frames;
  int hide;
  int loop;
  std::vector<std::unique_ptr<SoundName>> soundNames;
};
