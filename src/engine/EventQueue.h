// The events of the window system, none of them lost on the way to the frame loop.
//
// SDL keeps at most 127 events in its queue, and reads every event the window system has
// waiting whenever it is asked to (SDL_PumpEvents): after a long frame, or under a paste tool
// that types as fast as the connection carries it, more come than fit, and SDL drops the rest
// (a name loses its end). The scene installs an SDL event filter that keeps, in order, every
// event that would not fit, and puts them back into SDL's queue as the frame loop empties it.
// The frame loop then reads the events in the order they came; each frame takes at most a
// queue's worth, the rest follow in the next frames.
//
// Kept events are bounded (kMaxKeptEvents); past that, the newest are dropped as SDL would.
// Motion events are not kept: the frame loop polls the pointer instead of reading them.
#pragma once

#include <SDL/SDL.h>

namespace eventqueue {

// SDL's queue holds one event fewer than its size; the filter keeps one more slot free for
// the events the engine itself pushes.
const int kSdlQueueRoom = 126;
const int kMaxKeptEvents = 1 << 16;

// Installs the filter (the scene's first construction does it, once SDL is up).
void Install();

// What the filter decides for one event SDL is about to queue: 1 when it goes into SDL's
// queue, 0 when it was kept (or, past the bound or as a motion event, dropped). Events come
// out in the order they were offered.
int Offer(const SDL_Event* event);

// The kept events back into SDL's queue, oldest first, as far as it has room. The frame loop
// calls it before it reads a frame's events.
void Refill();

// The key events waiting to be read, in order: those in SDL's queue, then those kept; at most
// max of them. Their number.
int PeekKeyEvents(SDL_Event* out, int max);

// The number of events in SDL's queue (without reading the window system's).
int SdlQueued();

// Events kept now.
int KeptCount();
// Drops every kept event (a test's fresh start).
void DropKept();

}  // namespace eventqueue
