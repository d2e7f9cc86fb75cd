// The animation editor's widgets and its frames display: the set-up of every widget, the shift
// between screen and draw coordinates, the frames of the selection shown, anchored, placed
// along a line, a mouse trail or evenly, highlighted, and painted as the background.
#include <cstdio>

#include "engine/GraphAPI.h"
#include "engine/MouseCursor.h"
#include "engine/SceneManager.h"
#include "engine/xqCanvas.h"
#include "foundation/TextHelpers.h"
#include "scene/MotionPoint.h"
#include "scene/xqTekst.h"
#include "tools/ToolMessage.h"
#include "tools/TypedName.h"
#include "tools/zorv2Game.h"

const char* const zorv2Game::PathMemoryFile = "zorv_factory/txtpath";
const char* const zorv2Game::FileMemoryFile = "zorv_factory/txtfile";

namespace {

// Widget layout on the 800 x 600 screen: the two list windows one above the other in the
// left column, the status lines under them; the draw window fills the rest.
const int kScreenWidth = 800;
const int kScreenHeight = 600;
const int kLineHeight = 18;
const int kImagesTop = 0;
const int kImagesHeight = 272;
const int kAnimationTop = 276;
const int kAnimationHeight = 270;
const int kStatusTop = 550;
const int kFloorY = 520;
const int kMessageTop = 580;

// The file panel's fields: plain, and marked while they take the keys.
const int kFieldColour[3] = {40, 40, 70};
const int kFieldBorder[3] = {160, 160, 200};
const int kTypingColour[3] = {60, 60, 110};
const int kTypingBorder[3] = {250, 210, 80};
const int kMessageColour[3] = {36, 38, 46};
// The longest path or file name recalled from the last run.
const size_t kRecalledLength = 1024;

// Z order: the screen base, the background and its companion, the draw window's lines, the
// copies, the frames, the highlight, the left column, the dialogs.
const int kZBackground = 1;
const int kZCompanion = 2;
const int kZLines = 3;
const int kZHighlight = 101;
const int kZColumn = 200;
const int kZDialogs = 300;

const SpreadListColors kImagesColors = {{24, 28, 40}, {70, 70, 110}, {50, 60, 110}, {30, 90, 60}};
const SpreadListColors kAnimationColors = {{24, 28, 40}, {110, 70, 70}, {110, 60, 50}, {40, 100, 90}};

}  // namespace

xqTekst* zorv2Game::NewLine(int x, int y, const char* text) {
  xqTekst* line = new xqTekst(text);
  line->SetPos(x, y);
  return line;
}

xqTekst* zorv2Game::NewField(int x, int y, int w) {
  // A key held from before the field took the keys (the Enter that moved the typing here)
  // types nothing into it.
  xqTekst* field = new ToolField("");
  field->CreateBackground(x, y, w, kLineHeight, kFieldColour[0], kFieldColour[1], kFieldColour[2], 255);
  field->SetBorders(1, kFieldBorder[0], kFieldBorder[1], kFieldBorder[2], 255);
  field->LetAll();
  field->Lock();
  field->KeepInBox();
  return field;
}

// Every widget the handlers need: the screen base, the background with its companion, the
// draw window frame and floor line, the copy ring and highlight (the marks group), the two
// list windows in the lists panel, the status lines, and the hidden file panel and value
// dialog.
void zorv2Game::BuildWidgets() {
  SceneManager* scene = SceneManager::Current;
  StdBkg();
  if (GetStdBkg() != nullptr) GetStdBkg()->Fill(30, 30, 36, 255);

  background = new xqCanvas(drawBoundary, 0, kScreenWidth - drawBoundary, kScreenHeight);
  background->Fill(52, 54, 62, 255);
  background->SetZ(kZBackground);
  backgroundCompanion = new xqCanvas(drawBoundary, 0, 9, 9);
  static_cast<xqCanvas*>(backgroundCompanion)->Fill(240, 200, 60, 255);
  backgroundCompanion->SetZ(kZCompanion);
  xqCanvas* frame = new xqCanvas(drawBoundary, 0, kScreenWidth - drawBoundary, kScreenHeight);
  frame->DrawBorder(1, 150, 150, 170, 255);
  frame->SetZ(kZLines);
  drawFrame = frame;
  xqCanvas* floor = new xqCanvas(drawBoundary, kFloorY, kScreenWidth - drawBoundary, 2);
  floor->Fill(200, 70, 60, 255);
  floor->SetZ(kZLines);
  floorMarker = floor;
  scene->AddImage(background);
  scene->AddImage(backgroundCompanion);
  scene->AddImage(drawFrame);
  scene->AddImage(floorMarker);

  highlight = new xqCanvas();
  highlight->SetZ(kZHighlight);
  highlight->Hide();
  marksGroup.Add(highlight);
  copyRingCount = kCopyRingSize;
  copyRing = new Obraz*[copyRingCount];
  for (int i = 0; i < copyRingCount; i++) {
    copyRing[i] = new Obraz();
    copyRing[i]->SetZ(kCopyZ);
    copyRing[i]->Hide();
    marksGroup.Add(copyRing[i]);
  }
  copyRingNext = 0;
  marksGroup.AddToScene();
  ClipToDrawWindow(&marksGroup);

  imagesList = new SpreadList(0, kImagesTop, drawBoundary, kImagesHeight, kLineHeight, "images",
                              kImagesColors, 0);
  animationList = new SpreadList(0, kAnimationTop, drawBoundary, kAnimationHeight, kLineHeight,
                                 "animation", kAnimationColors, 1);
  listsPanel.Add(imagesList);
  listsPanel.Add(animationList);
  listsPanel.SetZ(kZColumn);
  scene->AddImage(&listsPanel);

  stateLine = NewLine(4, kStatusTop, "");
  activeWindowLine = NewLine(4, kStatusTop + 16, "");
  mousePositionLine = NewLine(4, kStatusTop + 32, "mouse pos: 0 0");
  for (xqTekst* line : {stateLine, activeWindowLine, mousePositionLine}) {
    line->SetZ(kZColumn);
    scene->AddImage(line);
  }
  // What the last command did, at the foot of the draw window, in a box of its own that keeps
  // it off the window's edge (TellUser fits it in).
  messageLine = new ToolMessageLine(drawBoundary + 4, kMessageTop, kScreenWidth - drawBoundary - 8, kLineHeight,
                                    kMessageColour[0], kMessageColour[1], kMessageColour[2]);
  messageLine->SetZ(kZDialogs);
  scene->AddImage(messageLine);

  pathLabel = NewLine(drawBoundary + 10, 12, "path:");
  fileLabel = NewLine(drawBoundary + 10, 36, "file:");
  pathField = NewField(drawBoundary + 60, 10, 420);
  fileField = NewField(drawBoundary + 60, 34, 420);
  RecallFields();
  filePanel.Add(pathLabel);
  filePanel.Add(pathField);
  filePanel.Add(fileLabel);
  filePanel.Add(fileField);
  filePanel.SetZ(kZDialogs);
  filePanel.Hide();
  scene->AddImage(&filePanel);

  valueLabel = NewLine(drawBoundary + 10, 64, "");
  valueField = NewField(drawBoundary + 260, 62, 120);
  valueDialog.Add(valueLabel);
  valueDialog.Add(valueField);
  valueDialog.SetZ(kZDialogs);
  valueDialog.Hide();
  scene->AddImage(&valueDialog);

  if (MouseCursor::Current != nullptr) MouseCursor::Current->Show();
  SceneManager::HideSysCursor();
}

Obraz* zorv2Game::GetCopyTarget(int i) const {
  return i >= 0 && i < copyRingCount ? copyRing[i] : nullptr;
}

Image* zorv2Game::GetUsedPicture(int i) const {
  return i >= 0 && i < usedPictureCount ? usedPictures[i] : nullptr;
}

// ---- draw coordinates ----

zorv2Game::DrawShift::DrawShift(zorv2Game& editor) : editor(editor) { editor.ShiftToDraw(); }

zorv2Game::DrawShift::~DrawShift() { editor.ShiftToScreen(); }

void zorv2Game::ShiftToDraw() {
  if (shiftDepth++ > 0 || drawFrame == nullptr) return;
  shiftX = drawFrame->GetScreenX();
  shiftY = drawFrame->GetScreenY();
  framesDisplay.Move(-shiftX, -shiftY);
  marksGroup.Move(-shiftX, -shiftY);
}

void zorv2Game::ShiftToScreen() {
  if (shiftDepth == 0 || --shiftDepth > 0 || drawFrame == nullptr) return;
  framesDisplay.Move(shiftX, shiftY);
  marksGroup.Move(shiftX, shiftY);
}

// ---- the frames display ----

void zorv2Game::ShowSelection(SpreadList* list) {
  DrawShift shift(*this);
  framesDisplay.RemoveFromScene();
  framesDisplay.RemoveAll();
  if (list == nullptr) return;
  list->SelectionPictures(&framesDisplay);
  ClipToDrawWindow(&framesDisplay);
  framesDisplay.AddToScene();
  if (highlight != nullptr && highlight->IsVisible()) HighlightFirst();
}

void zorv2Game::KeepCursorsVisible() {
  for (SpreadList* list : {imagesList, animationList})
    if (list != nullptr) list->KeepVisible(list->GetScreenY(), list->GetEndY());
}

void zorv2Game::ClipToDrawWindow(Obraz* drawable) {
  if (drawable == nullptr || drawFrame == nullptr) return;
  drawable->SetClip(drawFrame->GetScreenX(), drawFrame->GetScreenY(), drawFrame->GetEndX(), drawFrame->GetEndY());
}

void zorv2Game::ToggleListsPanel() {
  DrawShift shift(*this);
  if (!listsSlid) {
    listsSlid = 1;
    listsPanel.Move(-drawBoundary, 0);
  } else {
    listsSlid = 0;
    listsPanel.Move(drawBoundary, 0);
  }
}

void zorv2Game::AnchorFrames() {
  DrawShift shift(*this);
  Obraz* first = framesDisplay.First();
  if (first == nullptr) return;
  framesOriginX = first->GetScreenX() - first->GetLodX();
  framesOriginY = first->GetScreenY() - first->GetLodY();
  framesDisplay.SetPos(framesOriginX, framesOriginY);
}

void zorv2Game::HighlightFirst() {
  Obraz* first = framesDisplay.First();
  if (first == nullptr || highlight == nullptr) return;
  highlight->CreateFromObraz(first);
  highlight->Fill(255, 255, 0, 64);
  highlight->Show();
}

void zorv2Game::PaintBackground(Obraz* drawable) {
  if (drawable == nullptr || background == nullptr || drawFrame == nullptr) return;
  int x = drawFrame->GetScreenX();
  int y = drawFrame->GetScreenY();
  background->Show();
  background->Create(x, y, drawable->GetWidth(), drawable->GetHeight());
  // Blended from the draw window's corner; the drawable goes back to where it stood, so that a
  // frame made the background keeps its place.
  const int oldX = drawable->GetPosX(), oldY = drawable->GetPosY();
  drawable->SetPos(x, y);
  background->Blit(drawable);
  drawable->SetPos(oldX, oldY);
}

void zorv2Game::MarkTypingField() {
  for (xqTekst* field : {pathField, fileField}) {
    if (field == nullptr) continue;
    const bool typing = IsActiveText(field);
    const int* colour = typing ? kTypingColour : kFieldColour;
    const int* border = typing ? kTypingBorder : kFieldBorder;
    field->SetBackgroundColor(colour[0], colour[1], colour[2], 255);
    field->SetBorders(typing ? 2 : 1, border[0], border[1], border[2], 255);
  }
}

void zorv2Game::ShowBusy(const std::string& message) {
  if (messageLine == nullptr || SceneManager::Current == nullptr) return;
  messageLine->SetMessage(message);
  // Drawn now: the frame loop draws only once the command is done. Nothing is ticked meanwhile.
  const unsigned char animate = SceneManager::AnimateEnabled;
  SceneManager::AnimateEnabled = 0;
  SceneManager::RequestRedraw();
  SceneManager::Current->Redraw();
  SceneManager::AnimateEnabled = animate;
}

void zorv2Game::Tell(const std::string& message) {
  TellUser(messageLine, message);
  playMessageShown = false;
}

void zorv2Game::RecallFields() {
  const char* memories[2] = {PathMemoryFile, FileMemoryFile};
  xqTekst* fields[2] = {pathField, fileField};
  for (int i = 0; i < 2; i++) {
    std::FILE* file = OpenFileToRead(memories[i]);
    if (file == nullptr) continue;
    char text[kRecalledLength + 1];
    const size_t read = std::fread(text, 1, kRecalledLength, file);
    std::fclose(file);
    // One line: a line end typed into the file by hand ends the name.
    size_t length = 0;
    while (length < read && text[length] != '\n' && text[length] != '\r' && text[length] != '\0') length++;
    text[length] = '\0';
    fields[i]->SetText(text);
  }
}

void zorv2Game::MoveDisplay(int dx, int dy) { framesDisplay.Move(dx, dy); }

// Frame i at the origin plus i steps of (mouse - anchor) / count, summed in single precision.
void zorv2Game::PlaceAlongLine() {
  DrawShift shift(*this);
  MotionPoint* mouse = new MotionPoint(SceneManager::GetMouseX(), SceneManager::GetMouseY());
  mouse->LinkSteps(new MotionPoint(anchorX, anchorY), frameCountAtPress);
  float stepX = mouse->GetStepX();
  float stepY = mouse->GetStepY();
  delete mouse;
  float sumX = 0.0f, sumY = 0.0f;
  for (int i = 0, n = framesDisplay.Count(); i < n; i++) {
    Obraz* frame = framesDisplay.At(i);
    frame->SetPos(framesOriginX + static_cast<int>(sumX), framesOriginY + static_cast<int>(sumY));
    sumX += stepX;
    sumY += stepY;
  }
}

// The trail grows by a point at the mouse. Walking it from the newest point toward the oldest,
// a frame is placed every trail length / frame count, the last frame first; the frames the
// walk does not reach go to the oldest point; the first frame stays where it is.
void zorv2Game::PlaceAlongTrail() {
  DrawShift shift(*this);
  MotionPoint* point = new MotionPoint(SceneManager::GetMouseX(), SceneManager::GetMouseY());
  point->Link(trailHead);
  trailHead = point;
  trailLength += point->GetDistance();
  float spacing = trailLength / frameCountAtPress;
  int dx = framesOriginX - anchorX;
  int dy = framesOriginY - anchorY;
  int next = framesDisplay.Count() - 1;
  float walked = 0.0f;
  MotionPoint* reached = trailHead;
  while (reached->HasNext()) {
    reached = reached->GetNext();
    walked += reached->GetDistance();
    while (walked >= spacing && next >= 1) {
      framesDisplay.At(next)->SetPos(reached->GetX() + dx, reached->GetY() + dy);
      walked -= spacing;
      next--;
    }
  }
  for (; next >= 1; next--) framesDisplay.At(next)->SetPos(reached->GetX() + dx, reached->GetY() + dy);
}

void zorv2Game::DeleteTrail() {
  delete trailHead;
  trailHead = nullptr;
  trailStart = nullptr;
  trailLength = 0.0f;
}

// The frames before the last one spread evenly from the first frame's origin to the last's.
void zorv2Game::SpreadFrames() {
  DrawShift draw(*this);
  int count = framesDisplay.Count();
  Obraz* first = framesDisplay.First();
  Obraz* last = framesDisplay.Last();
  framesOriginX = first->GetScreenX() - first->GetLodX();
  framesOriginY = first->GetScreenY() - first->GetLodY();
  int endX = last->GetScreenX() - last->GetLodX();
  int endY = last->GetScreenY() - last->GetLodY();
  float stepX = static_cast<float>(endX - framesOriginX) / (count - 1);
  float stepY = static_cast<float>(endY - framesOriginY) / (count - 1);
  float sumX = 0.0f, sumY = 0.0f;
  for (int i = 0; i <= count - 2; i++) {
    framesDisplay.At(i)->SetPos(framesOriginX + static_cast<int>(sumX), framesOriginY + static_cast<int>(sumY));
    sumX += stepX;
    sumY += stepY;
  }
}

