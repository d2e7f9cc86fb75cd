// The walk-path editor's widgets: made at the start (the menu, the three file fields with their
// memory files, the id input, the state, coordinates and message texts, the graph display, the
// background, the range rectangle, the markers and the depth slider at the right edge) and
// released at the end, and what they show: the coordinates, the markers, the rubber line and
// the slider's knobs and labels.
#include <SDL/SDL.h>

#include <algorithm>
#include <initializer_list>
#include <string>

#include "engine/GraphAPI.h"
#include "engine/MouseCursor.h"
#include "engine/ReportedChanges.h"
#include "engine/SceneManager.h"
#include "engine/xqCanvas.h"
#include "foundation/WrapMath.h"
#include "scene/xqMenu.h"
#include "scene/xqTekst.h"
#include "tools/ToolKeys.h"
#include "tools/ToolMessage.h"
#include "tools/TypedName.h"
#include "tools/pathbuilderGame.h"
#include "tools/toolFileLoader.h"
#include "tools/xqbuildedptf.h"

const char* const pathbuilderGame::MenuPath = "configs/progs/ptbuilder.db";
const char* const pathbuilderGame::BackgroundMemoryFile = "configs/ptbuilder_background";
const char* const pathbuilderGame::GraphMemoryFile = "configs/ptbuilder_graph";
const char* const pathbuilderGame::AnimationMemoryFile = "configs/ptbuilder_animation";

namespace {

// Drawing order of the editor's layers.
const int kBackdropZ = -1000;
const int kOverlayZ = 1000000;  // markers, rubber line and rectangle: over every preview
const int kWidgetZ = 2000000;   // texts, slider, file fields
const int kMenuZ = 3000000;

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

void Register(Obraz* drawable, int z) {
  if (SceneManager::Current != nullptr) SceneManager::Current->AddImage(drawable);
  drawable->SetZ(z);
}

void Unregister(Obraz* drawable) {
  if (SceneManager::Current != nullptr) SceneManager::Current->RemoveImage(drawable);
}

}  // namespace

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
  const int messageX = kStateTextWidth + kCoordinatesWidth;
  messageText = new ToolMessageLine(messageX, height - kStatusHeight, std::max(40, width - messageX), kStatusHeight, 30,
                                    34, 44);
  RegisterDrawable(messageText);
  messageText->SetZ(kWidgetZ);
  // A key held from before the id input took the keys types nothing into it.
  idInput = new ToolField("");
  RegisterDrawable(idInput);
  idInput->CreateBackground(0, 0, kIdInputWidth, kStatusHeight, 40, 40, 150, 255);
  idInput->SetBorders(1, 230, 230, 230, 255);
  // Every text in its box: a long message stays off the state and the coordinates.
  for (xqTekst* text : {stateText, coordinatesText, idInput}) text->KeepInBox();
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

  // Without its description the menu is empty; the keys still do its work.
  if (menu == nullptr || menu->GetChildren().empty()) {
    const std::string why = NotReadable(MenuPath);
    Tell("no menu: " + FileName(MenuPath) + ": " + (why.empty() ? "no item in it" : why) + "; the keys still work");
  }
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
  FreeObject(messageText);
  FreeObject(graph);
  selection.clear();
  activeVertex = -1;
}

void pathbuilderGame::ShowCoordinates() {
  if (coordinatesText == nullptr) return;
  const std::string text = std::to_string(WrapSub(SceneManager::GetMouseX(), background.GetPosX())) + "," +
                           std::to_string(WrapSub(SceneManager::GetMouseY(), background.GetPosY()));
  {
    // Only the readout's box changes: the redraw draws that part again, not the whole screen.
    ReportedChanges reported;
    coordinatesText->SetText(text.c_str());
  }
  SceneManager::RequestRedrawOf(coordinatesText);
}

void pathbuilderGame::AddMarker(int i) {
  xqpathVertex* vertex = GetVertex(i);
  if (vertex == nullptr) return;
  {
    // The markers are drawn again where they were and are: the rest of the screen stays.
    ReportedChanges reported;
    xqgfxpoint* marker = new xqgfxpoint(WrapSub(vertex->GetX(), 4), WrapSub(vertex->GetY(), 4), 8);
    marker->SetGrey(xqbuildedptf::ZToByte(vertex->GetZ()));
    marker->Show();
    markers.Add(marker);
  }
  SceneManager::RequestRedrawOf(&markers);
}

void pathbuilderGame::RemoveMarkers() {
  {
    ReportedChanges reported;
    markers.DeleteAll();
  }
  SceneManager::RequestRedrawOf(&markers);
}

void pathbuilderGame::MarkSelection() {
  RemoveMarkers();
  for (xqpathVertex* vertex : selection) AddMarker(vertex->GetIndex());
}

void pathbuilderGame::HoverMark(int x, int y) {
  const int v = VertexAt(x, y);
  if (v < 0) {
    if (!markers.IsEmpty()) RemoveMarkers();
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

void pathbuilderGame::DrawActiveLine(int x, int y) {
  {
    // The rubber line is drawn again where it was and is.
    ReportedChanges reported;
    xqbuildedptf::DrawEdge(&activeLine, GetActiveVertex(), x, y, kRubberDepth);
  }
  SceneManager::RequestRedrawOf(&activeLine);
}

void pathbuilderGame::DrawActiveLineToMouse() { DrawActiveLine(SceneManager::GetMouseX(), SceneManager::GetMouseY()); }

// ---- depth slider ----

void pathbuilderGame::ShowSlider() {
  sliderGroup.Show();
  UpdateSliderLabels();
}

void pathbuilderGame::PlaceKnobsAtDepths() {
  if (knob1 == nullptr || knob2 == nullptr || bar1 == nullptr) return;
  if (!selection.empty()) {
    PlaceKnob(FirstSelectedIndex(), knob1);
    PlaceKnob(LastSelectedIndex(), knob2);
    return;
  }
  int low = -1, high = -1;
  const int count = graph != nullptr ? graph->GetGraph().GetCount() : 0;
  for (int i = 0; i < count; i++) {
    const xqpathVertex* vertex = GetVertex(i);
    if (vertex == nullptr) continue;
    const int byte = xqbuildedptf::ZToByte(vertex->GetZ());
    if (low < 0 || byte < low) low = byte;
    if (byte > high) high = byte;
  }
  if (low < 0) low = high = xqbuildedptf::ZToByte(0.0f);
  knob1->SetPos(knob1->GetPosX(), bar1->GetPosY() + low);
  knob2->SetPos(knob2->GetPosX(), bar1->GetPosY() + high);
}

void pathbuilderGame::Tell(const std::string& message) { TellUser(messageText, message); }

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
  // Only the selected vertices' markers and lines are drawn again.
  graph->UpdateVertices(SelectedSlots());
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
