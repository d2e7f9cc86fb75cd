// The animation editor's groups and entries: an action (ActionManager) is a group of frames
// with a loop and a hide flag, shown as "(L)" and "(H)" after its name; a frame entry
// (FrameManager) also shows its picture's sound name in brackets.
#pragma once

#include "tools/xqSpreadText.h"
#include "tools/zorvObraz.h"

class FrameManager : public xqSpreadTxtElement<zorvObraz> {
public:
  FrameManager(xqCanvas* markHighlight, xqCanvas* secondHighlight)
      : xqSpreadTxtElement<zorvObraz>(markHighlight, secondHighlight) {}
  // The line, then " (" sound name ")" right after the name when the picture has one.
  void Draw() override;
};

class ActionManager : public xqSpreadTxtManager<zorvObraz> {
public:
  // Loop and hide off.
  ActionManager();
  // A copy of the other group (place, colours, name, copies of its entries, each a frame
  // entry); loop and hide off.
  explicit ActionManager(xqSpreadText<zorvObraz>* other);
  ~ActionManager() override;

  // The head, then "(L)" while looping and "(H)" while hiding, both right after the name.
  void DrawHead() override;
  // As CreateEntry, but the entry is a FrameManager.
  FrameManager* CreateFrameEntry(zorvObraz* picture, const char* name, unsigned char adopt);
  // Every entry of an action is a frame entry, so that every frame shows its sound name.
  Entry* CreateEntry(zorvObraz* picture, const char* name, unsigned char adopt) override {
    return CreateFrameEntry(picture, name, adopt);
  }

  int GetLoop() const { return loop; }
  void SetLoop(int flag);
  int GetHide() const { return hide; }
  void SetHide(int flag);

private:
  int loop;
  int hide;
};

// Draws text with the line's font right after the line's own text, on the same baseline.
void DrawAfterText(xqTekst& line, const char* text);
