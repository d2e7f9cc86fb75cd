#include "tools/zorv2Game.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/GraphAPI.h"
#include "engine/MouseCursor.h"
#include "engine/SceneManager.h"
#include "engine/xqCanvas.h"
#include "foundation/PointerArray.h"
#include "foundation/TextHelpers.h"
#include "foundation/ValueFiles.h"
#include "scene/Animacja.h"
#include "scene/MotionPoint.h"
#include "scene/xqTekst.h"
#include "script/ScriptError.h"
#include "scriptlib/asmClassEngine.h"
#include "tools/LayeredImage.h"
#include "tools/ToolKeys.h"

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

// Z order: the screen base, the background and its companion, the draw window's lines, the
// copies, the frames, the highlight, the left column, the dialogs.
const int kZBackground = 1;
const int kZCompanion = 2;
const int kZLines = 3;
const int kZCopies = 50;
const int kZHighlight = 101;
const int kZColumn = 200;
const int kZDialogs = 300;

const SpreadListColors kImagesColors = {{24, 28, 40}, {70, 70, 110}, {50, 60, 110}, {30, 90, 60}};
const SpreadListColors kAnimationColors = {{24, 28, 40}, {110, 70, 70}, {110, 60, 50}, {40, 100, 90}};

}  // namespace

// ---- construction ----

zorv2Game::zorv2Game()
    : layeredSources(nullptr), layeredSourceCount(0), animationSources(nullptr),
      animationSourceCount(0), pictureSources(nullptr), pictureSourceCount(0),
      imagesList(nullptr), animationList(nullptr), builtAnimation(nullptr),
      usedPictures(nullptr), usedPictureCount(0), picturePool(nullptr), copyRing(nullptr),
      copyRingCount(0), copyRingNext(0), picturePoolCount(0), frameDelay(0), moveAmount(0),
      background(nullptr), drawFrame(nullptr), floorMarker(nullptr), highlight(nullptr),
      backgroundCompanion(nullptr), pathField(nullptr), fileField(nullptr), pathLabel(nullptr),
      fileLabel(nullptr), valueField(nullptr), valueLabel(nullptr), stateLine(nullptr),
      activeWindowLine(nullptr), mousePositionLine(nullptr), state(kInitial),
      activeWindow(kImagesWindow), frameCountAtPress(0), chosenPicture(nullptr), lastMouseX(0),
      lastMouseY(0), anchorX(0), anchorY(0), drawBoundary(kDrawBoundary), trailLength(0.0f),
      trailStart(nullptr), trailHead(nullptr), framesOriginX(0), framesOriginY(0), listsSlid(0),
      shiftDepth(0), shiftX(0), shiftY(0), nextActionNumber(0) {
  GraphAPI::OffsetX = 0;
  GraphAPI::OffsetY = 0;
}

zorv2Game::~zorv2Game() {
  // A run ends with OnExit; an editor that never ran still lets go of what it holds.
  if (zorvObraz::DestroyWatcherContext == this) {
    zorvObraz::DestroyWatcher = nullptr;
    zorvObraz::DestroyWatcherContext = nullptr;
  }
  DeleteTrail();
}

xqTekst* zorv2Game::NewLine(int x, int y, const char* text) {
  xqTekst* line = new xqTekst(text);
  line->SetPos(x, y);
  return line;
}

xqTekst* zorv2Game::NewField(int x, int y, int w) {
  xqTekst* field = new xqTekst("");
  field->CreateBackground(x, y, w, kLineHeight, 40, 40, 70, 255);
  field->SetBorders(1, 160, 160, 200, 255);
  field->LetAll();
  field->Lock();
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
    copyRing[i]->SetZ(kZCopies);
    copyRing[i]->Hide();
    marksGroup.Add(copyRing[i]);
  }
  copyRingNext = 0;
  marksGroup.AddToScene();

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

  pathLabel = NewLine(drawBoundary + 10, 12, "path:");
  fileLabel = NewLine(drawBoundary + 10, 36, "file:");
  pathField = NewField(drawBoundary + 60, 10, 420);
  fileField = NewField(drawBoundary + 60, 34, 420);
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

void zorv2Game::OnInit() {
  zorvObraz::DestroyWatcher = &zorv2Game::PictureDying;
  zorvObraz::DestroyWatcherContext = this;
  BuildWidgets();
  SetState(kInitial);
  ActivateImagesWindow();
}

// A picture of a list entry is being deleted: the frames display and the moved picture let go
// of it.
void zorv2Game::PictureDying(zorvObraz* dying, void* context) {
  zorv2Game* editor = static_cast<zorv2Game*>(context);
  if (editor == nullptr) return;
  editor->framesDisplay.Remove(dying);
  if (editor->chosenPicture == dying) editor->chosenPicture = nullptr;
}

Obraz* zorv2Game::GetCopyTarget(int i) const {
  return i >= 0 && i < copyRingCount ? copyRing[i] : nullptr;
}

Image* zorv2Game::GetUsedPicture(int i) const {
  return i >= 0 && i < usedPictureCount ? usedPictures[i] : nullptr;
}

// ---- states and windows ----

const char* zorv2Game::StateName(int n) {
  static const char* const kNames[] = {"initial",
                                       "loading",
                                       "loading bkg",
                                       "saving",
                                       "set action/frame name",
                                       "move all",
                                       "move chosen",
                                       "frames along line",
                                       "frames along mouse",
                                       "move bkg",
                                       "playing animation",
                                       "set delay",
                                       "set move x",
                                       "set snd name",
                                       "end"};
  return n >= 0 && n <= kEnd ? kNames[n] : "";
}

void zorv2Game::SetState(int n) {
  state = n;
  if (stateLine == nullptr) return;
  xqString text("state: ");
  text.Append(StateName(n));
  stateLine->SetText(text.GetText());
}

void zorv2Game::nextwin() {
  switch (activeWindow) {
    case kImagesWindow: ActivateAnimationWindow(); break;
    case kAnimationWindow: ActivateDrawWindow(); break;
    case kDrawWindow: ActivateImagesWindow(); break;
    default: FatalMessage("\n%s", "void zorv2Game::nextwin() unknown window");
  }
}

void zorv2Game::ActivateImagesWindow() {
  activeWindow = kImagesWindow;
  if (imagesList != nullptr && !imagesList->HasSelection()) imagesList->GetRoot()->SelectHead();
  ShowSelection(imagesList);
  if (activeWindowLine != nullptr) activeWindowLine->SetText("active window: images");
}

void zorv2Game::ActivateAnimationWindow() {
  activeWindow = kAnimationWindow;
  if (animationList != nullptr && !animationList->HasSelection()) animationList->GetRoot()->SelectHead();
  ShowSelection(animationList);
  if (activeWindowLine != nullptr) activeWindowLine->SetText("active window: animation");
}

void zorv2Game::ActivateDrawWindow() {
  activeWindow = kDrawWindow;
  if (activeWindowLine != nullptr) activeWindowLine->SetText("active window: draw");
}

SpreadList* zorv2Game::ActiveList() {
  if (activeWindow == kImagesWindow) return imagesList;
  if (activeWindow == kAnimationWindow) return animationList;
  return nullptr;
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
  framesDisplay.AddToScene();
  if (highlight != nullptr && highlight->IsVisible()) HighlightFirst();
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
  drawable->SetPos(x, y);
  background->Blit(drawable);
}

void zorv2Game::LoadBackground(const char* path) {
  Obraz* picture = new Obraz();
  picture->Load(path, 1);
  PaintBackground(picture);
  delete picture;
}

void zorv2Game::CloseFilePanel() {
  ClearActiveText();
  filePanel.Hide();
  SetState(kInitial);
}

int zorv2Game::OnPlayFinished(void* userData, void*) {
  zorv2Game* editor = static_cast<zorv2Game*>(userData);
  if (editor != nullptr) editor->SetState(kInitial);
  return 0;
}

void zorv2Game::MoveDisplay(int dx, int dy) { framesDisplay.Move(dx, dy); }

// ---- mouse ----

void zorv2Game::OnMouseMove() {
  int x = SceneManager::GetMouseX();
  int y = SceneManager::GetMouseY();
  int dx = x - lastMouseX;
  int dy = y - lastMouseY;
  lastMouseX = x;
  lastMouseY = y;
  if (mousePositionLine != nullptr) {
    char text[48];
    std::snprintf(text, sizeof text, "mouse pos: %d %d", x, y);
    mousePositionLine->SetText(text);
  }
  switch (state) {
    case kMoveAll:
      MoveDisplay(dx, dy);
      break;
    case kMoveChosen:
      if (SceneManager::IsLButtonDown() && chosenPicture != nullptr) chosenPicture->Move(dx, dy);
      break;
    case kMoveBackground: {
      DrawShift shift(*this);
      if (backgroundCompanion != nullptr) backgroundCompanion->Move(dx, dy);
      if (background != nullptr) background->Move(dx, dy);
      break;
    }
    case kFramesAlongLine:
      if (frameCountAtPress > 0) PlaceAlongLine();
      break;
    case kFramesAlongMouse:
      if (frameCountAtPress > 0) PlaceAlongTrail();
      break;
    default:
      break;
  }
}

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

void zorv2Game::OnLeftDown() {
  int x = SceneManager::GetMouseX();
  int y = SceneManager::GetMouseY();
  if (state == kInitial) {
    if (x > drawBoundary) {
      ActivateDrawWindow();
      lastMouseX = anchorX = x;
      lastMouseY = anchorY = y;
      if (SceneManager::IsKeyDown(SDLK_m)) {
        chosenPicture = SceneManager::Current->GetImgAt(x, y, 1, 1, 100, 100);
        if (chosenPicture != nullptr) SetState(kMoveChosen);
      } else if (SceneManager::IsKeyDown(SDLK_SPACE)) {
        SetState(kMoveBackground);
      } else if (ToolKeyHeld(SDLK_LSHIFT)) {
        frameCountAtPress = framesDisplay.Count();
        if (frameCountAtPress > 0) {
          SetState(kFramesAlongLine);
          AnchorFrames();
        }
      } else if (ToolKeyHeld(SDLK_LCTRL)) {
        frameCountAtPress = framesDisplay.Count();
        if (frameCountAtPress < 1) {
          DeleteTrail();
        } else {
          SetState(kFramesAlongMouse);
          if (trailHead == nullptr) {
            AnchorFrames();
            trailHead = trailStart = new MotionPoint(x, y);
            trailLength = 0.0f;
          } else {
            lastMouseX = anchorX = trailStart->GetX();
            lastMouseY = anchorY = trailStart->GetY();
          }
        }
      } else {
        SetState(kMoveAll);
      }
    } else if (imagesList != nullptr && imagesList->OnClick()) {
      ActivateImagesWindow();
    } else if (animationList != nullptr && animationList->OnClick()) {
      ActivateAnimationWindow();
    }
  } else if (state == kLoading || state == kLoadingBackground || state == kSaving) {
    if (pathField != nullptr && pathField->IsIn(x, y, 1, 1))
      SetActiveText(pathField);
    else if (fileField != nullptr && fileField->IsIn(x, y, 1, 1))
      SetActiveText(fileField);
  }
}

void zorv2Game::OnLeftUp() {
  switch (state) {
    case kMoveAll:
    case kFramesAlongLine:
    case kMoveBackground:
      state = kInitial;
      break;
    case kFramesAlongMouse:
      if (!ToolKeyHeld(SDLK_LSHIFT)) DeleteTrail();
      state = kInitial;
      break;
    default:
      break;
  }
}

void zorv2Game::OnKeyUp() {
  if (state == kMoveChosen && !SceneManager::IsKeyDown(SDLK_m)) SetState(kInitial);
}

void zorv2Game::OnRightDown() {
  int x = SceneManager::GetMouseX();
  int y = SceneManager::GetMouseY();
  if (framesDisplay.IsIn(x, y, 1, 1)) {
    Obraz* frame = framesDisplay.GetHitChild();
    if (copyRingCount < 1 || frame == nullptr) return;
    Obraz* target = copyRing[copyRingNext];
    target->Copy(frame);
    target->SetZ(kZCopies);
    target->Show();
    copyRingNext = (copyRingNext + 1) % copyRingCount;
  } else if (marksGroup.IsIn(x, y, 1, 1)) {
    Obraz* hit = marksGroup.GetHitChild();
    if (hit != nullptr) hit->Hide();
  }
}

// ---- keys ----

// The arrows in the draw window: the moved picture in state 6; with Space held, the frames
// aligned to the draw window's edges and the floor line; else moved by one pixel.
int zorv2Game::DrawWindowKeys() {
  if (framesDisplay.IsEmpty()) return 0;
  int dx = 0, dy = 0;
  bool up = SceneManager::IsKey(SDLK_UP), down = SceneManager::IsKey(SDLK_DOWN);
  bool left = SceneManager::IsKey(SDLK_LEFT), right = SceneManager::IsKey(SDLK_RIGHT);
  if (!up && !down && !left && !right) return 0;
  if (state == kMoveChosen) {
    dx = left ? -1 : (right ? 1 : 0);
    dy = up ? -1 : (down ? 1 : 0);
    if (chosenPicture != nullptr) chosenPicture->Move(dx, dy);
    return 1;
  }
  if (SceneManager::IsKeyDown(SDLK_SPACE)) {
    Obraz* first = framesDisplay.First();
    Obraz* last = framesDisplay.Last();
    if (up) dy = drawFrame->GetScreenY() - last->GetScreenY();
    if (down) dy = floorMarker->GetScreenY() - last->GetEndY();
    if (left) dx = drawFrame->GetScreenX() - first->GetScreenX();
    if (right) dx = drawFrame->GetEndX() - first->GetEndX();
  } else {
    dx = left ? -1 : (right ? 1 : 0);
    dy = up ? -1 : (down ? 1 : 0);
  }
  MoveDisplay(dx, dy);
  return 1;
}

void zorv2Game::OnKeyDown() {
  switch (state) {
    case kInitial:
    case kMoveChosen:
      if (activeWindow == kDrawWindow && DrawWindowKeys()) return;
      if (state == kMoveChosen) return;
      KeyInitial();
      break;
    case kLoading:
    case kLoadingBackground:
    case kSaving:
    case kSetDelay:
    case kSetMove:
      KeyTyping();
      break;
    case kNaming:
      if (SceneManager::IsKey(SDLK_ESCAPE) || SceneManager::IsKey(SDLK_RETURN)) SetState(kInitial);
      animationList->ServOnKeyDown();
      break;
    case kSoundName:
      if (SceneManager::IsKey(SDLK_RETURN) || SceneManager::IsKey(SDLK_KP_ENTER)) {
        ClearActiveText();
        SetState(kInitial);
      }
      break;
    case kPlaying:
      if (builtAnimation != nullptr)
        builtAnimation->Stop(true);
      else
        SetState(kInitial);
      break;
    default:
      break;
  }
}

ActionManager* zorv2Game::MarkedAction() {
  if (animationList == nullptr || !animationList->HasMarkedGroup()) return nullptr;
  SpreadList::RootEntry* line = animationList->SelectedRootEntry();
  return line != nullptr ? line->GetItem() : nullptr;
}

zorvObraz* zorv2Game::MarkedFramePicture() {
  if (animationList == nullptr || !animationList->HasMarkedEntry()) return nullptr;
  SpreadList::Entry* entry = animationList->GetCurrentGroup()->LastMarked();
  return entry != nullptr ? entry->GetItem() : nullptr;
}

// State 0: the key press in the order of the commands.
void zorv2Game::KeyInitial() {
  bool ctrl = ToolKeyHeld(SDLK_LCTRL) != 0;
  bool shift = ToolKeyHeld(SDLK_LSHIFT) != 0;
  // Ctrl+C copies list entries in draw coordinates: the shift lasts the whole key press.
  std::unique_ptr<DrawShift> copyShift;
  if (ctrl && SceneManager::IsKey(SDLK_c))
    copyShift.reset(new DrawShift(*this));
  else if (SceneManager::IsKey(SDLK_DELETE))
    ShowSelection(nullptr);

  if (shift && (SceneManager::IsKey(SDLK_PAGEUP) || SceneManager::IsKey(SDLK_PAGEDOWN))) {
    SpreadList* list = ActiveList();
    if (list != nullptr) list->ScrollBy(SceneManager::IsKey(SDLK_PAGEUP) ? 100 : -100);
    return;
  }
  if (activeWindow == kImagesWindow && imagesList->ServOnKeyDown()) {
    ShowSelection(imagesList);
    imagesList->KeepVisible(imagesList->GetScreenY(), imagesList->GetEndY());
  }
  if (activeWindow == kAnimationWindow && animationList->ServOnKeyDown()) {
    ShowSelection(animationList);
    animationList->KeepVisible(animationList->GetScreenY(), animationList->GetEndY());
  }
  if (SceneManager::IsKey(SDLK_TAB)) nextwin();
  if (SceneManager::IsKey(SDLK_SPACE)) {
    if (!shift) {
      if (activeWindow == kImagesWindow) {
        DrawShift draw(*this);
        CopyImagesToAnimation();
      } else if (activeWindow == kAnimationWindow && animationList->StartWriting()) {
        SetState(kNaming);
      }
    } else if (activeWindow == kAnimationWindow) {
      zorvObraz* picture = MarkedFramePicture();
      if (picture != nullptr) {
        SetState(kSoundName);
        SetActiveText(picture->SoundField());
      }
    }
  }
  if (SceneManager::IsKey(SDLK_RETURN) && activeWindow == kImagesWindow) {
    DrawShift draw(*this);
    BuildActionFromImages();
  }
  if (SceneManager::IsKey(SDLK_LSHIFT) && activeWindow == kAnimationWindow) {
    animationList->WidenMarks();
    ShowSelection(animationList);
  }
  if (!ctrl) {
    if (SceneManager::IsKey(SDLK_l) && shift && activeWindow == kAnimationWindow) {
      ActionManager* action = MarkedAction();
      if (action != nullptr) {
        action->SetLoop(!action->GetLoop());
        SceneManager::RequestRedraw();
      } else if (animationList->HasMarkedEntry() && framesDisplay.Count() > 2) {
        SpreadFrames();
      }
    } else if (SceneManager::IsKey(SDLK_h) && shift && activeWindow == kAnimationWindow) {
      ActionManager* action = MarkedAction();
      if (action != nullptr) {
        action->SetHide(!action->GetHide());
        SceneManager::RequestRedraw();
      }
    }
    return;
  }
  CtrlKey();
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

void zorv2Game::OpenFilePanel(int newState) {
  SetState(newState);
  filePanel.Show();
  SetActiveText(pathField);
}

void zorv2Game::OpenValueDialog(int newState, const char* label, int value) {
  SetState(newState);
  valueLabel->SetText(label);
  valueField->SetTextUInt(static_cast<unsigned>(value));
  valueDialog.Show();
  SetActiveText(valueField);
}

void zorv2Game::NumberFrames() {
  if (animationList->HasMarkedEntry()) {
    animationList->GetCurrentGroup()->LastMarked()->SetText("0");
    return;
  }
  ActionManager* action = MarkedAction();
  if (action == nullptr) return;
  char name[16];
  for (int i = 0, n = action->GetCount(); i < n; i++) {
    std::snprintf(name, sizeof name, "%d", i);
    action->EntryAt(i)->SetText(name);
  }
}

// Left Ctrl held: the commands of the editor's keys.
void zorv2Game::CtrlKey() {
  bool shift = ToolKeyHeld(SDLK_LSHIFT) != 0;
  if (SceneManager::IsKey(SDLK_l)) {
    OpenFilePanel(kLoading);
  } else if (SceneManager::IsKey(SDLK_b)) {
    if (!shift) {
      OpenFilePanel(kLoadingBackground);
    } else if ((activeWindow == kAnimationWindow && animationList->HasMarkedEntry()) ||
               (activeWindow == kImagesWindow && imagesList->HasMarkedEntry())) {
      PaintBackground(framesDisplay.First());
    }
  } else if (SceneManager::IsKey(SDLK_h)) {
    if (builtAnimation != nullptr) builtAnimation->Hide();
    ToggleListsPanel();
  } else if (SceneManager::IsKey(SDLK_s)) {
    OpenFilePanel(kSaving);
  } else if (SceneManager::IsKey(SDLK_p)) {
    Play();
  } else if (SceneManager::IsKey(SDLK_d)) {
    OpenValueDialog(kSetDelay, "set delay:", frameDelay);
  } else if (SceneManager::IsKey(SDLK_m)) {
    OpenValueDialog(kSetMove, "move x(enter)/y(shift+enter):", moveAmount);
  } else if (SceneManager::IsKey(SDLK_r)) {
    animationList->PasteReversed();
  } else if (SceneManager::IsKey(SDLK_n)) {
    if (activeWindow == kAnimationWindow) NumberFrames();
  } else if (SceneManager::IsKey(SDLK_f)) {
    zorvObraz* picture = activeWindow == kAnimationWindow ? MarkedFramePicture() : nullptr;
    if (picture == nullptr) return;
    if (!shift) {
      if (picture->GetSoundField() != nullptr) {
        const char* name = picture->GetSoundName();
        soundClipboard.Set(name != nullptr ? name : "");
      }
    } else if (soundClipboard.GetLength() > 0) {
      picture->SoundField()->SetText(soundClipboard.GetText());
    }
  } else if (SceneManager::IsKey(SDLK_a)) {
    if (activeWindow == kAnimationWindow && animationList->HasMarkedEntry()) animationList->MarkAllEntries();
  } else if (SceneManager::IsKey(SDLK_1)) {
    if (!highlight->IsVisible())
      HighlightFirst();
    else
      highlight->Hide();
  }
}

// States 1, 2, 3, 11 and 12: Enter and Esc end the typing; the frame loop types the rest.
void zorv2Game::KeyTyping() {
  if (SceneManager::IsKey(SDLK_RETURN)) {
    if (IsActiveText(fileField)) {
      if (state == kSaving) {
        SaveFile();
      } else if (state == kLoadingBackground) {
        xqString path;
        BuildFilePath(path);
        if (FileExists(path.GetText())) LoadBackground(path.GetText());
      } else {
        LoadFile();
      }
      CloseFilePanel();
    } else if (IsActiveText(pathField)) {
      SetActiveText(fileField);
    } else if (IsActiveText(valueField)) {
      int typed = valueField->GetInt();
      if (state == kSetDelay) {
        frameDelay = Clamp<int>(typed, 1, 100);
      } else if (state == kSetMove) {
        moveAmount = Clamp<int>(typed, -1000, 1000);
        if (ToolKeyHeld(SDLK_LSHIFT))
          MoveDisplay(0, moveAmount);
        else
          MoveDisplay(moveAmount, 0);
      }
      SetState(kInitial);
      valueDialog.Hide();
    }
  } else if (SceneManager::IsKey(SDLK_ESCAPE)) {
    if (state == kSetDelay || state == kSetMove) {
      SetState(kInitial);
      valueDialog.Hide();
    } else {
      CloseFilePanel();
    }
  } else if (ToolKeyHeld(SDLK_LCTRL) && SceneManager::IsKey(SDLK_p)) {
    pathField->SetTextString(asmClassEngine::GetStoredPath());
  }
}
