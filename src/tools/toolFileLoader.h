// toolFileLoader: a file-name field of the walk-path editor. A label "file:" in front of a
// one-line editable text whose text is kept in a small file of its own (its memory file), so
// that the field shows the name typed last time when the editor starts again; the text is
// written back when the field is destroyed.
//
// The two texts are the container's members (label first), so showing, hiding, moving and
// drawing the field covers both. Its owner registers it in the scene list.
#pragma once

#include "foundation/xqString.h"
#include "scene/xqObrazContainer.h"

class GameAPI;
class xqTekst;

class toolFileLoader : public xqObrazContainer {
public:
  // A w x h field at (x, y) on a background of the colour, the label left of it (a few pixels
  // apart) on a box ten steps darker, its text with room on either side. With a memory file
  // (null or empty: none) the field starts with the file's whole content; a missing file is
  // created empty. Keys held from before the field took the keys type nothing (ToolField).
  toolFileLoader(const char* memoryFile, int x, int y, int w, int h, int r, int g, int b, int a);
  // Writes the text back to the memory file (replaced whole, see FileReplacement; nothing when
  // it cannot be written), then deletes the two texts.
  ~toolFileLoader() override;

  // Remembers the text and makes the field the editor's active text, so typed keys edit it.
  void BeginEdit(GameAPI* editor);
  // The text from before the edit.
  void CancelEdit();
  // The field's text (empty, never null).
  const char* GetText();

  xqTekst* GetLabel() const { return label; }
  xqTekst* GetField() const { return field; }
  const char* GetMemoryFile() const { return memoryFile.GetText(); }

private:
  xqTekst* label;       // "file:"; owned as a member
  xqTekst* field;       // the editable text; owned as a member
  xqString memoryFile;  // unset when the field has none
  xqString backup;      // the text when the current edit began
};
