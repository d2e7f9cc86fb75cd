// The drawn mouse cursor.
#include "engine/MouseCursor.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/GraphAPI.h"
#include "engine/Obraz.h"
#include "engine/SceneButton.h"
#include "engine/SceneManager.h"
#include "engine/xqCanvas.h"

MouseCursor* MouseCursor::Current = nullptr;

namespace {

const int kBackgroundSize = 400;
const char* const kStdArrowPath = "configs/stdarrow.png";

// Sets the centring offsets to 0 for its lifetime: the cursor works in window coordinates.
class WindowCoordinates {
public:
  // Saves the offsets, then zeroes them; the destructor puts them back when the scope ends,
  // including on an early return, so each use is a block around one draw or setup step.
  WindowCoordinates() : savedX(GraphAPI::OffsetX), savedY(GraphAPI::OffsetY)
  {
    GraphAPI::OffsetX = 0;
    GraphAPI::OffsetY = 0;
  }
  ~WindowCoordinates()
  {
    GraphAPI::OffsetX = savedX;
    GraphAPI::OffsetY = savedY;
  }
  WindowCoordinates(const WindowCoordinates&) = delete;
  WindowCoordinates& operator=(const WindowCoordinates&) = delete;

private:
  int savedX;
  int savedY;
};

// One bit of a cursor plane, most significant bit first.
void SetCursorBit(std::vector<Uint8>& plane, int bytesPerRow, int column, int row)
{
  // Rows are bytesPerRow bytes apart; for example, column 10 sets byte 1 of the row with mask 0x80
  // >> 2 = 0x20.
  plane[row * bytesPerRow + column / 8] |= static_cast<Uint8>(0x80 >> (column % 8));
}

}  // namespace

MouseCursor::MouseCursor()
    : picture(nullptr), stdArrow(nullptr), background(nullptr), sysCursor(nullptr), restore(0), visible(1),
      update(0)
{
  SceneManager::HideSysCursor();
  // The canvas is made at its largest size once; FitToImage later shrinks its image's w and h to
  // the picture, capped at 400.
  background = new xqCanvas(0, 0, kBackgroundSize, kBackgroundSize);
  background->SetClip(0, 0, GraphAPI::ScreenImage.w, GraphAPI::ScreenImage.h);
  // The arrow must exist before StdCursor copies it, and before SceneButton is given the same
  // pointer.
  stdArrow = new Obraz(kStdArrowPath);
  StdCursor();
  GraphAPI::ShareSurface(GraphAPI::ScreenSurface, &screenView);
  SceneButton::SetStdCursor(stdArrow);
}

// FreeStdCursor runs before the arrow is deleted, so SceneButton drops its pointer while it still
// points at a live picture.
MouseCursor::~MouseCursor()
{
  FreeImage();
  FreeSysCursor();
  SceneButton::FreeStdCursor();
  delete background;
  delete stdArrow;
}

// Example: with OffsetX 40, SetPos(100, 0) stores 100 and gives the scene 140.
int MouseCursor::SetPos(int x, int y)
{
  if (x == screenView.srx && y == screenView.sry)
    return 0;
  screenView.srx = x;
  screenView.sry = y;
  SceneManager::SetMouseX(x + GraphAPI::OffsetX);
  SceneManager::SetMouseY(y + GraphAPI::OffsetY);
  return 1;
}

void MouseCursor::Warp(int x, int y)
{
  // SetPos already wrote the scene position with the offsets added; these calls overwrite it with
  // x and y as given.
  if (!SetPos(x, y))
    return;
  SceneManager::SetMouseX(x);
  SceneManager::SetMouseY(y);
  SceneManager::SetMouseMoved(1);
  // SDL_WarpMouse takes unsigned 16-bit values, so negative coordinates are clamped to 0 first.
  SDL_WarpMouse(static_cast<Uint16>(x < 0 ? 0 : x), static_cast<Uint16>(y < 0 ? 0 : y));
  SceneManager::RequestRedraw();
}

void MouseCursor::SetCursor(Obraz* image)
{
  if (image == nullptr)
    return;
  {
    WindowCoordinates windowCoordinates;
    // The new picture is made before the old one goes: the image given may be the cursor's own.
    // It holds its own reference on the surface, so the giver may free its image at any time.
    Obraz* fresh = new Obraz(image->GetImage());
    // The hot-spot offset is copied as well; FitToImage passes it on to the background so that
    // both share one anchor.
    fresh->SetLod(image->GetLodX(), image->GetLodY());
    FreeImage();
    picture = fresh;
    FitToImage();
  }
  // Read after the scoped block has restored them, so these are the real centring offsets, not the
  // zeroes used while copying.
  int offsetX = GraphAPI::OffsetX;
  int offsetY = GraphAPI::OffsetY;
  // A clip is only set when an offset is negative. On such an axis the range is shifted by the
  // offset: OffsetX -30 with AppWidth 800 gives x1 30, x2 830. An offset of 0 also takes this
  // branch, giving 0 to AppWidth.
  if (offsetX < 0 || offsetY < 0) {
    int x1, x2, y1, y2;
    if (offsetX > 0) {
      x1 = 0;
      x2 = GraphAPI::ScreenImage.w;
    } else {
      x1 = -offsetX;
      x2 = GraphAPI::AppWidth - offsetX;
    }
    if (offsetY > 0) {
      y1 = 0;
      y2 = GraphAPI::ScreenImage.h;
    } else {
      y1 = -offsetY;
      y2 = GraphAPI::AppHeight - offsetY;
    }
    picture->SetClip(x1, y1, x2, y2);
  }
}

// The arrow itself stays with the cursor; the picture is a separate copy, so later SetCursor calls
// never touch it.
void MouseCursor::StdCursor() { SetCursor(stdArrow); }

void MouseCursor::Load(const char* path)
{
  FreeImage();
  picture = new Obraz(path);
  FitToImage();
}

// Zeroing restore and update stops the next Draw from pasting back an area saved for the old
// picture. The redraw request repaints where that picture was.
void MouseCursor::FreeImage()
{
  delete picture;
  picture = nullptr;
  SceneManager::RequestRedraw();
  restore = 0;
  update = 0;
}

void MouseCursor::FitToImage()
{
  if (picture == nullptr)
    return;
  Image* saved = background->GetImage();
  saved->w = MinInt(picture->GetWidth(), kBackgroundSize);
  saved->h = MinInt(picture->GetHeight(), kBackgroundSize);
  // The background gets the picture's hot-spot offset, so the saved area lines up with where the
  // picture is drawn.
  background->SetLod(picture->GetLodX(), picture->GetLodY());
  background->Refresh();
  screenView.w = saved->w;
  screenView.h = saved->h;
  screenView.x = 0;
  screenView.y = 0;
}

void MouseCursor::SaveBackground()
{
  // The video surface may have been replaced by a mode switch: always view the current one.
  if (screenView.img != GraphAPI::ScreenSurface)
    GraphAPI::ShareSurface(GraphAPI::ScreenSurface, &screenView);
  int lodX = background->GetLodX();
  int lodY = background->GetLodY();
  // Shifted and shifted back with wrapping arithmetic: a script may set any int as the
  // hot-spot offset, and the view must come back exactly.
  auto wrapAdd = [](int a, int b) { return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b)); };
  auto wrapSub = [](int a, int b) { return static_cast<int>(static_cast<unsigned>(a) - static_cast<unsigned>(b)); };
  // Example: a cursor at 100, 50 with offset -8, -8 copies the screen from 92, 42 into the canvas.
  screenView.srx = wrapAdd(screenView.srx, lodX);
  screenView.sry = wrapAdd(screenView.sry, lodY);
  GraphAPI::Blit(background->GetImage(), &screenView);
  screenView.srx = wrapSub(screenView.srx, lodX);
  screenView.sry = wrapSub(screenView.sry, lodY);
  // The canvas is placed at the cursor position; its own offset then puts it back exactly over the
  // picture.
  background->SetPos(screenView.srx, screenView.sry);
  background->Refresh();
}

void MouseCursor::Draw()
{
  if (!visible)
    return;
  // The old area is put back first, so the screen holds no cursor when the new area is saved
  // below.
  if (restore) {
    if (background->HasVisiblePart()) {
      {
        WindowCoordinates windowCoordinates;
        background->Draw();
      }
      GraphAPI::UpdateRect(background->GetVisiblePart());
      background->Refresh();
    }
    restore = 0;
  }
  if (SceneManager::MouseMoved) {
    // This is the inverse of SetPos: the scene position minus the offsets gives the window
    // position.
    screenView.srx = SceneManager::MouseX - GraphAPI::OffsetX;
    screenView.sry = SceneManager::MouseY - GraphAPI::OffsetY;
  }
  // Moving the cursor never asks for a scene redraw.
  unsigned char redrawRequested = SceneManager::RedrawRequested;
  // The save must come before the picture is drawn, or the saved area would contain the cursor
  // itself.
  SaveBackground();
  if (picture) {
    picture->SetPos(screenView.srx, screenView.sry);
    picture->Refresh();
  }
  SceneManager::RedrawRequested = redrawRequested;
  if (picture == nullptr)
    return;
  {
    WindowCoordinates windowCoordinates;
    picture->Draw();
  }
  if (update) {
    if (picture->HasVisiblePart())
      GraphAPI::UpdateRect(picture->GetVisiblePart());
    update = 0;
  }
}

void MouseCursor::SetSysCursor(Obraz* image)
{
  if (image == nullptr || image->GetImage()->img == nullptr)
    return;
  // The old cursor is freed before the size check, so a zero-sized picture leaves no system
  // cursor.
  FreeSysCursor();
  int width = image->GetWidth();
  int height = image->GetHeight();
  if (width <= 0 || height <= 0)
    return;
  // SDL cursor widths are whole bytes: width 13 gives w 16 and 2 bytes per row, and the padding
  // bits stay clear.
  int w = (width + 7) / 8 * 8;
  int bytesPerRow = w / 8;
  // Negated in 64 bits: a script may set any int as the hot-spot offset ("setlodxy").
  int hotX = static_cast<int>(std::min<long long>(INT_MAX, std::max(0LL, -static_cast<long long>(image->GetLodX()))));
  int hotY = static_cast<int>(std::min<long long>(INT_MAX, std::max(0LL, -static_cast<long long>(image->GetLodY()))));
  std::vector<Uint8> data(static_cast<size_t>(bytesPerRow) * height, 0);
  std::vector<Uint8> mask(data.size(), 0);
  // Pixels are read where the picture lies on screen, so column 0 of the cursor is the picture's
  // left edge.
  int left = image->GetScreenX();
  int top = image->GetScreenY();
  for (int row = 0; row < height; row++) {
    for (int column = 0; column < width; column++) {
      const long long px = static_cast<long long>(left) + column, py = static_cast<long long>(top) + row;
      if (px > INT_MAX || py > INT_MAX)
        break;  // beyond the int range no point lies in the picture
      int r = 0, g = 0, b = 0, a = 0;
      image->GetRGBA(static_cast<int>(px), static_cast<int>(py), r, g, b, a);
      if (a == 0)
        continue;
      SetCursorBit(mask, bytesPerRow, column, row);
      if (r < 193)
        SetCursorBit(data, bytesPerRow, column, row);
    }
  }
  sysCursor = SDL_CreateCursor(data.data(), mask.data(), w, height, hotX, hotY);
  if (sysCursor)
    SDL_SetCursor(sysCursor);
}

void MouseCursor::FreeSysCursor()
{
  if (sysCursor)
    SDL_FreeCursor(sysCursor);
  sysCursor = nullptr;
}

SDL_Cursor* SysCursorFromText(const char* const* rows, int width, int height)
{
  if (rows == nullptr || width <= 0 || height <= 0)
    return nullptr;
  int w = (width + 7) / 8 * 8;
  int bytesPerRow = w / 8;
  std::vector<Uint8> data(static_cast<size_t>(bytesPerRow) * height, 0);
  std::vector<Uint8> mask(data.size(), 0);
  for (int row = 0; row < height; row++) {
    const char* text = rows[row];
    // A row shorter than width stops at its terminator, and a null row stays transparent. For
    // example, ".XX." sets mask bits 0 to 3 and data bits 1 and 2.
    for (int column = 0; text && column < width && text[column] != '\0'; column++) {
      if (text[column] == '.') {
        SetCursorBit(mask, bytesPerRow, column, row);
      } else if (text[column] == 'X') {
        SetCursorBit(mask, bytesPerRow, column, row);
        SetCursorBit(data, bytesPerRow, column, row);
      }
    }
  }
  // The cursor is returned to the caller, who must free it with SDL_FreeCursor.
  return SDL_CreateCursor(data.data(), mask.data(), w, height, 0, 0);
}
