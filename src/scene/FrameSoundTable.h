// Per-frame sound tables: the sound effects and sound banks read from a sound-bank document,
// and for chosen frames of chosen actions of one animation a cue that plays one sound or one
// bank whenever the animation sets that frame.
//
// The sound-bank document is a tag-tree document with three sections, found by name anywhere
// in the tree (the first match in pre-order, the root included); the entries of a section are
// its child nodes, whose names are not used:
//   "wav"   entries "%d %s": a sound file path (the number is not used); sounds are numbered
//           0, 1, 2 ... in the order of their entries
//   "set"   entries "%d %s": a bank and its flags word ('r' in turn, else 'a' all at once, else
//           random; 't' starts the turn at a random member); the entry's own child nodes hold
//           "%d": the index of a sound that joins the bank. Banks are numbered 0, 1, 2 ...
//   "anima" entries "%d %d %s %s": action index, frame index, flags ('s' stop, 'c' restart) and
//           the sound id: its leading number is an index, of a bank when the id holds an 's'
//           ("3s" is bank 3), else of a sound
// The document is untrusted: every index it gives (bank members, cue sounds and banks, cue
// actions and frames) is checked, and an entry naming something that does not exist is
// dropped. The table knows the size it was made for (actions and frames per action), so a cue
// or a frame setting outside it is ignored, also after the animation gained actions or frames.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Dzwieki.h"
#include "foundation/BlockArray.h"
#include "scene/xqSndBank.h"

class Animacja;
class xqBase;

// What a sound-bank document holds, with every member and cue sound checked against the
// sounds and banks it lists (cue actions and frames are checked when a table takes them).
struct SoundBankDocument {
  struct Bank {
    std::string flags;
    std::vector<int> members;  // sound indexes
  };
  struct Cue {
    int action = 0;
    int frame = 0;
    int stop = 0;
    int restart = 0;
    int isBank = 0;
    int index = 0;  // of a sound, or of a bank when isBank
  };
  std::vector<std::string> files;  // the distinct file paths, as written, in order of first use
  std::vector<int> sounds;          // per sound, its file (an index into files)
  std::vector<Bank> banks;
  std::vector<Cue> cues;            // in document order (a later cue for a frame wins)
};

// Reads the sections of a loaded document. false (out empty) when it has no "wav" section.
bool ReadSoundBankDocument(xqBase& document, SoundBankDocument& out);
// Loads and reads the document at path: 1 on success; 0 when it cannot be read or has no
// "wav" section. Needs no window, mixer or script.
int LoadSoundBankDocument(const char* path, SoundBankDocument& out);

// One frame's entry: plays a sound or a bank.
struct SoundCue {
  Dzwieki* sound = nullptr;  // not owned
  int stop = 0;              // StopIfFlagged stops the sound
  int restart = 0;           // play even while it plays (restart it); else only when idle

  void Play();
  void StopIfFlagged();
};

class FrameSoundTable {
 public:
  FrameSoundTable();
  ~FrameSoundTable();  // Clear
  FrameSoundTable(const FrameSoundTable&) = delete;
  FrameSoundTable& operator=(const FrameSoundTable&) = delete;

  // Sized for the animation as it is now: one empty cue slot per frame of every action.
  void Init(Animacja* animation);
  // 1 on success; 0 when the document cannot be read, or has no "wav" section (" no wavs to
  // load " is printed; nothing is created). The sounds are registered with the scene list.
  // Each sound file is read once; the sounds of entries naming the same file share it. What
  // an earlier Load made is cleared first.
  int Load(const char* path);
  // When that frame has a cue: it becomes the last cue and plays. Nothing outside the table.
  void PlayCue(int action, int frame);
  void StopLastCue();
  // Unregisters and deletes the sounds, deletes the cues and the banks.
  void Clear();

  int GetSoundCount() const { return static_cast<int>(sounds.Size()); }
  int GetBankCount() const { return static_cast<int>(banks.Size()); }
  int GetActionCount() const { return static_cast<int>(cues.size()); }
  int GetFrameCount(int action) const;  // 0 outside the table
  Dzwieki* GetSound(int index) const;   // null outside
  xqSndBank* GetBank(int index) const;  // null outside
  const SoundCue* GetCue(int action, int frame) const;  // null when none
  const SoundCue* GetLastCue() const { return lastCue; }

 private:
  // The sounds and the banks of a document, each made and freed at once.
  BlockArray<xqSndBank> banks;
  BlockArray<Dzwieki> sounds;  // also registered with the scene list
  // Per action one slot per frame; a slot without a sound holds no cue.
  std::vector<std::vector<SoundCue>> cues;
  SoundCue* lastCue;  // one of the slots, or null
};
