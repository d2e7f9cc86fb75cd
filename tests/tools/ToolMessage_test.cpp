// Messages fitted to their line: file names lose their middles, the reason stays whole.
#include "tools/ToolMessage.h"

#include <gtest/gtest.h>

#include <string>

#include "scene/xqFont.h"
#include "support/DrawingKit.h"
#include "support/FontKit.h"

namespace {

class ToolMessageTest : public ::testing::Test {
protected:
  void SetUp() override {
    ruvtest::StartVideo(320, 240);
    ruvtest::OpenDefaultFont();
  }
  void TearDown() override { DefaultFont.Close(); }
};

TEST_F(ToolMessageTest, NamesLoseTheirMiddlesAndTheReasonStays) {
  const std::string reason = " not saved: the name is too long";
  const std::string longName = "out/" + std::string(120, 'w') + ".ptf";
  const int width = DefaultFont.TextWidth(("out/wwwwwwwwwwwwwww.ptf" + reason).c_str());
  struct {
    std::string message;
    bool cut;
  } cases[] = {
      {"walk.ptf saved", false},
      {longName + reason, true},
      {"a/" + std::string(80, 'x') + ".zrv saved with its bank a/" + std::string(80, 'x') + ".w16", true},
  };
  for (const auto& c : cases) {
    const std::string fitted = FitMessage(c.message, DefaultFont, width);
    EXPECT_LE(DefaultFont.TextWidth(fitted.c_str()), width) << c.message;
    EXPECT_EQ(fitted != c.message, c.cut) << fitted;
    if (c.cut) EXPECT_NE(fitted.find("..."), std::string::npos) << fitted;
  }
  const std::string fitted = FitMessage(longName + reason, DefaultFont, width);
  EXPECT_EQ(fitted.substr(0, 4), "out/");
  EXPECT_EQ(fitted.substr(fitted.size() - reason.size()), reason);
  EXPECT_EQ(fitted.substr(fitted.size() - reason.size() - 6, 6), "ww.ptf");
  // Short words only: the end gives way to "...".
  const std::string words = "a bc def gh ij kl mn op qr st uv wx yz a bc def gh ij kl mn op qr st uv wx yz";
  const std::string cut = FitMessage(words, DefaultFont, 60);
  EXPECT_LE(DefaultFont.TextWidth(cut.c_str()), 60);
  EXPECT_EQ(cut.substr(cut.size() - 3), "...");
  EXPECT_EQ(words.substr(0, cut.size() - 3), cut.substr(0, cut.size() - 3));
}

}  // namespace
