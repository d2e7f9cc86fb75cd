// zorv2Game: the animation editor, the program the loop runs for "zorv". Pictures, layered
// pictures and animation descriptions load into the images list; actions are built from their
// frames in the animation list; the frames of the current selection are placed in the draw
// window, given delays, loop and hide flags and sound names, previewed and saved as an
// animation description with its image bank.
//
// Three windows, one of them active: the images list, the animation list (both in the left
// column) and the draw window (right of the draw boundary). Keys act on the active window and
// on the state (0 to 14, see the state names). Besides the windows: a state line, an
// active-window line, a mouse-position line, a file panel (path and file fields), a value
// dialog, a background picture and a highlight over the first frame.
//
// Draw coordinates: the pictures of the frames display (and the marks group) stand in screen
// coordinates while shown, every other picture in draw coordinates (screen minus the draw
// window frame's position). Operations that read or make pictures in draw coordinates run
// inside a DrawShift, which shifts back on every way out; shifts nest.
//
// This class's operations: the windows, states and commands (zorv2Game.cpp); the widgets, the
// draw coordinates and the frames display (zorv2GameWidgets.cpp); loading, building, saving,
// export and preview (zorv2GameFiles.cpp).
#pragma once

#include <string>

#include "engine/GameAPI.h"
#include "foundation/xqString.h"
#include "scene/xqObrazContainer.h"
#include "tools/ActionManager.h"
#include "tools/ToolMessage.h"
#include "tools/xqSpreadTxtList.h"

class Animacja;
struct AnimationDescription;
class Image;
class LayeredImage;
class MotionPoint;
class Obraz;
class xqCanvas;
class xqTekst;

using SpreadList = xqSpreadTxtList<ActionManager, zorvObraz>;

class zorv2Game : public GameAPI {
public:
  // The states and their names on the state line.
  enum State {
    kInitial = 0,
    kLoading = 1,
    kLoadingBackground = 2,
    kSaving = 3,
    kNaming = 4,
    kMoveAll = 5,
    kMoveChosen = 6,
    kFramesAlongLine = 7,
    kFramesAlongMouse = 8,
    kMoveBackground = 9,
    kPlaying = 10,
    kSetDelay = 11,
    kSetMove = 12,
    kSoundName = 13,
    kEnd = 14,
  };
  enum Window { kImagesWindow = 0, kAnimationWindow = 1, kDrawWindow = 2 };

  // Layout of the widgets on the 800 x 600 screen.
  static const int kDrawBoundary = 300;
  static const int kCopyRingSize = 4;
  // Where the copies of the ring lie in the drawing order: under the frames.
  static const int kCopyZ = 50;
  // Where the file panel's path and file are remembered between runs.
  static const char* const PathMemoryFile;
  static const char* const FileMemoryFile;

  // Empty lists and groups, no widget; the centring offsets of the graphics layer become 0.
  zorv2Game();
  ~zorv2Game() override;

  void OnMouseMove() override;
  void OnLeftDown() override;
  void OnRightDown() override;
  void OnLeftUp() override;
  void OnKeyDown() override;
  void OnKeyUp() override;
  // Builds every widget (see BuildWidgets) and activates the images window in state 0.
  void OnInit() override;
  // Writes the remembered path and file, then releases everything.
  void OnExit() override;

  // ---- windows and states (zorv2Game.cpp; the frames display in zorv2GameWidgets.cpp) ----
  void SetState(int n);
  int GetState() const { return state; }
  static const char* StateName(int n);
  // Images, then animation, then draw, then images; an unknown window ends the process.
  void nextwin();
  void ActivateImagesWindow();
  void ActivateAnimationWindow();
  void ActivateDrawWindow();
  int GetActiveWindow() const { return activeWindow; }
  // The frames display shows the list's selection (nothing for null).
  void ShowSelection(SpreadList* list);
  void ToggleListsPanel();
  // Each list scrolled so that its cursor's line shows (after a command that added lines).
  void KeepCursorsVisible();
  // The draw window shows frames only inside itself: the drawable (a group: every member) is
  // cut to the draw window's rectangle, also where it reaches left of it or above it.
  void ClipToDrawWindow(Obraz* drawable);
  // Every displayed frame on the first one's origin, keeping its own offset.
  void AnchorFrames();
  void HighlightFirst();
  // The drawable's picture becomes the background at the draw window's corner; the drawable
  // stays where it is.
  void PaintBackground(Obraz* drawable);
  // The picture of the file becomes the background: 1. A name that gives no picture leaves the
  // background as it is: 0. The message line says which.
  int LoadBackground(const char* path);
  void CloseFilePanel();
  // The field that takes the keys is marked (a bright frame), the other one plain.
  void MarkTypingField();
  // Shows what a command did on the message line and as one line on standard output; file
  // names in it are marked (FileName), so that the line shortens only them.
  void Tell(const std::string& message);
  // Before a load or save that may take seconds (a large picture): the message line says what
  // the editor is busy with, drawn at once.
  void ShowBusy(const std::string& message);
  // Finish callback of the preview: state 0, and the message that it plays is taken off.
  static int OnPlayFinished(void* userData, void* sender);

  // ---- files (zorv2GameFiles.cpp) ----
  // Every load, save and export says on the message line (and on standard output) what it
  // did: the file's name and "loaded" or "saved", or why not; 1 when done, 0 when not. A load
  // that fails leaves the lists and the background as they were; a save that fails leaves the
  // old files as they were (FileReplacement).
  // The path field's text trimmed, followed by the file field's text trimmed.
  void BuildFilePath(xqString& out);
  int LoadFile();
  // 0 when the file gives no picture.
  int LoadImageFile(const char* path);
  // The number of layers read.
  int LoadLayeredFile(const char* path);
  // 0 when the file names no action, frame or picture (not a description). Frames whose
  // picture cannot be read (a missing bank or picture file) keep that file's name (zorvObraz::
  // SetMissingFile); the note then says which file.
  int LoadAnimationFile(const char* path, std::string* note = nullptr);
  int BuildAnimation(const char* path, int w16);
  void ReleaseBuiltAnimation();
  int SaveFile();
  int SaveDescription(const char* path);
  int ExportImages(const char* path);
  int ExportFrames(const char* path);
  int SaveScreenshot(const char* path);
  // With nothing to build, says so and leaves the lists where they are: 0.
  int Play();
  void BuildActionFromImages();
  void CopyImagesToAnimation();
  void AddEmptyAction();
  void ClearSources();

  // ---- what tests read ----
  SpreadList* GetImagesList() const { return imagesList; }
  SpreadList* GetAnimationList() const { return animationList; }
  xqObrazContainer& GetFramesDisplay() { return framesDisplay; }
  Animacja* GetBuiltAnimation() const { return builtAnimation; }
  int GetFrameDelay() const { return frameDelay; }
  int GetMoveAmount() const { return moveAmount; }
  int GetListsSlid() const { return listsSlid; }
  const xqString& GetSoundClipboard() const { return soundClipboard; }
  xqTekst* GetPathField() const { return pathField; }
  xqTekst* GetFileField() const { return fileField; }
  xqTekst* GetValueField() const { return valueField; }
  xqTekst* GetStateLine() const { return stateLine; }
  xqTekst* GetActiveWindowLine() const { return activeWindowLine; }
  xqTekst* GetMousePositionLine() const { return mousePositionLine; }
  ToolMessageLine* GetMessageLine() const { return messageLine; }
  xqObrazContainer& GetFilePanel() { return filePanel; }
  xqObrazContainer& GetValueDialog() { return valueDialog; }
  xqObrazContainer& GetMarksGroup() { return marksGroup; }
  xqCanvas* GetBackground() const { return background; }
  xqCanvas* GetHighlight() const { return highlight; }
  Obraz* GetDrawFrame() const { return drawFrame; }
  Obraz* GetFloorMarker() const { return floorMarker; }
  Obraz* GetCopyTarget(int i) const;
  int GetUsedPictureCount() const { return usedPictureCount; }
  Image* GetUsedPicture(int i) const;
  const xqString& GetBankName() const { return bankName; }
  MotionPoint* GetTrail() const { return trailHead; }

  // Shifts the frames display and the marks group into draw coordinates for its lifetime.
  class DrawShift {
  public:
    explicit DrawShift(zorv2Game& editor);
    ~DrawShift();
    DrawShift(const DrawShift&) = delete;
    DrawShift& operator=(const DrawShift&) = delete;

  private:
    zorv2Game& editor;
  };

private:
  // ---- set-up ----
  void BuildWidgets();
  xqTekst* NewLine(int x, int y, const char* text);
  xqTekst* NewField(int x, int y, int w);
  // ---- shifts ----
  void ShiftToDraw();
  void ShiftToScreen();
  // ---- handlers' parts ----
  void MoveDisplay(int dx, int dy);
  void PlaceAlongLine();
  void PlaceAlongTrail();
  void DeleteTrail();
  int DrawWindowKeys();
  void KeyInitial();
  void KeyTyping();
  void CtrlKey();
  void SpreadFrames();
  void NumberFrames();
  void OpenFilePanel(int newState);
  // The file panel's fields as they were when it opened: a name that did not load or save is
  // not kept.
  void RestoreFields();
  // The fields filled with the path and file remembered from the last run.
  void RecallFields();
  // Shift+Space: the frame's sound field takes the keys; Esc gives the old name back.
  void BeginSoundName(zorvObraz* picture);
  void CancelSoundName();
  void OpenValueDialog(int newState, const char* label, int value);
  SpreadList* ActiveList();
  // Why Enter or Space in the images window makes nothing, and what to do: the message line's
  // text after what (no picture marked inside a file).
  std::string NoPictureMarked(const std::string& what);
  // The group of the animation list's selected root entry, or null.
  ActionManager* MarkedAction();
  // The last marked frame of the animation list's current group, or null.
  zorvObraz* MarkedFramePicture();
  static void PictureDying(zorvObraz* dying, void* context);
  // ---- files' parts ----
  ActionManager* AddFileGroup(const char* path);
  void CollectPool();
  int UsedPictureIndex(Image* picture);
  void FreePictureArrays();
  int ExportComposed(const char* path, int perFrame);
  // The frames of the animation list whose picture could not be read, and the first such
  // frame's file name and what it names beyond its file (zorvObraz::GetPictureBeyond).
  int MissingPictureFrames(std::string& file, std::string& beyond);
  // What the load of a description adds after "loaded" about its pictures: `read` of them
  // were read, `missingFrames` frames have none, the first of those frames from `missing`
  // (naming a picture past those there are when `beyond` says so).
  static std::string PictureNote(const AnimationDescription& description, const std::string& folder, int read,
                                 int missingFrames, const std::string& missing, const std::string& beyond);

  // Source lists, each owning its objects until ClearSources.
  LayeredImage** layeredSources;
  int layeredSourceCount;
  Animacja** animationSources;
  int animationSourceCount;
  Obraz** pictureSources;
  int pictureSourceCount;

  SpreadList* imagesList;     // owned through the lists panel
  SpreadList* animationList;  // owned through the lists panel
  Animacja* builtAnimation;   // owned; registered while it exists; null when none
  xqString bankName;
  // The distinct pictures of the last build and the screen pictures of every images-list
  // entry at that build: borrowed records, valid until the lists change; the arrays owned.
  Image** usedPictures;
  int usedPictureCount;
  Image** picturePool;
  Obraz** copyRing;           // the array owned; the targets belong to the marks group
  int copyRingCount;
  int copyRingNext;
  xqObrazContainer marksGroup;  // registered drawables owned by the editor: highlight, ring
  int picturePoolCount;
  int frameDelay;
  int moveAmount;
  xqCanvas* background;       // owned, registered
  Obraz* drawFrame;           // owned, registered
  Obraz* floorMarker;         // owned, registered
  xqCanvas* highlight;        // owned through the marks group
  Obraz* backgroundCompanion; // owned, registered
  xqTekst* pathField;
  xqTekst* fileField;
  xqTekst* pathLabel;         // the file panel's two labels
  xqTekst* fileLabel;
  xqTekst* valueField;
  xqTekst* valueLabel;
  xqTekst* stateLine;
  xqTekst* activeWindowLine;
  xqTekst* mousePositionLine;
  ToolMessageLine* messageLine;  // what the last command did
  xqObrazContainer valueDialog;  // registered; its members are the value label and field
  xqObrazContainer filePanel;    // registered; its members are the labels and fields
  xqObrazContainer listsPanel;   // registered; owns the two list windows
  int state;
  int activeWindow;
  xqString soundClipboard;
  int frameCountAtPress;
  Obraz* chosenPicture;
  int lastMouseX, lastMouseY;
  int anchorX, anchorY;
  int drawBoundary;
  float trailLength;
  MotionPoint* trailStart;  // the oldest point of the trail
  MotionPoint* trailHead;   // the newest point; owns the chain down to the start
  int framesOriginX, framesOriginY;
  xqObrazContainer framesDisplay;  // borrowed pictures of the selection, registered while shown
  int listsSlid;

  int shiftDepth;  // DrawShifts alive
  int shiftX, shiftY;
  int nextActionNumber;  // names of actions built with Left Shift
  xqString pathBackup, fileBackup;  // the file panel's fields when it opened
  zorvObraz* soundPicture;          // the frame whose sound name is typed (state 13), or null
  xqString soundBackup;             // its sound name before
  int soundFieldWasNew;             // it had no sound field before
  bool playMessageShown;            // the message line says what is playing
};
