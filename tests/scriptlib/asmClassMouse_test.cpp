// The mouse object: pointer positions, moving the pointer, the drawn cursor's picture (its own
// copy), the system cursor, the standard button cursor, and the checks of the images named.
#include "scriptlib/asmClassMouse.h"

#include <SDL/SDL.h>

#include <memory>
#include <string>

#include "BuiltinObjectKit.h"
#include "engine/GraphAPI.h"
#include "engine/MouseCursor.h"
#include "engine/SceneManager.h"
#include "engine/xqCanvas.h"
#include "scene/xqButton.h"
#include "scene/xqTimery.h"
#include "support/DrawingKit.h"

namespace {

using ruvtest::PixelOf;
using ruvtest::RGBA;

// The grey ground lets a test tell the cursor's pixels apart from the background.
const RGBA kGrey{90, 90, 90, 255}, kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

// Video and a scene are started before the base setup so the built-in mouse finds them. A
// full-screen grey canvas is the lowest image. Teardown releases the interpreter's objects before
// the ground and the scene.
class MouseTest : public BuiltinObjectTest {
 protected:
  void SetUp() override {
    ruvtest::StartVideo(320, 240);
    scene = std::make_unique<SceneManager>();
    SceneManager::Current = scene.get();
    BuiltinObjectTest::SetUp();
    mouse = Builtin("mouse");
    ASSERT_NE(mouse, nullptr);
    ground = std::make_unique<xqCanvas>(0, 0, 320, 240);
    ground->Fill(kGrey.r, kGrey.g, kGrey.b, 255);
    scene->AddImage(ground.get());
  }
  void TearDown() override {
    BuiltinObjectTest::TearDown();
    ground.reset();
    scene.reset();
    SceneManager::Current = nullptr;
  }
  void Call(const char* method) { mouse->CallMethod(method); }
  void Call(const char* method, const char* name) {
    PushArg(name);
    Call(method);
  }
  int Ask(const char* method) {
    Call(method);
    return PopInt();
  }
  // A named w x h picture of one colour, owned by the interpreter (a script's image).
  xqCanvas* Picture(const char* name, int w, int h, RGBA colour) {
    // The interpreter owns the canvas, and Forget deletes it as a script would.
    xqCanvas* canvas = Adopt(name, new xqCanvas(0, 0, w, h));
    canvas->Fill(colour.r, colour.g, colour.b, colour.a);
    return canvas;
  }
  // Setting the request flag before Redraw makes the frame repaint, as after a script's change.
  void FullRedraw() {
    SceneManager::RedrawRequested = 1;
    scene->Redraw();
  }

  std::unique_ptr<SceneManager> scene;
  std::unique_ptr<xqCanvas> ground;
  asmClassObj* mouse = nullptr;
};

TEST_F(MouseTest, PositionsInApplicationAndWindowCoordinates) {
  SceneManager::SetMouseX(12);
  SceneManager::SetMouseY(34);
  EXPECT_EQ(Ask("getpx"), 12);
  EXPECT_EQ(Ask("getposx"), 12);  // one method, two names
  EXPECT_EQ(Ask("getpy"), 34);
  EXPECT_EQ(Ask("getposy"), 34);
  Call("getpos");
  // "getpos" pushes x and then y, so y pops first.
  EXPECT_EQ(PopInt(), 34);  // y on top
  EXPECT_EQ(PopInt(), 12);

  // "setpos" moves the pointer and the drawn cursor, and asks for a redraw.
  SceneManager::RedrawRequested = 0;
  PushArg(40);
  PushArg(50);
  Call("setpos");
  EXPECT_EQ(MouseCursor::Current->GetX(), 40);
  EXPECT_EQ(MouseCursor::Current->GetY(), 50);
  EXPECT_EQ(Ask("getpx"), 40);
  EXPECT_EQ(Ask("getpy"), 50);
  // Moving the cursor requests a redraw.
  EXPECT_EQ(SceneManager::RedrawRequested, 1);
  Call("getsyspos");  // straight from SDL (the dummy driver follows the warp or stays at 0, 0)
  int y = PopInt(), x = PopInt();
  EXPECT_TRUE((x == 40 && y == 50) || (x == 0 && y == 0)) << x << ", " << y;
  EXPECT_EQ(Depth(), 0);
}

// The cursor shows a copy of the image, so it differs from the named variable and keeps drawing
// after the script deletes it.
TEST_F(MouseTest, CursorPictureIsTheCursorsOwnCopy) {
  Picture("hand", 6, 4, kRed);
  Call("setcursor", "hand");
  Obraz* shown = MouseCursor::Current->GetImg();
  ASSERT_NE(shown, nullptr);
  EXPECT_NE(shown, interpreter->FindVar("hand"));
  EXPECT_EQ(Ask("getcx"), shown->GetCenterX());
  EXPECT_EQ(Ask("getcy"), shown->GetCenterY());

  Forget("hand");  // the script deletes its image: the cursor still draws it
  // Placed at 100, 100, the 6 x 4 picture covers x 100 to 105 and y 100 to 103. That is why (105,
  // 103) is red and (106, 104) is grey.
  ASSERT_EQ(1, MouseCursor::Current->SetPos(100, 100));
  FullRedraw();
  EXPECT_EQ(PixelOf(GraphAPI::ScreenSurface, 100, 100), kRed);
  EXPECT_EQ(PixelOf(GraphAPI::ScreenSurface, 105, 103), kRed);
  EXPECT_EQ(PixelOf(GraphAPI::ScreenSurface, 106, 104), kGrey);

  // The standard cursor replaces the copied picture.
  Call("stdcursor");
  EXPECT_NE(MouseCursor::Current->GetImg(), shown);

  Call("hide");
  EXPECT_EQ(Ask("isvisible"), 0);
  Call("show");
  EXPECT_EQ(Ask("isvisible"), 1);
  EXPECT_EQ(Depth(), 0);
}

// An image without pixels is accepted by all three methods and nothing is drawn, so the pointer's
// spot stays grey.
TEST_F(MouseTest, AnImageWithoutAPictureMakesAnEmptyCursor) {
  Adopt("empty", new xqCanvas());
  Call("setcursor", "empty");
  Call("setsyscursor", "empty");  // nothing to build from
  Call("stdbutcursor", "empty");
  Forget("empty");
  ASSERT_EQ(1, MouseCursor::Current->SetPos(100, 100));
  FullRedraw();
  EXPECT_EQ(PixelOf(GraphAPI::ScreenSurface, 100, 100), kGrey);
  EXPECT_EQ(Depth(), 0);
}

TEST_F(MouseTest, StandardButtonCursorTakesImagesOnlyAndKeepsItsOwnCopy) {
  Obraz* before = xqButton::GetStdCursor();
  Adopt("tick", new xqTimery());
  // Unlike the engine's "stdbutcursor", the mouse's passes over a non-image without a message or
  // an exit.
  Call("stdbutcursor", "tick");  // not an image: passed over
  EXPECT_EQ(xqButton::GetStdCursor(), before);

  Picture("finger", 3, 5, kBlue);
  Call("stdbutcursor", "finger");
  Obraz* standard = xqButton::GetStdCursor();
  ASSERT_NE(standard, nullptr);
  Forget("finger");
  // RestoreStdCursor puts the standard picture on the mouse cursor. Pixel (2, 4) is the
  // bottom-right pixel of the 3 x 5 copy, which still exists after "finger" is deleted.
  xqButton::RestoreStdCursor();  // what a button does when the pointer leaves it
  Obraz* shown = MouseCursor::Current->GetImg();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetWidth(), 3);
  EXPECT_EQ(shown->GetHeight(), 5);
  EXPECT_EQ(PixelOf(shown->GetImage()->img, 2, 4), kBlue);
}

TEST_F(MouseTest, SystemCursorFromANamedImage) {
  SDL_Cursor* before = SDL_GetCursor();
  Picture("arrow", 13, 7, kRed);
  Call("setsyscursor", "arrow");
  // The system cursor built from the image replaces the current SDL cursor.
  EXPECT_NE(SDL_GetCursor(), before);
  Forget("arrow");
  Call("hidesys");
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  Call("showsys");
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  Call("hidesys");
  EXPECT_EQ(Depth(), 0);
}

TEST_F(MouseTest, ObjectsNamedMustBeImages) {
  Adopt("tick", new xqTimery());
  Adopt("n", new asmVarInt(asmVarInt::ClassDescriptor, "n"));
  struct Case {
    const char* method;
    const char* name;
    const char* out;
  } cases[] = {{"setcursor", "tick", "\nnot an image: tick\n"},
               {"setcursor", "n", "\nnot an image: n\n"},
               {"setcursor", "ghost", "\nno such var: ghost\n"},
               {"setsyscursor", "n", "\nnot an image: n\n"},
               {"setsyscursor", "ghost", "\nno such var: ghost\n"},
               {"stdbutcursor", "ghost", "\nno such var: ghost\n"}};
  // A failed check ends the process, so each case runs in a child and its exit code and output are
  // compared.
  for (const Case& c : cases) {
    ruvtest::ChildResult r = ruvtest::RunInChild([&] { Call(c.method, c.name); });
    EXPECT_EQ(r.exitCode, 1) << c.method << " " << c.name;
    EXPECT_EQ(r.out, c.out) << c.method << " " << c.name;
  }
}

// With no drawn cursor, every call returns quietly and the queries answer 0. The cursor is put
// back afterwards for teardown and the other tests.
TEST_F(MouseTest, WithoutACursorTheCursorMethodsDoNothing) {
  MouseCursor* cursor = MouseCursor::Current;
  MouseCursor::Current = nullptr;
  Picture("hand", 2, 2, kRed);
  PushArg(5);
  PushArg(6);
  Call("setpos");
  Call("setcursor", "hand");
  Call("setsyscursor", "hand");
  Call("stdcursor");
  Call("hide");
  EXPECT_EQ(Ask("isvisible"), 0);
  EXPECT_EQ(Ask("getcx"), 0);
  EXPECT_EQ(Depth(), 0);
  MouseCursor::Current = cursor;
}

// Index 16 is past the mouse's methods. The message is printed, the process goes on with exit code
// 0, and nothing is pushed.
TEST_F(MouseTest, UnknownIndexesPrintAMessageOnly) {
  ruvtest::ChildResult r = ruvtest::RunInChild([&] {
    mouse->CallBuiltIn(16);
    std::printf("depth %d", Depth());
  });
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "mouse unknown built in method 16\ndepth 0");
}

}  // namespace
