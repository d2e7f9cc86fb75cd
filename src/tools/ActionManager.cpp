/*
 * Draws the animation editor's action groups and frame entries with their markers after the name,
 * and makes every entry of an action a FrameManager. DrawAfterText measures the line's text with
 * its font to find where the name ends. Loop and hide changes request a redraw only when the value
 * actually changes.
 */
#include "tools/ActionManager.h"

#include "foundation/xqString.h"

void DrawAfterText(xqTekst& line, const char* text) {
  xqFont* font = line.GetFont();
  if (font == nullptr || text == nullptr) return;
  // Example: a line at screen x 100 with text offset 4 and a text 40 pixels wide puts the added
  // text at x 144.
  int x = line.GetScreenX() + line.GetTextOffsetX() + font->TextWidth(line.GetText());
  int y = line.GetScreenY() + line.GetTextOffsetY();
  font->DrawText(text, x, y);
}

void FrameManager::Draw() {
  xqSpreadTxtElement<zorvObraz>::Draw();
  // The base line is drawn first; the sound suffix is added only for a visible entry that has an
  // item and a non-empty sound name.
  if (!IsVisible() || item == nullptr) return;
  const char* sound = item->GetSoundName();
  if (sound == nullptr || sound[0] == '\0') return;
  xqString shown(" (");
  shown.Append(sound).Append(")");
  DrawAfterText(*this, shown.GetText());
}

ActionManager::ActionManager() : loop(0), hide(0) {}

// The copying is done here rather than by the base, so that the entries are made by this
// class's CreateEntry.
ActionManager::ActionManager(xqSpreadText<zorvObraz>* other) : loop(0), hide(0) { CopyGroup(other); }

ActionManager::~ActionManager() {}

void ActionManager::DrawHead() {
  xqSpreadTxtManager<zorvObraz>::DrawHead();
  if (loop) DrawAfterText(*this, "(L)");
  if (hide) DrawAfterText(*this, "(H)");
}

FrameManager* ActionManager::CreateFrameEntry(zorvObraz* picture, const char* name,
                                               unsigned char adopt) {
  // The new entry uses the manager's two highlight canvases; PrepareEntry then fills in picture,
  // name and adopt.
  FrameManager* entry = new FrameManager(markHighlight, secondHighlight);
  PrepareEntry(entry, picture, name, adopt);
  return entry;
}

void ActionManager::SetLoop(int flag) {
  // An unchanged value returns early, so no needless redraw is requested.
  if (loop == flag) return;
  loop = flag;
  SceneManager::RequestRedraw();
}

void ActionManager::SetHide(int flag) {
  if (hide == flag) return;
  hide = flag;
  SceneManager::RequestRedraw();
}
