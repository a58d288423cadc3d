// The order in which the map's names are placed and the room each needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "map/label_placement.h"

namespace {

using map::LabelBox;
using map::LabelCandidate;

TEST(LabelOrder, TownsByPopulationThenLakesAndIslandsThenPeaksAndPassesThenLocalities) {
  struct Named {
    const char* name;
    uint8_t kind;
    uint16_t value;
    uint32_t order;
    LabelCandidate candidate;
  };
  // In the order of the scan; the value of a town is its population in
  // units of 50, of a lake its area, of a peak or pass its altitude.
  std::vector<Named> scan = {
      {"locality first scanned", 6, 0, 0, {}},
      {"pass of 2500 m", 5, 2500, 1, {}},
      {"small town", 2, 30, 2, {}},
      {"lake of 40 km2", 3, 40, 3, {}},
      {"other kind", 0, 9000, 4, {}},
      {"peak of 3000 m", 4, 3000, 5, {}},
      {"town of unknown population (drawn as 200)", 1, 0, 6, {}},
      {"city", 2, 50000, 7, {}},
      {"German name of a town of 300", 9, 300, 8, {}},
      {"island of 300 km2", 3, 300, 9, {}},
      {"locality scanned later", 8, 0, 10, {}},
      {"town of 200, scanned after the unknown one", 2, 200, 11, {}},
      {"locality of kind 7", 7, 0, 12, {}},
  };
  const std::vector<std::string> expected = {
      "city",
      "German name of a town of 300",
      "town of unknown population (drawn as 200)",
      "town of 200, scanned after the unknown one",
      "small town",
      "island of 300 km2",
      "lake of 40 km2",
      "peak of 3000 m",
      "pass of 2500 m",
      "locality first scanned",
      "locality scanned later",
      "locality of kind 7",
      "other kind",
  };
  for (Named& n : scan) n.candidate.importance = map::ImportanceOf(n.kind, n.value, n.order);
  // Whatever order the candidates come in, the same order comes out.
  for (int turn = 0; turn < 3; ++turn) {
    std::vector<Named> sorted = scan;
    if (turn == 1) std::reverse(sorted.begin(), sorted.end());
    if (turn == 2) std::rotate(sorted.begin(), sorted.begin() + 5, sorted.end());
    std::sort(sorted.begin(), sorted.end(),
              [](const Named& a, const Named& b) { return map::MoreImportant(a.candidate, b.candidate); });
    std::vector<std::string> names;
    for (const Named& n : sorted) names.emplace_back(n.name);
    EXPECT_EQ(names, expected) << "turn " << turn;
  }
}

TEST(LabelOrder, OnlyKindsSixToEightAreLocalities) {
  for (int kind = 0; kind < 12; ++kind) EXPECT_EQ(map::IsLocality(static_cast<uint8_t>(kind)), kind >= 6 && kind <= 8);
}

TEST(LabelSpace, ANameKeepsABlankPixelFromEveryTextAndFromTheFrame) {
  // The VGA frame at JN61FV: lines at x 44 and 596, y 54 and 425.
  map::LabelSpace space;
  map::ClearSpace(space, map::MapFrame{45, 55, 550, 369}, 640, 480);
  map::Take(space, LabelBox{100, 100, 160, 106});
  map::Take(space, LabelBox{126, 300, 129, 305});  // across two words of a row
  struct Case {
    const char* why;
    LabelBox box;
    bool free;
  };
  const Case cases[] = {
      {"far from everything", {300, 200, 360, 206}, true},
      {"over the text", {120, 103, 180, 109}, false},
      {"inside the text", {110, 101, 120, 105}, false},
      {"around the text", {90, 90, 170, 110}, false},
      {"touching its right end", {161, 100, 200, 106}, false},
      {"one blank pixel right of it", {162, 100, 200, 106}, true},
      {"touching its top", {100, 93, 160, 99}, false},
      {"one blank row above it", {100, 92, 160, 98}, true},
      {"corner to corner", {161, 107, 200, 113}, false},
      {"a blank pixel off the corner", {162, 108, 200, 114}, true},
      {"touching the frame's left line", {45, 200, 90, 206}, false},
      {"a blank pixel from the left line", {46, 200, 90, 206}, true},
      {"touching the frame's right line", {550, 200, 595, 206}, false},
      {"a blank pixel from the right line", {550, 200, 594, 206}, true},
      {"a blank row under the top line", {300, 56, 340, 62}, true},
      {"on the top line", {300, 54, 340, 60}, false},
      {"a blank row over the bottom line", {300, 417, 340, 423}, true},
      {"past the bottom line", {300, 420, 340, 426}, false},
      {"beyond the screen's right edge", {580, 200, 660, 206}, false},
      {"a blank pixel right of a text across words", {131, 302, 140, 303}, true},
      {"touching it", {130, 302, 140, 303}, false},
      {"a blank pixel left of it", {100, 300, 124, 305}, true},
      {"touching it from the left", {100, 300, 125, 305}, false},
      {"a blank row under it", {126, 307, 129, 310}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(map::IsFree(space, c.box), c.free) << c.why;
  map::ClearSpace(space, map::MapFrame{45, 55, 550, 369}, 640, 480);
  EXPECT_TRUE(map::IsFree(space, LabelBox{120, 103, 180, 109})) << "a cleared space holds nothing";
}

}  // namespace
