// The animation editor's picture: a drawable with an optional sound-name field. The field is
// never on the scene list; its text is the frame's sound name.
#pragma once

#include <string>

#include "engine/Obraz.h"

class xqTekst;

class zorvObraz : public Obraz {
public:
  // No picture.
  zorvObraz();
  // Shares the record's picture.
  explicit zorvObraz(Image* image);
  // A copy sharing the other's picture (offset, clip, z, visibility taken) and, of an editor's
  // picture, the file of a missing picture; the sound field is not copied.
  explicit zorvObraz(Obraz* other);
  // Deletes the sound field; whoever watches pictures is told first.
  ~zorvObraz() override;

  // The sound field, made empty (accepting every character) when missing.
  xqTekst* SoundField();
  // The sound field or null.
  xqTekst* GetSoundField() const { return soundField; }
  // Deletes the sound field: the picture has no sound name again.
  void DropSoundField();
  // The sound name: the field's text, or null without a field.
  const char* GetSoundName() const;

  // A frame read from a description whose picture (its bank or picture file) could not be
  // read: the file's name, kept so that the frame is not saved as one without a picture, and,
  // when the picture is one that the bank or the description's files do not hold, that
  // (`beyond`: "frame w0 names picture 999999, hero.w16 holds 11", file names marked for the
  // message line). Empty for every other picture.
  void SetMissingFile(const std::string& file, const std::string& beyond = "") {
    missingFile = file;
    pictureBeyond = beyond;
  }
  const std::string& GetMissingFile() const { return missingFile; }
  const std::string& GetPictureBeyond() const { return pictureBeyond; }

  // Told of every picture that is about to be deleted, so that a holder of borrowed pictures
  // (the editor's frames display) lets go of it. Null when nobody watches.
  static void (*DestroyWatcher)(zorvObraz* dying, void* context);
  static void* DestroyWatcherContext;

private:
  xqTekst* soundField;  // owned; null until needed
  std::string missingFile;
  std::string pictureBeyond;
};
