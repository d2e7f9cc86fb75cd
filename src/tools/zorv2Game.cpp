// The animation editor's input and states: the state machine and its state line, the three
// windows, and the mouse and key commands. The widgets, the draw coordinates and the frames
// display are in zorv2GameWidgets.cpp; loading, building, saving, export and preview in
// zorv2GameFiles.cpp.
#include "tools/zorv2Game.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/SceneManager.h"
#include "engine/xqCanvas.h"
#include "foundation/TextHelpers.h"
#include "foundation/ValueFiles.h"
#include "scene/Animacja.h"
#include "scene/MotionPoint.h"
#include "scene/xqTekst.h"
#include "script/ScriptError.h"
#include "scriptlib/asmClassEngine.h"
#include "tools/LayeredImage.h"
#include "tools/ToolKeys.h"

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
      activeWindowLine(nullptr), mousePositionLine(nullptr), messageLine(nullptr), state(kInitial),
      activeWindow(kImagesWindow), frameCountAtPress(0), chosenPicture(nullptr), lastMouseX(0),
      lastMouseY(0), anchorX(0), anchorY(0), drawBoundary(kDrawBoundary), trailLength(0.0f),
      trailStart(nullptr), trailHead(nullptr), framesOriginX(0), framesOriginY(0), listsSlid(0),
      shiftDepth(0), shiftX(0), shiftY(0), nextActionNumber(0), soundPicture(nullptr),
      soundFieldWasNew(0), playMessageShown(false) {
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

void zorv2Game::OnInit() {
  // The editor's widgets are drawn whole at every redraw, not only where they changed.
  SceneManager::PartialRedraws = false;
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
  if (editor->soundPicture == dying) editor->soundPicture = nullptr;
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
  if (imagesList != nullptr && !imagesList->HasCursor()) imagesList->GetRoot()->SelectHead();
  ShowSelection(imagesList);
  if (activeWindowLine != nullptr) activeWindowLine->SetText("active window: images");
}

void zorv2Game::ActivateAnimationWindow() {
  activeWindow = kAnimationWindow;
  if (animationList != nullptr && !animationList->HasCursor()) animationList->GetRoot()->SelectHead();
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

void zorv2Game::CloseFilePanel() {
  ClearActiveText();
  MarkTypingField();
  filePanel.Hide();
  SetState(kInitial);
}

int zorv2Game::OnPlayFinished(void* userData, void*) {
  zorv2Game* editor = static_cast<zorv2Game*>(userData);
  if (editor == nullptr) return 0;
  editor->SetState(kInitial);
  // "playing ... (any key stops it)" is no longer true.
  if (editor->playMessageShown && editor->messageLine != nullptr) editor->messageLine->SetMessage("");
  editor->playMessageShown = false;
  return 0;
}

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

void zorv2Game::OnLeftDown() {
  int x = SceneManager::GetMouseX();
  int y = SceneManager::GetMouseY();
  // A press ends a name edit, keeping the name as typed (as Enter and a click on the list do),
  // and then acts as in state 0: with Space held, a drag in the draw window moves the
  // background.
  if (state == kNaming && animationList != nullptr) {
    animationList->FinishWriting();
    SetState(kInitial);
  }
  if (state == kInitial) {
    if (x > drawBoundary) {
      ActivateDrawWindow();
      lastMouseX = anchorX = x;
      lastMouseY = anchorY = y;
      if (ToolKeyHeld(SDLK_m)) {
        chosenPicture = SceneManager::Current->GetImgAt(x, y, 1, 1, 100, 100);
        if (chosenPicture != nullptr) SetState(kMoveChosen);
      } else if (ToolKeyHeld(SDLK_SPACE)) {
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
    MarkTypingField();
  }
}

void zorv2Game::OnLeftUp() {
  switch (state) {
    // The state line follows the state back to "initial".
    case kMoveAll:
    case kFramesAlongLine:
    case kMoveBackground:
      SetState(kInitial);
      break;
    case kFramesAlongMouse:
      if (!ToolKeyHeld(SDLK_LSHIFT)) DeleteTrail();
      SetState(kInitial);
      break;
    default:
      break;
  }
}

void zorv2Game::OnKeyUp() {
  if (state == kMoveChosen && !ToolKeyHeld(SDLK_m)) SetState(kInitial);
}

void zorv2Game::OnRightDown() {
  int x = SceneManager::GetMouseX();
  int y = SceneManager::GetMouseY();
  if (framesDisplay.IsIn(x, y, 1, 1)) {
    Obraz* frame = framesDisplay.GetHitChild();
    if (copyRingCount < 1 || frame == nullptr) return;
    Obraz* target = copyRing[copyRingNext];
    target->Copy(frame);
    ClipToDrawWindow(target);
    target->SetZ(kCopyZ);
    target->Show();
    copyRingNext = (copyRingNext + 1) % copyRingCount;
  } else if (marksGroup.IsIn(x, y, 1, 1)) {
    Obraz* hit = marksGroup.GetHitChild();
    if (hit != nullptr) hit->Hide();
  }
}

// ---- keys ----

// The arrows in the draw window: the moved picture in state 6; with Space held, the frames
// aligned to the draw window's edges and the floor line; else moved by one pixel. A held
// arrow's repeats move on by a pixel each; an alignment is made once per press.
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
  if (ToolKeyHeld(SDLK_SPACE)) {
    if (ToolKeyRepeated()) return 1;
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
      // Enter and Esc end the edit (the key held that began it types nothing); state 0 follows.
      animationList->ServOnKeyDown();
      if (!animationList->IsWriting()) SetState(kInitial);
      break;
    case kSoundName:
      if (ToolKeyPressed(SDLK_RETURN) || ToolKeyPressed(SDLK_KP_ENTER)) {
        soundPicture = nullptr;
        ClearActiveText();
        SetState(kInitial);
      } else if (ToolKeyPressed(SDLK_ESCAPE)) {
        CancelSoundName();
      }
      break;
    case kPlaying:
      // Any key pressed, not the repeats of the Ctrl+P that began it.
      if (ToolKeyRepeated()) break;
      if (builtAnimation != nullptr)
        builtAnimation->Stop(true);
      else
        SetState(kInitial);
      break;
    default:
      break;
  }
}

// Actions are made of pictures marked inside one file's group; whole files marked (their lines,
// or the list's head) show their pictures but make nothing.
std::string zorv2Game::NoPictureMarked(const std::string& what) {
  if (imagesList->GetGroupCount() == 0) return what + ": no picture loaded (Ctrl+L loads one)";
  return what + ": mark pictures inside a file (Right opens it), not whole files";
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

// State 0: the key press in the order of the commands. Each command runs once per press; a
// held key's repeats only move the lists' cursors and scroll them.
void zorv2Game::KeyInitial() {
  bool ctrl = ToolKeyHeld(SDLK_LCTRL) != 0;
  bool shift = ToolKeyHeld(SDLK_LSHIFT) != 0;
  // Ctrl+C copies list entries in draw coordinates: the shift lasts the whole key press.
  std::unique_ptr<DrawShift> copyShift;
  if (ctrl && ToolKeyPressed(SDLK_c))
    copyShift.reset(new DrawShift(*this));
  else if (ToolKeyPressed(SDLK_DELETE))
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
  if (ToolKeyPressed(SDLK_TAB)) nextwin();
  // Ctrl+V pastes in the list's own key handler.
  if (ctrl && ToolKeyPressed(SDLK_v)) KeepCursorsVisible();
  if (ToolKeyPressed(SDLK_SPACE)) {
    if (!shift) {
      if (activeWindow == kImagesWindow && !imagesList->HasMarkedEntry()) {
        Tell(NoPictureMarked("nothing copied"));
      } else if (activeWindow == kImagesWindow) {
        DrawShift draw(*this);
        CopyImagesToAnimation();
        KeepCursorsVisible();
      } else if (activeWindow == kAnimationWindow && animationList->StartWriting()) {
        SetState(kNaming);
      }
    } else if (activeWindow == kAnimationWindow) {
      zorvObraz* picture = MarkedFramePicture();
      if (picture != nullptr) BeginSoundName(picture);
    }
  }
  if (ToolKeyPressed(SDLK_RETURN) && activeWindow == kImagesWindow) {
    if (!imagesList->HasMarkedEntry()) {
      Tell(NoPictureMarked("no action made"));
    } else {
      DrawShift draw(*this);
      BuildActionFromImages();
      KeepCursorsVisible();
    }
  }
  if (ToolKeyPressed(SDLK_LSHIFT) && activeWindow == kAnimationWindow) {
    animationList->WidenMarks();
    ShowSelection(animationList);
  }
  if (!ctrl) {
    if (ToolKeyPressed(SDLK_l) && shift && activeWindow == kAnimationWindow) {
      ActionManager* action = MarkedAction();
      if (action != nullptr) {
        action->SetLoop(!action->GetLoop());
        SceneManager::RequestRedraw();
      } else if (animationList->HasMarkedEntry() && framesDisplay.Count() > 2) {
        SpreadFrames();
      }
    } else if (ToolKeyPressed(SDLK_h) && shift && activeWindow == kAnimationWindow) {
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

void zorv2Game::OpenFilePanel(int newState) {
  SetState(newState);
  pathBackup.Set(pathField->GetText() != nullptr ? pathField->GetText() : "");
  fileBackup.Set(fileField->GetText() != nullptr ? fileField->GetText() : "");
  filePanel.Show();
  SetActiveText(pathField);
  MarkTypingField();
}

void zorv2Game::RestoreFields() {
  pathField->SetTextString(pathBackup);
  fileField->SetTextString(fileBackup);
}

void zorv2Game::BeginSoundName(zorvObraz* picture) {
  soundPicture = picture;
  soundFieldWasNew = picture->GetSoundField() == nullptr;
  const char* old = picture->SoundField()->GetText();
  soundBackup.Set(old != nullptr ? old : "");
  SetState(kSoundName);
  SetActiveText(picture->SoundField());
}

void zorv2Game::CancelSoundName() {
  ClearActiveText();
  if (soundPicture != nullptr) {
    if (soundFieldWasNew)
      soundPicture->DropSoundField();
    else
      soundPicture->SoundField()->SetTextString(soundBackup);
    SceneManager::RequestRedraw();
  }
  soundPicture = nullptr;
  SetState(kInitial);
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

// Left Ctrl held: the commands of the editor's keys, once per press.
void zorv2Game::CtrlKey() {
  if (ToolKeyRepeated()) return;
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
    // The delay a save writes (never below 1), not the 0 of a delay never set.
    OpenValueDialog(kSetDelay, "set delay:", frameDelay >= 1 ? frameDelay : 1);
  } else if (SceneManager::IsKey(SDLK_m)) {
    OpenValueDialog(kSetMove, "move x(enter)/y(shift+enter):", moveAmount);
  } else if (SceneManager::IsKey(SDLK_r)) {
    animationList->PasteReversed();
    KeepCursorsVisible();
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
    // The draw window shows what is marked: every frame, which a drag then moves together.
    if (activeWindow == kAnimationWindow && animationList->HasMarkedEntry()) {
      animationList->MarkAllEntries();
      ShowSelection(animationList);
    }
  } else if (SceneManager::IsKey(SDLK_1)) {
    if (!highlight->IsVisible())
      HighlightFirst();
    else
      highlight->Hide();
  }
}

// States 1, 2, 3, 11 and 12: Enter and Esc end the typing; the frame loop types the rest. Each
// acts once per press: a held Enter does not go on to the next field's load.
void zorv2Game::KeyTyping() {
  if (ToolKeyRepeated()) return;
  if (SceneManager::IsKey(SDLK_RETURN)) {
    if (IsActiveText(fileField)) {
      int done;
      if (state == kSaving) {
        done = SaveFile();
      } else if (state == kLoadingBackground) {
        xqString path;
        BuildFilePath(path);
        done = LoadBackground(path.GetText());
      } else {
        done = LoadFile();
      }
      // A name that did not load or save is not kept in the fields.
      if (!done) RestoreFields();
      CloseFilePanel();
      KeepCursorsVisible();
    } else if (IsActiveText(pathField)) {
      SetActiveText(fileField);
      MarkTypingField();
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
    const xqString& stored = asmClassEngine::GetStoredPath();
    pathField->SetTextString(stored);
    Tell(stored.GetLength() > 0 ? "path set to the stored path " + FileName(stored.GetText())
                                : std::string("path emptied: no path is stored"));
  }
}
