// Every kind of drawn object a script can name where a method takes another drawn object:
// pictures, animations with and without frames, texts rendered, never rendered and on a
// background, objects seen through a filter, empty and freed pictures, a paletted picture
// with a colour key and one in the screen's own format. The end-to-end tests of those methods
// and the memcheck pass make them with the same script lines.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace ruvtest {

class GameFolder;

struct DrawableKind {
  const char* name;   // the script object's name
  bool drawsNothing;  // it is drawn with no picture: blit, blitmask, erase and the paints see none
  bool hasNoPicture;  // it has no picture of its own: copy, clone, convert, equal,
                      // buildrotozoom and filters see none
};

// The kinds, in a fixed order. Each overlaps the point (100, 100) when it shows anything.
const std::vector<DrawableKind>& DrawableKinds();

// Writes the files the kinds read into the folder: "kinds/rgba.png" (12 x 10, alpha),
// "kinds/keyed.png" (13 x 9, paletted, index 0 transparent) and "kinds/frames.zrv" (one
// action showing the two in turn).
void WriteDrawableKindFiles(GameFolder& folder);

// Script lines that make every kind under its name (and the filters "fft", "ffz" of the
// two seen through one).
std::string MakeDrawableKinds();

// Script lines that hand every kind, in every place, to every method that takes a drawn
// object by name ("img", "anima", "text", "filter", "button", "mouse", "engine"), each followed
// by a redraw now and then; they print nothing. Run after MakeDrawableKinds.
std::string EveryMethodWithEveryKind();

// Script lines that zoom and turn pictures of every kind through every entry that reaches
// SDL_gfx ("img" scale and buildrotozoom, filters, "anima" loadzoom of "kinds/bank.zrv")
// with negative, zero, tiny, large and huge factors (the paletted picture also run-length
// encoded); they print nothing. Run after
// MakeDrawableKinds; "kinds/bank.zrv" reads the bank "kinds/bank.ruv" the lines save first.
std::string EveryZoomWithEveryFactor();

// "push" lines for the arguments in order, then "call object, method".
std::string CallLine(const std::string& object, const std::string& method,
                     std::initializer_list<std::string> args = {});

// A quoted script text: Quoted("im") is "\"im\"".
std::string Quoted(const std::string& name);

// A script source whose game runs `lines` in its "init" and then exits.
std::string GameRunning(const std::string& lines);

}  // namespace ruvtest
