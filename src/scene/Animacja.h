// Animacja: the animated scene object. A drawable holding a list of shared images and a list
// of named actions whose frames show those images at per-frame offsets; it plays one action at
// a time, one frame per delay ticks, driven by the scene list's per-frame tick.
//
// Events, in the order they come for one frame change: the end-of-frame event (OnEndFrame)
// when the frame's time has run out, then the frame change with its sound cue and the
// frame-setting event (OnSetFrame). The start event (Sygnal::OnStart) comes with Play, the
// finish event (Sygnal::OnFinish) when a non-looping action ends or with a stop that fires.
//
// The animation's own picture (the Sygnal area) gives only its position; the current frame's
// picture is drawn at that position plus the frame's hot-spot offset. Frames are never on the
// scene list.
//
// Sharing: every frame holds its own reference on the picture it shows, and the per-frame sound
// table is reference-counted, so copies (CopyFrom, clones) share pictures and table with their
// source and stay valid when the source is cleared, reloads its images or dies.
//
// Copies also share their actions and frames: the first copy of an animation makes, once, the
// actions every copy would get, and each copy reads that one list (reference-counted) until it
// changes one of its actions or frames; it then makes its own (copy on write). What is played
// (the current action and frame) belongs to each animation. Handing out an action to change
// (GetActionAt, GetCurrentAction) makes the list the animation's own first.
//
// An animation without actions, or whose current action has no frames, plays, ticks, draws
// (nothing) and answers its queries (an empty picture, null names, 0 counts) without a crash.
//
// Descriptions and banks (LoadAnimation, SaveAnimation, LoadFromImageBank, SaveImages,
// LoadImages, Save) live in AnimacjaFiles.cpp.
#pragma once

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/Obraz.h"
#include "foundation/xqString.h"
#include "scene/AkcjaAnimacji.h"

class FrameSoundTable;
class WalkLink;
class xqFilter;

class Animacja : public Obraz {
 public:
  // Empty: no images, actions or file names, delay 1, z 0, at 0, 0.
  Animacja();
  // LoadAnimation of the description with scale factors 1.0 and 1.0.
  explicit Animacja(const char* path);
  // CopyFrom the other animation.
  explicit Animacja(Animacja* other);
  // Clear; a linked path finder is told; the scene list is left.
  ~Animacja() override;

  // Passed to each action object, whose own pictures are never drawn.
  void SetTransparency(int alpha) override;
  // Mode 1 (additive light drawing) gives every frame a scratch copy of its image.
  void SetDrawMode(int mode, int deep) override;
  void SetRLE() override;  // on every image
  // The animation's delay and tick counter 0, then the same delay on every action.
  void SetDelay(int newDelay) override;
  void Draw() override;
  void Tick() override;
  // Deleted by a script: leaves the scene, every link to it is emptied and its walk link let go
  // (as both sides' links at its death), and the sounds of its own frame-sound table (one no
  // copy shares) fall silent.
  void LeaveWorld() override;
  // Gives back the pixels of its own frames and image bank; actions and frames stay (an
  // operation of the animation may be under way on them), as do lists shared with copies.
  void ReleaseContents() override;
  // Passed to each action object; neither the frames nor the animation move.
  void SetPosNoLod(int x, int y) override;
  // The current frame's picture moved by the animation's position (a scratch record of this
  // animation); an empty record at the animation's position when there is no current frame.
  Image* GetImage() override;
  int GetLodX() override;  // 0 with a filter linked, else the current frame's hot-spot offset
  int GetLodY() override;
  int HasBitmask() override;  // the first image has a hit mask
  // Every image builds its mask with the margin; every frame shares the mask of its image.
  void BuildBitmask(int margin) override;

  // A frame's delay has run out, before the frame changes: the end-frame callback.
  virtual void OnEndFrame();
  // After every frame setting; nothing here (the script class plays the frame's sound and
  // raises "onsetframe").
  virtual void OnSetFrame();
  virtual void CopyFrom(Animacja* other);
  // Writes the description (nothing without actions), replacing the file whole
  // (FileReplacement); true when it did, and the old file stays as it was when not.
  virtual bool SaveAnimation(const char* path);
  // The description into an open stream; false without actions or when the stream failed.
  bool WriteDescription(std::FILE* file);
  virtual void LoadAnimation(const char* path, float scaleX, float scaleY);
  virtual void LoadFromImageBank(const char* name);
  // An index outside the actions replays the current action; shows the animation, sets frame
  // 0, plays from a tick counter of 0 and raises the start event.
  virtual void Play(int action);
  virtual void PlayByName(const char* name);  // nothing when no action has the name
  virtual void PlaySmooth(int action);        // smooth mode on, then Play
  virtual void PlaySmoothByName(const char* name);
  // Not playing; hides when the current action has its hide flag; fire: the finish event.
  virtual void Stop(bool fire);
  virtual Obraz* GetCurrentFrame();            // null when there is none
  // The current action, to read or change (the animation's own); null when there is none.
  virtual AkcjaAnimacji* GetCurrentAction();
  virtual int GetActionNr();
  virtual const char* GetActionName();
  virtual const char* GetNameOfAction(int index);  // null outside the actions
  virtual int GetActionNrByName(const char* name);  // the action count when none has it
  virtual int IsPlayingAction(int action);  // current action + 1 while playing it, else 0
  virtual int IsPlayingActionByName(const char* name);
  virtual int IsPlaying();  // current action + 1 while playing, else 0
  virtual void SetFrame(int frame);
  // See the .cpp: the frame is set (0 when out of range), the picture refreshed; the sound cue
  // and the frame-setting event come every time, also when nothing changed.
  virtual void SetActionFrame(int action, int frame);
  virtual void SetActionFrameByName(const char* name, int frame);
  virtual const char* GetCurrentFrameName();
  virtual int GetFrameNr();
  virtual const char* GetNameOfFrameByName(const char* action, int frame);
  virtual const char* GetNameOfFrame(int action, int frame);  // action -1: the current one
  virtual int GetNrOfFrameByName(const char* action, const char* frame);
  virtual int GetNrOfFrame(int action, const char* frame);  // -1 when none
  virtual int GetNofFrames();
  virtual int GetNofFramesOfAction(int action);  // 0 outside the actions
  virtual int GetNofFramesByName(const char* name);
  virtual int GetNofActions();
  virtual void ChangeActionByName(const char* name);
  // The new action continues at the same frame number (frame 0 when it has fewer frames).
  virtual void ChangeAction(int action);

  int GetNofClones() const { return cloneCount; }
  // The count of the set this animation heads (the program services trim and shrink sets).
  void SetNofClones(int count) { cloneCount = count; }
  // Grows set (cloneCount entries) by n copies of this animation, each with its index as clone
  // index, registered with the scene list; the caller owns them. The set is a pointer array
  // (foundation/PointerArray.h): it grows by doubling.
  void MakeClones(Animacja**& set, int n);

  // Building and editing.
  // Index of the image; an image whose surface is already listed gives that one's index (the
  // record given is then not taken); else the record is appended and owned. -1 for null or an
  // image without surface (not taken).
  int AddImage(Image* image);
  // Appends a name to the image file names: the bank a built animation's description names.
  void AddFileName(const char* name);
  AkcjaAnimacji* AddEmptyAction();
  AkcjaAnimacji* AddAction(const char* name);
  AkcjaAnimacji* AddActionCopy(AkcjaAnimacji* source);
  void InsertActionCopy(AkcjaAnimacji* source, int position);
  void RemoveAction(int index);
  void SwapActions(int i, int j);
  void AddFrameToAction(Obraz* frame, int action);
  void AddFrameToActionByName(Obraz* frame, const char* name);
  void InsertFrameInAction(Obraz* frame, int action, int position);
  // Appends copies of the other animation's actions and takes over its images (an image whose
  // surface is already listed is dropped); the appended frames' image indexes follow their
  // images into this list. The other animation is left without images.
  void AppendAnimation(Animacja* other);
  void SetPathFinder(WalkLink* finder) { pathFinder = finder; }
  WalkLink* GetPathFinder() const { return pathFinder; }
  // A new per-frame sound table read from the sound-bank document; none when it cannot be read.
  void LoadSoundBank(const char* path);
  // Smooth cross-fading between frames: turning it on makes the two fade filters, turning it
  // off deletes them; setting the state it has does nothing.
  void SetSmooth(int on);
  int GetSmooth() const { return smooth; }
  int IsFadePending() const { return fadePending; }

  // Description files and banks (AnimacjaFiles.cpp).
  void SaveImages(const char* path);
  void LoadImages(const char* name);
  void Save(const char* path);

  // Frees everything owned, then the initial state.
  void Clear();

  int GetImageCount() const { return static_cast<int>(images.size()); }
  Image* GetImageAt(int index) const;  // null outside 0..count-1
  // The action at index, to read or change (the animation's own); null outside 0..count-1.
  AkcjaAnimacji* GetActionAt(int index);
  // Whether the actions are shared with other copies (none of them changed yet).
  bool SharesActions() const { return sharedActions != nullptr; }
  int GetFileNameCount() const { return static_cast<int>(fileNames.size()); }
  const char* GetFileName(int index) const;  // null outside 0..count-1
  // The "<bank>" name of the description; null when none.
  const char* GetSoundBankName() const { return soundBankName.GetText(); }
  FrameSoundTable* GetSoundTable() const { return soundTable.get(); }
  int GetPlayingFlag() const { return playing; }

 protected:
  using ActionList = std::vector<std::unique_ptr<AkcjaAnimacji>>;

  void Init();
  // The actions as they are read: the animation's own, or the list it shares with other copies.
  // Nothing read through them may be changed.
  const ActionList& Actions() const { return sharedActions != nullptr ? *sharedActions : actions; }
  AkcjaAnimacji* ActionAt(int index) const;  // read only; null outside 0..count-1
  int ActionTotal() const { return static_cast<int>(Actions().size()); }
  // The animation's own actions, to change them; a copy sharing its list makes its own first.
  // EditActions is for changes that copies made later would take (actions, frames, names,
  // flags, pictures, masks); OwnActions for the rest.
  ActionList& OwnActions();
  ActionList& EditActions();
  // The frame shown of the current action, and setting it (also when it is not current).
  int CurrentFrameNr() const;
  void SetFrameNrOf(int action, int frame);
  // The sound name of the current frame played by name (the script class's frame event).
  void PlayCurrentFrameSound();
  // The frame change without its sound cue and frame-setting event (the cross-fade's
  // temporary switch while drawing).
  void ShowFrame(int action, int frame);

  WalkLink* pathFinder;                           // linked path finder; not owned
  std::shared_ptr<FrameSoundTable> soundTable;    // shared with copies; null when none
  xqString soundBankName;                         // "<bank>" of the description; unset when none
  // Lists, all owned: the actions (empty while sharedActions is set), the shared images (frames
  // point at them), one scratch copy per image in draw mode 1 (else empty), the image file
  // names or the one bank name of the description. (Lists that grow geometrically: a
  // description of many actions and images is read in linear time.)
  ActionList actions;
  std::vector<std::unique_ptr<Image>> images;
  std::vector<std::unique_ptr<Image>> imageCopies;
  std::vector<xqString> fileNames;
  int playing;
  int cloneCount;
  int currentAction;
  SygnalCallback endFrameCallback;
  int fadePending;
  int smooth;
  // The two filters of the cross-fade (current frame, next frame), owned; only while smooth.
  std::unique_ptr<xqFilter> fadeFilters[2];

  // A copy's actions, read only and shared with the other copies of the same animation; null
  // when the animation has its own. While it is set, frameNr is the current action's frame,
  // and what the animation would have set on each of its actions waits here until it makes
  // its own: their z (the animation's z when copied), their delay (always the animation's),
  // and the last transparency and position without offset given (if any).
  std::shared_ptr<const ActionList> sharedActions;
  int frameNr;
  int sharedActionZ;
  int sharedActionAlpha;  // -1: none given
  bool sharedActionPosGiven;
  int sharedActionX, sharedActionY;
  // The actions that copies of this animation share, made at the first copy; dropped when the
  // animation changes what a copy would take.
  std::shared_ptr<const ActionList> actionsForCopies;

 private:
  // Frees everything owned (Clear without the initial state).
  void ReleaseOwned();
  // The list copies of this animation share (null without actions).
  std::shared_ptr<const ActionList> ListForCopies();
  // A new action as a copy takes it from source: frames, sound names, name, flags and source
  // index; z and delay given.
  static AkcjaAnimacji* CopyOfAction(AkcjaAnimacji* source, int actionZ, int actionDelay);
  void FreeImages();
  // The image of this animation's list holding that surface; null when none.
  Image* ImageOfSurface(SDL_Surface* surface) const;
  // Frame after the current one for the cross-fade (the first one at the end of a looping
  // action); null when none.
  Obraz* FadeTarget();
  // The cross-fade of a draw: the current frame fading out, the next one fading in, each drawn
  // as a fade filter draws it; the frame is switched for it (when a filter draws) without sound
  // cue or event.
  void DrawCrossFade();
  void DrawBothFrames();
  void DrawThroughFilter(xqFilter* fade, int opacity);
  // The frame's picture moved by the animation's position (GetImage with that frame current).
  void PlaceFramePicture(Obraz* frame, Image* placed);
  // The frame's picture where the animation draws it with that frame current (GetScreenImage
  // with that frame current and no filter linked).
  void ShownPicture(Obraz* frame, Image* shown);
};
