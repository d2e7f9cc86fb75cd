#include "engine/EventQueue.h"

#include <deque>

namespace eventqueue {
namespace {

// Oldest first. Only the main thread touches it: SDL runs the filter inside SDL_PumpEvents.
std::deque<SDL_Event> kept;

}  // namespace

int SdlQueued() {
  static SDL_Event peeked[128];  // SDL's queue holds fewer
  const int queued = SDL_PeepEvents(peeked, 128, SDL_PEEKEVENT, SDL_ALLEVENTS);
  return queued > 0 ? queued : 0;
}

void Install() { SDL_SetEventFilter(&Offer); }

int Offer(const SDL_Event* event) {
  if (event == nullptr) return 0;
  // While events are kept, later ones wait behind them, so that none overtakes another.
  if (kept.empty() && SdlQueued() < kSdlQueueRoom) return 1;
  if (event->type == SDL_MOUSEMOTION) return 0;
  // Past the bound only the window's close is still kept: it must not be lost.
  if (kept.size() < static_cast<size_t>(kMaxKeptEvents) || event->type == SDL_QUIT) kept.push_back(*event);
  return 0;
}

void Refill() {
  // Nothing kept (nearly every frame): SDL's queue is not looked at.
  if (kept.empty()) return;
  for (int room = kSdlQueueRoom - SdlQueued(); room > 0 && !kept.empty(); room--) {
    if (SDL_PushEvent(&kept.front()) != 0) break;
    kept.pop_front();
  }
}

int PeekKeyEvents(SDL_Event* out, int max) {
  if (out == nullptr || max <= 0) return 0;
  int count = SDL_PeepEvents(out, max, SDL_PEEKEVENT, SDL_KEYDOWNMASK | SDL_KEYUPMASK);
  if (count < 0) count = 0;
  for (size_t i = 0; i < kept.size() && count < max; i++)
    if (kept[i].type == SDL_KEYDOWN || kept[i].type == SDL_KEYUP) out[count++] = kept[i];
  return count;
}

int KeptCount() { return static_cast<int>(kept.size()); }

void DropKept() { kept.clear(); }

}  // namespace eventqueue
