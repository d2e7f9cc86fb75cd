// Animations: playing actions, ticking and drawing frames, events, copies and editing.
#include "scene/Animacja.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/FilterLink.h"
#include "engine/GraphAPI.h"
#include "engine/SceneManager.h"
#include "engine/ScreenLog.h"
#include "foundation/PointerArray.h"
#include "foundation/TextHelpers.h"
#include "foundation/WrapMath.h"
#include "scene/FrameSoundTable.h"
#include "scene/WalkLink.h"
#include "scene/xqFilter.h"

// ---- construction ----

Animacja::Animacja()
    : pathFinder(nullptr),
      frameNr(0),
      sharedActionZ(0),
      sharedActionAlpha(-1),
      sharedActionPosGiven(false),
      sharedActionX(0),
      sharedActionY(0) {
  Init();
}

Animacja::Animacja(const char* path) : Animacja() { LoadAnimation(path, 1.0f, 1.0f); }

Animacja::Animacja(Animacja* other) : Animacja() { CopyFrom(other); }

Animacja::~Animacja() {
  // A path finder still linked lets go of this animation by itself (its links to it are
  // emptied as the drawable dies).
  pathFinder = nullptr;
  ReleaseOwned();
}

void Animacja::Init() {
  currentAction = 0;
  playing = 0;
  cloneCount = 1;
  Obraz::SetDelay(1);
  Obraz::SetZ(0);
  area.x = 0;
  area.y = 0;
  soundTable.reset();
  soundBankName.Clear();
  pathFinder = nullptr;
  smooth = 0;
  fadePending = 0;
  sender = this;
  endFrameCallback = EmptyCallback;
  Refresh();
}

void Animacja::FreeImages() {
  imageCopies.clear();
  images.clear();
}

void Animacja::ReleaseOwned() {
  soundTable.reset();
  soundBankName.Clear();
  // Frames hold their own references on the pictures: the order does not matter.
  actions.clear();
  sharedActions.reset();
  actionsForCopies.reset();
  frameNr = 0;
  sharedActionAlpha = -1;
  sharedActionPosGiven = false;
  FreeImages();
  fileNames.clear();
  SetSmooth(0);
}

void Animacja::Clear() {
  ReleaseOwned();
  WalkLink* keptFinder = pathFinder;
  Init();
  // A path finder stays linked through a reload: it unlinks itself.
  pathFinder = keptFinder;
}

// ---- overrides of the drawable ----

// The actions' own pictures are never drawn: a copy sharing its actions keeps the value for
// when it makes its own, and asks for the redraw setting it would have asked for.
void Animacja::SetTransparency(int alpha) {
  if (sharedActions != nullptr) {
    if (alpha < 0 || alpha > 255) return;
    sharedActionAlpha = alpha;
    if (ActionTotal() > 0) SceneManager::RequestRedraw();
    return;
  }
  for (int i = 0; i < ActionTotal(); i++) actions[i]->SetTransparency(alpha);
}

void Animacja::SetPosNoLod(int x, int y) {
  if (sharedActions != nullptr) {
    sharedActionPosGiven = true;
    sharedActionX = x;
    sharedActionY = y;
    if (ActionTotal() > 0) SceneManager::RequestRedraw();
    return;
  }
  for (int i = 0; i < ActionTotal(); i++) actions[i]->SetPosNoLod(x, y);
}

void Animacja::SetRLE() {
  for (std::unique_ptr<Image>& image : images) GraphAPI::SetRLE(image.get());
}

void Animacja::SetDelay(int newDelay) {
  Obraz::SetDelay(newDelay);
  // Shared actions take the animation's delay when the copy makes its own.
  if (sharedActions != nullptr) return;
  for (int i = 0; i < ActionTotal(); i++) actions[i]->SetDelay(newDelay);
}

Image* Animacja::ImageOfSurface(SDL_Surface* surface) const {
  if (surface == nullptr) return nullptr;
  for (const std::unique_ptr<Image>& image : images)
    if (image->img == surface) return image.get();
  return nullptr;
}

void Animacja::SetDrawMode(int mode, int) {
  drawMode = mode;
  imageCopies.clear();
  if (mode != 1) return;
  for (const std::unique_ptr<Image>& image : images) {
    imageCopies.push_back(std::make_unique<Image>());
    GraphAPI::CloneImageAlpha(image.get(), imageCopies.back().get());
  }
  OwnActions();  // every frame gets a scratch picture of its own
  for (int a = 0; a < ActionTotal(); a++) {
    for (int f = 0; f < actions[a]->GetFrameCount(); f++) {
      Obraz* frame = actions[a]->GetFrame(f);
      frame->SetDrawMode(1, 0);
      // The scratch surface is the copy of the frame's image; a frame whose image is not in
      // this animation's list (a copy's frame) gets a copy of its own picture. Never the
      // picture itself: the screen is copied into the scratch surface.
      Image* scratch = new Image();
      Image* shared = ImageOfSurface(frame->GetImage()->img);
      int index = -1;
      for (int i = 0; shared != nullptr && i < GetImageCount(); i++)
        if (images[i].get() == shared) index = i;
      if (index >= 0 && imageCopies[index]->img != nullptr)
        GraphAPI::CopyImage(imageCopies[index].get(), scratch);
      else
        GraphAPI::CloneImageAlpha(frame->GetImage(), scratch);
      frame->SetBackup(scratch);
    }
  }
}

Image* Animacja::GetImage() {
  Obraz* frame = GetCurrentFrame();
  if (frame == nullptr) {
    // No frame to show: an empty picture at the animation's position.
    GraphAPI::FreeImage(&screenImage);
    screenImage.x = area.x;
    screenImage.y = area.y;
    screenImage.w = screenImage.h = 0;
    screenImage.srx = screenImage.sry = screenImage.srw = screenImage.srh = 0;
    return &screenImage;
  }
  PlaceFramePicture(frame, &screenImage);
  return &screenImage;
}

void Animacja::PlaceFramePicture(Obraz* frame, Image* placed) {
  GraphAPI::CopyImage(frame->GetImage(), placed);
  placed->x = WrapAdd(placed->x, area.x);
  placed->y = WrapAdd(placed->y, area.y);
}

int Animacja::GetLodX() {
  if (filter != nullptr) return 0;
  Obraz* frame = GetCurrentFrame();
  return frame != nullptr ? frame->GetLodX() : 0;
}

int Animacja::GetLodY() {
  if (filter != nullptr) return 0;
  Obraz* frame = GetCurrentFrame();
  return frame != nullptr ? frame->GetLodY() : 0;
}

int Animacja::HasBitmask() { return GetImageCount() > 0 && images[0]->bitmask != nullptr; }

void Animacja::BuildBitmask(int margin) {
  hitMargin = margin;
  for (std::unique_ptr<Image>& image : images) image->BuildBitmask(margin);
  EditActions();
  // Each frame shares the mask of the image it shows, found by its surface (never through the
  // picture's parent record, which may belong to an animation that is gone).
  for (int a = 0; a < ActionTotal(); a++) {
    for (int f = 0; f < actions[a]->GetFrameCount(); f++) {
      Obraz* frame = actions[a]->GetFrame(f);
      Image* shared = ImageOfSurface(frame->GetImage()->img);
      if (shared != nullptr) frame->GetImage()->CopyMask(shared);
      frame->SetHitMargin(margin);
      frame->Refresh();
    }
  }
  Refresh();
}

// ---- events ----

void Animacja::OnEndFrame() { endFrameCallback(userData, sender); }

void Animacja::OnSetFrame() {}

// ---- queries ----

AkcjaAnimacji* Animacja::ActionAt(int index) const {
  if (index < 0 || index >= ActionTotal()) return nullptr;
  return Actions()[static_cast<size_t>(index)].get();
}

AkcjaAnimacji* Animacja::GetActionAt(int index) {
  if (index < 0 || index >= ActionTotal()) return nullptr;
  // The caller may change the action: it becomes this animation's own.
  return EditActions()[static_cast<size_t>(index)].get();
}

void Animacja::AddFileName(const char* name) {
  fileNames.emplace_back(name != nullptr ? name : "");
}

Image* Animacja::GetImageAt(int index) const {
  if (index < 0 || index >= GetImageCount()) return nullptr;
  return images[index].get();
}

const char* Animacja::GetFileName(int index) const {
  if (index < 0 || index >= GetFileNameCount()) return nullptr;
  return fileNames[index].GetText();
}

AkcjaAnimacji* Animacja::GetCurrentAction() { return GetActionAt(currentAction); }

Obraz* Animacja::GetCurrentFrame() {
  AkcjaAnimacji* action = ActionAt(currentAction);
  return action != nullptr ? action->GetFrame(CurrentFrameNr()) : nullptr;
}

// Own actions keep their frame numbers themselves (so what is done to an action handed out is
// seen); shared ones cannot, and the animation keeps the current one.
int Animacja::CurrentFrameNr() const {
  if (sharedActions != nullptr) return frameNr;
  AkcjaAnimacji* action = ActionAt(currentAction);
  return action != nullptr ? action->GetFrameNr() : 0;
}

void Animacja::SetFrameNrOf(int action, int frame) {
  if (sharedActions != nullptr) {
    if (action == currentAction) frameNr = frame;
    return;
  }
  AkcjaAnimacji* chosen = ActionAt(action);
  if (chosen != nullptr) chosen->SetFrameNr(frame);
}

void Animacja::LeaveWorld() {
  // The path finder's links to it are emptied here; its own walk link goes too.
  Obraz::LeaveWorld();
  pathFinder = nullptr;
  if (soundTable == nullptr || soundTable.use_count() != 1) return;
  for (int i = 0; i < soundTable->GetSoundCount(); i++) soundTable->GetSound(i)->Withdraw();
}

void Animacja::ReleaseContents() {
  Obraz::ReleaseContents();
  for (std::unique_ptr<AkcjaAnimacji>& action : actions) {
    action->ReleaseContents();
    for (int i = 0; i < action->GetFrameCount(); i++)
      if (Obraz* frame = action->GetFrame(i)) frame->ReleaseContents();
  }
  for (std::unique_ptr<Image>& image : images) GraphAPI::FreeImage(image.get());
  for (std::unique_ptr<Image>& image : imageCopies) GraphAPI::FreeImage(image.get());
}

void Animacja::PlayCurrentFrameSound() {
  if (IsWithdrawn()) return;  // deleted: heard no more
  AkcjaAnimacji* action = ActionAt(currentAction);
  if (action != nullptr) action->PlayFrameSoundAt(CurrentFrameNr());
}

int Animacja::GetActionNr() { return currentAction; }

const char* Animacja::GetActionName() {
  AkcjaAnimacji* action = ActionAt(currentAction);
  return action != nullptr ? action->GetFrameName() : nullptr;
}

const char* Animacja::GetNameOfAction(int index) {
  AkcjaAnimacji* action = ActionAt(index);
  return action != nullptr ? action->GetFrameName() : nullptr;
}

int Animacja::GetActionNrByName(const char* name) {
  for (int i = 0; i < ActionTotal(); i++)
    if (SameText(ActionAt(i)->GetFrameName(), name)) return i;
  return ActionTotal();
}

int Animacja::IsPlaying() { return playing ? currentAction + 1 : 0; }

int Animacja::IsPlayingAction(int action) { return playing && action == currentAction ? currentAction + 1 : 0; }

int Animacja::IsPlayingActionByName(const char* name) {
  return playing && SameText(GetActionName(), name) ? currentAction + 1 : 0;
}

const char* Animacja::GetCurrentFrameName() {
  AkcjaAnimacji* action = ActionAt(currentAction);
  return action != nullptr ? action->GetNameOfFrame(CurrentFrameNr()) : nullptr;
}

int Animacja::GetFrameNr() { return CurrentFrameNr(); }

const char* Animacja::GetNameOfFrame(int action, int frame) {
  AkcjaAnimacji* chosen = ActionAt(action == -1 ? currentAction : action);
  return chosen != nullptr ? chosen->GetNameOfFrame(frame) : nullptr;
}

const char* Animacja::GetNameOfFrameByName(const char* action, int frame) {
  AkcjaAnimacji* chosen = ActionAt(GetActionNrByName(action));
  return chosen != nullptr ? chosen->GetNameOfFrame(frame) : nullptr;
}

int Animacja::GetNrOfFrame(int action, const char* frame) {
  AkcjaAnimacji* chosen = ActionAt(action == -1 ? currentAction : action);
  return chosen != nullptr ? chosen->FindFrame(frame) : -1;
}

int Animacja::GetNrOfFrameByName(const char* action, const char* frame) {
  AkcjaAnimacji* chosen = ActionAt(GetActionNrByName(action));
  return chosen != nullptr ? chosen->FindFrame(frame) : -1;
}

int Animacja::GetNofFrames() { return GetNofFramesOfAction(currentAction); }

int Animacja::GetNofFramesOfAction(int action) {
  AkcjaAnimacji* chosen = ActionAt(action);
  return chosen != nullptr ? chosen->GetFrameCount() : 0;
}

int Animacja::GetNofFramesByName(const char* name) { return GetNofFramesOfAction(GetActionNrByName(name)); }

int Animacja::GetNofActions() { return ActionTotal(); }

// ---- playing and frames ----

void Animacja::Play(int action) {
  if (action < 0 || action >= ActionTotal()) action = currentAction;
  Show();
  SetActionFrame(action, 0);
  playing = 1;
  tickCount = 0;
  OnStart();
}

void Animacja::PlayByName(const char* name) {
  int action = GetActionNrByName(name);
  if (action < ActionTotal()) Play(action);
}

void Animacja::PlaySmooth(int action) {
  SetSmooth(1);
  Play(action);
}

void Animacja::PlaySmoothByName(const char* name) {
  int action = GetActionNrByName(name);
  if (action < ActionTotal()) PlaySmooth(action);
}

void Animacja::Stop(bool fire) {
  playing = 0;
  AkcjaAnimacji* action = ActionAt(currentAction);
  if (action != nullptr && action->GetHide()) Hide();
  if (fire) OnFinish();
}

void Animacja::ShowFrame(int action, int frame) {
  AkcjaAnimacji* target = ActionAt(action);
  int oldX = GetScreenX();
  int oldY = GetScreenY();
  SDL_Surface* oldSurface = GetImage()->img;
  currentAction = action;
  SetFrameNrOf(action, frame >= 0 && frame < target->GetFrameCount() ? frame : 0);
  if (GetImage()->img == oldSurface) {
    if (GetScreenX() != oldX || GetScreenY() != oldY) Refresh();
    if (filter != nullptr) filter->Place();
  } else {
    Refresh();
    if (filter != nullptr) filter->Render();
  }
}

// The frame change proper happens only when the action or the frame differs from the current
// ones; the sound cue (with the numbers as given) and the frame-setting event come every time.
void Animacja::SetActionFrame(int action, int frame) {
  if (action < 0 || action >= ActionTotal()) return;
  if (action != currentAction || frame != CurrentFrameNr()) ShowFrame(action, frame);
  if (soundTable != nullptr && !IsWithdrawn()) soundTable->PlayCue(action, frame);
  OnSetFrame();
}

void Animacja::SetFrame(int frame) { SetActionFrame(currentAction, frame); }

void Animacja::SetActionFrameByName(const char* name, int frame) {
  int action = GetActionNrByName(name);
  if (action < ActionTotal()) SetActionFrame(action, frame);
}

void Animacja::ChangeAction(int action) {
  if (action == currentAction) return;
  SetActionFrame(action, GetFrameNr());
}

void Animacja::ChangeActionByName(const char* name) {
  if (SameText(GetActionName(), name)) return;
  int action = GetActionNrByName(name);
  if (action < ActionTotal()) ChangeAction(action);
}

Obraz* Animacja::FadeTarget() {
  AkcjaAnimacji* action = ActionAt(currentAction);
  if (action == nullptr) return nullptr;
  const int frame = CurrentFrameNr();
  Obraz* next = frame >= 0 && frame < action->GetFrameCount() - 1 ? action->GetFrame(frame + 1) : nullptr;
  if (next == nullptr && action->GetLoop() && frame == action->GetFrameCount() - 1) next = action->GetFrame(0);
  return next;
}

void Animacja::Tick() {
  if (!playing || IsPaused()) return;
  if (delay == 0) return;  // the animation stays on its frame
  tickCount = NextTickCount(tickCount, delay);
  if (tickCount != 0) {
    if (!smooth) return;
    // Between two frame changes a smooth animation fades to the next frame when that one
    // shows another picture or stands elsewhere.
    Obraz* current = GetCurrentFrame();
    Obraz* next = FadeTarget();
    if (current != nullptr && next != nullptr &&
        (next->GetImage()->img != current->GetImage()->img || next->GetScreenX() != current->GetScreenX() ||
         next->GetScreenY() != current->GetScreenY())) {
      fadePending = 1;
      SceneManager::RequestRedrawOf(this);
    } else {
      fadePending = 0;
    }
    return;
  }
  if (pathFinder != nullptr) pathFinder->Step();
  OnEndFrame();
  if (!playing) return;  // a handler stopped it
  AkcjaAnimacji* action = ActionAt(currentAction);
  if (action != nullptr && CurrentFrameNr() < action->GetFrameCount() - 1) {
    SetFrame(CurrentFrameNr() + 1);
    return;
  }
  // The last frame (or nothing to show).
  if (pathFinder != nullptr) {
    pathFinder->RestartWalk();
  } else if (action == nullptr || !action->GetLoop()) {
    Stop(true);
  } else {
    Show();
    SetActionFrame(currentAction, 0);
  }
}

void Animacja::Draw() {
  if (!IsVisible()) return;
  if (filter != nullptr) {
    filter->DrawToScreen();
    return;
  }
  if (!HasVisiblePart()) return;
  if (smooth && fadePending) {
    DrawCrossFade();
    return;
  }
  if (visiblePart.img == nullptr) return;
  if (drawMode == 0) {
    GraphAPI::BlitToScreen(&visiblePart);
  } else if (drawMode == 1) {
    if (sharedActions != nullptr) OwnActions();  // the frames keep scratch pictures
    Obraz* frame = GetCurrentFrame();
    if (frame == nullptr) return;
    Image* scratch = frame->GetBackup();
    if (scratch == nullptr || scratch->img == nullptr || scratch->img == visiblePart.img) {
      // A frame added after the mode was set: a scratch copy of its own picture.
      scratch = new Image();
      if (GraphAPI::CloneImageAlpha(frame->GetImage(), scratch) == nullptr) {
        delete scratch;
        return;
      }
      frame->SetBackup(scratch);
    }
    GraphAPI::CopyRect(&visiblePart, scratch);
    GraphAPI::BlitScreenUnder(scratch, &visiblePart);
    GraphAPI::BlitAdd(scratch, &visiblePart, 255);
    GraphAPI::BlitToScreen(scratch);
  }
}

// ---- copies ----

void Animacja::CopyFrom(Animacja* other) {
  if (other == nullptr || other == this) return;
  Clear();
  cloneCount = 1;
  SetZ(other->GetZ());
  SetDelay(other->GetDelay());
  currentAction = other->currentAction;
  // Each action of the copy is as AddActionCopy makes it, with the copy's z and delay: the
  // list is shared until the copy changes it.
  sharedActions = other->ListForCopies();
  sharedActionZ = z;
  frameNr = 0;
  userData = other->userData;
  if (!other->IsVisible()) Hide();
  Move(other->area.x, other->area.y);
  soundTable = other->soundTable;
  Refresh();
}

void Animacja::MakeClones(Animacja**& set, int n) {
  if (n <= 0) return;
  if (set == nullptr) {
    ArrayReserve(set, 0, cloneCount + n);
    set[0] = this;
  } else {
    ArrayReserve(set, cloneCount, cloneCount + n);
  }
  for (int i = cloneCount; i < cloneCount + n; i++) {
    Animacja* clone = new Animacja(this);
    clone->SetCloneIndex(i);
    if (SceneManager::Current != nullptr) SceneManager::Current->AddImage(clone);
    set[i] = clone;
  }
  cloneCount += n;
}

// ---- shared actions ----

std::shared_ptr<const Animacja::ActionList> Animacja::ListForCopies() {
  if (sharedActions != nullptr) return sharedActions;
  if (actions.empty()) return nullptr;
  if (actionsForCopies == nullptr) {
    auto list = std::make_shared<ActionList>();
    list->reserve(actions.size());
    for (const std::unique_ptr<AkcjaAnimacji>& action : actions) list->emplace_back(CopyOfAction(action.get(), z, delay));
    actionsForCopies = std::move(list);
  }
  return actionsForCopies;
}

Animacja::ActionList& Animacja::OwnActions() {
  if (sharedActions == nullptr) return actions;
  // The copy makes its own actions, as it would have had them all along.
  std::shared_ptr<const ActionList> shared = std::move(sharedActions);
  actions.reserve(shared->size());
  for (const std::unique_ptr<AkcjaAnimacji>& source : *shared) {
    AkcjaAnimacji* action = CopyOfAction(source.get(), sharedActionZ, delay);
    if (sharedActionAlpha >= 0) action->SetTransparency(sharedActionAlpha);
    if (sharedActionPosGiven) action->SetPosNoLod(sharedActionX, sharedActionY);
    actions.emplace_back(action);
  }
  sharedActionAlpha = -1;
  sharedActionPosGiven = false;
  if (currentAction >= 0 && currentAction < ActionTotal()) actions[static_cast<size_t>(currentAction)]->SetFrameNr(frameNr);
  return actions;
}

Animacja::ActionList& Animacja::EditActions() {
  actionsForCopies.reset();
  return OwnActions();
}

// ---- building and editing ----

int Animacja::AddImage(Image* image) {
  if (image == nullptr || image->img == nullptr) return -1;
  for (int i = 0; i < GetImageCount(); i++)
    if (images[i]->img == image->img) return i;
  images.emplace_back(image);
  if (!imageCopies.empty()) {
    // Draw mode 1 keeps one scratch copy per image.
    imageCopies.push_back(std::make_unique<Image>());
    GraphAPI::CloneImageAlpha(image, imageCopies.back().get());
  }
  return GetImageCount() - 1;
}

AkcjaAnimacji* Animacja::AddEmptyAction() {
  ActionList& own = EditActions();
  AkcjaAnimacji* action = new AkcjaAnimacji();
  action->SetZ(z);
  action->SetDelay(delay);
  own.emplace_back(action);
  return action;
}

AkcjaAnimacji* Animacja::AddAction(const char* name) {
  AkcjaAnimacji* action = AddEmptyAction();
  action->SetFrameName(name);
  action->SetSourceIndex(sourceIndex);
  return action;
}

AkcjaAnimacji* Animacja::CopyOfAction(AkcjaAnimacji* source, int actionZ, int actionDelay) {
  AkcjaAnimacji* action = new AkcjaAnimacji();
  action->SetSourceIndex(source->GetSourceIndex());
  action->CopyFrom(source);
  action->SetZ(actionZ);
  action->SetDelay(actionDelay);
  action->SetFrameName(source->GetFrameName());
  action->SetLoop(source->GetLoop());
  action->SetHide(source->GetHide());
  return action;
}

AkcjaAnimacji* Animacja::AddActionCopy(AkcjaAnimacji* source) {
  if (source == nullptr) return nullptr;
  // The source is read before this animation's list changes: it may be one of its actions.
  AkcjaAnimacji* action = CopyOfAction(source, z, delay);
  EditActions().emplace_back(action);
  return action;
}

void Animacja::InsertActionCopy(AkcjaAnimacji* source, int position) {
  if (source == nullptr || position < 0 || position > ActionTotal()) return;
  AddActionCopy(source);
  const int target = position + 1;
  if (target >= ActionTotal()) return;
  std::rotate(actions.begin() + target, actions.end() - 1, actions.end());
}

void Animacja::RemoveAction(int index) {
  if (index < 0 || index >= ActionTotal()) return;
  ActionList& own = EditActions();
  own.erase(own.begin() + index);
  if (currentAction >= ActionTotal()) currentAction = ActionTotal() > 0 ? ActionTotal() - 1 : 0;
  Refresh();
}

void Animacja::SwapActions(int i, int j) {
  if (i < 0 || j < 0 || i >= ActionTotal() || j >= ActionTotal()) return;
  ActionList& own = EditActions();
  std::swap(own[static_cast<size_t>(i)], own[static_cast<size_t>(j)]);
}

void Animacja::AddFrameToAction(Obraz* frame, int action) {
  if (action < 0 || action >= ActionTotal()) return;
  EditActions()[static_cast<size_t>(action)]->AddFrameFromObraz(frame);
}

void Animacja::AddFrameToActionByName(Obraz* frame, const char* name) {
  AddFrameToAction(frame, GetActionNrByName(name));
}

void Animacja::InsertFrameInAction(Obraz* frame, int action, int position) {
  if (action < 0 || action >= ActionTotal()) return;
  EditActions()[static_cast<size_t>(action)]->InsertFrame(frame, position);
}

void Animacja::AppendAnimation(Animacja* other) {
  if (other == nullptr || other == this) return;
  const int firstAppended = ActionTotal();
  for (int i = 0; i < other->ActionTotal(); i++) AddActionCopy(other->ActionAt(i));
  const int moved = other->GetImageCount();
  std::vector<int> newIndex(static_cast<size_t>(moved), -1);
  for (int i = 0; i < moved; i++) {
    Image* image = other->images[i].release();
    int index = AddImage(image);
    if (index < 0 || images[index].get() != image) delete image;  // its frames share the listed one
    newIndex[static_cast<size_t>(i)] = index;
  }
  other->FreeImages();
  for (int a = firstAppended; a < ActionTotal(); a++) {
    for (int f = 0; f < actions[a]->GetFrameCount(); f++) {
      Obraz* frame = actions[a]->GetFrame(f);
      int index = frame->GetSourceIndex();
      if (index >= 0 && index < moved) frame->SetSourceIndex(newIndex[static_cast<size_t>(index)]);
    }
  }
}

void Animacja::LoadSoundBank(const char* path) {
  // A table shared with copies is only let go; the last holder deletes it.
  soundTable.reset();
  std::shared_ptr<FrameSoundTable> table = std::make_shared<FrameSoundTable>();
  table->Init(this);
  if (table->Load(path)) soundTable = table;
}

void Animacja::SetSmooth(int on) {
  if (on && !smooth) {
    fadeFilters[0] = std::make_unique<xqFilter>();
    fadeFilters[1] = std::make_unique<xqFilter>();
    smooth = 1;
  } else if (!on && smooth) {
    fadeFilters[0].reset();
    fadeFilters[1].reset();
    smooth = 0;
    fadePending = 0;
  }
}

void Animacja::DrawThroughFilter(xqFilter* fade, int opacity) {
  fade->Link(this);
  fade->SetOpacity(opacity);
  fade->DrawToScreen();
  fade->Unlink();
}

// The current frame is drawn with the opacity still left to it in its delay and the next one
// (the first after the last) with what it has gained: with delay 4, 255 and 63 after the first
// tick of a frame, 191 and 127 after the second, 127 and 191 after the third. The opacities
// are exact quotients, truncated. Where the filters draw, drawing switches the frame and back
// without the sound cue and the frame-setting event a frame change brings.
//
// The fade lasts this one draw: the scene is told so that it draws the animation again next
// time. A dry run (the scene learning where the animation draws) leaves the fade pending and
// the visible part as they were.
void Animacja::DrawCrossFade() {
  ScreenLog::NoteFleeting();
  if (ScreenLog::DryRun()) {
    const Image part(visiblePart);  // holds the part's surface meanwhile
    const Image* parent = visiblePart.parent;
    const int type = visiblePart.imgtype;
    const int hadPart = hasVisiblePart;
    DrawBothFrames();
    GraphAPI::CopyImage(&part, &visiblePart);
    visiblePart.parent = parent;
    visiblePart.imgtype = type;
    hasVisiblePart = hadPart;
    return;
  }
  fadePending = 0;
  DrawBothFrames();
}

namespace {

// Whether a picture drawn with that opacity reaches the screen without a filter: opaque, not at
// all, or through the faded blend.
bool FadesDirectly(const Image* picture, int opacity) {
  return opacity <= 0 || opacity >= 255 || GraphAPI::CanBlitFaded(picture, GraphAPI::ScreenSurface, opacity);
}

// A part of a picture drawn as a fade filter draws it with that opacity.
void DrawWithOpacity(const Image* part, int opacity) {
  if (opacity <= 0) return;
  if (opacity >= 255)
    GraphAPI::BlitToScreen(part);
  else
    GraphAPI::BlitFadedToSurface(part, GraphAPI::ScreenSurface, opacity);
}

}  // namespace

void Animacja::ShownPicture(Obraz* frame, Image* shown) {
  PlaceFramePicture(frame, shown);
  shown->x = WrapAdd(shown->x, frame->GetLodX());
  shown->y = WrapAdd(shown->y, frame->GetLodY());
}

// Each fade filter, linked to the animation, shows the current frame's picture at its drawn
// place cut by the clip (the visible part), and unlinking leaves the visible part refreshed. So
// for a plain draw onto a screen the faded blend reaches, the two parts are drawn faded as they
// are, with no filter and without switching the frame: the next frame's part is its picture
// where it would be drawn, and the second draw is asked for when the visible part would be
// there after the switch (the switch refreshes it only when the picture's surface or place
// changes). A light draw, a screen the blend cannot reach, and an animation another filter still
// holds (linking would let that one go) take the filters.
void Animacja::DrawBothFrames() {
  AkcjaAnimacji* action = ActionAt(currentAction);
  if (action == nullptr || delay == 0) return;
  const long long span = delay;
  const long long counter = tickCount;
  const int outgoing = static_cast<int>((span - counter + 1) * 255 / span);
  const int incoming = static_cast<int>(counter * 255 / span);
  const int frame = CurrentFrameNr();
  const int next = frame + 1 < action->GetFrameCount() ? frame + 1 : 0;
  Obraz* current = action->GetFrame(frame);
  Obraz* coming = action->GetFrame(next);
  if (drawMode == 0 && GetLinkedBy() == nullptr && current != nullptr && coming != nullptr &&
      FadesDirectly(current->GetImage(), outgoing) && FadesDirectly(coming->GetImage(), incoming)) {
    Refresh();
    if (HasVisiblePart() && visiblePart.img != nullptr) DrawWithOpacity(&visiblePart, outgoing);
    Image shown, part;
    ShownPicture(coming, &shown);
    const bool switches = shown.img != screenImage.img || shown.x != screenImage.x || shown.y != screenImage.y;
    const int clipped = ClipImageRect(&shown, &clip, &part);
    if ((switches || HasVisiblePart()) && clipped && part.img != nullptr) DrawWithOpacity(&part, incoming);
    return;
  }
  DrawThroughFilter(fadeFilters[0].get(), outgoing);
  if (next != frame) ShowFrame(currentAction, next);
  if (HasVisiblePart()) DrawThroughFilter(fadeFilters[1].get(), incoming);
  if (next != frame) ShowFrame(currentAction, frame);
  Refresh();
}
