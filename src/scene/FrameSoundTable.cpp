// Per-frame sound tables and the sound-bank document they are read from.
#include "scene/FrameSoundTable.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "engine/Dzwieki.h"
#include "engine/SceneManager.h"
#include "foundation/TextHelpers.h"
#include "foundation/xqBase.h"
#include "scene/Animacja.h"
#include "scene/xqSndBank.h"

namespace {

// Calls visit(depth, text, children) for the first node named section (depth 0) and every node
// inside it, in pre-order: depth 1 for its children, 2 for theirs, and so on; children is the
// number of the node's own children (so that a reader can make room for them at once). false
// when no node has that name.
template <class Visit>
bool WalkSection(xqBase& document, const char* section, Visit visit) {
  // When no node has the name, visit is never called, and the callers treat that as a missing
  // section.
  if (!document.Find(section)) return false;
  int depth = 0;
  // depth adds up the step reported after each Next: for a section with two leaf children it goes
  // 0, 1, 1, then back to 0 or below, and the loop ends.
  for (;;) {
    const char* text = document.GetText();
    visit(depth, text != nullptr ? text : "", document.GetChildCount());
    document.Next();
    depth += document.GetDepthStep();
    // Also stopping at the root keeps a section at the end of the document from wrapping round to
    // its start.
    if (depth <= 0 || document.GetCurrent() == document.GetRoot()) break;
  }
  return true;
}

// "%d %s": the number is not used; the word ("" when missing).
std::string WordAfterNumber(const char* text) {
  int number = 0;
  std::string word;
  // A text with no leading number yields an empty word; "12 boom.wav" yields "boom.wav".
  int at = ScanIntValue(text, 0, number);
  if (at >= 0) ScanWordValue(text, at, word);
  return word;
}

}  // namespace

bool ReadSoundBankDocument(xqBase& document, SoundBankDocument& out) {
  out = SoundBankDocument();
  // Sounds keep their numbers by position, so an entry without a readable path still takes
  // its number (as a sound that stays silent).
  std::unordered_map<std::string, int> fileIndexes;
  // Only "wav" decides success; "set" and "anima" may be absent and then leave their lists empty.
  bool hasSounds = WalkSection(document, "wav", [&](int depth, const char* text, int children) {
    if (depth == 0) out.sounds.reserve(static_cast<size_t>(children));
    if (depth != 1) return;
    // A repeated path reuses its first index: "a", "b", "a" give files {a, b} and sounds {0, 1,
    // 0}.
    auto file = fileIndexes.emplace(WordAfterNumber(text), static_cast<int>(out.files.size()));
    if (file.second) out.files.push_back(file.first->first);
    out.sounds.push_back(file.first->second);
  });
  if (!hasSounds) return false;
  // Fixed before the sets are read, so that a member index must lie in 0 .. soundCount-1 to be
  // kept.
  const int soundCount = static_cast<int>(out.sounds.size());
  WalkSection(document, "set", [&](int depth, const char* text, int children) {
    if (depth == 0) {
      out.banks.reserve(static_cast<size_t>(children));
    } else if (depth == 1) {
      out.banks.emplace_back();
      out.banks.back().flags = WordAfterNumber(text);
      out.banks.back().members.reserve(static_cast<size_t>(children));
    } else if (depth == 2 && !out.banks.empty()) {
      int member = 0;
      if (ScanIntValue(text, 0, member) >= 0 && member >= 0 && member < soundCount)
        out.banks.back().members.push_back(member);
    }
  });
  const int bankCount = static_cast<int>(out.banks.size());
  WalkSection(document, "anima", [&](int depth, const char* text, int children) {
    if (depth == 0) out.cues.reserve(static_cast<size_t>(children));
    if (depth != 1) return;
    SoundBankDocument::Cue cue;
    std::string flags, id;
    int at = ScanIntValue(text, 0, cue.action);
    if (at >= 0) at = ScanIntValue(text, at, cue.frame);
    if (at >= 0) at = ScanWordValue(text, at, flags);
    if (at >= 0) at = ScanWordValue(text, at, id);
    // A cue missing any of its four fields, or with a negative action or frame, is dropped; upper
    // limits are checked by the table that takes it.
    if (at < 0 || cue.action < 0 || cue.frame < 0) return;
    cue.stop = flags.find('s') != std::string::npos;
    cue.restart = flags.find('c') != std::string::npos;
    // "3s" makes bank 3 and "7" makes sound 7; the index is then checked against the bank count or
    // the sound count.
    cue.isBank = id.find('s') != std::string::npos;
    ScanIntValue(id.c_str(), 0, cue.index);
    if (cue.index < 0 || cue.index >= (cue.isBank ? bankCount : soundCount)) return;
    out.cues.push_back(cue);
  });
  return true;
}

int LoadSoundBankDocument(const char* path, SoundBankDocument& out) {
  out = SoundBankDocument();
  xqBase document;
  if (!document.LoadTelling(path, "sound bank")) return 0;
  return ReadSoundBankDocument(document, out) ? 1 : 0;
}

// ---- cues ----

void SoundCue::Play() {
  if (sound == nullptr) return;
  if (restart)
    sound->Play(0);
  else
    sound->PlayIf();
}

void SoundCue::StopIfFlagged() {
  if (stop && sound != nullptr) sound->Stop(1);
}

// ---- the table ----

FrameSoundTable::FrameSoundTable() : lastCue(nullptr) {}

FrameSoundTable::~FrameSoundTable() { Clear(); }

// Only the cue slots are rebuilt; the sounds and banks of an earlier Load stay, and a later Load
// keeps this size.
void FrameSoundTable::Init(Animacja* animation) {
  cues.clear();
  lastCue = nullptr;
  if (animation == nullptr) return;
  int actionCount = animation->GetNofActions();
  cues.resize(static_cast<size_t>(actionCount));
  for (int action = 0; action < actionCount; action++)
    cues[static_cast<size_t>(action)].resize(static_cast<size_t>(animation->GetNofFramesOfAction(action)));
}

int FrameSoundTable::Load(const char* path) {
  SoundBankDocument document;
  {
    // The tree is gone before the sounds are made.
    xqBase tree;
    if (!tree.LoadTelling(path, "sound bank")) return 0;
    // Failing here returns before Clear, so a table that was loaded earlier keeps its sounds and
    // cues.
    if (!ReadSoundBankDocument(tree, document)) {
      std::printf("\n no wavs to load ");
      return 0;
    }
  }
  Clear();
  // Each sound file is read once: the entries naming it again share what was loaded.
  std::vector<const Dzwieki*> loaded(document.files.size(), nullptr);
  sounds.Make(document.sounds.size());
  for (int i = 0; i < GetSoundCount(); i++) {
    const int file = document.sounds[static_cast<size_t>(i)];
    Dzwieki* sound = &sounds[static_cast<size_t>(i)];
    // With sounds {0, 1, 0}, sound 0 loads file 0 and sound 2 shares what sound 0 loaded.
    if (loaded[static_cast<size_t>(file)] != nullptr) {
      sound->LoadSharedWith(*loaded[static_cast<size_t>(file)]);
    } else {
      sound->Load(document.files[static_cast<size_t>(file)].c_str());
      loaded[static_cast<size_t>(file)] = sound;
    }
    if (SceneManager::Current != nullptr) SceneManager::Current->AddSound(sound);
  }
  banks.Make(document.banks.size());
  for (int i = 0; i < GetBankCount(); i++) {
    const SoundBankDocument::Bank& entry = document.banks[static_cast<size_t>(i)];
    xqSndBank& bank = banks[static_cast<size_t>(i)];
    // The members were checked against the sound count while the document was read.
    for (int member : entry.members) bank.AddSound(&sounds[static_cast<size_t>(member)]);
    bank.SetFlags(entry.flags.c_str());
  }
  for (const SoundBankDocument::Cue& entry : document.cues) {
    // Checked against the size Init gave, so if Load runs without an Init, every cue is dropped.
    if (entry.action >= GetActionCount() || entry.frame >= GetFrameCount(entry.action)) continue;
    SoundCue& cue = cues[static_cast<size_t>(entry.action)][static_cast<size_t>(entry.frame)];
    // A bank is stored as its Dzwieki base, so Play and Stop reach a bank or a single sound alike.
    cue.sound = entry.isBank ? static_cast<Dzwieki*>(&banks[static_cast<size_t>(entry.index)])
                             : &sounds[static_cast<size_t>(entry.index)];
    cue.stop = entry.stop;
    cue.restart = entry.restart;
  }
  return 1;
}

int FrameSoundTable::GetFrameCount(int action) const {
  if (action < 0 || action >= GetActionCount()) return 0;
  return static_cast<int>(cues[static_cast<size_t>(action)].size());
}

const SoundCue* FrameSoundTable::GetCue(int action, int frame) const {
  // GetFrameCount returns 0 for an action outside the table, so this test covers the action as
  // well.
  if (frame < 0 || frame >= GetFrameCount(action)) return nullptr;
  const SoundCue& cue = cues[static_cast<size_t>(action)][static_cast<size_t>(frame)];
  return cue.sound != nullptr ? &cue : nullptr;
}

Dzwieki* FrameSoundTable::GetSound(int index) const {
  if (index < 0 || index >= GetSoundCount()) return nullptr;
  return &sounds[static_cast<size_t>(index)];
}

xqSndBank* FrameSoundTable::GetBank(int index) const {
  if (index < 0 || index >= GetBankCount()) return nullptr;
  return &banks[static_cast<size_t>(index)];
}

void FrameSoundTable::PlayCue(int action, int frame) {
  if (frame < 0 || frame >= GetFrameCount(action)) return;
  SoundCue& cue = cues[static_cast<size_t>(action)][static_cast<size_t>(frame)];
  if (cue.sound == nullptr) return;
  // Frames without a cue leave the previous last cue in place, so StopLastCue still reaches it.
  lastCue = &cue;
  cue.Play();
}

void FrameSoundTable::StopLastCue() {
  if (lastCue != nullptr) lastCue->StopIfFlagged();
}

void FrameSoundTable::Clear() {
  // The slots keep their sizes but are emptied, so that no slot, and not lastCue, points at a
  // freed sound.
  lastCue = nullptr;
  // The banks only point at the sounds; they go first.
  banks.Clear();
  // Each sound is unregistered before it is freed.
  if (SceneManager::Current != nullptr)
    for (int i = 0; i < GetSoundCount(); i++) SceneManager::Current->RemoveSound(&sounds[static_cast<size_t>(i)]);
  sounds.Clear();
  for (std::vector<SoundCue>& frames : cues)
    for (SoundCue& cue : frames) cue = SoundCue();
}
