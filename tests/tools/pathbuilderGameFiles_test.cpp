// The walk-path editor's files worked as a user works them, with work on the screen: graphs,
// backgrounds and preview animations loaded (and names that do not load, which change
// nothing), graphs saved (and saves that fail, which leave the old file), the message line and
// standard output after every command, and the files compared byte for byte.
#include "tools/pathbuilderGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "PathBuilderKit.h"
#include "platform/QuitSignal.h"
#include "scene/Animacja.h"
#include "scene/xqFilter.h"
#include "scene/xqMenu.h"
#include "support/EventKit.h"
#include "support/WalkGraphText.h"
#include "tools/toolFileLoader.h"
#include "tools/xqbuildedptf.h"

namespace {

using ruvtest::WalkGraphText;

class PathBuilderFiles : public ruvtest::PathBuilderTest {
 protected:
  // A BMP picture of w x h in one colour in the game folder.
  void WriteBmp(const std::string& name, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xff0000, 0xff00, 0xff, 0);
    SDL_FillRect(picture, nullptr, SDL_MapRGB(picture->format, r, g, b));
    ASSERT_EQ(SDL_SaveBMP(picture, (game.Path() + "/" + name).c_str()), 0);
    SDL_FreeSurface(picture);
  }
  // Ctrl+L (background) or Ctrl+K (previews) with the name typed over the field's text.
  void Load(SDLKey command, const std::string& name) {
    user->Key(command, {SDLK_LCTRL}).Key(SDLK_DELETE, {}, 127).Type(name).Key(SDLK_RETURN, {}, 13);
  }
  // The temporary files a save leaves behind (none).
  std::vector<std::string> Leftovers() {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(game.Path()))
      if (entry.path().filename().string().rfind(".", 0) == 0) found.push_back(entry.path().string());
    return found;
  }
};

// A typo in "Open graph" with unsaved work on the screen: the graph, its place and the
// remembered name stay; so for a file that is not a walk graph. A real graph then loads.
TEST_F(PathBuilderFiles, AGraphThatDoesNotLoadLeavesTheWorkOnTheScreen) {
  game.WriteFile("configs/ptbuilder_graph", "hall.ptf");
  game.WriteFile("notes.ptf", "shopping: bread, milk\n");
  game.WriteFile("two.ptf", WalkGraphText(3, {"0 10 20 0.000000 3", "2 40 50 -0.500000 0"}, {"0 2", "2 0"}));
  game.WriteFile("none.ptf", WalkGraphText(0, {}, {}));
  AddVertices({{100, 100}, {200, 150}});
  user->Key(SDLK_v).Click(100, 100).Click(200, 150).Key(SDLK_ESCAPE, {}, 27);
  user->Drag({{400, 300}, {430, 310}}, {SDLK_SPACE});  // panned: the load would put it back
  OpenFile("hal.ptf");
  ExpectMessage("hal.ptf not loaded: no such file");
  Expect([](pathbuilderGame& e) {
    EXPECT_EQ(e.GetState(), pathbuilderGame::kInitial);
    EXPECT_EQ(X(e, 0), 130);
    EXPECT_EQ(Y(e, 1), 160);
    EXPECT_EQ(e.GetBackground().GetPosX(), 30);
    EXPECT_EQ(e.GetGraph()->GetEdgeLines().Count(), 1);
    EXPECT_STREQ(e.GetGraphField()->GetText(), "hall.ptf");
  });
  OpenFile("notes.ptf");
  ExpectMessage("notes.ptf not loaded: not a walk graph");
  OpenFile("");
  ExpectMessage("nothing loaded: no file name");
  Expect([](pathbuilderGame& e) {
    EXPECT_EQ(e.GetGraph()->GetGraph().GetCount(), 2);
    EXPECT_STREQ(e.GetGraphField()->GetText(), "hall.ptf");
  });
  OpenFile("two.ptf");
  ExpectMessage("two.ptf loaded");
  Expect([](pathbuilderGame& e) {
    EXPECT_EQ(e.GetBackground().GetPosX(), 0);
    EXPECT_EQ(X(e, 2), 40);
    EXPECT_EQ(e.GetVertex(1), nullptr);
  });
  OpenFile("none.ptf");  // an empty graph is a graph
  ExpectMessage("none.ptf loaded");
  Expect([](pathbuilderGame& e) { EXPECT_EQ(e.GetGraph()->GetGraph().GetCount(), 0); });
  EXPECT_EQ(Run(), "exit");
  EXPECT_EQ(output,
            "hal.ptf not loaded: no such file\nnotes.ptf not loaded: not a walk graph\nnothing loaded: no file name\n"
            "two.ptf loaded\nnone.ptf loaded\n");
  EXPECT_EQ(game.ReadFile("configs/ptbuilder_graph"), "none.ptf");
}

// A damaged graph is not "loaded": the message says that it is incomplete, how much of it was
// read and what was wrong. What was read is on the screen, and a save (the opened name is still
// in the field) writes just that, over the damaged file.
TEST_F(PathBuilderFiles, ADamagedGraphSaysItIsIncompleteAndHowMuchWasRead) {
  // 1,000 points in a grid of 40 x 25, each joined to its neighbours, every link from both ends.
  const int columns = 40, rows = 25;
  std::vector<std::string> v, e;
  for (int i = 0; i < columns * rows; i++)
    v.push_back(std::to_string(i) + " " + std::to_string(10 + 19 * (i / rows)) + " " + std::to_string(10 + 22 * (i % rows)) +
                " 0.000000 0");
  for (int i = 0; i < columns * rows; i++)
    for (int n : {i - rows, i - 1, i + 1, i + rows})
      if (n >= 0 && n < columns * rows && (n / rows == i / rows || n % rows == i % rows)) e.push_back(std::to_string(i) + " " + std::to_string(n));
  const std::string whole = WalkGraphText(columns * rows, v, e);
  // Cut in the middle of the links, inside a line.
  const size_t cut = whole.find("<e> 600 ") + 6;
  game.WriteFile("trunc.ptf", whole.substr(0, cut));
  // What a save writes: every point, and the links read before the cut in the order they were
  // read, each point's from its end.
  std::vector<std::vector<int>> joined(columns * rows);
  int links = 0;
  for (const std::string& line : e) {
    // A line is read once the "<" after its text is: "<e> a b\n\t\t<".
    if (whole.find("<e> " + line + "\n") + line.size() + 8 > cut) break;
    const int a = std::stoi(line), b = std::stoi(line.substr(line.find(' ')));
    if (std::find(joined[a].begin(), joined[a].end(), b) != joined[a].end()) continue;
    joined[a].push_back(b);
    joined[b].push_back(a);
    links++;
  }
  std::vector<std::string> saved;
  for (int a = 0; a < columns * rows; a++)
    for (int b : joined[a]) saved.push_back(std::to_string(a) + " " + std::to_string(b));
  ASSERT_GT(links, 1000);
  ASSERT_LT(links, static_cast<int>(e.size()) / 2);

  game.WriteFile("odd.ptf", WalkGraphText(3, {"0 10 10 0.000000 0", "1 50 10 0.000000 0", "7 1 1 0.000000 0"},
                                          {"0 1", "1 0", "0 2", "x"}));
  game.WriteFile("early.ptf", whole.substr(0, whole.find("</graph>")));
  const std::string incomplete =
      "trunc.ptf is incomplete: read 1000 points and " + std::to_string(links) + " links, the file ends early";
  OpenFile("trunc.ptf");
  ExpectMessage(incomplete);
  Expect([links](pathbuilderGame& e) {
    EXPECT_EQ(e.GetGraph()->GetVertexPoints().Count(), 1000);
    EXPECT_EQ(e.GetGraph()->GetEdgeLines().Count(), links);
    EXPECT_STREQ(e.GetGraphField()->GetText(), "trunc.ptf");
  });
  user->Key(SDLK_s, {SDLK_LCTRL}).Key(SDLK_RETURN, {}, 13);  // the name in the field
  ExpectMessage("trunc.ptf saved");
  OpenFile("odd.ptf");
  ExpectMessage("odd.ptf is incomplete: read 2 points and 1 link, 3 lines not read");
  OpenFile("early.ptf");
  ExpectMessage("early.ptf not loaded: the file ends before its point count");
  EXPECT_EQ(Run(), "exit");
  EXPECT_EQ(output, incomplete + "\ntrunc.ptf saved\nodd.ptf is incomplete: read 2 points and 1 link, 3 lines not read\n"
                    "early.ptf not loaded: the file ends before its point count\n");
  EXPECT_EQ(game.ReadFile("trunc.ptf"), WalkGraphText(columns * rows, v, saved));
}

// A graph written with its nodes side by side at the top, as the README's own words let an
// author write it, loads whole, and Ctrl+S, Enter writes every point back; the same file with a
// point written without its tags after the last node is incomplete, and says so.
TEST_F(PathBuilderFiles, AGraphWithItsNodesSideBySideLoadsWholeAndSavesEveryPoint) {
  const std::string side =
      "<graph> 3 </graph>\r\n<vertex>\n\t<v> 0 100 100 0 0 </v>\n\t<v> 1 200 100 0.5 0 </v>\n\t<v> 2 300 150 0 2 </v>\n"
      "</vertex>\n<edge>\n\t<e> 0 1 </e>\n\t<e> 1 2 </e>\n</edge>\n";
  game.WriteFile("side.ptf", side);
  game.WriteFile("tail.ptf", side + "v 3 400 150 0 2\n");
  OpenFile("side.ptf");
  ExpectMessage("side.ptf loaded");
  Expect([](pathbuilderGame& e) {
    EXPECT_EQ(e.GetGraph()->GetVertexPoints().Count(), 3);
    EXPECT_EQ(e.GetGraph()->GetEdgeLines().Count(), 2);
  });
  user->Key(SDLK_s, {SDLK_LCTRL}).Key(SDLK_RETURN, {}, 13);  // the name in the field
  ExpectMessage("side.ptf saved");
  OpenFile("tail.ptf");
  ExpectMessage("tail.ptf is incomplete: read 3 points and 2 links, text outside its nodes");
  EXPECT_EQ(Run(), "exit");
  EXPECT_EQ(game.ReadFile("side.ptf"),
            WalkGraphText(3, {"0 100 100 0.000000 0", "1 200 100 0.500000 0", "2 300 150 0.000000 2"},
                          {"0 1", "1 0", "1 2", "2 1"}));
}

// A save says what it did; one that cannot be written leaves no file, no temporary file and
// the old file as it was, and keeps the name from before.
TEST_F(PathBuilderFiles, SavesSayWhatTheyDidAndAFailedSaveChangesNoFile) {
  std::filesystem::create_directory(game.Path() + "/rooms");
  AddVertices({{100, 100}});
  SaveAs("hall.ptf");
  ExpectMessage("hall.ptf saved");
  AddVertices({{300, 100}});
  SaveAs("missing/hall.ptf");
  ExpectMessage("missing/hall.ptf not saved: no such folder");
  Expect([](pathbuilderGame& e) { EXPECT_STREQ(e.GetGraphField()->GetText(), "hall.ptf"); });
  SaveAs("rooms");
  ExpectMessage("rooms not saved: a folder has that name");
  user->Key(SDLK_s, {SDLK_LCTRL}).Key(SDLK_RETURN, {}, 13);  // the remembered name
  ExpectMessage("hall.ptf saved");
  EXPECT_EQ(Run(), "exit");
  EXPECT_EQ(output,
            "hall.ptf saved\nmissing/hall.ptf not saved: no such folder\nrooms not saved: a folder has that name\n"
            "hall.ptf saved\n");
  EXPECT_EQ(game.ReadFile("hall.ptf"),
            WalkGraphText(2, {"0 100 100 0.000000 0", "1 300 100 0.000000 0"}, {}));
  EXPECT_FALSE(game.HasFile("missing"));
  EXPECT_TRUE(std::filesystem::is_directory(game.Path() + "/rooms"));
  EXPECT_TRUE(std::filesystem::is_empty(game.Path() + "/rooms"));
  EXPECT_EQ(Leftovers(), std::vector<std::string>{});
  EXPECT_EQ(game.ReadFile("configs/ptbuilder_graph"), "hall.ptf");
}

// The window closed while a save runs (its close waits behind the Enter that started it): the
// save completes and says so before the editor ends.
TEST_F(PathBuilderFiles, AWindowClosedDuringASaveEndsTheEditorAfterIt) {
  AddVertices({{100, 100}});
  user->Key(SDLK_s, {SDLK_LCTRL}).Key(SDLK_DELETE, {}, 127).Type("closed.ptf");
  user->Then([] {
    ruvtest::PushKey(SDL_KEYDOWN, SDLK_RETURN, 13);
    ruvtest::PushKey(SDL_KEYUP, SDLK_RETURN);
    ruvtest::PushQuit();
  });
  user->Then([] { ADD_FAILURE() << "the editor ran on after the window closed"; });
  EXPECT_EQ(Run(), "exit");
  platform::ForgetQuit();
  EXPECT_EQ(output, "closed.ptf saved\n");
  EXPECT_EQ(game.ReadFile("closed.ptf"), WalkGraphText(1, {"0 100 100 0.000000 0"}, {}));
  EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

// Names are taken without the blanks typed around them, as the animation editor takes them; a
// name that is only a folder is refused and says so.
TEST_F(PathBuilderFiles, TypedNamesLoseTheirOuterBlanksAndAFolderIsNoName) {
  std::filesystem::create_directory(game.Path() + "/out");
  AddVertices({{100, 100}});
  SaveAs("out/walk.ptf ");
  ExpectMessage("out/walk.ptf saved");
  SaveAs("out/ ");
  ExpectMessage("out/ not saved: only a folder, no file name");
  SaveAs("out/");
  ExpectMessage("out/ not saved: only a folder, no file name");
  OpenFile(" out/walk.ptf  ");
  ExpectMessage("out/walk.ptf loaded");
  OpenFile("out/");
  ExpectMessage("out/ not loaded: only a folder, no file name");
  OpenFile("out");
  ExpectMessage("out not loaded: a folder, not a file");
  EXPECT_EQ(Run(), "exit");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(game.Path() + "/out")) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"walk.ptf"});
  EXPECT_EQ(game.ReadFile("out/walk.ptf"), WalkGraphText(1, {"0 100 100 0.000000 0"}, {}));
  EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

// Letters past ASCII typed into a name go into it whole (UTF-8), never as other letters, and
// Backspace takes off the whole of the last one: the graph is saved under the name typed and
// opens again under it.
TEST_F(PathBuilderFiles, LettersPastAsciiNameTheFileAsTyped) {
  AddVertices({{100, 100}});
  user->Key(SDLK_s, {SDLK_LCTRL}).Key(SDLK_DELETE, {}, 127).Type("b\xC3\xA4" "den.ptf\xE2\x82\xAC");
  user->Key(SDLK_BACKSPACE, {}, 8).Key(SDLK_RETURN, {}, 13);
  ExpectMessage("b\xC3\xA4" "den.ptf saved");
  OpenFile("b\xC3\xA4" "den.ptf");
  ExpectMessage("b\xC3\xA4" "den.ptf loaded");
  EXPECT_EQ(Run(), "exit");
  EXPECT_EQ(output, "b\xC3\xA4" "den.ptf saved\nb\xC3\xA4" "den.ptf loaded\n");
  EXPECT_EQ(game.ReadFile("b\xC3\xA4" "den.ptf"), WalkGraphText(1, {"0 100 100 0.000000 0"}, {}));
  EXPECT_EQ(game.ReadFile("configs/ptbuilder_graph"), "b\xC3\xA4" "den.ptf");
}

// Every text stays in its box. A long name typed into the field leaves its label as it was; a
// message about a name too long to save shows its reason, the name shortened in its middle,
// and leaves the state and coordinate texts beside it as they were. Standard output keeps the
// whole message.
TEST_F(PathBuilderFiles, LongNamesAndMessagesStayInTheirBoxes) {
  const std::string name = std::string(300, 'w') + ".ptf";
  const int bottom = 600 - 20;
  std::vector<ruvtest::RGBA> status, label;
  AddVertices({{100, 100}});
  user->Key(SDLK_ESCAPE).MoveMouse(700, 300).Wait(2);
  user->Then([&status, bottom] { status = ruvtest::PixelsOf(GraphAPI::ScreenSurface, 0, bottom, 330, 20); });
  user->Key(SDLK_s, {SDLK_LCTRL}).Key(SDLK_DELETE, {}, 127).Wait();
  user->Then([&label] { label = ruvtest::PixelsOf(GraphAPI::ScreenSurface, 0, 40, 60, 20); });
  user->Type(name).Wait();
  user->Then([&label] { EXPECT_EQ(ruvtest::PixelsOf(GraphAPI::ScreenSurface, 0, 40, 60, 20), label); });
  user->Key(SDLK_RETURN, {}, 13).Wait();
  Expect([&status, &name, bottom](pathbuilderGame& e) {
    const std::string shown = e.GetMessageText()->GetText();
    EXPECT_NE(shown, name + " not saved: the name is too long");
    EXPECT_EQ(shown.substr(0, 4), "wwww");
    EXPECT_NE(shown.find("..."), std::string::npos);
    EXPECT_EQ(shown.substr(shown.size() - 31), "not saved: the name is too long");
    EXPECT_LE(MessageWidth(shown, DefaultFont), e.GetMessageText()->GetBoxWidth() - 2 * ToolMessageLine::kMargin);
    EXPECT_EQ(ruvtest::PixelsOf(GraphAPI::ScreenSurface, 0, bottom, 330, 20), status);
  });
  EXPECT_EQ(Run(), "exit");
  EXPECT_NE(output.find(name + " not saved: the name is too long\n"), std::string::npos);
}

// A name typed fast, each key's press and release in the same frame as the keys around it:
// every press arrives, and the graph is saved under the whole name.
TEST_F(PathBuilderFiles, ANameTypedInOneFrameIsSavedWhole) {
  std::string name;
  for (int i = 0; i < 15; i++) name += "bookkeeper_2000_";
  AddVertices({{100, 100}});
  SaveAs(name + ".ptf");
  EXPECT_EQ(Run(), "exit");
  EXPECT_EQ(output, name + ".ptf saved\n");
  EXPECT_EQ(game.ReadFile(name + ".ptf"), WalkGraphText(1, {"0 100 100 0.000000 0"}, {}));
}

// A background from a picture file, and from an animation description: its first frame. A name
// that gives no picture (no file, no picture in it, not a picture) leaves the background where
// and as it was, and the name from before in the field.
TEST_F(PathBuilderFiles, BackgroundsLoadFromPicturesAndDescriptionsAndFailedOnesChangeNothing) {
  WriteBmp("room.bmp", 64, 48, 10, 200, 30);
  WriteBmp("hall.bmp", 32, 16, 200, 10, 30);
  game.WriteFile("hall.zrv", "<delay>\t1\n<files>\t1\n\t<< a >>\thall.bmp\n<action>\tstand\n\t<f>\t0\tf\t0\t0\n");
  game.WriteFile("empty.zrv", "<delay>\t1\n<files>\t0\n\t<< >>\tnothing.ruv\n<action>\tstand\n");
  game.WriteFile("notes.png", "not a picture");
  Load(SDLK_l, "room.bmp");
  ExpectMessage("room.bmp loaded");
  Expect([](pathbuilderGame& e) {
    EXPECT_EQ(e.GetBackground().GetWidth(), 64);
    EXPECT_EQ(e.GetBackground().GetZ(), -10);
  });
  user->Wait();
  Expect([](pathbuilderGame&) {
    EXPECT_EQ(ruvtest::PixelOf(GraphAPI::ScreenSurface, 5, 30), (ruvtest::RGBA{10, 200, 30, 255}));
  });
  user->Drag({{400, 300}, {420, 300}}, {SDLK_SPACE});
  for (const char* name : {"empty.zrv", "missing.png", "notes.png"}) {
    Load(SDLK_l, name);
    Expect([](pathbuilderGame& e) {
      EXPECT_EQ(e.GetBackground().GetWidth(), 64);
      EXPECT_EQ(e.GetBackground().GetPosX(), 20);
      EXPECT_STREQ(e.GetBackgroundField()->GetText(), "room.bmp");
    });
  }
  Load(SDLK_l, "hall.zrv");
  ExpectMessage("hall.zrv loaded");
  Expect([](pathbuilderGame& e) {
    EXPECT_EQ(e.GetBackground().GetWidth(), 32);
    EXPECT_EQ(e.GetBackground().GetPosX(), 0);
  });
  EXPECT_EQ(Run(), "exit");
  EXPECT_EQ(output,
            "room.bmp loaded\nempty.zrv not loaded: no picture in it\nmissing.png not loaded: no such file\n"
            "notes.png not loaded: not a picture\nhall.zrv loaded\n");
  EXPECT_EQ(game.ReadFile("configs/ptbuilder_background"), "hall.zrv");
}

// Previews: one animation per vertex there is, at its vertex, zoomed by its depth, drawn by its
// y; moved with its vertex and with the pan; gone with its vertex. A vertex made later has
// none. Ctrl+i hides and shows them, the menu's "Close preview" frees them. A description that
// gives no picture leaves the previews there are.
TEST_F(PathBuilderFiles, PreviewsStandOnTheVerticesTheyWereMadeFor) {
  WriteBmp("hero.bmp", 20, 40, 200, 30, 30);
  game.WriteFile("hero.zrv", "<delay>\t1\n<files>\t1\n\t<< a >>\thero.bmp\n<action>\tstand\n\t<f>\t0\tf\t0\t0\n");
  Load(SDLK_k, "hero.zrv");
  ExpectMessage("hero.zrv not loaded: no vertex to stand on");
  AddVertices({{100, 200}, {200, 200}, {300, 400}});
  user->Click(200, 200, SDL_BUTTON_RIGHT);  // slot 1 empty
  Load(SDLK_k, "hero.zrv");
  ExpectMessage("hero.zrv loaded: 2 previews");
  Expect([](pathbuilderGame& e) {
    EXPECT_EQ(e.GetState(), pathbuilderGame::kInitial);
    ASSERT_EQ(e.GetPreviewCount(), 2);
    EXPECT_EQ(e.GetPreview(1), nullptr);
    Animacja* preview = e.GetPreview(2);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetPosX(), 300);
    EXPECT_EQ(preview->GetPosY(), 400);
    EXPECT_EQ(preview->GetZ(), 430);
    EXPECT_TRUE(preview->IsVisible());
    EXPECT_EQ(e.GetPreviewFilter(2)->GetZoomX(), 1.0);
    EXPECT_EQ(e.GetPreviewFilter(2)->GetTarget(), preview);
    EXPECT_EQ(e.GetPreviewGroup().Count(), 2);
  });
  Load(SDLK_k, "villain.zrv");
  ExpectMessage("villain.zrv not loaded: no such file");
  Expect([](pathbuilderGame& e) {
    EXPECT_EQ(e.GetPreviewCount(), 2);
    EXPECT_STREQ(e.GetAnimationField()->GetText(), "hero.zrv");
  });
  user->Key(SDLK_v).Click(500, 100).Click(500, 100, SDL_BUTTON_RIGHT);  // slot 1 again: no preview
  user->Key(SDLK_z).Drag({{500, 100}, {520, 120}}).Drag({{100, 200}, {110, 230}});
  user->Click(300, 400, SDL_BUTTON_RIGHT);  // vertex 2 alone, its depth on the slider
  int knobX = 0, top = 0;
  Expect([&](pathbuilderGame& e) {
    EXPECT_EQ(e.GetPreview(1), nullptr);
    EXPECT_EQ(e.GetPreview(0)->GetPosY(), 230);
    EXPECT_EQ(e.GetPreview(0)->GetZ(), 260);
    top = e.GetBar(0)->GetPosY();
    knobX = e.GetKnob(0)->GetScreenX() + 5;
  });
  user->Then([&] { SDL_WarpMouse(static_cast<Uint16>(knobX), static_cast<Uint16>(top + 127)); })
      .Press(SDL_BUTTON_LEFT);
  user->Then([&] { SDL_WarpMouse(static_cast<Uint16>(knobX), static_cast<Uint16>(top)); })
      .Release(SDL_BUTTON_LEFT);
  Expect([](pathbuilderGame& e) {
    EXPECT_EQ(e.GetVertex(2)->GetZ(), -1.0f);
    EXPECT_DOUBLE_EQ(e.GetPreviewFilter(2)->GetZoomX(), 0.01f);  // depth -1: the smallest zoom
  });
  user->Key(SDLK_i, {SDLK_LCTRL});
  Expect([](pathbuilderGame& e) { EXPECT_FALSE(e.GetPreview(2)->IsVisible()); });
  user->Key(SDLK_i, {SDLK_LCTRL});
  Expect([](pathbuilderGame& e) { EXPECT_TRUE(e.GetPreview(2)->IsVisible()); });
  user->Drag({{600, 500}, {610, 510}}, {SDLK_SPACE});
  Expect([](pathbuilderGame& e) { EXPECT_EQ(e.GetPreview(2)->GetPosX(), 310); });
  user->Key(SDLK_v).Click(110, 240, SDL_BUTTON_RIGHT);  // vertex 0 and its preview go
  Expect([](pathbuilderGame& e) {
    EXPECT_EQ(e.GetPreview(0), nullptr);
    EXPECT_EQ(e.GetPreviewGroup().Count(), 1);
  });
  user->Key(SDLK_ESCAPE, {}, 27).Click(420, 10).Click(420, 55);  // Preview, Close preview
  Expect([](pathbuilderGame& e) {
    EXPECT_EQ(e.GetPreviewCount(), 0);
    EXPECT_EQ(e.GetPreview(2), nullptr);
    EXPECT_FALSE(e.GetMenu()->IsSubmenuOpen("anima"));
  });
  user->Key(SDLK_k, {SDLK_LCTRL}).Key(SDLK_RETURN, {}, 13);  // made again at exit: freed by it
  EXPECT_EQ(Run(), "exit");
  EXPECT_EQ(scene->GetImageCount(), 1);
}

}  // namespace
