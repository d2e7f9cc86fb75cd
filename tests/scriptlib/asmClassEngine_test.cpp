// The engine object: frame delay, stack and variables of the interpreter, files, folders and
// the shell, the scene's image list and redraws, the standard button cursor, screen geometry,
// sound volume and music, and the checks of the objects it is given by name.
#include "scriptlib/asmClassEngine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <string>

#include "BuiltinObjectKit.h"
#include "engine/Dzwieki.h"
#include "engine/GameAPI.h"
#include "engine/GraphAPI.h"
#include "engine/MusicPlayer.h"
#include "engine/SceneManager.h"
#include "engine/xqCanvas.h"
#include "scene/xqButton.h"
#include "scene/xqTimery.h"
#include "support/DrawingKit.h"

namespace {

using ruvtest::PixelOf;
using ruvtest::RGBA;

class EngineTest : public BuiltinObjectTest {
 protected:
  void SetUp() override {
    BuiltinObjectTest::SetUp();
    engine = Builtin("engine");
    ASSERT_NE(engine, nullptr);
    savedDelay = GameAPI::FrameDelay;
  }
  void TearDown() override {
    GameAPI::FrameDelay = savedDelay;
    BuiltinObjectTest::TearDown();
  }
  void Call(const char* method) { engine->CallMethod(method); }
  void Call(const char* method, const char* arg) {
    PushArg(arg);
    Call(method);
  }
  void Call(const char* method, int arg) {
    PushArg(arg);
    Call(method);
  }
  int CallInt(const char* method, const char* arg) {
    Call(method, arg);
    return PopInt();
  }

  asmClassObj* engine = nullptr;
  int savedDelay = 33;
};

// A fresh folder of this test process under /tmp, removed with its content at the end.
class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/ruv-engine-XXXXXX";
    path = mkdtemp(pattern);
  }
  ~TempFolder() { std::system(("rm -rf '" + path + "'").c_str()); }
  std::string path;
};

TEST_F(EngineTest, IsMadeWithTheBuiltinsAndAnswersUnknownIndexesWithAMessageOnly) {
  EXPECT_EQ(engine->GetClass(), asmClassEngine::ClassDescriptor);
  EXPECT_STREQ(engine->GetName(), "engine");
  Call("gettype");  // no type word: the descriptor has no name
  EXPECT_EQ(PopText(), "");

  ruvtest::ChildResult r = ruvtest::RunInChild([&] {
    engine->CallBuiltIn(50);
    engine->CallBuiltIn(-1);
    std::printf("depth %d", Depth());
  });
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "engine unknown built in method 50\nengine unknown built in method -1\ndepth 0");
}

TEST_F(EngineTest, FrameDelayFromRatesAndDelays) {
  struct Case {
    float rate;
    int before, after;
  } cases[] = {{30.0f, 5, 33}, {60.0f, 5, 17}, {1000.0f, 5, 1}, {0.0f, 5, 5}, {-30.0f, 5, 5},
               {1e-30f, 5, INT_MAX}};  // a rate near 0 gives the longest delay, not an overflow
  for (const Case& c : cases) {
    GameAPI::FrameDelay = c.before;
    PushArg(c.rate);
    Call("setfps");
    Call("getloopdelay");
    EXPECT_EQ(PopInt(), c.after) << "rate " << c.rate;
  }
  Call("setloopdelay", -5);  // stored unchecked
  EXPECT_EQ(GameAPI::FrameDelay, -5);
  EXPECT_EQ(Depth(), 0);
}

TEST_F(EngineTest, StackIndexVariablesActiveObjectAndTraceLevel) {
  Call("getstack");
  EXPECT_EQ(PopInt(), -1);  // the index before the result was pushed
  PushArg(7);
  PushArg(8);
  Call("getstack");
  EXPECT_EQ(PopInt(), 1);
  asmMachine::StackIndex = -1;

  EXPECT_EQ(CallInt("varexist", "keyboard"), 1);
  EXPECT_EQ(CallInt("varexist", "nothing"), 0);

  Call("actclassname");
  EXPECT_EQ(PopText(), "null");
  asmMachine::ActiveObject = Builtin("mouse");
  Call("actclassname");
  EXPECT_EQ(PopText(), "mouse");
  asmMachine::ActiveObject = nullptr;

  Call("setdebugstate", 3);
  EXPECT_EQ(asmMachine::TraceLevel, 3);
  asmMachine::TraceLevel = 0;

  Call("getticks");
  EXPECT_GE(PopInt(), 0);
  // "removesnd", "print" and "setvideomode" take nothing and do nothing.
  PushArg(1);
  Call("removesnd");
  Call("print");
  Call("setvideomode");
  EXPECT_EQ(Depth(), 1);
}

TEST_F(EngineTest, PrintTypesListsEveryTypeWord) {
  ruvtest::ChildResult r = ruvtest::RunInChild([&] { Call("printtypes"); });
  EXPECT_EQ(r.exitCode, 0);
  for (const char* word : {"def", "int", "real", "string", "img", "anima", "filter", "button"})
    EXPECT_NE(r.out.find(std::string(word) + "\n"), std::string::npos) << word;
}

TEST_F(EngineTest, FoldersAndFiles) {
  TempFolder temp;
  std::string made = temp.path + "/made";
  EXPECT_EQ(CallInt("mkdir", made.c_str()), 0);
  EXPECT_EQ(CallInt("mkdir", made.c_str()), 1);                         // exists already
  EXPECT_EQ(CallInt("mkdir", (temp.path + "/no/such").c_str()), -1);   // parent missing
  struct stat info;
  EXPECT_EQ(stat(made.c_str(), &info), 0);

  std::string file = made + "/f.txt";
  FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_EQ(CallInt("fileexist", file.c_str()), 1);
  EXPECT_EQ(CallInt("fileexist", made.c_str()), 0);  // a folder is no file
  EXPECT_EQ(CallInt("fileexist", (made + "/none").c_str()), 0);

  Call("getsavepath");
  EXPECT_EQ(PopText(), "saves/");

  char before[4096];
  ASSERT_NE(getcwd(before, sizeof before), nullptr);
  EXPECT_EQ(CallInt("chdir", (temp.path + "/none").c_str()), -1);
  EXPECT_EQ(CallInt("chdir", made.c_str()), 0);
  EXPECT_EQ(CallInt("fileexist", "f.txt"), 1);  // relative paths follow the working directory
  ASSERT_EQ(chdir(before), 0);
}

TEST_F(EngineTest, SpecialPathsAndTheShell) {
  TempFolder temp;
  std::string data = temp.path + "/data";
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  Call("getspecialpath", "appdata");
  EXPECT_EQ(PopText(), data);
  struct stat info;
  EXPECT_EQ(stat(data.c_str(), &info), 0);  // made when missing
  Call("getspecialpath", "temp");
  EXPECT_EQ(PopText(), "null");

  // The command runs to its end before the script goes on; nothing is pushed.
  std::string marker = temp.path + "/ran";
  Call("system", ("sleep 0.2; echo done > '" + marker + "'").c_str());
  EXPECT_EQ(Depth(), 0);
  EXPECT_TRUE(ruvtest::FileExistsNow(marker.c_str()));

  // The stored path is kept for the animation editor.
  Call("setpath", "levels/one/");
  EXPECT_STREQ(asmClassEngine::GetStoredPath().GetText(), "levels/one/");
}

// A picture that records, at each draw, whether the window would be updated afterwards, and
// counts its ticks.
class RecordingCanvas : public xqCanvas {
 public:
  RecordingCanvas(int x, int y, int w, int h) : xqCanvas(x, y, w, h) {}
  void Draw() override {
    draws++;
    updateWhenDrawn = SceneManager::ScreenUpdateEnabled;
    xqCanvas::Draw();
  }
  void Tick() override { ticks++; }
  int draws = 0, ticks = 0, updateWhenDrawn = -1;
};

class EngineSceneTest : public EngineTest {
 protected:
  void SetUp() override {
    ruvtest::StartVideo(320, 240);
    scene = std::make_unique<SceneManager>();
    SceneManager::Current = scene.get();
    EngineTest::SetUp();
  }
  void TearDown() override {
    EngineTest::TearDown();  // the objects leave the scene while it still exists
    scene.reset();
    SceneManager::Current = nullptr;
  }
  RecordingCanvas* AddCanvas(const char* name, int x, int y, int w, int h, int z, RGBA colour) {
    RecordingCanvas* canvas = Adopt(name, new RecordingCanvas(x, y, w, h));
    canvas->Fill(colour.r, colour.g, colour.b, colour.a);
    canvas->SetZ(z);
    scene->AddImage(canvas);
    return canvas;
  }
  std::string ImageAt(int x, int y, int zMin, int zMax) {
    for (int v : {x, y, 0, 0, zMin, zMax}) PushArg(v);
    Call("getimg");
    return PopText();
  }
  std::unique_ptr<SceneManager> scene;
};

const RGBA kGrey{90, 90, 90, 255}, kRed{255, 0, 0, 255};

TEST_F(EngineSceneTest, ImageUnderAPointAndRemovingANamedImage) {
  EXPECT_EQ(ImageAt(10, 10, 0, 100), "null");  // nothing registered
  AddCanvas("ground", 0, 0, 320, 240, 0, kGrey);
  AddCanvas("box", 50, 50, 20, 20, 5, kRed);
  EXPECT_EQ(ImageAt(55, 55, 0, 100), "box");
  EXPECT_EQ(ImageAt(10, 10, 0, 100), "ground");  // only the lowest image lies there
  EXPECT_EQ(ImageAt(55, 55, 0, 4), "ground");    // the box's z is out of range
  EXPECT_EQ(ImageAt(10, 10, 1, 100), "null");    // nothing hit, and the lowest image is out of range

  SceneManager::RedrawRequested = 0;
  Call("removeimg", "box");
  EXPECT_EQ(scene->GetImageCount(), 1);
  EXPECT_EQ(scene->GetImageAt(0)->GetName(), std::string("ground"));
  EXPECT_EQ(SceneManager::RedrawRequested, 1);
  EXPECT_EQ(ImageAt(55, 55, 0, 100), "ground");

  // A drawable without a name (such as a game's standard background) is named "null".
  xqCanvas unnamed(100, 100, 10, 10);
  unnamed.SetZ(9);
  scene->AddImage(&unnamed);
  EXPECT_EQ(ImageAt(105, 105, 0, 100), "null");
  scene->RemoveImage(&unnamed);
  EXPECT_EQ(Depth(), 0);
}

TEST_F(EngineSceneTest, ObjectsNamedMustBeImages) {
  Adopt("tick", new xqTimery());
  Adopt("n", new asmVarInt(asmVarInt::ClassDescriptor, "n"));
  struct Case {
    const char* method;
    const char* name;
    const char* out;
  } cases[] = {{"removeimg", "tick", "\nnot an image: tick\n"},
               {"removeimg", "n", "\nnot an image: n\n"},
               {"removeimg", "ghost", "\nno such var: ghost\n"},
               {"stdbutcursor", "tick", "\nnot an image: tick\n"},
               {"stdbutcursor", "ghost", "\nno such var: ghost\n"}};
  for (const Case& c : cases) {
    ruvtest::ChildResult r = ruvtest::RunInChild([&] { Call(c.method, c.name); });
    EXPECT_EQ(r.exitCode, 1) << c.method << " " << c.name;
    EXPECT_EQ(r.out, c.out) << c.method << " " << c.name;
  }
}

TEST_F(EngineSceneTest, RedrawDrawsWithoutTickingAndRedrawNoBlitLeavesTheWindowAlone) {
  RecordingCanvas* ground = AddCanvas("ground", 0, 0, 320, 240, 0, kGrey);
  SceneManager::RedrawRequested = 0;
  SceneManager::ResortRequested = 0;
  Call("redraw");
  EXPECT_EQ(ground->draws, 1);
  EXPECT_EQ(ground->ticks, 0);
  EXPECT_EQ(ground->updateWhenDrawn, 1);
  EXPECT_EQ(PixelOf(GraphAPI::ScreenSurface, 5, 5), kGrey);

  ground->Fill(kRed.r, kRed.g, kRed.b, 255);
  Call("redrawnoblit");
  EXPECT_EQ(ground->draws, 2);
  EXPECT_EQ(ground->ticks, 0);
  EXPECT_EQ(ground->updateWhenDrawn, 0);  // drawn, but the window is not updated
  EXPECT_EQ(PixelOf(GraphAPI::ScreenSurface, 5, 5), kRed);
  // Everything is back for the frame loop.
  EXPECT_EQ(SceneManager::AnimateEnabled, 1);
  EXPECT_EQ(SceneManager::ScreenUpdateEnabled, 1);
  EXPECT_EQ(SceneManager::RedrawRequested, 0);
  scene->Redraw();
  EXPECT_EQ(ground->ticks, 1);
}

TEST_F(EngineSceneTest, StandardButtonCursorOutlivesTheScriptImage) {
  AddCanvas("hand", 0, 0, 4, 3, 0, kRed);
  Call("stdbutcursor", "hand");
  Obraz* standard = xqButton::GetStdCursor();
  ASSERT_NE(standard, nullptr);
  Forget("hand");  // the script deletes its image
  EXPECT_EQ(xqButton::GetStdCursor(), standard);
  EXPECT_EQ(standard->GetWidth(), 4);
  ASSERT_NE(standard->GetImage()->img, nullptr);
  EXPECT_EQ(PixelOf(standard->GetImage()->img, 3, 2), kRed);
}

TEST_F(EngineSceneTest, ScreenGeometryAndSoundVolume) {
  GraphAPI::SetAppSize(400, 200);  // wider than the 320 x 240 screen, less tall
  GraphAPI::ScaleX = 0.5f;
  GraphAPI::ScaleY = 0.25f;
  GraphAPI::ViewOffsetX = 7;
  GraphAPI::DesktopWidth = 1920;
  GraphAPI::DesktopHeight = 1080;
  struct Case {
    const char* method;
    int first, second;
  } cases[] = {{"getscreenres", 320, 240},
               {"getappsize", 400, 200},
               {"getscreensize", 320, 200},  // the smaller of screen picture and application
               {"getscreenoffset", GraphAPI::OffsetX, GraphAPI::OffsetY},
               {"getdesktopres", 1920, 1080}};
  for (const Case& c : cases) {
    Call(c.method);
    int second = PopInt();
    EXPECT_EQ(PopInt(), c.first) << c.method;
    EXPECT_EQ(second, c.second) << c.method;
  }
  Call("getscreenscale");
  EXPECT_EQ(PopReal(), 0.25f);
  EXPECT_EQ(PopReal(), 0.5f);
  Call("getxandro");
  EXPECT_EQ(PopInt(), 7);
  Call("isaudio");
  EXPECT_EQ(PopInt(), GraphAPI::AudioOpened ? 1 : 0);
  EXPECT_EQ(Depth(), 0);

  // A smaller drawing area scales the picture; an empty or negative one is refused.
  GraphAPI::SetAppSize(320, 240);
  struct Size {
    int w, h;
    float scaleX, scaleY;
  } sizes[] = {{160, 60, 0.5f, 0.25f}, {0, 120, 0.5f, 0.25f}, {-160, -120, 0.5f, 0.25f},
               {320, 120, 0.5f, 0.25f}};  // as wide as the application: no change
  for (const Size& s : sizes) {
    PushArg(s.w);
    PushArg(s.h);
    Call("setscreensize");
    EXPECT_EQ(GraphAPI::ScaleX, s.scaleX) << s.w << " x " << s.h;
    EXPECT_EQ(GraphAPI::ScaleY, s.scaleY) << s.w << " x " << s.h;
  }
  Call("getscreensize");
  EXPECT_EQ(PopInt(), 60);
  EXPECT_EQ(PopInt(), 160);

  Call("setsndvol", 150);
  EXPECT_EQ(Dzwieki::GetGlobalVol(), 100);
  Call("setsndvol", 40);
  EXPECT_EQ(Dzwieki::GetGlobalVol(), 40);
}

TEST_F(EngineTest, MusicVolumeAndNameWithoutAPiece) {
  Call("setmusicvol", 40);
  Call("getmusicvol");
  EXPECT_EQ(PopInt(), 40);
  Call("getactmusic");
  EXPECT_EQ(PopText(), "null");
  Call("islocalmusic");
  EXPECT_EQ(PopInt(), 0);
  Call("ismusicplaying");
  EXPECT_EQ(PopInt(), 0);
  // Without a loaded piece the players' calls do nothing.
  Call("startmusic");
  Call("fadeinmusic", 100);
  Call("fadeoutmusic", 100);
  Call("endmusic", 1);
  Call("stopmusic");
  EXPECT_EQ(Depth(), 0);
  MusicPlayer::Current.SetVol(100);
}

}  // namespace
