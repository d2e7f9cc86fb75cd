// Typed names lose their outer blanks; a name that is only a folder names no file.
#include "tools/TypedName.h"

#include <gtest/gtest.h>

namespace {

TEST(TypedName, BlanksAroundTheNameAreDroppedAndFoldersNameNoFile) {
  struct {
    const char* typed;
    const char* name;
    const char* noFile;
  } cases[] = {
      {"out/walk.ptf ", "out/walk.ptf", ""},
      {" \tout/walk.ptf\n", "out/walk.ptf", ""},
      {"my walk.ptf", "my walk.ptf", ""},
      {"out/ ", "out/", "only a folder, no file name"},
      {"out/", "out/", "only a folder, no file name"},
      {"   ", "", "no file name"},
      {nullptr, "", "no file name"},
  };
  for (const auto& c : cases) {
    const std::string name = TrimmedName(c.typed);
    EXPECT_EQ(name, c.name) << (c.typed != nullptr ? c.typed : "null");
    EXPECT_EQ(NoFileName(name), c.noFile) << name;
  }
}

}  // namespace
