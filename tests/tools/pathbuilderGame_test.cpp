// The walk-path editor worked as a user works it: keys and clicks pushed into the real frame
// loop one frame after another, in a game folder of its own (the menu description, the memory
// files), and the walk-graph files it writes compared line for line.
#include "tools/pathbuilderGame.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "PathBuilderKit.h"
#include "engine/xqCanvas.h"
#include "scene/Animacja.h"
#include "scene/xqFilter.h"
#include "scene/xqMenu.h"
#include "support/WalkGraphText.h"
#include "tools/toolFileLoader.h"
#include "tools/xqbuildedptf.h"

namespace {

using ruvtest::WalkGraphText;
using EditorTest = ruvtest::PathBuilderTest;

TEST_F(EditorTest, StartsInTheInitialStateWithEveryWidgetAndRemembersTheFields) {
  game.WriteFile("configs/ptbuilder_graph", "rooms/hall.ptf");
  Expect([](pathbuilderGame& e) {
    ASSERT_NE(e.GetMenu(), nullptr);
    EXPECT_TRUE(e.GetMenu()->IsVisible());
    EXPECT_NE(e.GetMenu()->FindItem("closean"), nullptr);
    EXPECT_TRUE(e.GetGraph()->IsVisible());
    for (toolFileLoader* field : {e.GetBackgroundField(), e.GetGraphField(), e.GetAnimationField()})
      EXPECT_FALSE(field->IsVisible());
    EXPECT_STREQ(e.GetGraphField()->GetText(), "rooms/hall.ptf");
    EXPECT_FALSE(e.GetIdInput()->IsVisible());
    EXPECT_FALSE(e.GetSliderGroup().IsVisible());
    // The slider stands at the right edge; bar 1 holds the byte range 0..255.
    EXPECT_GT(e.GetBar(1)->GetEndX(), 760);
    EXPECT_EQ(e.GetBar(0)->GetEndY() - e.GetBar(0)->GetPosY(), 255);
  });
  ExpectState(pathbuilderGame::kInitial);
  user->MoveMouse(120, 340);
  Expect([](pathbuilderGame& e) { EXPECT_STREQ(e.GetCoordinatesText()->GetText(), "120,340"); });

  EXPECT_EQ(Run(), "exit");
  EXPECT_EQ(scene->GetImageCount(), 1);  // only the user is left on the scene
  EXPECT_EQ(game.ReadFile("configs/ptbuilder_graph"), "rooms/hall.ptf");
  EXPECT_TRUE(game.HasFile("configs/ptbuilder_background"));
  EXPECT_TRUE(game.HasFile("configs/ptbuilder_animation"));
}

// "v", clicks that make a chain of vertices and edges, Esc, right-click removal, Ctrl+S with a
// typed name: the file written.
TEST_F(EditorTest, ClicksChainVerticesAndRightClicksRemoveThem) {
  user->Key(SDLK_v);
  ExpectState(pathbuilderGame::kAddRemove);
  user->Click(100, 100);
  ExpectState(pathbuilderGame::kActiveAdd);
  Expect([](pathbuilderGame& e) { EXPECT_EQ(e.GetActiveIndex(), 0); });
  user->Click(200, 100).Click(200, 200).Click(104, 205).Click(196, 96);  // the last picks vertex 1
  user->MoveMouse(300, 300);
  Expect([](pathbuilderGame& e) {
    EXPECT_EQ(e.GetGraph()->GetGraph().GetCount(), 4);
    EXPECT_EQ(e.GetActiveIndex(), 1);
    EXPECT_GT(e.GetActiveLine().Count(), 0);  // the rubber line to the mouse
  });
  user->Key(SDLK_ESCAPE, {}, 27);
  ExpectState(pathbuilderGame::kAddRemove);
  user->Click(150, 101, SDL_BUTTON_RIGHT);  // no vertex within 20 pixels: the line under it goes
  user->Click(190, 210, SDL_BUTTON_RIGHT);  // vertex 2 and its two lines
  SaveAs("hall.ptf");
  ExpectState(pathbuilderGame::kInitial);
  EXPECT_EQ(Run(), "exit");

  EXPECT_EQ(game.ReadFile("hall.ptf"), WalkGraphText(4,
                                                     {"0 100 100 0.000000 0", "1 200 100 0.000000 0",
                                                      "3 104 205 0.000000 0"},
                                                     {"1 3", "3 1"}));
  EXPECT_EQ(game.ReadFile("configs/ptbuilder_graph"), "hall.ptf");
}

TEST_F(EditorTest, RightClicksOnAnEmptyGraphRemoveNothing) {
  user->Key(SDLK_v).Click(100, 100, SDL_BUTTON_RIGHT).Click(5, 5, SDL_BUTTON_RIGHT);
  ExpectState(pathbuilderGame::kAddRemove);
  SaveAs("empty.ptf");
  EXPECT_EQ(Run(), "exit");
  // An empty graph writes no count at all.
  EXPECT_EQ(game.ReadFile("empty.ptf"), WalkGraphText(0, {}, {}));
}

// Selection in "zooming": a click replaces the selection, a Ctrl click adds to it, and a drag
// moves every selected vertex.
TEST_F(EditorTest, CtrlClicksAddToTheSelectionAndDragsMoveItWhole) {
  AddVertices({{100, 100}, {200, 100}, {300, 100}});
  user->Key(SDLK_z);
  ExpectState(pathbuilderGame::kZooming);
  user->Click(100, 100);
  user->Click(203, 102, SDL_BUTTON_LEFT, {SDLK_LCTRL});
  Expect([](pathbuilderGame& e) { EXPECT_EQ(Selection(e), (std::vector<int>{0, 1})); });
  user->Drag({{300, 100}, {310, 110}});  // without Ctrl: only vertex 2
  user->Drag({{100, 100}, {120, 105}, {140, 110}}, {SDLK_LCTRL});
  Expect([](pathbuilderGame& e) {
    EXPECT_EQ(Selection(e), (std::vector<int>{2, 0}));
    EXPECT_EQ(X(e, 0), 140);
    EXPECT_EQ(Y(e, 0), 110);
    EXPECT_EQ(X(e, 1), 200);
    EXPECT_EQ(X(e, 2), 350);
    EXPECT_EQ(Y(e, 2), 120);
    EXPECT_EQ(e.GetState(), pathbuilderGame::kZooming);
  });
  EXPECT_EQ(Run(), "exit");
}

// A range rectangle selects the vertices inside it whichever way it is dragged, lowest on the
// screen first; released over no vertex, the editor returns to "zooming".
TEST_F(EditorTest, RangeRectanglesSelectTheSameVerticesFromEitherSide) {
  AddVertices({{100, 100}, {150, 300}, {200, 200}, {500, 500}});
  user->Key(SDLK_z);
  user->Drag({{50, 50}, {150, 200}, {250, 350}});
  ExpectState(pathbuilderGame::kSetVertex);
  Expect([](pathbuilderGame& e) {
    EXPECT_EQ(Selection(e), (std::vector<int>{1, 2, 0}));
    EXPECT_TRUE(e.GetSliderGroup().IsVisible());
  });
  user->Key(SDLK_z).Drag({{250, 350}, {100, 100}, {50, 50}});
  Expect([](pathbuilderGame& e) { EXPECT_EQ(Selection(e), (std::vector<int>{1, 2, 0})); });
  user->Key(SDLK_z).Drag({{600, 50}, {700, 100}});
  Expect([](pathbuilderGame& e) {
    EXPECT_EQ(e.GetState(), pathbuilderGame::kZooming);
    EXPECT_TRUE(e.GetSelection().empty());
    EXPECT_EQ(e.GetRectSide(0).Count(), 0);
  });
  EXPECT_EQ(Run(), "exit");
}

// The depth slider: knob 1 dragged to the top gives every selected vertex depth -1; knob 2
// dragged to 254 with Shift spreads the depths from knob 1's over the selection. The arrow keys
// move the picked knob.
TEST_F(EditorTest, SliderSetsDepthsAndShiftSpreadsThem) {
  AddVertices({{100, 400}, {110, 300}, {120, 200}, {130, 100}});
  user->Key(SDLK_z).Key(SDLK_UP).Drag({{50, 50}, {200, 450}});
  ExpectState(pathbuilderGame::kSetVertex);
  user->Key(SDLK_UP);  // no knob picked yet: nothing
  Expect([](pathbuilderGame& e) {
    EXPECT_EQ(e.GetVertex(0)->GetZ(), 0.0f);
    EXPECT_EQ(Selection(e), (std::vector<int>{0, 1, 2, 3}));
  });
  int knob1X = 0, knob2X = 0, top = 0;
  Expect([&](pathbuilderGame& e) {
    top = e.GetBar(0)->GetPosY();
    knob1X = e.GetKnob(0)->GetScreenX() + e.GetKnob(0)->GetWidth() / 2;
    knob2X = e.GetKnob(1)->GetScreenX() + e.GetKnob(1)->GetWidth() / 2;
    EXPECT_EQ(e.GetKnob(0)->GetPosY(), top + 127);
  });
  user->Then([&] { SDL_WarpMouse(static_cast<Uint16>(knob1X), static_cast<Uint16>(top + 127)); });
  user->Press(SDL_BUTTON_LEFT);
  ExpectState(pathbuilderGame::kSlider);
  user->Then([&] { SDL_WarpMouse(static_cast<Uint16>(knob1X), static_cast<Uint16>(top - 20)); });
  user->Release(SDL_BUTTON_LEFT);
  Expect([](pathbuilderGame& e) {
    EXPECT_EQ(e.GetState(), pathbuilderGame::kSetVertex);
    for (int i = 0; i < 4; i++) EXPECT_EQ(e.GetVertex(i)->GetZ(), -1.0f);
    EXPECT_STREQ(e.GetSliderLabel(0)->GetText(), "0");
  });
  user->Then([&] { SDL_WarpMouse(static_cast<Uint16>(knob2X), static_cast<Uint16>(top)); });
  user->Press(SDL_BUTTON_LEFT, {SDLK_LSHIFT});
  user->Then([&] { SDL_WarpMouse(static_cast<Uint16>(knob2X), static_cast<Uint16>(top + 254)); });
  user->Release(SDL_BUTTON_LEFT).ReleaseKeys();
  Expect([](pathbuilderGame& e) {
    EXPECT_STREQ(e.GetSliderLabel(1)->GetText(), "254");
    const int bytes[4] = {0, 63, 127, 190};
    for (int i = 0; i < 4; i++) EXPECT_EQ(e.GetVertex(i)->GetZ(), xqbuildedptf::ByteToZ(bytes[i])) << i;
  });
  user->Key(SDLK_DOWN);  // knob 2 one down (kept on the bar), every vertex its depth
  Expect([](pathbuilderGame& e) {
    EXPECT_STREQ(e.GetSliderLabel(1)->GetText(), "255");
    EXPECT_EQ(e.GetVertex(0)->GetZ(), 1.0f);
  });
  user->Key(SDLK_LEFT);
  Expect([](pathbuilderGame& e) { EXPECT_STREQ(e.GetSliderLabel(1)->GetText(), "245"); });
  SaveAs("depths.ptf");
  EXPECT_EQ(Run(), "exit");
  EXPECT_EQ(game.ReadFile("depths.ptf"),
            WalkGraphText(4, {"0 100 400 0.929134 0", "1 110 300 0.929134 0", "2 120 200 0.929134 0",
                              "3 130 100 0.929134 0"},
                          {}));
}

// Region ids: "p" shows the labels; a click on a vertex opens the id input on it, holding the
// id; Enter takes the number typed, Esc leaves the id as it was.
TEST_F(EditorTest, RegionIdsAreTypedIntoTheIdInput) {
  AddVertices({{100, 100}, {300, 100}});
  user->Key(SDLK_p);
  ExpectState(pathbuilderGame::kSetIdPath);
  Expect([](pathbuilderGame& e) { EXPECT_TRUE(e.GetGraph()->AreLabelsShown()); });
  user->Click(102, 99);
  ExpectState(pathbuilderGame::kWriteIdPath);
  Expect([](pathbuilderGame& e) {
    EXPECT_TRUE(e.GetIdInput()->IsVisible());
    EXPECT_TRUE(e.IsActiveText(e.GetIdInput()));
    EXPECT_STREQ(e.GetIdInput()->GetText(), "0");
    EXPECT_EQ(e.GetIdInput()->GetPosX(), 100);
  });
  user->Key(SDLK_BACKSPACE, {}, 8).Type("12x").Key(SDLK_RETURN, {}, 13);
  ExpectState(pathbuilderGame::kSetIdPath);
  user->Click(300, 100).Type("7").Key(SDLK_ESCAPE, {}, 27);
  ExpectState(pathbuilderGame::kSetIdPath);
  Expect([](pathbuilderGame& e) {
    EXPECT_FALSE(e.GetIdInput()->IsVisible());
    EXPECT_STREQ(static_cast<pathfpoint*>(e.GetGraph()->GetVertexPoints().At(0))->GetLabel(), "12");
  });
  // The field opens holding the id: digits typed go after it, Delete empties it first.
  user->Click(102, 99).Type("5").Key(SDLK_RETURN, {}, 13);
  user->Click(300, 100).Key(SDLK_DELETE, {}, 127).Type("3").Key(SDLK_RETURN, {}, 13);
  SaveAs("regions.ptf");
  EXPECT_EQ(Run(), "exit");
  EXPECT_EQ(game.ReadFile("regions.ptf"),
            WalkGraphText(2, {"0 100 100 0.000000 125", "1 300 100 0.000000 3"}, {}));
}

// Space and a drag pan everything; the file is written and read with the background back at
// (0, 0).
TEST_F(EditorTest, PanningMovesEverythingAndFilesStayRelativeToTheBackground) {
  game.WriteFile("two.ptf", WalkGraphText(3, {"0 10 20 0.000000 3", "2 40 50 -0.500000 0"}, {"0 2", "2 0"}));
  user->Key(SDLK_v).Click(100, 100);
  user->Drag({{400, 300}, {420, 310}, {450, 330}}, {SDLK_SPACE});
  Expect([](pathbuilderGame& e) {
    EXPECT_EQ(e.GetState(), pathbuilderGame::kActiveAdd);  // back where the pan began
    EXPECT_EQ(X(e, 0), 150);
    EXPECT_EQ(Y(e, 0), 130);
    EXPECT_EQ(e.GetBackground().GetPosX(), 50);
  });
  user->Click(250, 130);  // joined to vertex 0
  SaveAs("panned.ptf");
  Expect([](pathbuilderGame& e) {
    EXPECT_EQ(e.GetBackground().GetPosX(), 0);
    EXPECT_EQ(X(e, 0), 100);
  });
  user->Key(SDLK_z).Click(100, 100);  // a selection, to be emptied by the load
  user->Drag({{400, 300}, {430, 310}}, {SDLK_SPACE});
  OpenFile("two.ptf");
  Expect([](pathbuilderGame& e) {
    EXPECT_EQ(e.GetBackground().GetPosX(), 0);
    EXPECT_EQ(X(e, 2), 40);
    EXPECT_TRUE(e.GetSelection().empty());
    EXPECT_EQ(e.GetActiveIndex(), -1);
    EXPECT_EQ(e.GetGraph()->GetEdgeLines().Count(), 1);
  });
  EXPECT_EQ(Run(), "exit");
  EXPECT_EQ(game.ReadFile("panned.ptf"),
            WalkGraphText(2, {"0 100 100 0.000000 0", "1 200 100 0.000000 0"}, {"0 1", "1 0"}));
}

// What the editor shows and holds, in one text: states, menu, previews, fields, id input,
// slider, markers, the selection and every vertex.
std::string Signature(pathbuilderGame& e) {
  std::ostringstream out;
  out << "state " << e.GetState() << " before " << e.GetPreviousState() << " menu " << e.GetMenu()->IsVisible()
      << " previews " << e.GetPreviewGroup().IsVisible() << " background " << e.GetBackground().GetPosX() << ","
      << e.GetBackground().GetPosY() << " field " << e.GetGraphField()->IsVisible() << " [" << e.GetGraphField()->GetText()
      << "] id " << e.GetIdInput()->IsVisible() << " [" << (e.GetIdInput()->GetText() ? e.GetIdInput()->GetText() : "")
      << "] typing " << e.IsActiveText(e.GetIdInput()) << e.IsActiveText(e.GetGraphField()->GetField()) << " slider "
      << e.GetSliderGroup().IsVisible() << " knobs " << e.GetKnob(0)->GetPosY() << "," << e.GetKnob(1)->GetPosY()
      << " markers " << e.GetMarkers().Count() << " active " << e.GetActiveIndex() << "\nselection";
  for (xqpathVertex* v : e.GetSelection()) out << " " << v->GetIndex();
  for (int i = 0; i < e.GetGraph()->GetGraph().GetCount(); i++)
    if (xqpathVertex* v = e.GetVertex(i))
      out << "\n" << i << ": " << v->GetX() << "," << v->GetY() << " z " << v->GetZ() << " region " << v->GetRegion();
  return out.str();
}

// Every command runs once per press, however long its key is held: a session whose command
// key is held long enough for fifteen repeats (a toggle that ran for each repeat too would
// end where it began, not where one press leaves it) leaves the editor as one press does, and the
// graph it saves, and what it says, are the same byte for byte.
TEST_F(EditorTest, EveryCommandRunsOncePerPressHowLongItsKeyIsHeld) {
  struct Command {
    const char* what;
    std::function<void(ruvtest::FrameScript&)> before;
    SDLKey key;
    SDLKey modifier;  // held with it; SDLK_UNKNOWN for none
    Uint16 typed;
  };
  auto none = [](ruvtest::FrameScript&) {};
  auto idField = [](ruvtest::FrameScript& s) { s.Key(SDLK_p).Click(100, 100).Key(SDLK_BACKSPACE, {}, 8).Type("7"); };
  const Command commands[] = {
      {"v begins adding", none, SDLK_v, SDLK_UNKNOWN, 'v'},
      {"z begins depths", none, SDLK_z, SDLK_UNKNOWN, 'z'},
      {"p begins region ids", none, SDLK_p, SDLK_UNKNOWN, 'p'},
      {"Esc ends a chain", [](ruvtest::FrameScript& s) { s.Click(100, 100); }, SDLK_ESCAPE, SDLK_UNKNOWN, 27},
      {"Esc gives the old id back", idField, SDLK_ESCAPE, SDLK_UNKNOWN, 27},
      {"Enter keeps the id", idField, SDLK_RETURN, SDLK_UNKNOWN, 13},
      {"Ctrl+H hides the menu", none, SDLK_h, SDLK_LCTRL, 0},
      {"Ctrl+I hides the previews", none, SDLK_i, SDLK_LCTRL, 0},
      {"Ctrl+P puts the background back", [](ruvtest::FrameScript& s) { s.Drag({{400, 300}, {420, 310}}, {SDLK_SPACE}); },
       SDLK_p, SDLK_LCTRL, 0},
      {"Ctrl+O opens the graph field", none, SDLK_o, SDLK_LCTRL, 0},
  };
  for (const Command& command : commands) {
    std::string seen[2], files[2], said[2];
    for (int held = 0; held < 2; held++) {
      Restart();
      AddVertices({{100, 100}, {200, 100}});
      command.before(*user);
      const bool alone = command.modifier == SDLK_UNKNOWN;
      if (held && alone)
        user->HoldKey(command.key, 15, {}, command.typed);
      else if (held)
        user->HoldKey(command.key, 15, {command.modifier}, command.typed);
      else if (alone)
        user->Key(command.key, {}, command.typed);
      else
        user->Key(command.key, {command.modifier}, command.typed);
      user->Wait();
      Expect([&seen, held](pathbuilderGame& e) { seen[held] = Signature(e); });
      user->Key(SDLK_ESCAPE, {}, 27);
      SaveAs("held.ptf");
      EXPECT_EQ(Run(), "exit");
      files[held] = game.ReadFile("held.ptf");
      said[held] = output;
      game.RemoveFile("held.ptf");
      game.RemoveFile(pathbuilderGame::GraphMemoryFile);
    }
    EXPECT_EQ(seen[1], seen[0]) << command.what;
    EXPECT_EQ(files[1], files[0]) << command.what;
    EXPECT_EQ(said[1], said[0]) << command.what;
  }
}

// A held arrow moves the slider's knob on, a step for each repeat.
TEST_F(EditorTest, AHeldArrowMovesTheKnobOn) {
  AddVertices({{100, 100}});
  int knobY = 0;
  user->Key(SDLK_z).Click(100, 100, SDL_BUTTON_RIGHT);  // "set vertex"
  Expect([&knobY](pathbuilderGame& e) {
    knobY = e.GetKnob(0)->GetPosY();
    SDL_WarpMouse(static_cast<Uint16>(e.GetKnob(0)->GetScreenX() + 5), static_cast<Uint16>(knobY));
  });
  user->Press(SDL_BUTTON_LEFT).Release(SDL_BUTTON_LEFT);  // knob 1 picked
  user->HoldKey(SDLK_DOWN, 4).HoldKey(SDLK_RIGHT, 2);
  Expect([&knobY](pathbuilderGame& e) {
    EXPECT_EQ(e.GetState(), pathbuilderGame::kSetVertex);
    EXPECT_EQ(e.GetKnob(0)->GetPosY(), knobY + 5 + 30);
  });
  EXPECT_EQ(Run(), "exit");
}

// A key counts as held from its press to its release: the presses that key repeat sends while
// Space is held, some of them still waiting behind the click, leave the click a pan.
TEST_F(EditorTest, SpaceHeldLongEnoughToRepeatStillPans) {
  AddVertices({{100, 100}, {200, 150}});
  user->KeyDown(SDLK_SPACE).Repeat(SDLK_SPACE).MoveMouse(300, 200).PressRepeating(SDL_BUTTON_LEFT, SDLK_SPACE);
  user->MoveMouse(330, 220).Repeat(SDLK_SPACE).MoveMouse(350, 230).Release(SDL_BUTTON_LEFT).Repeat(SDLK_SPACE);
  user->KeyUp(SDLK_SPACE);
  Expect([](pathbuilderGame& e) {
    EXPECT_EQ(e.GetState(), pathbuilderGame::kAddRemove);
    EXPECT_EQ(e.GetGraph()->GetGraph().GetCount(), 2);  // no vertex at (300, 200)
    EXPECT_EQ(X(e, 0), 150);
    EXPECT_EQ(Y(e, 1), 180);
    EXPECT_EQ(e.GetBackground().GetPosX(), 50);
  });
  SaveAs("held.ptf");
  EXPECT_EQ(Run(), "exit");
  EXPECT_EQ(game.ReadFile("held.ptf"),
            WalkGraphText(2, {"0 100 100 0.000000 0", "1 200 150 0.000000 0"}, {}));
}

// The readout counts from the background where it is after each step of a pan, and Ctrl+P
// brings the background back and says so.
TEST_F(EditorTest, TheCoordinatesFollowAPanAndCtrlPSaysWhatItDid) {
  user->Drag({{400, 300}, {420, 310}}, {SDLK_SPACE});
  Expect([](pathbuilderGame& e) { EXPECT_STREQ(e.GetCoordinatesText()->GetText(), "400,300"); });
  user->Key(SDLK_p, {SDLK_LCTRL});
  Expect([](pathbuilderGame& e) {
    EXPECT_EQ(e.GetBackground().GetPosX(), 0);
    EXPECT_STREQ(e.GetCoordinatesText()->GetText(), "420,310");
  });
  ExpectMessage("back to the start: the background at 0,0");
  EXPECT_EQ(Run(), "exit");
}

TEST_F(EditorTest, RemovingAVertexDropsItFromTheSelection) {
  AddVertices({{100, 100}, {200, 100}});
  user->Key(SDLK_z).Click(100, 100).Click(200, 100, SDL_BUTTON_LEFT, {SDLK_LCTRL});
  user->Key(SDLK_v).Click(98, 101, SDL_BUTTON_RIGHT);
  Expect([](pathbuilderGame& e) {
    EXPECT_EQ(e.GetVertex(0), nullptr);
    EXPECT_EQ(Selection(e), (std::vector<int>{1}));
  });
  user->Key(SDLK_v).Click(200, 100, SDL_BUTTON_RIGHT);
  Expect([](pathbuilderGame& e) { EXPECT_TRUE(e.GetSelection().empty()); });
  EXPECT_EQ(Run(), "exit");
}

// Ctrl+h shows or hides the menu exactly once in "zooming", "moving vertex", "set vertex" and
// "suwaking".
TEST_F(EditorTest, CtrlHTogglesTheMenuOnceInEveryState) {
  AddVertices({{100, 100}});
  int knobX = 0, knobY = 0;
  auto toggled = [this](int state, bool visible) {
    ExpectState(state);
    user->Key(SDLK_h, {SDLK_LCTRL});
    Expect([visible](pathbuilderGame& e) { EXPECT_EQ(e.GetMenu()->IsVisible(), visible ? 1 : 0); });
  };
  user->Key(SDLK_z);
  toggled(pathbuilderGame::kZooming, false);
  user->MoveMouse(100, 100).Press(SDL_BUTTON_LEFT);
  toggled(pathbuilderGame::kMovingVertex, true);
  user->Release(SDL_BUTTON_LEFT).Drag({{50, 50}, {150, 150}});
  toggled(pathbuilderGame::kSetVertex, false);
  Expect([&](pathbuilderGame& e) {
    knobX = e.GetKnob(0)->GetScreenX() + 5;
    knobY = e.GetKnob(0)->GetPosY();
  });
  user->Then([&] { SDL_WarpMouse(static_cast<Uint16>(knobX), static_cast<Uint16>(knobY)); }).Press(SDL_BUTTON_LEFT);
  toggled(pathbuilderGame::kSlider, true);
  user->Release(SDL_BUTTON_LEFT);
  EXPECT_EQ(Run(), "exit");
}

// The menu: "File" opens its submenu, "Save graph..." opens the graph field; Esc gives the old
// text back and writes nothing; a click beside the menu closes it; "Exit" ends the editor.
TEST_F(EditorTest, MenuItemsOpenFieldsAndExitEndsTheEditor) {
  game.WriteFile("configs/ptbuilder_graph", "old.ptf");
  user->Click(40, 10);
  Expect([](pathbuilderGame& e) { EXPECT_TRUE(e.GetMenu()->IsSubmenuOpen("game")); });
  user->Click(40, 55);  // the second item below "File"
  ExpectState(pathbuilderGame::kSavePath);
  Expect([](pathbuilderGame& e) {
    EXPECT_TRUE(e.GetGraphField()->IsVisible());
    EXPECT_TRUE(e.IsActiveText(e.GetGraphField()->GetField()));
    EXPECT_FALSE(e.GetMenu()->IsSubmenuOpen("game"));
  });
  user->Type("new.ptf").Key(SDLK_ESCAPE, {}, 27);
  ExpectState(pathbuilderGame::kInitial);
  Expect([](pathbuilderGame& e) {
    EXPECT_STREQ(e.GetGraphField()->GetText(), "old.ptf");
    EXPECT_FALSE(e.GetGraphField()->IsVisible());
  });
  user->Click(140, 10);  // "Vertices"
  ExpectState(pathbuilderGame::kAddRemove);
  user->Key(SDLK_ESCAPE, {}, 27).Click(40, 10).Click(400, 400);
  Expect([](pathbuilderGame& e) { EXPECT_FALSE(e.GetMenu()->IsSubmenuOpen("game")); });
  user->Click(40, 10).Click(40, 10 + 22 * 5);  // "Exit"
  user->Then([] { ADD_FAILURE() << "the editor went on after Exit"; });
  EXPECT_EQ(Run(), "exit");
  EXPECT_FALSE(game.HasFile("new.ptf"));
  EXPECT_FALSE(game.HasFile("old.ptf"));
  EXPECT_EQ(game.ReadFile("configs/ptbuilder_graph"), "old.ptf");
}

// Hovering about two close vertices marks each once; a long drag of the range rectangle keeps
// only the rectangle of the moment, however many frames it takes.
TEST_F(EditorTest, HoversAndLongDragsLeaveNoTrails) {
  AddVertices({{200, 200}, {212, 200}});
  user->Key(SDLK_v);
  for (int i = 0; i < 20; i++) user->MoveMouse(i % 2 == 0 ? 199 - i % 3 : 213 + i % 3, 201);
  Expect([](pathbuilderGame& e) { EXPECT_EQ(e.GetMarkers().Count(), 2); });
  user->MoveMouse(400, 400);
  Expect([](pathbuilderGame& e) { EXPECT_EQ(e.GetMarkers().Count(), 0); });
  user->Key(SDLK_z).MoveMouse(10, 10).Press(SDL_BUTTON_LEFT);
  for (int i = 1; i <= 200; i++) user->MoveMouse(10 + i * 780 / 200, 10 + i * 560 / 200);
  Expect([](pathbuilderGame& e) {
    EXPECT_EQ(e.GetState(), pathbuilderGame::kMovingRect);
    EXPECT_EQ(e.GetRectSide(0).Count(), 780);
    EXPECT_EQ(e.GetRectSide(1).Count(), 560);
    EXPECT_EQ(e.GetMarkers().Count(), 2);
  });
  user->Release(SDL_BUTTON_LEFT);
  ExpectState(pathbuilderGame::kSetVertex);
  EXPECT_EQ(Run(), "exit");
}

// Without its menu description the editor has an empty menu; the keys do everything.
TEST_F(EditorTest, WithoutItsMenuFileTheKeysStillWork) {
  game.RemoveFile("configs/progs/ptbuilder.db");
  ExpectMessage("no menu: configs/progs/ptbuilder.db: no such file; the keys still work");
  user->Click(40, 10).Click(40, 55);
  ExpectState(pathbuilderGame::kInitial);
  user->Key(SDLK_v).Click(40, 10).Click(100, 10);
  SaveAs("menuless.ptf");
  EXPECT_EQ(Run(), "exit");
  EXPECT_EQ(game.ReadFile("menuless.ptf"),
            WalkGraphText(2, {"0 40 10 0.000000 0", "1 100 10 0.000000 0"}, {"0 1", "1 0"}));
  EXPECT_EQ(output.substr(0, output.find('\n')), "no menu: configs/progs/ptbuilder.db: no such file; the keys still work");
  // A description that names no item says so too.
  game.WriteFile("configs/progs/ptbuilder.db", "<menu>\n</menu>\n");
  Restart();
  ExpectMessage("no menu: configs/progs/ptbuilder.db: no item in it; the keys still work");
  EXPECT_EQ(Run(), "exit");
}

// A vertex removed under the pointer takes its hover marker with it at once, before the pointer
// moves again.
TEST_F(EditorTest, ARemovedVertexTakesItsHoverMarkerAlong) {
  AddVertices({{200, 200}, {300, 200}});
  user->Key(SDLK_v).MoveMouse(201, 201);
  Expect([](pathbuilderGame& e) { EXPECT_EQ(e.GetMarkers().Count(), 1); });
  user->Press(SDL_BUTTON_RIGHT).Release(SDL_BUTTON_RIGHT);
  Expect([](pathbuilderGame& e) {
    EXPECT_EQ(e.GetVertex(0), nullptr);
    EXPECT_EQ(e.GetMarkers().Count(), 0);
  });
  EXPECT_EQ(Run(), "exit");
}

// "zooming" shows the slider at the depths there are: the graph's lowest and highest without a
// selection, the first and the last selected vertex's with one.
TEST_F(EditorTest, TheZoomingSliderShowsTheDepthsThereAre) {
  game.WriteFile("deep.ptf", WalkGraphText(3, {"0 100 100 -0.503937 0", "1 200 100 0.496063 0", "2 300 100 0.000000 0"}, {}));
  user->Key(SDLK_z);
  Expect([](pathbuilderGame& e) {  // no vertex: depth 0
    EXPECT_STREQ(e.GetSliderLabel(0)->GetText(), "127");
    EXPECT_STREQ(e.GetSliderLabel(1)->GetText(), "127");
  });
  OpenFile("deep.ptf");
  user->Key(SDLK_z);
  Expect([](pathbuilderGame& e) {
    EXPECT_STREQ(e.GetSliderLabel(0)->GetText(), "63");
    EXPECT_STREQ(e.GetSliderLabel(1)->GetText(), "190");
  });
  user->Click(300, 100).Click(100, 100, SDL_BUTTON_LEFT, {SDLK_LCTRL});  // back in "zooming"
  Expect([](pathbuilderGame& e) {
    EXPECT_EQ(e.GetState(), pathbuilderGame::kZooming);
    EXPECT_STREQ(e.GetSliderLabel(0)->GetText(), "127");
    EXPECT_STREQ(e.GetSliderLabel(1)->GetText(), "63");
  });
  EXPECT_EQ(Run(), "exit");
}

// A pointer move, a hover, the rubber line, a vertex's drag and a range rectangle are drawn
// again only where they changed, and what the frames show then is what a whole redraw of the
// same moment shows, pixel for pixel.
class EditorRedrawTest : public EditorTest {
 protected:
  static std::vector<Uint32> ScreenPixels() {
    SDL_Surface* screen = GraphAPI::ScreenSurface;
    std::vector<Uint32> pixels;
    for (int y = 0; y < screen->h; y++)
      for (int x = 0; x < screen->w; x++) pixels.push_back(GraphAPI::GetSurfacePixel(screen, x, y));
    return pixels;
  }
  // After the last step has been handled and drawn: it was drawn in parts, and the screen is
  // what the next frame, drawn whole, shows.
  void ExpectScreenAsWhole(const char* what) {
    auto shot = std::make_shared<std::vector<Uint32>>();
    SceneManager* drawing = scene.get();
    user->Wait();
    user->Then([drawing, shot, what] {
      EXPECT_GT(drawing->GetLastPartCount(), 0) << what;
      *shot = ScreenPixels();
      SceneManager::PartialRedraws = false;
      SceneManager::RequestRedraw();
    });
    user->Then([shot, what] {
      SceneManager::PartialRedraws = true;
      const std::vector<Uint32> whole = ScreenPixels();
      int differing = 0;
      for (size_t i = 0; i < whole.size(); i++) differing += whole[i] != (*shot)[i];
      EXPECT_EQ(differing, 0) << what;
    });
  }
};

TEST_F(EditorRedrawTest, MovesAndDragsDrawOnlyWhatChangedAndShowWhatAWholeRedrawShows) {
  // A grid of 8 x 6 vertices, each joined to its right, lower and lower right neighbours. The
  // system pointer off: without a window SDL draws it into the screen itself.
  Expect([](pathbuilderGame& e) {
    SDL_ShowCursor(SDL_DISABLE);
    xqbuildedptf* graph = e.GetGraph();
    for (int i = 0; i < 8; i++)
      for (int j = 0; j < 6; j++) graph->AddVertexAt(100 + 80 * i, 100 + 70 * j, 0);
    for (int i = 0; i < 8; i++)
      for (int j = 0; j < 6; j++) {
        if (i + 1 < 8) graph->Connect(i * 6 + j, (i + 1) * 6 + j);
        if (j + 1 < 6) graph->Connect(i * 6 + j, i * 6 + j + 1);
        if (i + 1 < 8 && j + 1 < 6) graph->Connect(i * 6 + j, (i + 1) * 6 + j + 1);
      }
    graph->SetVertexZ(9, 0.7f);
    graph->Rebuild();
  });
  user->MoveMouse(333, 222);
  ExpectScreenAsWhole("a move in initial");
  user->Key(SDLK_v).MoveMouse(181, 171);  // onto vertex 7
  ExpectScreenAsWhole("a hover");
  user->MoveMouse(150, 140);
  ExpectScreenAsWhole("the hover's end");
  user->Press(SDL_BUTTON_LEFT).Release(SDL_BUTTON_LEFT).MoveMouse(420, 330);
  ExpectScreenAsWhole("the rubber line");
  user->Key(SDLK_ESCAPE, {}, 27).Key(SDLK_ESCAPE, {}, 27).Key(SDLK_z).MoveMouse(260, 240).Press(SDL_BUTTON_LEFT);
  ExpectState(pathbuilderGame::kMovingVertex);
  for (const auto& p : std::vector<std::pair<int, int>>{{270, 236}, {330, 300}, {90, 390}}) {
    user->MoveMouse(p.first, p.second);
    ExpectScreenAsWhole("a drag step");
  }
  user->Release(SDL_BUTTON_LEFT).MoveMouse(700, 560).Press(SDL_BUTTON_LEFT).MoveMouse(520, 420);
  ExpectScreenAsWhole("a range rectangle");
  user->Release(SDL_BUTTON_LEFT);
  Expect([](pathbuilderGame& e) {
    EXPECT_EQ(e.GetState(), pathbuilderGame::kSetVertex);
    EXPECT_EQ(X(e, 14), 90);  // the dragged vertex, where the drag left it
    EXPECT_EQ(Y(e, 14), 390);
  });
  EXPECT_EQ(Run(), "exit");
}

}  // namespace
