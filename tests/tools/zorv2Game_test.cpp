// The animation editor's windows, states and commands, driven through its keys and mouse in
// the real frame loop: the status lines, the value dialog, the drags and the state they leave,
// the lists' commands, sound names, and the preview's key.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "EditorKit.h"
#include "tools/ActionManager.h"
#include "engine/xqCanvas.h"
#include "scene/MotionPoint.h"

namespace {

using ruvtest::RGBA;
using Editor = ruvtest::EditorTest;
using ruvtest::FrameScript;

TEST_F(Editor, TabCyclesTheWindowsAndTheLinesTellStateWindowAndMouse) {
  script->Then([this] {
    EXPECT_EQ(StateLine(), "state: initial");
    EXPECT_EQ(TextOf(editor->GetActiveWindowLine()), "active window: images");
    EXPECT_TRUE(editor->GetImagesList()->IsRootHeadSelected());
  });
  script->Key(SDLK_TAB);
  script->Then([this] { EXPECT_EQ(TextOf(editor->GetActiveWindowLine()), "active window: animation"); });
  script->Key(SDLK_TAB);
  script->Then([this] { EXPECT_EQ(TextOf(editor->GetActiveWindowLine()), "active window: draw"); });
  script->Key(SDLK_TAB);
  script->Then([this] { EXPECT_EQ(TextOf(editor->GetActiveWindowLine()), "active window: images"); });
  script->MoveMouse(123, 45).Wait();
  script->Then([this] { EXPECT_EQ(TextOf(editor->GetMousePositionLine()), "mouse pos: 123 45"); });
  // A click on a list activates its window; one in the draw window the draw window.
  script->Click(100, 285);  // the animation list's root line
  script->Then([this] { EXPECT_EQ(editor->GetActiveWindow(), zorv2Game::kAnimationWindow); });
  script->Click(500, 300);
  script->Then([this] { EXPECT_EQ(editor->GetActiveWindow(), zorv2Game::kDrawWindow); });
  script->Click(100, 400);  // inside a list but on no line: not taken
  script->Then([this] { EXPECT_EQ(editor->GetActiveWindow(), zorv2Game::kDrawWindow); });
  script->Click(100, 9);
  script->Then([this] { EXPECT_EQ(editor->GetActiveWindow(), zorv2Game::kImagesWindow); });
  Run();
}

TEST_F(Editor, TheValueDialogClampsTheDelayAndTheMove) {
  ShowPicture(4, 4);
  script->Key(SDLK_d, {SDLK_LCTRL});
  script->Then([this] {
    EXPECT_EQ(editor->GetState(), zorv2Game::kSetDelay);
    EXPECT_EQ(StateLine(), "state: set delay");
    EXPECT_TRUE(editor->GetValueDialog().IsVisible());
    EXPECT_EQ(TextOf(editor->GetValueField()), "1");  // the delay a save writes, never set yet
    EXPECT_TRUE(editor->IsActiveText(editor->GetValueField()));
  });
  script->Type("9").Key(SDLK_ESCAPE);  // Esc: nothing taken
  script->Then([this] {
    EXPECT_EQ(editor->GetState(), zorv2Game::kInitial);
    EXPECT_FALSE(editor->GetValueDialog().IsVisible());
    EXPECT_EQ(editor->GetFrameDelay(), 0);
  });
  SetValue(SDLK_d, "abc");
  script->Then([this] { EXPECT_EQ(editor->GetFrameDelay(), 1); });
  SetValue(SDLK_m, "-5000");
  script->Then([this] {
    EXPECT_EQ(editor->GetMoveAmount(), -1000);
    ExpectShownAt(0, 300 - 1000, 0);
    EXPECT_FALSE(editor->GetValueDialog().IsVisible());
    EXPECT_TRUE(editor->IsActiveText(editor->GetValueField()));  // it stays the active field
  });
  SetValue(SDLK_m, "25", {SDLK_LSHIFT});  // Shift+Enter: downward
  script->Then([this] {
    EXPECT_EQ(editor->GetMoveAmount(), 25);
    ExpectShownAt(0, -700, 25);
  });
  Run();
}

TEST_F(Editor, DragsMoveTheFramesTheChosenPictureOrTheBackground) {
  ShowPicture(10, 20);
  script->MoveMouse(305, 5).Press(SDL_BUTTON_LEFT).MoveMouse(325, 15);
  script->Then([this] {
    EXPECT_EQ(editor->GetState(), zorv2Game::kMoveAll);
    EXPECT_EQ(editor->GetActiveWindow(), zorv2Game::kDrawWindow);
  });
  script->Release(SDL_BUTTON_LEFT);
  script->Then([this] {
    ExpectShownAt(0, 320, 10);
    EXPECT_EQ(editor->GetState(), zorv2Game::kInitial);
    EXPECT_EQ(StateLine(), "state: initial");  // the line follows the state back
  });
  // 'm' held: the picture under the mouse moves, until 'm' is let go.
  script->KeyDown(SDLK_m).MoveMouse(322, 12).Press(SDL_BUTTON_LEFT).MoveMouse(342, 17);
  script->Release(SDL_BUTTON_LEFT);
  script->Then([this] {
    EXPECT_EQ(editor->GetState(), zorv2Game::kMoveChosen);
    ExpectShownAt(0, 340, 15);
  });
  script->Key(SDLK_LEFT);  // the arrows move the chosen picture
  script->KeyUp(SDLK_m);
  script->Then([this] {
    EXPECT_EQ(editor->GetState(), zorv2Game::kInitial);
    ExpectShownAt(0, 339, 15);
  });
  // Space held: the background and its companion.
  script->Drag({{500, 300}, {530, 320}}, {SDLK_SPACE});
  script->Then([this] {
    EXPECT_EQ(editor->GetBackground()->GetScreenX(), 330);
    EXPECT_EQ(editor->GetBackground()->GetScreenY(), 20);
    ExpectShownAt(0, 339, 15);
  });
  Run();
}

// A key counts as held from its press to its release, whatever presses key repeat sends
// meanwhile (some still waiting behind the click): Space drags the background, not the frames,
// whose saved offsets stay as they were; 'm' picks the picture under the mouse.
TEST_F(Editor, KeysHeldLongEnoughToRepeatStillCount) {
  ShowPicture(10, 20);
  // An action of the picture, its frame shown (the animation window), the draw window active.
  script->Key(SDLK_RETURN).Key(SDLK_TAB).Key(SDLK_TAB);
  SaveFile("walk.zrv");
  std::string before;
  script->Then([&before] { before = Read("walk.zrv"); });
  script->KeyDown(SDLK_SPACE).Repeat(SDLK_SPACE).MoveMouse(500, 300).PressRepeating(SDL_BUTTON_LEFT, SDLK_SPACE);
  script->MoveMouse(520, 310).Repeat(SDLK_SPACE).MoveMouse(530, 320).Release(SDL_BUTTON_LEFT).KeyUp(SDLK_SPACE);
  script->Then([this] {
    EXPECT_EQ(editor->GetBackground()->GetScreenX(), 330);
    EXPECT_EQ(editor->GetBackground()->GetScreenY(), 20);
    ExpectShownAt(0, 300, 0);
  });
  SaveFile("walk.zrv");
  script->Then([&before] { EXPECT_EQ(Read("walk.zrv"), before); });
  script->KeyDown(SDLK_m).Repeat(SDLK_m).MoveMouse(305, 5).PressRepeating(SDL_BUTTON_LEFT, SDLK_m);
  script->MoveMouse(315, 8).Repeat(SDLK_m);
  script->Then([this] {
    EXPECT_EQ(StateLine(), "state: move chosen");
    ExpectShownAt(0, 310, 3);
  });
  script->Release(SDL_BUTTON_LEFT).Repeat(SDLK_m);
  script->Then([this] { EXPECT_EQ(editor->GetState(), zorv2Game::kMoveChosen); });
  script->KeyUp(SDLK_m);
  script->Then([this] { EXPECT_EQ(editor->GetState(), zorv2Game::kInitial); });
  Run();
  EXPECT_FALSE(before.empty());
}

// What the editor shows and holds, in one text: state, windows, panels, the frames shown and
// where, and every group and entry of both lists with their marks, flags and sound names.
std::string Signature(zorv2Game& editor) {
  auto text = [](xqTekst* line) { return std::string(line->GetText() != nullptr ? line->GetText() : ""); };
  std::ostringstream out;
  out << "state " << editor.GetState() << " window " << editor.GetActiveWindow() << " slid " << editor.GetListsSlid()
      << " highlight " << editor.GetHighlight()->IsVisible() << " panel " << editor.GetFilePanel().IsVisible()
      << " dialog " << editor.GetValueDialog().IsVisible() << " delay " << editor.GetFrameDelay() << "\nshown";
  for (int i = 0; i < editor.GetFramesDisplay().Count(); i++)
    out << " " << editor.GetFramesDisplay().At(i)->GetScreenX() << "," << editor.GetFramesDisplay().At(i)->GetScreenY();
  for (SpreadList* list : {editor.GetImagesList(), editor.GetAnimationList()}) {
    out << "\nlist head " << list->IsRootHeadSelected();
    for (int g = 0; g < list->GetGroupCount(); g++) {
      ActionManager* group = list->GroupAt(g);
      out << "\n [" << text(group) << "] loop " << group->GetLoop() << " hide " << group->GetHide()
          << " marked " << list->GetRoot()->EntryAt(g)->IsMarked() << " head " << group->IsHeadSelected() << ":";
      for (int i = 0; i < group->GetCount(); i++) {
        const char* sound = group->EntryAt(i)->GetItem()->GetSoundName();
        out << " [" << text(group->EntryAt(i)) << "|" << (sound != nullptr ? sound : "-") << "|"
            << group->EntryAt(i)->IsMarked() << "]";
      }
    }
  }
  return out.str();
}

// Every command runs once per press, however long its key is held: a session whose command
// key is held long enough for fifteen repeats (a toggle that ran for each repeat too would
// end where it began, not where one press leaves it) leaves the editor as one press does, and the
// description and bank it saves, and what it says, are the same byte for byte.
TEST_F(Editor, EveryCommandRunsOncePerPressHowLongItsKeyIsHeld) {
  struct Command {
    const char* what;
    std::function<void(FrameScript&)> before;
    SDLKey key;
    SDLKey modifier;  // held with it; SDLK_UNKNOWN for none
    Uint16 typed;
    std::function<void(FrameScript&)> after;
  };
  auto none = [](FrameScript&) {};
  auto action = [](FrameScript& s) { s.Key(SDLK_RETURN, {}, 13); };
  auto actionFrame = [](FrameScript& s) { s.Key(SDLK_RETURN, {}, 13).Key(SDLK_TAB); };
  auto actionMarked = [](FrameScript& s) { s.Key(SDLK_RETURN, {}, 13).Key(SDLK_TAB).Key(SDLK_UP); };
  const Command commands[] = {
      {"Space pastes the marked picture", action, SDLK_SPACE, SDLK_UNKNOWN, ' ', none},
      {"Enter makes an action", none, SDLK_RETURN, SDLK_UNKNOWN, 13, none},
      {"Delete deletes the marked frame",
       [](FrameScript& s) { s.Key(SDLK_RETURN, {}, 13).Key(SDLK_SPACE, {}, ' ').Key(SDLK_SPACE, {}, ' ').Key(SDLK_TAB); },
       SDLK_DELETE, SDLK_UNKNOWN, 127, none},
      {"Ctrl+V pastes", [](FrameScript& s) { s.Key(SDLK_RETURN, {}, 13).Key(SDLK_TAB).Key(SDLK_c, {SDLK_LCTRL}); },
       SDLK_v, SDLK_LCTRL, 0, none},
      {"Ctrl+R pastes reversed", [](FrameScript& s) { s.Key(SDLK_RETURN, {}, 13).Key(SDLK_TAB).Key(SDLK_c, {SDLK_LCTRL}); },
       SDLK_r, SDLK_LCTRL, 0, none},
      {"Shift+L turns the loop on", actionMarked, SDLK_l, SDLK_LSHIFT, 'L', none},
      {"Shift+H turns hiding on", actionMarked, SDLK_h, SDLK_LSHIFT, 'H', none},
      {"Space begins a new name", actionMarked, SDLK_SPACE, SDLK_UNKNOWN, ' ',
       [](FrameScript& s) { s.Type("run").Key(SDLK_RETURN, {}, 13); }},
      {"Shift+Space begins a sound name", actionFrame, SDLK_SPACE, SDLK_LSHIFT, ' ',
       [](FrameScript& s) { s.Type("step").Key(SDLK_RETURN, {}, 13); }},
      {"Enter sets the delay",
       [](FrameScript& s) { s.Key(SDLK_RETURN, {}, 13).Key(SDLK_d, {SDLK_LCTRL}).Key(SDLK_DELETE, {}, 127).Type("5"); },
       SDLK_RETURN, SDLK_UNKNOWN, 13, none},
      {"Enter in the path field goes on to the file field",
       [](FrameScript& s) { s.Key(SDLK_RETURN, {}, 13).Key(SDLK_l, {SDLK_LCTRL}); }, SDLK_RETURN, SDLK_UNKNOWN, 13,
       [](FrameScript& s) { s.Key(SDLK_ESCAPE, {}, 27); }},
      {"Tab goes on to the next window", action, SDLK_TAB, SDLK_UNKNOWN, '\t', none},
      {"Ctrl+H slides the lists away", action, SDLK_h, SDLK_LCTRL, 0, none},
      {"Ctrl+1 highlights the first frame", actionFrame, SDLK_1, SDLK_LCTRL, 0, none},
      {"Ctrl+P plays", action, SDLK_p, SDLK_LCTRL, 0, none},
  };
  for (const Command& command : commands) {
    std::string seen[2], files[2], said[2];
    for (int held = 0; held < 2; held++) {
      Restart();
      ShowPicture(10, 20);
      command.before(*script);
      const bool alone = command.modifier == SDLK_UNKNOWN;
      if (held && alone)
        script->HoldKey(command.key, 15, {}, command.typed);
      else if (held)
        script->HoldKey(command.key, 15, {command.modifier}, command.typed);
      else if (alone)
        script->Key(command.key, {}, command.typed);
      else
        script->Key(command.key, {command.modifier}, command.typed);
      command.after(*script);
      script->Wait().Then([&, held] { seen[held] = Signature(*editor); });
      SaveFile("walk.zrv");
      Run();
      files[held] = Read("walk.zrv") + "\n----\n" + Read("walk.w16");
      said[held] = output;
      std::filesystem::remove("walk.zrv");
      std::filesystem::remove("walk.w16");
    }
    EXPECT_EQ(seen[1], seen[0]) << command.what;
    EXPECT_EQ(files[1], files[0]) << command.what;
    EXPECT_EQ(said[1], said[0]) << command.what;
  }
}

// A held key's repeats move on what moves by keys: the lists' cursor, the frames shown (an
// arrow in the draw window), a list scrolled with Shift+Page Down, and the text typed.
TEST_F(Editor, HeldKeysMoveCursorsFramesAndScrollsOnAndTypeOn) {
  ShowThreeFrames();  // the draw window, the three frames at the draw window's corner
  script->HoldKey(SDLK_RIGHT, 4);
  script->Then([this] {
    for (int i = 0; i < 3; i++) ExpectShownAt(i, 305, 0);
  });
  script->Key(SDLK_TAB).Key(SDLK_TAB);  // the animation window, the action marked
  script->HoldKey(SDLK_DOWN, 2);
  script->Then([this] {
    ActionManager* action = editor->GetAnimationList()->GroupAt(0);
    ASSERT_EQ(action->GetMarks().Count(), 1);
    EXPECT_EQ(action->IndexOf(action->LastMarked()), 2);
  });
  script->HoldKey(SDLK_PAGEDOWN, 2, {SDLK_LSHIFT});
  script->Then([this] { EXPECT_EQ(editor->GetAnimationList()->GetRoot()->GetScreenY(), 276 - 300); });
  script->Key(SDLK_l, {SDLK_LCTRL}).Key(SDLK_DELETE, {}, 127).HoldKey(SDLK_a, 3, {}, 'a');
  script->Then([this] { EXPECT_EQ(TextOf(editor->GetPathField()), "aaaa"); });
  script->Key(SDLK_ESCAPE, {}, 27);
  Run();
}

// Space held in the animation list begins a name edit once; a press in the draw window then
// ends it, the name as it was, and the drag with Space held moves the background.
TEST_F(Editor, APressEndsANameEditAndSpaceHeldThenMovesTheBackground) {
  ShowPicture(10, 20);
  script->Key(SDLK_RETURN, {}, 13).Key(SDLK_TAB).Key(SDLK_UP);  // the action "new" marked
  script->KeyDown(SDLK_SPACE, ' ').Repeat(SDLK_SPACE, 3, ' ');
  script->Then([this] {
    EXPECT_EQ(editor->GetState(), zorv2Game::kNaming);
    EXPECT_EQ(TextOf(editor->GetAnimationList()->GroupAt(0)), "new");
  });
  script->MoveMouse(500, 300).PressRepeating(SDL_BUTTON_LEFT, SDLK_SPACE, 1, ' ');
  script->MoveMouse(520, 310).Repeat(SDLK_SPACE, 1, ' ').Release(SDL_BUTTON_LEFT).KeyUp(SDLK_SPACE);
  script->Then([this] {
    EXPECT_EQ(editor->GetState(), zorv2Game::kInitial);
    EXPECT_FALSE(editor->GetAnimationList()->IsWriting());
    EXPECT_EQ(TextOf(editor->GetAnimationList()->GroupAt(0)), "new");
    EXPECT_EQ(TextOf(editor->GetAnimationList()->GetRoot()->EntryAt(0)), "new");
    EXPECT_EQ(editor->GetBackground()->GetScreenX(), 320);
    EXPECT_EQ(editor->GetBackground()->GetScreenY(), 10);
    ExpectShownAt(0, 300, 0);
  });
  Run();
}

TEST_F(Editor, ActionAndFrameCommandsOfTheAnimationWindow) {
  ShowThreeFrames();
  script->Key(SDLK_TAB).Key(SDLK_TAB);  // back to the animation window, the action marked
  script->Key(SDLK_l, {SDLK_LSHIFT}).Key(SDLK_h, {SDLK_LSHIFT});
  script->Then([this] {
    ActionManager* action = editor->GetAnimationList()->GroupAt(0);
    EXPECT_EQ(action->GetLoop(), 1);
    EXPECT_EQ(action->GetHide(), 1);
  });
  script->Key(SDLK_l, {SDLK_LSHIFT});
  script->Key(SDLK_n, {SDLK_LCTRL});  // the action's frames numbered
  script->Then([this] {
    ActionManager* action = editor->GetAnimationList()->GroupAt(0);
    EXPECT_EQ(action->GetLoop(), 0);
    EXPECT_EQ(TextOf(action->EntryAt(2)), "2");
  });
  // Into the frames: sound names copied and pasted, one frame renamed, all marked.
  script->Key(SDLK_DOWN).Key(SDLK_SPACE, {SDLK_LSHIFT}).Type("step").Key(SDLK_RETURN);
  script->Key(SDLK_f, {SDLK_LCTRL});
  script->Key(SDLK_DOWN).Key(SDLK_f, {SDLK_LCTRL, SDLK_LSHIFT});
  script->Key(SDLK_n, {SDLK_LCTRL});
  script->Then([this] {
    ActionManager* action = editor->GetAnimationList()->GroupAt(0);
    EXPECT_EQ(editor->GetSoundClipboard().GetText(), std::string("step"));
    EXPECT_STREQ(action->EntryAt(1)->GetItem()->GetSoundName(), "step");
    EXPECT_EQ(TextOf(action->EntryAt(1)), "0");
    EXPECT_EQ(action->GetMarks().Count(), 1);
  });
  // Ctrl+A marks every frame, and the draw window shows them all: a drag moves them together.
  script->Key(SDLK_a, {SDLK_LCTRL});
  script->Then([this] {
    EXPECT_EQ(editor->GetAnimationList()->GroupAt(0)->GetMarks().Count(), 3);
    EXPECT_EQ(editor->GetFramesDisplay().Count(), 3);
  });
  script->Drag({{305, 5}, {325, 15}});
  script->Then([this] {
    for (int i = 0; i < 3; i++) ExpectShownAt(i, 320, 10);
  });
  Run();
}

// Every frame shows its sound name, however it was made (built here, pasted, copied with its
// action); Esc in the sound field gives the old name back, or none when there was none.
TEST_F(Editor, EveryFrameShowsItsSoundNameAndEscGivesTheOldOneBack) {
  ShowThreeFrames();
  script->Key(SDLK_TAB).Key(SDLK_TAB).Key(SDLK_DOWN);  // the first frame
  script->Key(SDLK_SPACE, {SDLK_LSHIFT}).Type("step").Key(SDLK_RETURN);
  script->Key(SDLK_SPACE, {SDLK_LSHIFT}).Type("xx").Key(SDLK_ESCAPE);
  script->Then([this] {
    EXPECT_EQ(editor->GetState(), zorv2Game::kInitial);
    EXPECT_FALSE(editor->IsActiveText(editor->GetAnimationList()->GroupAt(0)->EntryAt(0)->GetItem()->GetSoundField()));
  });
  script->Key(SDLK_DOWN).Key(SDLK_SPACE, {SDLK_LSHIFT}).Type("yy").Key(SDLK_ESCAPE);
  script->Key(SDLK_UP).Key(SDLK_UP);  // the action: copied and pasted after itself
  script->Key(SDLK_c, {SDLK_LCTRL}).Key(SDLK_v, {SDLK_LCTRL});
  script->Then([this] {
    SpreadList* actions = editor->GetAnimationList();
    ASSERT_EQ(actions->GetGroupCount(), 2);
    ActionManager* action = actions->GroupAt(0);
    EXPECT_STREQ(action->EntryAt(0)->GetItem()->GetSoundName(), "step");
    EXPECT_EQ(action->EntryAt(1)->GetItem()->GetSoundField(), nullptr);
    for (int g = 0; g < 2; g++)
      for (int i = 0; i < actions->GroupAt(g)->GetCount(); i++)
        EXPECT_NE(dynamic_cast<FrameManager*>(actions->GroupAt(g)->EntryAt(i)), nullptr) << g << " " << i;
  });
  SaveFile("walk.zrv");
  Run();
  EXPECT_EQ(Read("walk.zrv"),
            "<delay>\t1\n<files>\t0\n\t<< >>\twalk.w16\n<snd>\tnew\t0\tstep\n<action>\tnew\n"
            "\t<f>\t0\thero.png\t0\t0\n\t<f>\t0\thero.png\t0\t0\n\t<f>\t0\thero.png\t0\t0\n<action>\tnew\n"
            "\t<f>\t0\thero.png\t0\t0\n\t<f>\t0\thero.png\t0\t0\n\t<f>\t0\thero.png\t0\t0\n</action>\n");
}

// Every field takes every press of a fast typist: each key's press and release come in the same
// frame as the keys before and after it (a doubled letter's second press right behind the
// first one's release). The frame's name, its sound name, the delay, the path and the file
// name all arrive whole in the description saved.
TEST_F(Editor, EveryFieldTakesEveryPressOfKeysTypedInOneFrame) {
  std::string name;
  for (int i = 0; i < 15; i++) name += "bookkeeper_2000_";
  std::filesystem::create_directory("bookkeeper_2000_");
  ShowPicture(3, 2);
  script->Key(SDLK_RETURN).Key(SDLK_TAB);  // an action of the picture, its frame marked
  script->Key(SDLK_SPACE).Key(SDLK_DELETE, {}, 127).Type("bookkeeper").Key(SDLK_RETURN);
  script->Key(SDLK_SPACE, {SDLK_LSHIFT}).Type("bookkeeper_2000").Key(SDLK_RETURN);
  SetValue(SDLK_d, "11");
  OpenFile("bookkeeper_2000_/", name + ".zrv", SDLK_s);
  Run();
  EXPECT_EQ(Read("bookkeeper_2000_/" + name + ".zrv"),
            "<delay>\t11\n<files>\t0\n\t<< >>\t" + name + ".w16\n<snd>\tnew\t0\tbookkeeper_2000\n"
            "<action>\tnew\n\t<f>\t0\tbookkeeper\t0\t0\n</action>\n");
  EXPECT_TRUE(Exists("bookkeeper_2000_/" + name + ".w16"));
}

// Enter and Space in the images window make actions of pictures marked inside a file; with
// whole files marked (all their pictures shown), the list's head, or nothing loaded, they make
// nothing and say why and what to do, whole on the message line.
TEST_F(Editor, EnterAndSpaceWithWholeFilesMarkedSayWhatToMark) {
  const std::string mark = "mark pictures inside a file (Right opens it), not whole files";
  script->Key(SDLK_RETURN);
  ExpectMessage("no action made: no picture loaded (Ctrl+L loads one)");
  for (const char* name : {"a.png", "b.png"}) {
    WritePicture(name, 2, 2, RGBA{200, 30, 30, 255});
    OpenFile("", name);
  }
  script->Click(100, 18 + 9).Click(100, 2 * 18 + 9, SDL_BUTTON_LEFT, {SDLK_LCTRL});
  script->Then([this] { EXPECT_EQ(editor->GetFramesDisplay().Count(), 2); });
  script->Key(SDLK_RETURN);
  ExpectMessage("no action made: " + mark);
  script->Key(SDLK_SPACE);
  ExpectMessage("nothing copied: " + mark);
  script->Key(SDLK_UP).Key(SDLK_UP).Key(SDLK_RETURN);  // the list's head: every picture shown
  ExpectMessage("no action made: " + mark);
  script->Then([this] { EXPECT_EQ(editor->GetAnimationList()->GetGroupCount(), 0); });
  script->Key(SDLK_DOWN).Key(SDLK_RIGHT).Key(SDLK_DOWN).Key(SDLK_RETURN);  // a picture inside a.png
  script->Then([this] { EXPECT_EQ(editor->GetAnimationList()->GetGroupCount(), 1); });
  Run();
}

// Ctrl+P with nothing to build says so and leaves the lists where they are.
TEST_F(Editor, PlayingWithNothingBuiltSaysSo) {
  script->Key(SDLK_p, {SDLK_LCTRL});
  ExpectMessage("nothing to play: no action");
  WritePicture("hero.png", 2, 2, RGBA{200, 30, 30, 255});
  OpenFile("", "hero.png");
  script->Key(SDLK_p, {SDLK_LCTRL});
  script->Then([this] {
    EXPECT_EQ(MessageLine(), "nothing to play: no action");
    EXPECT_EQ(editor->GetListsSlid(), 0);
    EXPECT_EQ(editor->GetImagesList()->GetScreenX(), 0);
    EXPECT_EQ(editor->GetState(), zorv2Game::kInitial);
    EXPECT_EQ(editor->GetBuiltAnimation(), nullptr);
  });
  Run();
  EXPECT_EQ(output, "nothing to play: no action\nhero.png loaded\nnothing to play: no action\n");
}

// One line looks selected where the cursor is: loaded groups do not keep their heads
// highlighted, and a click on a group unselects every other one, before it and after it.
TEST_F(Editor, OneLineLooksSelectedWhereTheCursorIs) {
  auto selectedLines = [](SpreadList* list) {
    int lines = list->GetRoot()->IsHeadSelected();
    for (int i = 0; i < list->GetGroupCount(); i++) {
      ActionManager* group = list->GroupAt(i);
      lines += group->IsHeadSelected() || list->GetRoot()->EntryAt(i)->IsMarked();
      lines += group->IsExpanded() ? group->GetMarks().Count() : 0;
    }
    return lines;
  };
  for (const char* name : {"a.png", "b.png", "c.png"}) {
    WritePicture(name, 2, 2, RGBA{200, 30, 30, 255});
    OpenFile("", name);
  }
  script->Then([this, selectedLines] {
    ASSERT_EQ(editor->GetImagesList()->GetGroupCount(), 3);
    EXPECT_EQ(selectedLines(editor->GetImagesList()), 1);
  });
  script->Click(100, 18 + 2 * 18 + 9);  // c's head
  script->Then([this, selectedLines] {
    EXPECT_EQ(editor->GetImagesList()->GroupAt(2)->IsHeadSelected(), 1);
    EXPECT_EQ(selectedLines(editor->GetImagesList()), 1);
  });
  script->Click(100, 18 + 9);  // a's head
  script->Then([this, selectedLines] {
    EXPECT_EQ(editor->GetImagesList()->GroupAt(0)->IsHeadSelected(), 1);
    EXPECT_EQ(selectedLines(editor->GetImagesList()), 1);
  });
  Run();
}

// The lines of a list window that look selected (their screen y), as its drawing shows them:
// the root head, a group's line (its root entry marked or its head selected) and the marked
// entries of an open group, all but the root head only while the root is open.
std::vector<int> CursorLines(SpreadList* list) {
  std::vector<int> lines;
  auto* root = list->GetRoot();
  if (root->IsHeadSelected()) lines.push_back(root->GetScreenY());
  if (!root->IsExpanded()) return lines;
  for (int i = 0; i < list->GetGroupCount(); i++) {
    ActionManager* group = list->GroupAt(i);
    if (root->EntryAt(i)->IsMarked() || group->IsHeadSelected()) lines.push_back(group->GetScreenY());
    for (int e = 0; group->IsExpanded() && e < group->GetCount(); e++)
      if (group->EntryAt(e)->IsMarked()) lines.push_back(group->EntryAt(e)->GetScreenY());
  }
  return lines;
}

// Where the cursor is, the lines that must look selected: one, or each of several marks.
size_t CursorPlaces(SpreadList* list) {
  auto* root = list->GetRoot();
  if (root->HasMarked()) return static_cast<size_t>(root->GetMarks().Count());
  ActionManager* group = list->GetCurrentGroup();
  if (!root->IsHeadSelected() && group != nullptr && !group->IsHeadSelected())
    return static_cast<size_t>(group->GetMarks().Count());
  return 1;
}

// The cursor always shows, on the lines it is on and nowhere else, inside the list's window:
// Page Down past the last line stays on it, Up to the root head of a long list scrolls to it,
// a closed group keeps the cursor on its line, and a group marked before and left keeps no
// highlight. A long walk of keys and clicks (Left Ctrl+clicks among them) checks every step.
TEST_F(Editor, TheCursorShowsOnItsLinesInsideTheWindowWhateverKeysAndClicksCome) {
  for (int i = 0; i < 18; i++) {
    const std::string name = "p" + std::to_string(i) + ".png";
    WritePicture(name, 2, 2, RGBA{200, 30, 30, 255});
    OpenFile("", name);
  }
  auto check = [this](const std::string& step) {
    script->Then([this, step] {
      SpreadList* lists[] = {editor->GetImagesList(), editor->GetAnimationList()};
      for (SpreadList* list : lists) {
        const bool active = (list == lists[0]) == (editor->GetActiveWindow() == zorv2Game::kImagesWindow);
        if (!active || editor->GetActiveWindow() == zorv2Game::kDrawWindow) continue;
        const std::vector<int> lines = CursorLines(list);
        ASSERT_EQ(lines.size(), CursorPlaces(list)) << "after " << step << "\n" << Signature(*editor);
        for (int y : lines) {
          EXPECT_GE(y, list->GetScreenY()) << "after " << step;
          EXPECT_LE(y + 18, list->GetEndY()) << "after " << step;
        }
      }
    });
  };
  check("the loads");
  // Up to the root head of the long list, Page Down from it and on the last line.
  for (int i = 0; i < 18; i++) script->Key(SDLK_UP);
  check("Up to the root head");
  script->Key(SDLK_LEFT).Key(SDLK_RIGHT);
  check("Left and Right on the root head");
  // Actions of 3, 1 and 2 frames; the animation list's Page Down from its head.
  EnterNextGroup();
  script->Key(SDLK_RETURN).Key(SDLK_SPACE).Key(SDLK_SPACE).Key(SDLK_RETURN).Key(SDLK_RETURN).Key(SDLK_SPACE);
  script->Key(SDLK_TAB).Key(SDLK_UP).Key(SDLK_UP).Key(SDLK_UP).Key(SDLK_UP).Key(SDLK_UP);
  check("Up to the animation list's head");
  script->Key(SDLK_PAGEDOWN);
  check("Page Down from the head past the last action");
  script->Key(SDLK_PAGEDOWN).Key(SDLK_PAGEDOWN);
  check("Page Down on the last action, closed");
  // A walk: arrows, Page keys, Tab, Delete, clicks and Left Ctrl+clicks on both lists.
  const SDLKey keys[] = {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_PAGEUP, SDLK_PAGEDOWN, SDLK_TAB, SDLK_DELETE};
  const char* names[] = {"Up", "Down", "Left", "Right", "Page Up", "Page Down", "Tab", "Delete"};
  unsigned seed = 7;
  for (int step = 0; step < 500; step++) {
    seed = seed * 1103515245u + 12345u;
    const unsigned pick = (seed >> 16) % 12;
    if (pick < 8) {
      script->Key(keys[pick]);
      check(names[pick]);
    } else {
      const bool animation = (seed >> 7) & 1, ctrl = pick >= 10;
      const int y = (animation ? 276 : 0) + static_cast<int>((seed >> 3) % 10) * 18 + 9;
      if (ctrl)
        script->Click(150, y, SDL_BUTTON_LEFT, {SDLK_LCTRL});
      else
        script->Click(150, y);
      check(std::string(ctrl ? "Left Ctrl+click at y " : "click at y ") + std::to_string(y));
    }
  }
  Run();
}

}  // namespace
