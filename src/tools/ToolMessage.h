// What an editor's command did, told to the user: on the editor's message line and as one line
// on standard output ("walk.ptf saved", "room.png not loaded: no such file").
#pragma once

#include <string>

class xqTekst;

void TellUser(xqTekst* line, const std::string& message);
