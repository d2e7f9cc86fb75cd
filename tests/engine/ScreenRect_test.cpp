#include "engine/ScreenRect.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct MergeCase {
  const char* what;
  std::vector<ScreenRect> rects;
  size_t most;
  long long slack;
  std::vector<ScreenRect> parts;
};

TEST(ScreenRect, MergedPartsFoldsTheFirstMergesWhatMeetsAndKeepsTheRest) {
  const std::vector<MergeCase> cases = {
      {"empty ones dropped", {{0, 0, 0, 5}, {1, 1, 3, 3}, {4, 4, 4, 4}}, 8, -1, {{1, 1, 3, 3}}},
      {"meeting ones merged", {{0, 0, 4, 4}, {50, 50, 60, 60}, {2, 2, 6, 6}}, 8, -1, {{0, 0, 6, 6}, {50, 50, 60, 60}}},
      {"apart ones kept without slack", {{0, 0, 4, 4}, {4, 0, 8, 4}}, 8, -1, {{0, 0, 4, 4}, {4, 0, 8, 4}}},
      {"near ones merged within the slack", {{0, 0, 4, 4}, {5, 0, 9, 4}}, 8, 4, {{0, 0, 9, 4}}},
      {"far ones kept beyond the slack", {{0, 0, 4, 4}, {6, 0, 10, 4}}, 8, 4, {{0, 0, 4, 4}, {6, 0, 10, 4}}},
      // Five apart, at most three: the first three become one, the last two stay.
      {"past the most the first ones folded",
       {{0, 0, 1, 1}, {10, 0, 11, 1}, {20, 0, 21, 1}, {30, 0, 31, 1}, {40, 0, 41, 1}},
       3,
       -1,
       {{0, 0, 21, 1}, {30, 0, 31, 1}, {40, 0, 41, 1}}},
      // The fold made to the most may meet a later one, which then joins it.
      {"a fold meets a later one", {{0, 0, 1, 1}, {10, 0, 11, 1}, {5, 0, 6, 1}}, 2, -1, {{0, 0, 11, 1}}},
  };
  for (const MergeCase& c : cases) {
    const std::vector<ScreenRect> parts = MergedParts(c.rects, c.most, c.slack);
    ASSERT_EQ(parts.size(), c.parts.size()) << c.what;
    for (size_t i = 0; i < parts.size(); i++) EXPECT_EQ(parts[i], c.parts[i]) << c.what << ", part " << i;
  }
}

}  // namespace
