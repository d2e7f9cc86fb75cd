// Animation description texts: the writer's layout byte for byte, reading back what it wrote,
// the reader's lexical rules, and damaged or hostile texts.
#include "scene/AnimationDescription.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/ChildRun.h"

namespace {

AnimationDescription Parse(const std::string& text) {
  AnimationDescription description;
  ParseAnimationDescription(text.data(), static_cast<int>(text.size()), description);
  return description;
}

AnimationDescription::Frame Frame(int image, const char* name, int x, int y, const char* sound = nullptr) {
  AnimationDescription::Frame frame;
  frame.image = image;
  frame.name = name;
  frame.x = x;
  frame.y = y;
  frame.hasSound = sound != nullptr;
  if (sound != nullptr) frame.sound = sound;
  return frame;
}

// "name|loop|hide|frames" with frames "image:name:x:y[:sound]" joined by spaces.
std::string Summary(const AnimationDescription& description) {
  std::string out;
  for (const AnimationDescription::Action& action : description.actions) {
    out += (action.hasName ? action.name : "<none>") + "|" + (action.loop ? "L" : "-") + (action.hide ? "H" : "-") + "|";
    for (const AnimationDescription::Frame& frame : action.frames) {
      out += std::to_string(frame.image) + ":" + frame.name + ":" + std::to_string(frame.x) + ":" +
             std::to_string(frame.y) + (frame.hasSound ? ":" + frame.sound : "") + " ";
    }
    out += "/";
  }
  return out;
}

TEST(AnimationDescription, TheWriterLaysOutABankDescriptionInTenLines) {
  AnimationDescription description;
  description.delay = 3;
  description.hasBank = true;
  description.bank = "steps.db";
  description.files = {"walk.ruv"};
  description.fileCount = 4;  // the image count does not matter in the bank form
  description.actions.emplace_back();
  description.actions[0].hasName = true;
  description.actions[0].name = "walk";
  description.actions[0].loop = true;
  description.actions[0].frames = {Frame(0, "w0", -12, -40), Frame(1, "w1", -11, -41, "step")};
  const std::string expected =
      "<delay>\t3\n"
      "<bank>\tsteps.db\n"
      "<files>\t0\n"
      "\t<< >>\twalk.ruv\n"
      "<loop>\twalk\n"
      "<snd>\twalk\t1\tstep\n"
      "<action>\twalk\n"
      "\t<f>\t0\tw0\t-12\t-40\n"
      "\t<f>\t1\tw1\t-11\t-41\n"
      "</action>\n";
  EXPECT_EQ(WriteAnimationDescription(description), expected);

  AnimationDescription read = Parse(expected);
  EXPECT_EQ(read.delay, 3);
  EXPECT_TRUE(read.hasBank);
  EXPECT_EQ(read.bank, "steps.db");
  EXPECT_EQ(read.fileCount, 0);
  EXPECT_EQ(read.files, std::vector<std::string>{"walk.ruv"});
  EXPECT_EQ(Summary(read), "walk|L-|0:w0:-12:-40 1:w1:-11:-41:step /");
  read.fileCount = 4;
  EXPECT_EQ(WriteAnimationDescription(read), expected);
}

TEST(AnimationDescription, FileListsReadBackWhateverTheirLengthAndNoCommentCharacterStopsTheReader) {
  for (int count : {2, 10, 206, 207, 208, 300}) {
    AnimationDescription description;
    description.delay = 1;
    description.fileCount = count;
    for (int i = 0; i < count; i++) description.files.push_back("pics/p" + std::to_string(i) + ".png");
    description.actions.emplace_back();
    description.actions[0].hasName = true;
    description.actions[0].name = "idle";
    description.actions[0].hide = true;
    description.actions[0].frames = {Frame(count - 1, "last", 0, 0), Frame(-1, "none", 3, 4)};
    const std::string text = WriteAnimationDescription(description);
    EXPECT_EQ(text.find('\0'), std::string::npos) << count;
    EXPECT_EQ(text.find('\xff'), std::string::npos) << count;
    AnimationDescription read = Parse(text);
    EXPECT_EQ(read.fileCount, count);
    EXPECT_EQ(read.files, description.files) << count;
    EXPECT_EQ(Summary(read), "idle|-H|" + std::to_string(count - 1) + ":last:0:0 -1:none:3:4 /");
    EXPECT_EQ(WriteAnimationDescription(read), text) << count;
  }
  AnimationDescription ten;
  ten.fileCount = 11;
  ten.files.assign(11, "a.png");
  EXPECT_NE(WriteAnimationDescription(ten).find("\t<< : >>\ta.png\n"), std::string::npos);  // '0' + 10
}

TEST(AnimationDescription, LexicalRules) {
  struct Case {
    const char* text;
    const char* summary;
  } cases[] = {
      // A comment between a tag and its value is invisible; tags come in any order.
      {"<action> a <f> 1 x 2 3 <loop> a <delay> <<five>> 5", "a|L-|1:x:2:3 /"},
      // The next "<action>" on the line of the last "<f>" ends the frames of the action before.
      {"<action>\ta\t<f> 0 p 1 1 <f> 1 q 2 2 <action> b <f> 2 r 3 3", "a|--|0:p:1:1 1:q:2:2 /b|--|2:r:3:3 /"},
      // "<f>" before the first action belongs to none; a loop of no action and a sound for a
      // frame the action lacks change nothing; the first action of a name takes flags and sounds.
      {"<f> 9 z 0 0 <action> a <f> 0 p 0 0 <loop> b <snd> a 7 s <action> a <hide> a <snd> a 0 t <snd> a 0 u",
       "a|-H|0:p:0:0:u /a|--|/"},
      // Without any action: one nameless action without frames.
      {"<delay> 2 <f> 1 x 0 0", "<none>|--|/"},
      {"", "<none>|--|/"},
      // Names are single words; any white space separates the values of these tags.
      {"<action>\r\nrun\r\n\t<f>\t0\tr0\t5\t6\r\n<snd> run 0 stomp\r\n", "run|--|0:r0:5:6:stomp /"},
      // A name ends where the next tag begins.
      {"<action>walk<f>0 a 1 2<snd>walk 0 s\n", "walk|--|0:a:1:2:s /"},
      // Missing values keep their defaults.
      {"<action> a <f> 3 n <f> x          ", "a|--|3:n:0:0 -1::0:0 /"},
      // A "<f>" whose value starts within the last five characters of the text is not counted.
      {"<action> a <f> 3 n <f> 4", "a|--|3:n:0:0 /"},
  };
  for (const Case& c : cases) EXPECT_EQ(Summary(Parse(c.text)), c.summary) << c.text;
  EXPECT_EQ(Parse("<delay> <<c>> 5").delay, 5);
  EXPECT_EQ(Parse("nothing").delay, 0);
}

TEST(AnimationDescription, BankAndFileWordsEndOnlyAtBlanksSoTheyKeepACarriageReturn) {
  AnimationDescription read = Parse("<delay>\t1\r\n<bank>\tsteps.db\r\n<files>\t2\ta.png\r\n\tb.png\r\n");
  EXPECT_EQ(read.bank, "steps.db\r");
  EXPECT_EQ(read.files, (std::vector<std::string>{"a.png\r", "b.png\r"}));
  EXPECT_EQ(read.delay, 1);
  EXPECT_FALSE(Parse("<delay> 1").hasBank);
  AnimationDescription bank = Parse("<files> 0 <<x>> anims/walk.w16 <action> a");
  EXPECT_EQ(bank.files, std::vector<std::string>{"anims/walk.w16"});
}

TEST(AnimationDescription, DamagedTextsGiveWhatCouldBeRead) {
  // Counts no text can hold, negative counts, words of any length, stop bytes, any number of
  // actions.
  AnimationDescription huge = Parse("<files> 2000000000 a.png b.png");
  EXPECT_EQ(huge.files, (std::vector<std::string>{"a.png", "b.png"}));
  AnimationDescription negative = Parse("<files> -3 a.png <action> a <f> 0 x 1 1");
  EXPECT_EQ(negative.fileCount, -3);
  EXPECT_TRUE(negative.files.empty());
  EXPECT_EQ(Summary(negative), "a|--|0:x:1:1 /");

  const std::string longWord(100000, 'w');
  AnimationDescription words = Parse("<bank> " + longWord + " <action> " + longWord + " <f> 99999999999 " + longWord);
  EXPECT_EQ(words.bank, longWord);
  EXPECT_EQ(words.actions[0].name, longWord);
  EXPECT_EQ(words.actions[0].frames[0].image, 2147483647);

  std::string many;
  for (int i = 0; i < 5000; i++) many += "<action> a" + std::to_string(i) + " <f> 0 f 0 0\n";
  EXPECT_EQ(Parse(many).actions.size(), 5000u);
  // Names glued to the tags after them: each stays within its own tag's text (a name running
  // on to the end would make this text of 3 MB hold terabytes of names).
  std::string glued;
  for (int i = 0; i < 100000; i++) glued += "<action>x<f>1y<snd>x";
  AnimationDescription gluedRead = Parse(glued);
  ASSERT_EQ(gluedRead.actions.size(), 100000u);
  EXPECT_EQ(Summary(gluedRead).substr(0, 12), "x|--|1:y:0:0");

  // Stop bytes go with the byte after them: "<action>" then "f> 1 x 2 3 " is left.
  const char bytes[] = "<action>\0a\xff<f> 1 x 2 3 <<";
  EXPECT_EQ(Summary(Parse(std::string(bytes, sizeof bytes - 1))), "f>|--|/");
  for (const char* text : {"<", "<f>", "<action>", "<snd>", "<snd> a", "<files>", "<files> 3", "<bank>", "<<",
                           ">>", "<delay>-", "<delay>--7"}) {
    AnimationDescription read = Parse(text);
    EXPECT_FALSE(read.actions.empty()) << text;
    WriteAnimationDescription(read);
  }
}

// A quit asked for while a description is read ends the process with 0 at the next tag.
TEST(AnimationDescription, APendingQuitEndsTheReader) {
  const std::string text = "<delay> 1 <files> 0 x.ruv <action> a <f> -1 f 0 0 <f> -1 g 0 0";
  ruvtest::ChildResult r = ruvtest::RunInChildWithQuitPending([&] {
    Parse(text);
    std::printf("returned");
  });
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "");
  r = ruvtest::RunInChild([&] {
    Parse(text);
    std::printf("returned");
  });
  EXPECT_EQ(r.out, "returned");
}

}  // namespace
