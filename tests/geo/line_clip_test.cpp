#include <gtest/gtest.h>

#include "geo/line_clip.h"

namespace {

TEST(LineClip, SegmentsAreCutAtTheEdges) {
  const geo::ClipRect box{0, 0, 10, 10};
  struct Case {
    const char* why;
    double x1, y1, x2, y2;
    bool inside;
    double cx1, cy1, cx2, cy2;
  } cases[] = {
      {"wholly inside", 1, 2, 3, 4, true, 1, 2, 3, 4},
      {"on the edges", 0, 0, 10, 10, true, 0, 0, 10, 10},
      {"across the left edge", -5, 5, 5, 5, true, 0, 5, 5, 5},
      {"across both", -5, 5, 15, 5, true, 0, 5, 10, 5},
      {"diagonal through a corner region", -5, -5, 5, 5, true, 0, 0, 5, 5},
      {"out the top", 5, 5, 5, 20, true, 5, 5, 5, 10},
      {"wholly left", -5, 1, -1, 9, false, 0, 0, 0, 0},
      {"parallel beyond the bottom", 1, -1, 9, -1, false, 0, 0, 0, 0},
      {"passing the corner outside", -1, 0.5, 0.5, -1, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    ASSERT_EQ(geo::ClipSegment(box, x1, y1, x2, y2), c.inside) << c.why;
    if (!c.inside) continue;
    EXPECT_DOUBLE_EQ(x1, c.cx1) << c.why;
    EXPECT_DOUBLE_EQ(y1, c.cy1) << c.why;
    EXPECT_DOUBLE_EQ(x2, c.cx2) << c.why;
    EXPECT_DOUBLE_EQ(y2, c.cy2) << c.why;
  }
}

TEST(LineClip, AnUpsideDownAxisIsTheSameRectangle) {
  // Pixels grow downwards: the rectangle's low y is its top.
  const geo::ClipRect frame{100, 20, 500, 380};
  double x1 = 300, y1 = 0, x2 = 300, y2 = 400;
  ASSERT_TRUE(geo::ClipSegment(frame, x1, y1, x2, y2));
  EXPECT_DOUBLE_EQ(y1, 20);
  EXPECT_DOUBLE_EQ(y2, 380);
}

}  // namespace
