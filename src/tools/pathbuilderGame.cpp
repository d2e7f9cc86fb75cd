#include "tools/pathbuilderGame.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/GraphAPI.h"
#include "engine/MouseCursor.h"
#include "engine/SceneManager.h"
#include "engine/xqCanvas.h"
#include "foundation/TextHelpers.h"
#include "foundation/WrapMath.h"
#include "scene/xqFilter.h"
#include "scene/xqMenu.h"
#include "scene/xqPathFinder.h"
#include "scene/xqTekst.h"
#include "tools/ToolKeys.h"
#include "tools/toolFileLoader.h"
#include "tools/xqbuildedptf.h"

const char* const pathbuilderGame::StateNames[kStateCount] = {
    "initial",     "adding/removing v/e", "active add",   "zooming",   "moving vertex",
    "set vertex",  "suwaking",            "set idpath",   "write idpath", "load path",
    "save path",   "moving all",          "moving rect",  "loading an", "loading bkg"};

const char* const pathbuilderGame::MenuPath = "configs/progs/ptbuilder.db";
const char* const pathbuilderGame::BackgroundMemoryFile = "configs/ptbuilder_background";
const char* const pathbuilderGame::GraphMemoryFile = "configs/ptbuilder_graph";
const char* const pathbuilderGame::AnimationMemoryFile = "configs/ptbuilder_animation";

namespace {

// Drawing order of the editor's layers.
const int kBackdropZ = -1000;
const int kBackgroundZ = -10;
const int kOverlayZ = 1000000;  // markers, rubber line and rectangle: over every preview
const int kWidgetZ = 2000000;   // texts, slider, file fields
const int kMenuZ = 3000000;

// Distances in pixels: a click picks a vertex this near; a right click removes one this near.
const int kPickRange = 10;
const float kRemoveRange = 20.0f;
// The rubber line ends at the brightest grey.
const float kRubberDepth = 2.0f;

// Layout.
const int kStatusHeight = 20;
const int kStateTextWidth = 220;
const int kCoordinatesWidth = 110;
const int kFieldX = 60, kFieldY = 40, kFieldHeight = 20, kFieldMaxWidth = 520;
const int kSliderTop = 60;
const int kBarHeight = 255;  // knob offsets 0..255 below the top
const int kBarWidth = 12;
const int kKnobWidth = 20, kKnobHeight = 7;
const int kIdInputWidth = 60;

// Where a button was pressed or released: the position the button event carries (window
// position plus the centring offsets, as the polled position is made), so a click made right
// after a quick move lands where it was made; outside a button event, the polled position.
int ClickX() {
  const SDL_Event& event = SceneManager::Event;
  if (event.type != SDL_MOUSEBUTTONDOWN && event.type != SDL_MOUSEBUTTONUP) return SceneManager::GetMouseX();
  return WrapAdd(event.button.x, GraphAPI::OffsetX);
}

int ClickY() {
  const SDL_Event& event = SceneManager::Event;
  if (event.type != SDL_MOUSEBUTTONDOWN && event.type != SDL_MOUSEBUTTONUP) return SceneManager::GetMouseY();
  return WrapAdd(event.button.y, GraphAPI::OffsetY);
}

void Register(Obraz* drawable, int z) {
  if (SceneManager::Current != nullptr) SceneManager::Current->AddImage(drawable);
  drawable->SetZ(z);
}

void Unregister(Obraz* drawable) {
  if (SceneManager::Current != nullptr) SceneManager::Current->RemoveImage(drawable);
}

}  // namespace

pathbuilderGame::pathbuilderGame()
    : menu(nullptr),
      idInput(nullptr),
      stateText(nullptr),
      coordinatesText(nullptr),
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

pathbuilderGame::~pathbuilderGame() { ReleaseWidgets(); }

// ---- set-up and end ----

void pathbuilderGame::OnInit() {
  // The system pointer, which follows the mouse at once, for exact placing.
  if (MouseCursor::Current != nullptr) MouseCursor::Current->Hide();
  SceneManager::ShowSysCursor();
  BuildWidgets();
  EnterInitial();
}

void pathbuilderGame::BuildWidgets() {
  ReleaseWidgets();
  const int width = GraphAPI::ScreenImage.w, height = GraphAPI::ScreenImage.h;

  // A plain backdrop wherever the background picture does not reach.
  StdBkg();
  if (stdBkg != nullptr) {
    stdBkg->FillRGB(40, 44, 52);
    stdBkg->SetZ(kBackdropZ);
  }
  Register(&background, kBackgroundZ);
  graph = new xqbuildedptf();
  graph->Show();
  Register(&markers, kOverlayZ);
  Register(&activeLine, kOverlayZ);
  for (xqgfxline& side : rectSides) Register(&side, kOverlayZ);

  NewMenu(menu, MenuPath);
  if (menu != nullptr) menu->SetZ(kMenuZ);

  NewText(stateText, StateNames[kInitial], 0, height - kStatusHeight, kStateTextWidth, kStatusHeight, 30, 34, 44, 255);
  stateText->SetZ(kWidgetZ);
  NewText(coordinatesText, "0,0", kStateTextWidth, height - kStatusHeight, kCoordinatesWidth, kStatusHeight, 44, 48,
          60, 255);
  coordinatesText->SetZ(kWidgetZ);
  NewText(idInput, "", 0, 0, kIdInputWidth, kStatusHeight, 40, 40, 150, 255);
  idInput->SetBorders(1, 230, 230, 230, 255);
  idInput->LetDigits();
  idInput->Hide();
  idInput->SetZ(kWidgetZ + 2);

  const int fieldWidth = std::max(40, std::min(kFieldMaxWidth, width - kFieldX - 20));
  toolFileLoader** fields[3] = {&backgroundField, &graphField, &animationField};
  const char* memories[3] = {BackgroundMemoryFile, GraphMemoryFile, AnimationMemoryFile};
  for (int i = 0; i < 3; i++) {
    toolFileLoader* field = new toolFileLoader(memories[i], kFieldX, kFieldY, fieldWidth, kFieldHeight, 60, 70, 110, 255);
    field->SetUserData(this);
    Register(field, kWidgetZ + 1);
    field->Hide();
    *fields[i] = field;
  }

  // The slider at the right edge: bar 1 (knob 1) and bar 2 (knob 2), each knob's offset below
  // the top shown above its bar. A knob's position is the middle of its drawn picture.
  const int bar1X = width - 2 * kBarWidth - 32, bar2X = width - kBarWidth - 16;
  NewCanvas(bar1, bar1X, kSliderTop, kBarWidth, kBarHeight);
  bar1->FillRGB(90, 90, 100);
  NewCanvas(bar2, bar2X, kSliderTop, kBarWidth, kBarHeight);
  bar2->FillRGB(90, 90, 100);
  NewCanvas(knob1, bar1X - (kKnobWidth - kBarWidth) / 2, kSliderTop, kKnobWidth, kKnobHeight);
  knob1->FillRGB(240, 200, 60);
  NewCanvas(knob2, bar2X - (kKnobWidth - kBarWidth) / 2, kSliderTop, kKnobWidth, kKnobHeight);
  knob2->FillRGB(90, 200, 240);
  for (xqCanvas* knob : {knob1, knob2}) knob->SetLod(0, -(kKnobHeight / 2));
  NewText(sliderLabel1, "0", bar1X - 8, kSliderTop - 26, 28, kStatusHeight, 30, 34, 44, 255);
  NewText(sliderLabel2, "0", bar2X - 8, kSliderTop - 26, 28, kStatusHeight, 30, 34, 44, 255);
  for (Obraz* part : std::initializer_list<Obraz*>{sliderLabel1, sliderLabel2, bar1, bar2}) part->SetZ(kWidgetZ);
  knob1->SetZ(kWidgetZ + 1);
  knob2->SetZ(kWidgetZ + 1);
  for (Obraz* part : std::initializer_list<Obraz*>{sliderLabel1, sliderLabel2, knob1, knob2, bar1, bar2})
    sliderGroup.Add(part);
  sliderGroup.Hide();
  draggedKnob = nullptr;
}

void pathbuilderGame::OnExit() {
  FreePreviews();
  ReleaseWidgets();
  FreeStdBkg();
}

void pathbuilderGame::ReleaseWidgets() {
  FreePreviews();
  ClearActiveText();
  for (xqgfxline& side : rectSides) {
    Unregister(&side);
    side.DeleteAll();
  }
  sliderGroup.RemoveAll();
  draggedKnob = nullptr;
  FreeObject(sliderLabel1);
  FreeObject(sliderLabel2);
  FreeObject(bar1);
  FreeObject(bar2);
  FreeObject(knob1);
  FreeObject(knob2);
  FreeObject(idInput);
  Unregister(&markers);
  markers.DeleteAll();
  // Each field writes its text back to its memory file as it is deleted.
  FreeObject(backgroundField);
  FreeObject(graphField);
  FreeObject(animationField);
  Unregister(&activeLine);
  activeLine.DeleteAll();
  Unregister(&background);
  FreeObject(menu);
  FreeObject(stateText);
  FreeObject(coordinatesText);
  FreeObject(graph);
  selection.clear();
  activeVertex = -1;
}

// ---- states ----

void pathbuilderGame::SetState(int s) {
  previousState = state;
  state = s;
  ShowStateName();
}

void pathbuilderGame::RestoreState() { SetState(previousState); }

void pathbuilderGame::ShowStateName() {
  if (stateText != nullptr && state >= 0 && state < kStateCount) stateText->SetText(StateNames[state]);
}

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
  SceneManager::RequestRedraw();
}

void pathbuilderGame::EnterInitial() {
  SetState(kInitial);
  ResetTools();
}

void pathbuilderGame::EnterAddRemove() {
  SetState(kAddRemove);
  ResetTools();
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
  PlaceKnob(FirstSelectedIndex(), knob1);
  PlaceKnob(LastSelectedIndex(), knob2);
  ShowSlider();
}

void pathbuilderGame::EnterSlider(xqCanvas* knob) {
  SetState(kSlider);
  draggedKnob = knob;
  ResetTools();
  MarkSelection();
  SetZoomFromSlider(ClickY());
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

void pathbuilderGame::EnterMovingAll() { SetState(kMovingAll); }

void pathbuilderGame::EnterMovingRect(int x, int y) {
  SetState(kMovingRect);
  ResetTools();
  rectStartX = x;
  rectStartY = y;
  selection.clear();
}

// ---- vertices, selection and markers ----

xqpathVertex* pathbuilderGame::GetVertex(int i) { return graph != nullptr ? graph->GetVertex(i) : nullptr; }

xqpathVertex* pathbuilderGame::GetActiveVertex() { return GetVertex(activeVertex); }

xqpathVertex* pathbuilderGame::FirstSelected() { return selection.empty() ? nullptr : selection.front(); }

xqpathVertex* pathbuilderGame::LastSelected() { return selection.empty() ? nullptr : selection.back(); }

int pathbuilderGame::FirstSelectedIndex() { return selection.empty() ? -1 : selection.front()->GetIndex(); }

int pathbuilderGame::LastSelectedIndex() { return selection.empty() ? -1 : selection.back()->GetIndex(); }

void pathbuilderGame::ShowCoordinates() {
  if (coordinatesText == nullptr) return;
  const std::string text = std::to_string(WrapSub(SceneManager::GetMouseX(), background.GetPosX())) + "," +
                           std::to_string(WrapSub(SceneManager::GetMouseY(), background.GetPosY()));
  coordinatesText->SetText(text.c_str());
}

int pathbuilderGame::VertexAt(int x, int y) {
  if (graph == nullptr) return -1;
  const float distance = graph->DistanceToNearest(x, y);
  if (distance < 0.0f || distance > static_cast<float>(kPickRange)) return -1;
  return graph->NearestVertex(x, y);
}

int pathbuilderGame::VertexAtOrNew(int x, int y) {
  const int v = VertexAt(x, y);
  return v >= 0 ? v : AddVertexAt(x, y);
}

int pathbuilderGame::AddVertexAt(int x, int y) { return graph != nullptr ? graph->AddVertexAt(x, y, 0) : -1; }

void pathbuilderGame::AddMarker(int i) {
  xqpathVertex* vertex = GetVertex(i);
  if (vertex == nullptr) return;
  xqgfxpoint* marker = new xqgfxpoint(WrapSub(vertex->GetX(), 4), WrapSub(vertex->GetY(), 4), 8);
  marker->SetGrey(xqbuildedptf::ZToByte(vertex->GetZ()));
  marker->Show();
  markers.Add(marker);
  SceneManager::RequestRedraw();
}

void pathbuilderGame::MarkSelection() {
  markers.DeleteAll();
  for (xqpathVertex* vertex : selection) AddMarker(vertex->GetIndex());
  SceneManager::RequestRedraw();
}

void pathbuilderGame::HoverMark(int x, int y) {
  const int v = VertexAt(x, y);
  if (v < 0) {
    if (!markers.IsEmpty()) {
      markers.DeleteAll();
      SceneManager::RequestRedraw();
    }
    return;
  }
  // The pointer moving about a vertex (or between two close ones) adds no second marker on a
  // vertex that has one.
  xqpathVertex* vertex = GetVertex(v);
  const int mx = WrapSub(vertex->GetX(), 4), my = WrapSub(vertex->GetY(), 4);
  for (markers.Rewind(); markers.HasNext();) {
    Obraz* marker = markers.Next();
    if (marker->GetPosX() == mx && marker->GetPosY() == my) return;
  }
  AddMarker(v);
}

void pathbuilderGame::HoverMarkWithSelection(int x, int y) {
  const int v = VertexAt(x, y);
  if (v < 0) return;
  MarkSelection();
  AddMarker(v);
}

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

void pathbuilderGame::SortSelection() {
  std::stable_sort(selection.begin(), selection.end(),
                   [](const xqpathVertex* a, const xqpathVertex* b) { return a->GetY() > b->GetY(); });
}

void pathbuilderGame::MoveSelection(int dx, int dy) {
  for (xqpathVertex* vertex : selection) {
    graph->MoveVertexBy(vertex->GetIndex(), dx, dy, 0.0f);
    PlacePreview(vertex->GetIndex(), false);
  }
}

void pathbuilderGame::DragRect(int x, int y) {
  selection.clear();
  const int sx = rectStartX, sy = rectStartY;
  rectSides[0].DrawLine(sx, sy, x, sy);
  rectSides[1].DrawLine(x, sy, x, y);
  rectSides[2].DrawLine(x, y, sx, y);
  rectSides[3].DrawLine(sx, y, sx, sy);
  for (xqgfxline& side : rectSides) side.SetColor(100, 200, 100);
  const int left = std::min(sx, x), right = std::max(sx, x);
  const int top = std::min(sy, y), bottom = std::max(sy, y);
  const int count = graph != nullptr ? graph->GetGraph().GetCount() : 0;
  for (int i = 0; i < count; i++) {
    xqpathVertex* vertex = GetVertex(i);
    if (vertex != nullptr && vertex->GetX() >= left && vertex->GetX() <= right && vertex->GetY() >= top &&
        vertex->GetY() <= bottom)
      selection.push_back(vertex);
  }
  MarkSelection();
}

void pathbuilderGame::MoveAll(int dx, int dy) {
  if (graph == nullptr) return;
  const int count = graph->GetGraph().GetCount();
  for (int i = 0; i < count; i++)
    if (xqpathVertex* vertex = GetVertex(i)) vertex->MoveBy(dx, dy);
  background.Move(dx, dy);
  activeLine.Move(dx, dy);
  for (xqgfxline& side : rectSides) side.Move(dx, dy);
  markers.Move(dx, dy);
  previewGroup.Move(dx, dy);
  graph->Rebuild();
}

void pathbuilderGame::InitPos() { MoveAll(WrapSub(0, background.GetPosX()), WrapSub(0, background.GetPosY())); }

void pathbuilderGame::ConnectVertices(int a, int b) {
  if (graph != nullptr) graph->ConnectAndRebuild(a, b);
}

void pathbuilderGame::LoadGraph(const char* path) {
  if (graph == nullptr) return;
  InitPos();
  ForgetAllVertices();
  graph->LoadPtf(path);
  graph->Rebuild();
}

void pathbuilderGame::SaveGraph(const char* path) {
  if (graph == nullptr) return;
  InitPos();
  graph->SavePtf(path);
}

void pathbuilderGame::DrawActiveLine(int x, int y) {
  xqbuildedptf::DrawEdge(&activeLine, GetActiveVertex(), x, y, kRubberDepth);
  SceneManager::RequestRedraw();
}

void pathbuilderGame::DrawActiveLineToMouse() { DrawActiveLine(SceneManager::GetMouseX(), SceneManager::GetMouseY()); }

void pathbuilderGame::LoadBackground(const char* path) {
  if (EndsWith(path, "zrv")) {
    backgroundAnimation.LoadAnimation(path, 1.0f, 1.0f);
    // A description without frames gives an empty picture.
    background.Copy(&backgroundAnimation);
  } else {
    background.Load(path, 1);
  }
  background.SetZ(kBackgroundZ);
}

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
  for (int i = 0; i < static_cast<int>(previewOfSlot.size()); i++) DropPreview(i);
}

// ---- depth slider ----

void pathbuilderGame::ShowSlider() {
  sliderGroup.Show();
  UpdateSliderLabels();
}

void pathbuilderGame::UpdateSliderLabels() {
  if (bar1 == nullptr) return;
  const int top = bar1->GetPosY();
  sliderLabel1->SetTextUInt(static_cast<unsigned>(WrapSub(knob1->GetPosY(), top)));
  sliderLabel2->SetTextUInt(static_cast<unsigned>(WrapSub(knob2->GetPosY(), top)));
}

void pathbuilderGame::PlaceKnob(int i, xqCanvas* knob) {
  xqpathVertex* vertex = GetVertex(i);
  if (vertex == nullptr || knob == nullptr || bar1 == nullptr) return;
  knob->SetPos(knob->GetPosX(), bar1->GetPosY() + xqbuildedptf::ZToByte(vertex->GetZ()));
}

void pathbuilderGame::SetZoomFromSlider(int y) {
  if (draggedKnob == nullptr || bar1 == nullptr) return;
  const int top = bar1->GetPosY(), bottom = bar1->GetEndY();
  y = std::min(std::max(y, top), bottom);
  draggedKnob->SetPos(draggedKnob->GetPosX(), y);
  if (ToolKeyHeld(SDLK_LSHIFT)) {
    const int n = static_cast<int>(selection.size());
    if (n == 0) return;
    float b = static_cast<float>(knob1->GetPosY() - top);
    const float step = (static_cast<float>(knob2->GetPosY() - top) - b) / static_cast<float>(n);
    for (xqpathVertex* vertex : selection) {
      vertex->SetZ(xqbuildedptf::ByteToZ(static_cast<int>(b)));
      PlacePreview(vertex->GetIndex(), true);
      b += step;
    }
  } else {
    const float z = xqbuildedptf::ByteToZ(y - top);
    for (xqpathVertex* vertex : selection) {
      vertex->SetZ(z);
      PlacePreview(vertex->GetIndex(), true);
    }
  }
  graph->Rebuild();
  UpdateSliderLabels();
}

void pathbuilderGame::DragKnobTo(xqCanvas* knob, int y) {
  draggedKnob = knob;
  SetZoomFromSlider(y);
}

void pathbuilderGame::NudgeKnob(int d) {
  if (draggedKnob == nullptr) return;
  SetZoomFromSlider(WrapAdd(draggedKnob->GetPosY(), d));
}

void pathbuilderGame::SliderFollowMouse() { SetZoomFromSlider(SceneManager::GetMouseY()); }

// ---- previews ----

int pathbuilderGame::PreviewIndex(int i) const {
  if (i < 0 || static_cast<size_t>(i) >= previewOfSlot.size()) return -1;
  return previewOfSlot[static_cast<size_t>(i)];
}

Animacja* pathbuilderGame::GetPreview(int i) const {
  const int p = PreviewIndex(i);
  return p >= 0 ? previews[p] : nullptr;
}

xqFilter* pathbuilderGame::GetPreviewFilter(int i) const {
  const int p = PreviewIndex(i);
  return p >= 0 ? previewFilters[static_cast<size_t>(p)] : nullptr;
}

void pathbuilderGame::LoadPreviews() {
  FreePreviews();
  if (graph == nullptr || animationField == nullptr) return;
  const int slots = graph->GetGraph().GetCount();
  std::vector<int> vertexSlots;
  for (int i = 0; i < slots; i++)
    if (GetVertex(i) != nullptr) vertexSlots.push_back(i);
  if (vertexSlots.empty()) return;
  const int count = static_cast<int>(vertexSlots.size());
  NewAnimSet(previews, animationField->GetText(), count);
  if (previews == nullptr) return;
  previewCount = count;
  previewOfSlot.assign(static_cast<size_t>(slots), -1);
  for (int p = 0; p < count; p++) {
    const int slot = vertexSlots[static_cast<size_t>(p)];
    xqFilter* filter = new xqFilter(nullptr, nullptr);
    filter->SetPivotType(1);
    previewFilters.push_back(filter);
    filter->Link(previews[p]);
    previewOfSlot[static_cast<size_t>(slot)] = p;
    PlacePreview(slot, true);
    previews[p]->Show();
    previewGroup.Add(previews[p]);
  }
}

void pathbuilderGame::FreePreviews() {
  previewGroup.RemoveAll();
  // The filters let go of their previews before the previews go.
  for (xqFilter* filter : previewFilters) delete filter;
  previewFilters.clear();
  previewOfSlot.clear();
  if (previews != nullptr) FreeAnimSet(previews);
  previews = nullptr;
  previewCount = 0;
}

void pathbuilderGame::DropPreview(int i) {
  const int p = PreviewIndex(i);
  if (p < 0) return;
  previewOfSlot[static_cast<size_t>(i)] = -1;
  previewGroup.Remove(previews[p]);
  previews[p]->Hide();
}

void pathbuilderGame::PlacePreview(int i, bool withZoom) {
  // Only a preview made for the vertex that is there: a later vertex has none.
  const int p = PreviewIndex(i);
  xqpathVertex* vertex = GetVertex(i);
  if (p < 0 || vertex == nullptr) return;
  if (withZoom) {
    float scale = vertex->GetZ() + 1.0f;
    if (scale <= 0.0f) scale = 0.01f;
    previewFilters[static_cast<size_t>(p)]->SetZoom(scale);
  }
  Animacja* preview = previews[p];
  preview->SetPos(vertex->GetX(), vertex->GetY());
  preview->SetZ(WrapAdd(vertex->GetY(), 30));
}

// ---- events ----

int pathbuilderGame::EndFileEdit(toolFileLoader* field) {
  if (SceneManager::IsKey(SDLK_RETURN)) {
    EnterInitial();
    return 1;
  }
  if (SceneManager::IsKey(SDLK_ESCAPE)) {
    if (field != nullptr) field->CancelEdit();
    EnterInitial();
  }
  return 0;
}

int pathbuilderGame::HandleCommonKeys() {
  if (SceneManager::IsKey(SDLK_ESCAPE)) {
    EnterInitial();
    return 1;
  }
  if (ToolKeyHeld(SDLK_LCTRL)) {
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
      InitPos();
    }
    return 1;
  }
  if (SceneManager::IsKey(SDLK_v)) {
    EnterAddRemove();
    return 1;
  }
  if (SceneManager::IsKey(SDLK_z)) {
    EnterZooming();
    return 1;
  }
  if (SceneManager::IsKey(SDLK_p)) {
    EnterSetIdPath();
    return 1;
  }
  return 0;
}

void pathbuilderGame::OnMouseMove() {
  const int x = SceneManager::GetMouseX(), y = SceneManager::GetMouseY();
  ShowCoordinates();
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
      if (ToolKeyHeld(SDLK_LCTRL)) HoverMarkWithSelection(x, y);
      break;
    default:
      DragTo(x, y);
      break;
  }
  lastMouseX = x;
  lastMouseY = y;
}

void pathbuilderGame::DragTo(int x, int y) {
  switch (state) {
    case kMovingVertex:
      MoveSelection(WrapSub(x, lastMouseX), WrapSub(y, lastMouseY));
      graph->Rebuild();
      MarkSelection();
      break;
    case kSlider:
      SetZoomFromSlider(y);
      break;
    case kMovingAll:
      MoveAll(WrapSub(x, lastMouseX), WrapSub(y, lastMouseY));
      break;
    case kMovingRect:
      DragRect(x, y);
      break;
    default:
      break;
  }
}

void pathbuilderGame::OnLeftDown() {
  const int x = ClickX(), y = ClickY();
  // A drag moves things by the pointer's way from the press on.
  lastMouseX = x;
  lastMouseY = y;
  if (ToolKeyHeld(SDLK_SPACE)) {
    if (state != kMovingAll) EnterMovingAll();
    return;
  }
  switch (state) {
    case kInitial: {
      if (menu == nullptr) break;
      if (!menu->IsVisible() || !menu->IsIn(x, y, 1, 1)) {
        menu->HideItem(nullptr);
        break;
      }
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
      EnterActiveAdd(VertexAtOrNew(x, y));
      break;
    case kActiveAdd: {
      const int v = VertexAtOrNew(x, y);
      ConnectVertices(activeVertex, v);
      activeVertex = v;
      break;
    }
    case kZooming:
      if (!SelectAndEnter(x, y, &pathbuilderGame::EnterMovingVertex)) EnterMovingRect(x, y);
      break;
    case kSetVertex:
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
  const int x = ClickX(), y = ClickY();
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
      RestoreState();
      break;
    case kMovingRect:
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
  const int x = ClickX(), y = ClickY();
  switch (state) {
    case kAddRemove: {
      // The vertex goes out of the selection and loses its preview before it is removed.
      const int nearest = graph->NearestVertex(x, y);
      if (nearest >= 0 && graph->DistanceToNearest(x, y) <= kRemoveRange) ForgetVertex(nearest);
      graph->RemoveVertexNear(x, y, kRemoveRange);
      graph->RemoveEdgeAt(x, y);
      break;
    }
    case kActiveAdd:
      EnterAddRemove();
      break;
    case kZooming:
    case kSetVertex:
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
      if (SceneManager::IsKey(SDLK_ESCAPE)) EnterAddRemove();
      else HandleCommonKeys();
      break;
    case kSetVertex:
      if (HandleCommonKeys()) break;
      if (SceneManager::IsKey(SDLK_UP)) NudgeKnob(-1);
      else if (SceneManager::IsKey(SDLK_DOWN)) NudgeKnob(1);
      else if (SceneManager::IsKey(SDLK_LEFT)) NudgeKnob(-10);
      else if (SceneManager::IsKey(SDLK_RIGHT)) NudgeKnob(10);
      break;
    case kWriteIdPath:
      if (SceneManager::IsKey(SDLK_ESCAPE)) {
        EnterSetIdPath();
      } else if (SceneManager::IsKey(SDLK_RETURN)) {
        if (xqpathVertex* vertex = GetActiveVertex()) vertex->SetRegion(idInput->GetInt());
        graph->Rebuild();
        EnterSetIdPath();
      }
      break;
    case kLoadPath:
      if (EndFileEdit(graphField)) LoadGraph(std::string(graphField->GetText()).c_str());
      break;
    case kSavePath:
      if (EndFileEdit(graphField)) SaveGraph(std::string(graphField->GetText()).c_str());
      break;
    case kLoadingAn:
      if (EndFileEdit(animationField)) {
        InitPos();
        LoadPreviews();
      }
      break;
    case kLoadingBkg:
      if (EndFileEdit(backgroundField)) {
        InitPos();
        LoadBackground(std::string(backgroundField->GetText()).c_str());
      }
      break;
    default:
      break;
  }
}
