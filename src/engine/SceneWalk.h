// The scene's walk over one of its lists (SceneManager.cpp, SceneRedraw.cpp).
#pragma once

#include "foundation/SlotList.h"
#include "script/asmMachine.h"

// Every live entry of a list, in list order, with its walk open (see SlotList): the visit may
// run script code that adds and removes entries, and frees the removed ones. The entry
// visited is kept in use meanwhile, so one that its own handler deletes is freed only after
// the visit.
template <class T, class Visit>
void ForEach(SlotList<T>& list, Visit visit)
{
  typename SlotList<T>::Walk walk(list);
  for (size_t i = 0; i < list.SlotCount(); i++) {
    T* item = list.SlotAt(i);
    if (item != nullptr) {
      asmObjectInUse inUse(item);
      visit(item);
    }
  }
}
