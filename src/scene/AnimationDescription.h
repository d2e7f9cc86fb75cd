// Animation descriptions (".zrv"): the tagged text that stores an animation's delay, sound bank,
// image files or image bank, and its actions with their frames, loop and hide flags and
// per-frame sound names. This module reads and writes the text alone (no window, no images);
// Animacja::LoadAnimation and Animacja::SaveAnimation give it its meaning.
//
// The text, with T one tab and L one line feed as the writer separates its fields:
//   "<delay>" T delay L
//   "<bank>" T sound-bank document L                  (only when there is one)
//   "<files>" T "0" L T "<< >>" T bank L              (a ".ruv"/".w16" bank), or
//   "<files>" T N L, then N times T "<< d >>" T path L (image files; d a counting character)
//   "<loop>" T action L, "<hide>" T action L, "<snd>" T action T frame T sound L
//   "<action>" T name L, then per frame T "<f>" T image T name T x T y L
//   "</action>" L                                     (once at the end; ignored when read)
// Comments run from "<<" to the next ">>". "<delay>", "<bank>" and "<files>" count at their
// first occurrence, "<loop>", "<hide>" and "<snd>" wherever they stand; actions come in the
// order of their "<action>" tags, and each owns the "<f>" entries up to the next one. Numbers
// and words after "<delay>", "<bank>" and "<files>" are separated by tab, line feed and space
// only (a carriage return stays in a word); the values of the other tags by any white space,
// and they end where the next tag begins.
//
// The reader is bounded: any length of text, words and names, any number of actions and
// frames; counts that are negative or larger than the text can hold are not trusted; a damaged
// text gives what could be read.
#pragma once

#include <string>
#include <vector>

struct AnimationDescription {
  struct Frame {
    int image = -1;  // index in the image list; negative: the animation's own empty picture
    std::string name;
    int x = 0, y = 0;  // hot-spot offset
    bool hasSound = false;
    std::string sound;  // the frame's sound name, when hasSound
  };
  struct Action {
    bool hasName = false;  // a text without any "<action>" makes one nameless action
    std::string name;
    bool loop = false;
    bool hide = false;
    std::vector<Frame> frames;
  };

  int delay = 0;
  bool hasBank = false;
  std::string bank;  // the sound-bank document, relative to the description's folder
  // The number after "<files>": the image count. 0: `files` holds the one bank word; above 0:
  // `files` holds the image paths (no more than the text held); below 0: no image list.
  int fileCount = 0;
  std::vector<std::string> files;
  std::vector<Action> actions;
};

// Reads a description of `length` bytes (any bytes; comments are removed here). "<loop>",
// "<hide>" and "<snd>" are applied to the first action of their name; a "<snd>" for a frame
// the action does not have, or with an empty sound name, is dropped.
void ParseAnimationDescription(const char* bytes, int length, AnimationDescription& out);
// Reads the whole file and parses it; false (out empty) when the file cannot be read.
bool ReadAnimationDescription(const char* path, AnimationDescription& out);
// The path of the image bank a description names (its bank word): beside the description,
// unless the word holds a folder of its own, which counts from the working folder.
std::string BankPathOf(const std::string& descriptionFolder, const std::string& bankWord);
// The text of a description, byte for byte as the layout above gives it. In the image-file
// form, fileCount images are written with files[i] as path (missing paths are empty); the bank
// form is chosen when the first file name ends in "ruv" or "w16".
std::string WriteAnimationDescription(const AnimationDescription& description);
