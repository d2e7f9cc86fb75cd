// The walk-path editor's input and states: the state changes, picking, selecting, moving and
// joining vertices, and the mouse and key handlers. Its widgets are made and drawn in
// pathbuilderGameWidgets.cpp, its files and previews are read and written in
// pathbuilderGameFiles.cpp.
#include "tools/pathbuilderGame.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <string>

#include "engine/GraphAPI.h"
#include "engine/ReportedChanges.h"
#include "engine/SceneManager.h"
#include "engine/xqCanvas.h"
#include "foundation/WrapMath.h"
#include "scene/xqMenu.h"
#include "scene/xqPathFinder.h"
#include "scene/xqTekst.h"
#include "tools/ToolKeys.h"
#include "tools/toolFileLoader.h"
#include "tools/xqbuildedptf.h"

// Entry i is the label ShowStateName shows for the state of value i, so this order follows the
// numbering of the state constants.
const char* const pathbuilderGame::StateNames[kStateCount] = {
    "initial",     "adding/removing v/e", "active add",   "zooming",   "moving vertex",
    "set vertex",  "suwaking",            "set idpath",   "write idpath", "load path",
    "save path",   "moving all",          "moving rect",  "loading an", "loading bkg"};

namespace {

// Distances in pixels: a click picks a vertex this near; a right click removes one this near.
const int kPickRange = 10;
// Compared with DistanceTo's result and also handed to RemoveVertexNear, so a right click picks
// and removes within the same 20 pixels.
const float kRemoveRange = 20.0f;

}  // namespace

// An activeVertex of -1 stands for no vertex: GetActiveVertex then asks the graph for slot -1.
pathbuilderGame::pathbuilderGame()
    : menu(nullptr),
      idInput(nullptr),
      stateText(nullptr),
      coordinatesText(nullptr),
      messageText(nullptr),
      backgroundField(nullptr),
      graphField(nullptr),
      animationField(nullptr),
      state(kInitial),
      previousState(kInitial),
      graph(nullptr),
      activeVertex(-1),
      lastMouseX(0),
      lastMouseY(0),
      previews(nullptr),
      previewCount(0),
      rectSides{xqgfxline(1), xqgfxline(1), xqgfxline(1), xqgfxline(1)},
      activeLine(1),
      sliderLabel1(nullptr),
      sliderLabel2(nullptr),
      knob1(nullptr),
      knob2(nullptr),
      bar1(nullptr),
      bar2(nullptr),
      draggedKnob(nullptr),
      rectStartX(0),
      rectStartY(0) {}

// The widgets are let go through ReleaseWidgets, which the widget code keeps.
pathbuilderGame::~pathbuilderGame() { ReleaseWidgets(); }

// ---- states ----

void pathbuilderGame::SetState(int s) {
  // Only one state back is kept: a second SetState overwrites the first one's previousState, so
  // RestoreState returns only to the state just left.
  previousState = state;
  state = s;
  ShowStateName();
}

// This goes through SetState, so the state left becomes previousState; two restores in a row
// switch between the same two states.
void pathbuilderGame::RestoreState() { SetState(previousState); }

void pathbuilderGame::ShowStateName() {
  // A state outside the table leaves the shown name as it was.
  if (stateText != nullptr && state >= 0 && state < kStateCount) stateText->SetText(StateNames[state]);
}

// Hides every tool a state may have shown, so that the state entered after it shows only its own.
// EnterActiveAdd, EnterMovingAll and the file edits skip this and keep what the state before them
// showed.
void pathbuilderGame::ResetTools() {
  for (toolFileLoader* field : {backgroundField, graphField, animationField})
    if (field != nullptr) field->Hide();
  ClearActiveText();
  if (menu != nullptr) menu->HideItem(nullptr);
  activeLine.DeleteAll();
  sliderGroup.Hide();
  markers.DeleteAll();
  if (graph != nullptr) graph->HideLabels();
  if (idInput != nullptr) idInput->Hide();
  for (xqgfxline& side : rectSides) side.DeleteAll();
  // Many widgets may have gone at once, so the whole screen is asked to redraw.
  SceneManager::RequestRedraw();
}

void pathbuilderGame::EnterInitial() {
  SetState(kInitial);
  ResetTools();
}

void pathbuilderGame::EnterAddRemove() {
  SetState(kAddRemove);
  ResetTools();
  // With no active vertex, the next left click starts a new chain of edges.
  activeVertex = -1;
}

void pathbuilderGame::EnterActiveAdd(int v) {
  SetState(kActiveAdd);
  activeVertex = v;
  activeLine.Show();
}

void pathbuilderGame::EnterZooming() {
  SetState(kZooming);
  ResetTools();
  // The knobs are placed before the slider is shown, so it never appears with stale knob
  // positions.
  PlaceKnobsAtDepths();
  ShowSlider();
}

void pathbuilderGame::EnterMovingVertex() {
  SetState(kMovingVertex);
  ResetTools();
  MarkSelection();
}

void pathbuilderGame::EnterSetVertex() {
  SetState(kSetVertex);
  ResetTools();
  MarkSelection();
  // The knobs follow the first and last selected vertex; with an empty selection both indices are
  // -1.
  PlaceKnob(FirstSelectedIndex(), knob1);
  PlaceKnob(LastSelectedIndex(), knob2);
  ShowSlider();
}

// The knob being dragged is kept before the zoom is set from the pointer's height at the press.
void pathbuilderGame::EnterSlider(xqCanvas* knob) {
  SetState(kSlider);
  draggedKnob = knob;
  ResetTools();
  MarkSelection();
  SetZoomFromSlider(SceneManager::GetMouseY());
  ShowSlider();
}

void pathbuilderGame::EnterSetIdPath() {
  SetState(kSetIdPath);
  ResetTools();
  if (graph != nullptr) graph->ShowLabels();
}

void pathbuilderGame::EnterWriteIdPath() {
  SetState(kWriteIdPath);
  ResetTools();
  if (graph != nullptr) graph->ShowLabels();
  // The vertex is read before the idInput check, and the marker goes on activeVertex even when no
  // vertex is active.
  xqpathVertex* vertex = GetActiveVertex();
  if (idInput == nullptr) return;
  idInput->Show();
  SetActiveText(idInput);
  if (vertex != nullptr) {
    idInput->SetInt(vertex->GetRegion());
    idInput->SetPos(vertex->GetX(), vertex->GetY());
  }
  AddMarker(activeVertex);
}

// The field begins its edit before it is shown; no ResetTools here, so the tools of the state the
// edit began in stay on screen.
void pathbuilderGame::BeginFileEdit(int newState, toolFileLoader* field) {
  SetState(newState);
  if (field != nullptr) {
    field->BeginEdit(this);
    field->Show();
  }
  if (menu != nullptr) menu->HideItem(nullptr);
}

void pathbuilderGame::EnterLoadPath() { BeginFileEdit(kLoadPath, graphField); }

void pathbuilderGame::EnterSavePath() { BeginFileEdit(kSavePath, graphField); }

void pathbuilderGame::EnterLoadingAn() { BeginFileEdit(kLoadingAn, animationField); }

void pathbuilderGame::EnterLoadingBkg() { BeginFileEdit(kLoadingBkg, backgroundField); }

// Only the state changes: the tools of the paused state stay, and OnLeftUp's RestoreState goes
// back to that state.
void pathbuilderGame::EnterMovingAll() { SetState(kMovingAll); }

void pathbuilderGame::EnterMovingRect(int x, int y) {
  SetState(kMovingRect);
  ResetTools();
  rectStartX = x;
  rectStartY = y;
  // The selection starts empty; DragRect fills it again on each move.
  selection.clear();
}

// ---- vertices, selection and markers ----

xqpathVertex* pathbuilderGame::GetVertex(int i) { return graph != nullptr ? graph->GetVertex(i) : nullptr; }

xqpathVertex* pathbuilderGame::GetActiveVertex() { return GetVertex(activeVertex); }

xqpathVertex* pathbuilderGame::FirstSelected() { return selection.empty() ? nullptr : selection.front(); }

xqpathVertex* pathbuilderGame::LastSelected() { return selection.empty() ? nullptr : selection.back(); }

int pathbuilderGame::FirstSelectedIndex() { return selection.empty() ? -1 : selection.front()->GetIndex(); }

int pathbuilderGame::LastSelectedIndex() { return selection.empty() ? -1 : selection.back()->GetIndex(); }

// A vertex counts as picked up to and including kPickRange: a distance of 10.0 picks, 10.01 does
// not; a negative distance counts as no vertex.
int pathbuilderGame::VertexAt(int x, int y) {
  if (graph == nullptr) return -1;
  // The vertex shown nearest (the display keeps where they are), then its distance.
  const int nearest = graph->NearestShownVertex(x, y);
  const float distance = graph->DistanceTo(nearest, x, y);
  if (distance < 0.0f || distance > static_cast<float>(kPickRange)) return -1;
  return nearest;
}

// A click away from every vertex makes one there, at depth 0.
int pathbuilderGame::VertexAtOrNew(int x, int y) {
  const int v = VertexAt(x, y);
  return v >= 0 ? v : AddVertexAt(x, y);
}

int pathbuilderGame::AddVertexAt(int x, int y) { return graph != nullptr ? graph->AddVertexAt(x, y, 0) : -1; }

// Without left Ctrl the click starts a new selection; with it the vertex is added. A vertex
// clicked again is moved to the end, so it becomes LastSelected: [A,B] with Ctrl and a click on A
// gives [B,A]. With no vertex under the pointer the selection and state stay, but activeVertex
// becomes -1.
int pathbuilderGame::SelectAndEnter(int x, int y, void (pathbuilderGame::*enter)()) {
  activeVertex = VertexAt(x, y);
  xqpathVertex* vertex = GetActiveVertex();
  if (vertex == nullptr) return 0;
  if (!ToolKeyHeld(SDLK_LCTRL)) selection.clear();
  selection.erase(std::remove(selection.begin(), selection.end(), vertex), selection.end());
  selection.push_back(vertex);
  (this->*enter)();
  return 1;
}

// Lowest on screen first (largest y); vertices of equal y keep their selection order, so y values
// 300a, 120, 300b become 300a, 300b, 120.
void pathbuilderGame::SortSelection() {
  std::stable_sort(selection.begin(), selection.end(),
                   [](const xqpathVertex* a, const xqpathVertex* b) { return a->GetY() > b->GetY(); });
}

// Slot indices in selection order, for UpdateVertices to redraw only those.
std::vector<int> pathbuilderGame::SelectedSlots() const {
  std::vector<int> slots;
  slots.reserve(selection.size());
  for (const xqpathVertex* vertex : selection) slots.push_back(vertex->GetIndex());
  return slots;
}

// Each vertex's preview follows it; the depth change is 0, so only x and y move.
void pathbuilderGame::MoveSelection(int dx, int dy) {
  for (xqpathVertex* vertex : selection) {
    graph->MoveVertexBy(vertex->GetIndex(), dx, dy, 0.0f);
    PlacePreview(vertex->GetIndex(), false);
  }
}

// The rectangle's corners may come in any order: a start at (50,80) dragged to (20,200) selects
// the shown vertices between x 20 and 50 and y 80 and 200. The selection is rebuilt from nothing
// on every move.
void pathbuilderGame::DragRect(int x, int y) {
  selection.clear();
  const int sx = rectStartX, sy = rectStartY;
  {
    // The sides' points change where the sides are drawn, which is drawn again.
    ReportedChanges reported;
    rectSides[0].DrawLine(sx, sy, x, sy);
    rectSides[1].DrawLine(x, sy, x, y);
    rectSides[2].DrawLine(x, y, sx, y);
    rectSides[3].DrawLine(sx, y, sx, sy);
    for (xqgfxline& side : rectSides) side.SetColor(100, 200, 100);
  }
  for (xqgfxline& side : rectSides) SceneManager::RequestRedrawOf(&side);
  const int left = std::min(sx, x), right = std::max(sx, x);
  const int top = std::min(sy, y), bottom = std::max(sy, y);
  if (graph != nullptr)
    for (int i : graph->ShownVerticesIn(left, top, right, bottom))
      if (xqpathVertex* vertex = GetVertex(i)) selection.push_back(vertex);
  MarkSelection();
}

void pathbuilderGame::MoveAll(int dx, int dy) {
  // Nothing moves (a save or a load with the background at 0,0): the display stays as made.
  if (graph == nullptr || (dx == 0 && dy == 0)) return;
  PanBy(dx, dy);
  // Rebuilt here, once, unlike PanBy during a drag, which only tells the graph its display moved.
  graph->Rebuild();
}

// Every vertex and every overlay moves by the same amount as the background, so they stay lined up
// with it; the readout is refreshed since it counts from the background.
void pathbuilderGame::PanBy(int dx, int dy) {
  if (graph == nullptr) return;
  const int count = graph->GetGraph().GetCount();
  for (int i = 0; i < count; i++)
    if (xqpathVertex* vertex = GetVertex(i)) vertex->MoveBy(dx, dy);
  background.Move(dx, dy);
  activeLine.Move(dx, dy);
  for (xqgfxline& side : rectSides) side.Move(dx, dy);
  markers.Move(dx, dy);
  previewGroup.Move(dx, dy);
  graph->DisplayMoved();
  ShowCoordinates();
}

// Moves by the negated background position: a background at (120,-40) gives MoveAll(-120,40); one
// already at 0,0 moves nothing.
void pathbuilderGame::InitPos() { MoveAll(WrapSub(0, background.GetPosX()), WrapSub(0, background.GetPosY())); }

void pathbuilderGame::ConnectVertices(int a, int b) {
  if (graph != nullptr) graph->ConnectAndRebuild(a, b);
}

// It must run while the vertex still exists, since it finds the vertex through its slot;
// OnRightDown calls it before the removal.
void pathbuilderGame::ForgetVertex(int i) {
  xqpathVertex* vertex = GetVertex(i);
  if (vertex == nullptr) return;
  selection.erase(std::remove(selection.begin(), selection.end(), vertex), selection.end());
  if (activeVertex == i) activeVertex = -1;
  DropPreview(i);
}

void pathbuilderGame::ForgetAllVertices() {
  selection.clear();
  activeVertex = -1;
  // Every slot that has a preview entry loses its preview, whichever vertex it belonged to.
  for (int i = 0; i < static_cast<int>(previewOfSlot.size()); i++) DropPreview(i);
}

// ---- events ----

int pathbuilderGame::EndFileEdit(toolFileLoader* field) {
  if (ToolKeyPressed(SDLK_RETURN)) {
    EnterInitial();
    return 1;
  }
  if (ToolKeyPressed(SDLK_ESCAPE)) {
    if (field != nullptr) field->CancelEdit();
    EnterInitial();
  }
  return 0;
}

// Returns 1 when the key was used, so callers such as kSetVertex skip their own keys.
int pathbuilderGame::HandleCommonKeys() {
  if (ToolKeyPressed(SDLK_ESCAPE)) {
    EnterInitial();
    return 1;
  }
  // Only left Ctrl counts, and it is read from the event's modifiers or the queue, not from the
  // state when the handler runs.
  if (ToolKeyHeld(SDLK_LCTRL)) {
    // Every key with Ctrl counts as taken; a held key's repeats do nothing (Ctrl+H held
    // does not blink the menu).
    if (ToolKeyRepeated()) return 1;
    // IsKey serves here: repeats have already returned above.
    if (SceneManager::IsKey(SDLK_l)) {
      EnterLoadingBkg();
    } else if (SceneManager::IsKey(SDLK_h)) {
      if (menu != nullptr) {
        if (menu->IsVisible()) menu->Hide();
        else menu->Show();
      }
    } else if (SceneManager::IsKey(SDLK_s)) {
      EnterSavePath();
    } else if (SceneManager::IsKey(SDLK_o)) {
      EnterLoadPath();
    } else if (SceneManager::IsKey(SDLK_k)) {
      EnterLoadingAn();
    } else if (SceneManager::IsKey(SDLK_i)) {
      if (previewGroup.IsVisible()) previewGroup.Hide();
      else previewGroup.Show();
    } else if (SceneManager::IsKey(SDLK_p)) {
      // Ctrl+P resets the view, while P alone enters the id-path state below.
      InitPos();
      Tell("back to the start: the background at 0,0");
    }
    return 1;
  }
  if (ToolKeyPressed(SDLK_v)) {
    EnterAddRemove();
    return 1;
  }
  if (ToolKeyPressed(SDLK_z)) {
    EnterZooming();
    return 1;
  }
  if (ToolKeyPressed(SDLK_p)) {
    EnterSetIdPath();
    return 1;
  }
  return 0;
}

void pathbuilderGame::OnMouseMove() {
  const int x = SceneManager::GetMouseX(), y = SceneManager::GetMouseY();
  // What a move changes in most states (the markers, the rubber line and rectangle, the graph's
  // display where a vertex is dragged, the readout) is drawn again where it changed, not the
  // whole screen; the slider and a pan draw the whole screen again.
  switch (state) {
    case kActiveAdd:
      DrawActiveLineToMouse();
      HoverMark(x, y);
      break;
    case kAddRemove:
    case kZooming:
    case kSetIdPath:
      HoverMark(x, y);
      break;
    case kSetVertex:
      // Without Ctrl the hover marks stay off, so the marked selection is not covered.
      if (ToolKeyHeld(SDLK_LCTRL)) HoverMarkWithSelection(x, y);
      break;
    default:
      DragTo(x, y);
      break;
  }
  // After the drag: a pan has moved the background the readout counts from.
  ShowCoordinates();
  // Kept after the drag so the next move's step counts from this point.
  lastMouseX = x;
  lastMouseY = y;
}

// Steps are taken with WrapSub from the last pointer position, so each move applies only its own
// delta.
void pathbuilderGame::DragTo(int x, int y) {
  switch (state) {
    case kMovingVertex:
      // Only the moved vertices' markers and lines are drawn again.
      MoveSelection(WrapSub(x, lastMouseX), WrapSub(y, lastMouseY));
      // Only the moved slots are redrawn in the graph.
      graph->UpdateVertices(SelectedSlots());
      MarkSelection();
      break;
    case kSlider:
      SetZoomFromSlider(y);
      break;
    case kMovingAll:
      PanBy(WrapSub(x, lastMouseX), WrapSub(y, lastMouseY));
      break;
    case kMovingRect:
      DragRect(x, y);
      break;
    default:
      break;
  }
}

void pathbuilderGame::OnLeftDown() {
  const int x = SceneManager::GetMouseX(), y = SceneManager::GetMouseY();
  // A drag moves things by the pointer's way from the press on.
  lastMouseX = x;
  lastMouseY = y;
  // Space and a left press pan from any state; the check keeps previousState from becoming
  // kMovingAll itself.
  if (ToolKeyHeld(SDLK_SPACE)) {
    if (state != kMovingAll) EnterMovingAll();
    return;
  }
  switch (state) {
    case kInitial: {
      if (menu == nullptr) break;
      // A click outside the menu, or with it hidden, closes its open sub-items.
      if (!menu->IsVisible() || !menu->IsIn(x, y, 1, 1)) {
        menu->HideItem(nullptr);
        break;
      }
      // The first checked item in this chain takes the click.
      if (menu->IsChecked("game")) {
        menu->ShowItem("game");
      } else if (menu->IsChecked("exit")) {
        PlayGame("exit");
      } else if (menu->IsChecked("addrem")) {
        EnterAddRemove();
      } else if (menu->IsChecked("zoom")) {
        EnterZooming();
      } else if (menu->IsChecked("setpath")) {
        EnterSetIdPath();
      } else if (menu->IsChecked("loadpt")) {
        EnterLoadPath();
      } else if (menu->IsChecked("savept")) {
        EnterSavePath();
      } else if (menu->IsChecked("initpos")) {
        InitPos();
      } else if (menu->IsChecked("loadbg")) {
        EnterLoadingBkg();
      } else if (menu->IsChecked("anima")) {
        menu->ShowItem("anima");
      } else if (menu->IsChecked("loadan")) {
        EnterLoadingAn();
      } else if (menu->IsChecked("closean")) {
        FreePreviews();
        menu->HideItem(nullptr);
      }
      break;
    }
    case kAddRemove:
      // The vertex under the pointer, or a new one made there, begins the chain.
      EnterActiveAdd(VertexAtOrNew(x, y));
      break;
    case kActiveAdd: {
      // Each click joins the last vertex to this one: clicks on A, B, C give edges A-B and B-C.
      const int v = VertexAtOrNew(x, y);
      ConnectVertices(activeVertex, v);
      activeVertex = v;
      break;
    }
    case kZooming:
      // A press on a vertex selects and drags it; a press elsewhere starts a selection rectangle.
      if (!SelectAndEnter(x, y, &pathbuilderGame::EnterMovingVertex)) EnterMovingRect(x, y);
      break;
    case kSetVertex:
      // The knobs are tested before the bars, so a knob lying on its bar takes the press.
      if (knob1->Contains(x, y)) EnterSlider(knob1);
      else if (knob2->Contains(x, y)) EnterSlider(knob2);
      else if (bar1->Contains(x, y)) DragKnobTo(knob1, y);
      else if (bar2->Contains(x, y)) DragKnobTo(knob2, y);
      break;
    case kSetIdPath:
      SelectAndEnter(x, y, &pathbuilderGame::EnterWriteIdPath);
      break;
    default:
      break;
  }
}

void pathbuilderGame::OnLeftUp() {
  const int x = SceneManager::GetMouseX(), y = SceneManager::GetMouseY();
  // A release away from where the pointer was last seen ends the drag there.
  if (x != lastMouseX || y != lastMouseY) {
    DragTo(x, y);
    lastMouseX = x;
    lastMouseY = y;
  }
  switch (state) {
    case kMovingVertex:
      EnterZooming();
      break;
    case kSlider:
      EnterSetVertex();
      SetZoomFromSlider(y);
      break;
    case kMovingAll:
      // The graph is rebuilt once, at the end of the pan.
      if (graph != nullptr) graph->Rebuild();
      RestoreState();
      break;
    case kMovingRect:
      // An empty rectangle returns to zooming; otherwise the sorted selection sets the slider's
      // two knobs.
      if (selection.empty()) {
        EnterZooming();
      } else {
        SortSelection();
        EnterSetVertex();
      }
      break;
    default:
      break;
  }
}

void pathbuilderGame::OnRightDown() {
  const int x = SceneManager::GetMouseX(), y = SceneManager::GetMouseY();
  switch (state) {
    case kAddRemove: {
      // The vertex goes out of the selection and loses its preview before it is removed.
      const int nearest = graph->NearestVertex(x, y);
      if (nearest >= 0 && graph->DistanceTo(nearest, x, y) <= kRemoveRange) ForgetVertex(nearest);
      graph->RemoveVertexNear(x, y, kRemoveRange);
      graph->RemoveEdgeAt(x, y);
      // The hover marker of a removed vertex goes with it.
      markers.DeleteAll();
      // A marker is placed again for whatever now lies under the pointer.
      HoverMark(x, y);
      SceneManager::RequestRedraw();
      break;
    }
    case kActiveAdd:
      EnterAddRemove();
      break;
    case kZooming:
    case kSetVertex:
      // A right click on a vertex selects it (Ctrl adds) and shows the slider; elsewhere nothing
      // changes.
      SelectAndEnter(x, y, &pathbuilderGame::EnterSetVertex);
      break;
    case kSlider:
      EnterSetVertex();
      break;
    default:
      break;
  }
}

void pathbuilderGame::OnKeyDown() {
  switch (state) {
    case kInitial:
    case kAddRemove:
    case kZooming:
    case kMovingVertex:
    case kSlider:
    case kSetIdPath:
      HandleCommonKeys();
      break;
    case kActiveAdd:
      if (ToolKeyPressed(SDLK_ESCAPE)) EnterAddRemove();
      else HandleCommonKeys();
      break;
    case kSetVertex:
      if (HandleCommonKeys()) break;
      // A held arrow's repeats move the knob on, step by step.
      if (SceneManager::IsKey(SDLK_UP)) NudgeKnob(-1);
      else if (SceneManager::IsKey(SDLK_DOWN)) NudgeKnob(1);
      else if (SceneManager::IsKey(SDLK_LEFT)) NudgeKnob(-10);
      else if (SceneManager::IsKey(SDLK_RIGHT)) NudgeKnob(10);
      break;
    case kWriteIdPath:
      if (ToolKeyPressed(SDLK_ESCAPE)) {
        EnterSetIdPath();
      } else if (ToolKeyPressed(SDLK_RETURN)) {
        // The graph is rebuilt even without an active vertex, and the labels show the new id.
        if (xqpathVertex* vertex = GetActiveVertex()) vertex->SetRegion(idInput->GetInt());
        graph->Rebuild();
        EnterSetIdPath();
      }
      break;
    // A name that did not load or save is not kept: the field shows the one from before.
    case kLoadPath:
      if (EndFileEdit(graphField) && !LoadGraph(std::string(graphField->GetText()).c_str())) graphField->CancelEdit();
      break;
    case kSavePath:
      if (EndFileEdit(graphField) && !SaveGraph(std::string(graphField->GetText()).c_str())) graphField->CancelEdit();
      break;
    case kLoadingAn:
      // The previews take no typed name here; the field's edit is undone when they fail to load.
      if (EndFileEdit(animationField) && !LoadPreviews()) animationField->CancelEdit();
      break;
    case kLoadingBkg:
      if (EndFileEdit(backgroundField) && !LoadBackground(std::string(backgroundField->GetText()).c_str()))
        backgroundField->CancelEdit();
      break;
    default:
      break;
  }
}
