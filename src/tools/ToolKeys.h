// Modifier keys as the editors read them.
#pragma once

// 1 when the key is held now (the keyboard state), or, for the key event being dispatched,
// when that event was made with it held (its modifier state), or when the key's next event
// still waiting in the queue is its release: a key typed or a button clicked together with a
// key (a modifier, Space) counts even when that key was let go before the frame read the
// event. (The keyboard state is the one after every event read so far, and the frame loop
// reads a frame's events before it handles them.)
int ToolKeyHeld(int key);
