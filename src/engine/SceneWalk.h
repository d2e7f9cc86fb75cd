// The scene's walks over its lists (SceneManager.cpp, SceneRedraw.cpp).
#pragma once

#include "foundation/SlotList.h"
#include "script/asmMachine.h"

// Every entry listed when the walk begins, in list order (see SlotList's walks): the visit may
// run script code that adds and removes entries, and frees the removed ones. An entry removed
// meanwhile is not visited; one added meanwhile is first visited by the next walk, so what a
// visit makes never lengthens the walk that made it. The entry visited is kept in use
// meanwhile, so one that its own handler deletes is freed only after the visit.
template <class T, class Visit>
void ForEach(SlotList<T>& list, Visit visit)
{
  typename SlotList<T>::Walk walk(list);
  while (T* item = walk.Next()) {
    asmObjectInUse inUse(item);
    visit(item);
  }
}

// The same walk offering something to each entry until one takes it (offer answers true);
// whether one did.
template <class T, class Offer>
bool FirstTaker(SlotList<T>& list, Offer offer)
{
  typename SlotList<T>::Walk walk(list);
  while (T* item = walk.Next()) {
    asmObjectInUse inUse(item);
    if (offer(item))
      return true;
  }
  return false;
}
