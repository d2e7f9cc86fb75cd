// Modifier keys as the editors read them.
#pragma once

// 1 when the key is held now (the keyboard state), or, for the key event being dispatched,
// when that event was made with it held (its modifier state): a key typed together with its
// modifier counts even when the modifier was let go before the frame read the event.
int ToolKeyHeld(int key);
