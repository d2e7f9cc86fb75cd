/*
 * Builds the editor's picture on Obraz: copying from another editor's picture also takes its
 * missing-file record, destruction first calls the static watcher then frees the owned sound
 * field, and that field is made only on first request.
 */
#include "tools/zorvObraz.h"

#include "scene/xqTekst.h"
#include "tools/TypedName.h"

void (*zorvObraz::DestroyWatcher)(zorvObraz* dying, void* context) = nullptr;
void* zorvObraz::DestroyWatcherContext = nullptr;

zorvObraz::zorvObraz() : soundField(nullptr) {}

zorvObraz::zorvObraz(Image* image) : Obraz(image), soundField(nullptr) {}

zorvObraz::zorvObraz(Obraz* other) : Obraz(other), soundField(nullptr) {
  if (const zorvObraz* picture = dynamic_cast<const zorvObraz*>(other))
    SetMissingFile(picture->missingFile, picture->pictureBeyond);
}

zorvObraz::~zorvObraz() {
  if (DestroyWatcher != nullptr) DestroyWatcher(this, DestroyWatcherContext);
  delete soundField;
}

xqTekst* zorvObraz::SoundField() {
  if (soundField == nullptr) {
    // A key held from before the field took the keys (the Space that opened it) types nothing.
    soundField = new ToolField("");
    soundField->LetLetters();
    soundField->LetDigits();
    soundField->LetAll();
  }
  return soundField;
}

void zorvObraz::DropSoundField() {
  delete soundField;
  // Nulling the pointer lets a later SoundField() make a fresh field and keeps the destructor from
  // deleting it again.
  soundField = nullptr;
}

const char* zorvObraz::GetSoundName() const {
  return soundField != nullptr ? soundField->GetText() : nullptr;
}
