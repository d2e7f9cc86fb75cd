// What an editor's command did, told to the user: on the editor's message line and as one line
// on standard output ("walk.ptf saved", "room.png not loaded: no such file").
//
// A message is plain text in which the file names are marked (FileName) where the message is
// made: the line shortens them, and nothing else, when the message is too wide for it.
#pragma once

#include <string>

#include "scene/xqTekst.h"

class xqFont;

// The name marked as a file name in a message (the empty name stays empty).
std::string FileName(const std::string& name);
// The message as standard output has it: the marks taken off.
std::string PlainMessage(const std::string& message);

// Width of a text as the message line draws it: the font's glyphs, and each blank as wide as
// the font's own blank (BlankAdvance), not the point size glyph-by-glyph drawing gives it.
int MessageWidth(const std::string& text, const xqFont& font);
// The advance of a blank in the font: its TrueType metrics; the point size without them.
int BlankAdvance(const xqFont& font);

// The message, its marks taken off, as it fits in width pixels (MessageWidth): whole when it
// fits. Else its file names lose their middles ("out/wwww...www.ptf"), the longest first and
// only as much as the line needs (each keeps six characters at the least), so that the words
// around them stay whole; when that is not enough, its end gives way to "...".
std::string FitMessage(const std::string& message, const xqFont& font, int width);

// The message line of an editor: a box of its own colour showing one message, fitted to the
// box (a few pixels inside its edges), its blanks as wide as the font's.
class ToolMessageLine : public xqTekst {
public:
  ToolMessageLine(int x, int y, int w, int h, int r, int g, int b);
  // The box, then the text on the box's left, centred in its height.
  void Draw() override;
  // The message fitted in (the text GetText gives is what is shown).
  void SetMessage(const std::string& message);
  // Pixels between the text and the box's left and right edges.
  static const int kMargin = 3;
};

// The whole message (marks off) to standard output; the line, when there is one, shows it.
void TellUser(ToolMessageLine* line, const std::string& message);
