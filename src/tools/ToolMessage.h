// What an editor's command did, told to the user: on the editor's message line and as one line
// on standard output ("walk.ptf saved", "room.png not loaded: no such file").
#pragma once

#include <string>

class xqFont;
class xqTekst;

// The whole message goes to standard output; the line shows it as it fits in the line's box
// (FitMessage), when the line has one.
void TellUser(xqTekst* line, const std::string& message);

// The message as it fits in width pixels of the font: unchanged when it fits; else its longest
// words (the file names) lose their middles ("out/wwww...www.ptf"), the longest first, until
// it fits, so that the reason at its end stays whole; when that is not enough, its end gives
// way to "...".
std::string FitMessage(const std::string& message, const xqFont& font, int width);
