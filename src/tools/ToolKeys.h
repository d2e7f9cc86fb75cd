// Keys as the editors read them: modifiers held, and a key's press told from the presses SDL's
// key repeat sends while the key is held.
//
// A command runs once per press of its key; a held key's repeats only move cursors, nudge,
// scroll and type. Every key handler of both editors asks ToolKeyPressed for its commands and
// SceneManager::IsKey for what may repeat.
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

// 1 when the event being dispatched is a press of the key itself, not a repeat of it.
int ToolKeyPressed(int key);
// 1 when the event being dispatched is a repeated press of a held key.
int ToolKeyRepeated();

// Which key presses a text being typed into takes: every press, and a held key's repeats only
// when it took that key's press. A key held from before the typing began types nothing: the
// Space that opens a name field does not fill it with blanks, and the Enter that moves the
// typing from one field to the next does not end the next one too.
class TypingKeys {
public:
  // 1 when the current key event types (remembers it when it is a press).
  int Takes();
  // The typing begins anew: no press taken yet.
  void Forget() { pressedKey = 0; }

private:
  int pressedKey = 0;  // the key of the last press taken
};
