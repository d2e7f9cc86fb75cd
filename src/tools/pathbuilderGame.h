// pathbuilderGame: the walk-path editor, the program "ptbuilder". A modal editor for walk
// graphs over a background picture of a scene: the author adds vertices, joins them with edges,
// removes them, drags them, gives them depths with a two-knob slider and region ids, previews
// a character animation scaled at every vertex, pans the whole work area, and loads and saves
// walk-graph files.
//
// Input and states are in pathbuilderGame.cpp, the widgets in pathbuilderGameWidgets.cpp, the
// file commands and the previews in pathbuilderGameFiles.cpp.
//
// The editor's start (OnInit) builds its widgets: the menu (configs/progs/ptbuilder.db), the
// three file fields with their memory files under configs/, the id input, the state and
// coordinates texts, the graph display, the background, the range rectangle, the markers and
// the depth slider at the right edge. Its end (OnExit) releases them; the file fields write
// their texts back then.
//
// The selection never names a removed vertex (removing a vertex drops it, loading a graph
// empties it), and a preview exists only for a vertex present when the previews were made.
#pragma once

#include <string>
#include <vector>

#include "engine/Obraz.h"
#include "scene/Animacja.h"
#include "scene/SceneProgram.h"
#include "scene/xqObrazContainer.h"
#include "tools/ToolMessage.h"
#include "tools/xqgfx.h"

class toolFileLoader;
class xqCanvas;
class xqFilter;
class xqMenu;
class xqTekst;
class xqbuildedptf;
class xqpathVertex;

class pathbuilderGame : public SceneProgram {
public:
  // The editor's states; the state text shows StateNames[state].
  enum State {
    kInitial = 0,
    kAddRemove,
    kActiveAdd,
    kZooming,
    kMovingVertex,
    kSetVertex,
    kSlider,
    kSetIdPath,
    kWriteIdPath,
    kLoadPath,
    kSavePath,
    kMovingAll,
    kMovingRect,
    kLoadingAn,
    kLoadingBkg,
    kStateCount
  };
  static const char* const StateNames[kStateCount];

  // The menu description and the memory files of the three file fields (background, walk
  // graph, preview animation).
  static const char* const MenuPath;
  static const char* const BackgroundMemoryFile;
  static const char* const GraphMemoryFile;
  static const char* const AnimationMemoryFile;
  // The background's place in the drawing order: under the graph and everything else.
  static const int kBackgroundZ = -10;

  // The embedded members; no widgets yet (OnInit makes them), no previews.
  pathbuilderGame();
  // Releases what OnExit has not released.
  ~pathbuilderGame() override;

  void OnMouseMove() override;
  void OnLeftDown() override;
  void OnRightDown() override;
  void OnLeftUp() override;
  void OnKeyDown() override;
  // Builds the widgets and enters the initial state.
  void OnInit() override;
  // Frees the previews and releases every widget.
  void OnExit() override;

  // ---- states ----
  void SetState(int s);
  void RestoreState();
  void ShowStateName();
  // Hides the file fields, the slider and the id input, ends the typing, collapses the menu,
  // empties the rubber line and rectangle, removes the markers and hides the labels.
  void ResetTools();
  void EnterInitial();
  void EnterAddRemove();
  void EnterActiveAdd(int v);
  void EnterZooming();
  void EnterMovingVertex();
  void EnterSetVertex();
  void EnterSlider(xqCanvas* knob);
  void EnterSetIdPath();
  void EnterWriteIdPath();
  void EnterLoadPath();
  void EnterSavePath();
  void EnterLoadingAn();
  void EnterLoadingBkg();
  void EnterMovingAll();
  void EnterMovingRect(int x, int y);

  // ---- vertices, selection and markers ----
  void ShowCoordinates();
  // The nearest vertex when it lies within 10 pixels, else -1.
  int VertexAt(int x, int y);
  // VertexAt, or a new vertex there (depth 0, region 0).
  int VertexAtOrNew(int x, int y);
  int AddVertexAt(int x, int y);
  void AddMarker(int i);
  // No marker.
  void RemoveMarkers();
  void MarkSelection();
  void HoverMark(int x, int y);
  void HoverMarkWithSelection(int x, int y);
  // The vertex at (x, y) becomes the active vertex and the last of the selection (which is
  // first emptied unless left Ctrl is held), then the enter operation runs: 1. No vertex: 0.
  int SelectAndEnter(int x, int y, void (pathbuilderGame::*enter)());
  // Lowest vertex on the screen first.
  void SortSelection();
  void MoveSelection(int dx, int dy);
  void DragRect(int x, int y);
  // Every vertex, the background, the rubber line and rectangle, the markers and the
  // previews move together.
  void MoveAll(int dx, int dy);
  // MoveAll that puts the background back at (0, 0).
  void InitPos();
  void ConnectVertices(int a, int b);
  // The file's graph replaces the one on screen (with the background back at (0, 0)): 1. A
  // file that does not read as a walk graph changes nothing: 0. Either way the message line
  // says what happened: of a file cut short or with lines that are not a walk graph's, that it
  // is incomplete, how many points and links were read and what was wrong (what was read is
  // on the screen, and a save writes that). Every name is taken as typed without its outer blanks (TrimmedName);
  // a name that is only a folder is refused.
  int LoadGraph(const char* path);
  // The graph written relative to the background at (0, 0), in place of the old file only
  // once written whole: 1; 0 when it could not be written (the old file stays). The message
  // line says which.
  int SaveGraph(const char* path);
  void DrawActiveLine(int x, int y);
  void DrawActiveLineToMouse();
  // The background from a picture file, or from the first frame of an animation description
  // (a name ending in "zrv"): 1. A name that gives no picture leaves the background: 0. The
  // message line says which.
  int LoadBackground(const char* path);
  // Shows what a command did on the message line and as one line on standard output; file
  // names in it are marked (FileName), so that the line shortens only them.
  void Tell(const std::string& message);

  // ---- depth slider ----
  void ShowSlider();
  // The knobs at the depths the slider speaks of: those of the first and the last selected
  // vertex; without a selection, the lowest and the highest depth of the graph (depth 0
  // without vertices).
  void PlaceKnobsAtDepths();
  void UpdateSliderLabels();
  void PlaceKnob(int i, xqCanvas* knob);
  // Moves the dragged knob to y (kept on bar 1) and gives the selected vertices its depth
  // (with left Shift: depths spread from knob 1's to knob 2's in selection order).
  void SetZoomFromSlider(int y);
  void DragKnobTo(xqCanvas* knob, int y);
  // Nothing before a knob has been picked.
  void NudgeKnob(int d);
  void SliderFollowMouse();

  // ---- previews ----
  // One animation of the animation field's description per vertex, each zoomed by its
  // vertex's depth through a filter of its own: 1. A description without pictures, or a graph
  // without vertices, leaves the previews as they are: 0. The message line says which.
  int LoadPreviews();
  void FreePreviews();
  // The preview of slot i at its vertex (nothing for a slot without preview or vertex).
  void PlacePreview(int i, bool withZoom);

  // Enter: the initial state, 1. Esc: the field's old text back, the initial state, 0.
  // Other keys: 0 (they edit the field).
  int EndFileEdit(toolFileLoader* field);
  // Keys every state but typing shares, each command once per press; 1 when the key was taken.
  int HandleCommonKeys();

  // ---- what the editor shows and holds ----
  int GetState() const { return state; }
  int GetPreviousState() const { return previousState; }
  xqpathVertex* GetVertex(int i);
  xqpathVertex* GetActiveVertex();
  int GetActiveIndex() const { return activeVertex; }
  const std::vector<xqpathVertex*>& GetSelection() const { return selection; }
  xqpathVertex* FirstSelected();
  xqpathVertex* LastSelected();
  int FirstSelectedIndex();
  int LastSelectedIndex();
  xqbuildedptf* GetGraph() const { return graph; }
  xqMenu* GetMenu() const { return menu; }
  xqTekst* GetIdInput() const { return idInput; }
  xqTekst* GetStateText() const { return stateText; }
  xqTekst* GetCoordinatesText() const { return coordinatesText; }
  ToolMessageLine* GetMessageText() const { return messageText; }
  toolFileLoader* GetBackgroundField() const { return backgroundField; }
  toolFileLoader* GetGraphField() const { return graphField; }
  toolFileLoader* GetAnimationField() const { return animationField; }
  Obraz& GetBackground() { return background; }
  xqObrazContainer& GetMarkers() { return markers; }
  xqObrazContainer& GetSliderGroup() { return sliderGroup; }
  xqObrazContainer& GetPreviewGroup() { return previewGroup; }
  xqgfxline& GetActiveLine() { return activeLine; }
  xqgfxline& GetRectSide(int i) { return rectSides[i]; }
  xqCanvas* GetKnob(int i) const { return i == 0 ? knob1 : knob2; }
  xqCanvas* GetBar(int i) const { return i == 0 ? bar1 : bar2; }
  xqTekst* GetSliderLabel(int i) const { return i == 0 ? sliderLabel1 : sliderLabel2; }
  // The preview of the vertex in slot i; null when it has none.
  Animacja* GetPreview(int i) const;
  xqFilter* GetPreviewFilter(int i) const;
  int GetPreviewCount() const { return previewCount; }

private:
  void BuildWidgets();
  // One step of the drag under way (moving vertices, the slider, panning, a range rectangle)
  // with the pointer at (x, y).
  void DragTo(int x, int y);
  // A step of a pan: as MoveAll, but the graph's display is moved rather than made again
  // (the release makes it again once).
  void PanBy(int dx, int dy);
  // The slots of the selected vertices.
  std::vector<int> SelectedSlots() const;
  // Releases every widget (OnExit and the destructor; a second call finds nothing).
  void ReleaseWidgets();
  // The vertex in slot i is about to be removed: out of the selection and the active vertex,
  // and its preview gone.
  void ForgetVertex(int i);
  // The graph is replaced: no selection, no active vertex, no preview bound to a vertex.
  void ForgetAllVertices();
  // The preview of slot i hidden and no longer bound to a vertex.
  void DropPreview(int i);
  // The index of slot i's preview, -1 when none.
  int PreviewIndex(int i) const;
  void BeginFileEdit(int newState, toolFileLoader* field);

  Obraz background;              // the scene picture under the graph; z -10
  Animacja backgroundAnimation;  // reads a background given as an animation description
  xqMenu* menu;
  xqTekst* idInput;
  xqTekst* stateText;
  xqTekst* coordinatesText;
  ToolMessageLine* messageText;  // what the last command did
  toolFileLoader* backgroundField;
  toolFileLoader* graphField;
  toolFileLoader* animationField;
  int state;
  int previousState;
  xqbuildedptf* graph;
  int activeVertex;                     // -1: none
  std::vector<xqpathVertex*> selection;  // in selection order, no duplicates; not owned
  int lastMouseX, lastMouseY;
  // Previews: one animation set and, parallel to it, one zoom filter each, owned; made for
  // the vertices there were (empty slots get none). previewOfSlot[slot] is the index of the
  // slot's preview while the vertex it was made for is there, else -1.
  Animacja** previews;
  std::vector<xqFilter*> previewFilters;
  std::vector<int> previewOfSlot;
  int previewCount;
  xqObrazContainer previewGroup;  // the shown previews, not owned
  xqgfxline rectSides[4];         // the range rectangle
  xqgfxline activeLine;           // from the active vertex to the mouse
  xqTekst* sliderLabel1;
  xqTekst* sliderLabel2;
  xqCanvas* knob1;
  xqCanvas* knob2;
  xqCanvas* bar1;                 // its top and bottom give the knobs' range
  xqCanvas* bar2;
  xqCanvas* draggedKnob;          // not owned; null until a knob is picked
  xqObrazContainer sliderGroup;   // the slider's parts, for one Show or Hide
  xqObrazContainer markers;       // 8 x 8 markers, owned
  int rectStartX, rectStartY;
};
