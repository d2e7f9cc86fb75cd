// Modifier keys as the editors read them.
#pragma once

// 1 when the key was held when the event being dispatched was made: for a key event, when its
// modifier state says so; else, when the key's next event still waiting in the queue is its
// release; when it is a press, when the key events dispatched so far left the key pressed (the
// waiting press is then a repeat: a key counts as held from its press to its release, whatever
// repeated presses arrive); else when it is held now (the keyboard state). The keyboard
// state is the one after every event read so far, and the frame loop reads a frame's events
// before it handles them, so a key pressed or let go after the event, in the same frame, does
// not count the wrong way.
int ToolKeyHeld(int key);
