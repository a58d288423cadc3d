// The kernel's lines, stepped incrementally, against the rule they follow:
// pixel i of n steps along the major axis lies at minor offset
// (2 i |dMinor| + n) div 2n, computed here for every pixel on its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "platform/graphics/kernel_state.h"
#include "platform/pc/virtual_pc.h"
#include "tests/platform/graphics/fake_front_end.h"

namespace graphtest {
namespace {

struct LineCase {
  int x1, y1, x2, y2;
  uint16_t pattern;
  int thickness;
};

// Every pixel of the line by the rule, clipped to the screen: each column
// (or row) of the screen along the major axis is one step i of the line.
std::vector<uint8_t> ByTheRule(const LineCase& c, int width, int height, uint8_t value) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height, 0);
  const int64_t dx = int64_t{c.x2} - c.x1, dy = int64_t{c.y2} - c.y1;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const int64_t dMajor = xMajor ? dx : dy, dMinor = xMajor ? dy : dx;
  const int64_t steps = std::llabs(dMajor);
  const int64_t majorStart = xMajor ? c.x1 : c.y1;
  for (int64_t major = 0; major < (xMajor ? width : height); ++major) {
    const int64_t i = dMajor < 0 ? majorStart - major : major - majorStart;
    if (i < 0 || i > steps || (c.pattern & (0x8000u >> (i & 15))) == 0) continue;
    const auto offset = static_cast<int64_t>(
        steps == 0 ? 0 : (__int128{2} * i * std::llabs(dMinor) + steps) / (__int128{2} * steps));
    const int64_t minor = (xMajor ? c.y1 : c.x1) + (dMinor < 0 ? -offset : offset);
    for (int side = c.thickness == 3 ? -1 : 0; side <= (c.thickness == 3 ? 1 : 0); ++side) {
      const int64_t x = xMajor ? major : minor + side, y = xMajor ? minor + side : major;
      if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<size_t>(y * width + x)] = value;
    }
  }
  return pixels;
}

class LineSteppingTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    Enter(AllModes()[0]);
    graphics::detail::Kernel().colour = 7;
  }
  void Check(const LineCase& c) {
    pc::GraphicsScreen& screen = pc::Machine().graphics;
    std::fill(screen.pixels.begin(), screen.pixels.end(), 0);
    graphics::detail::DrawLine(c.x1, c.y1, c.x2, c.y2, c.pattern, c.thickness);
    const std::vector<uint8_t> expected = ByTheRule(c, screen.width, screen.height, 7);
    ASSERT_EQ(screen.pixels, expected) << "(" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ") pattern "
                                       << std::hex << c.pattern << std::dec << " thickness " << c.thickness;
  }
};

TEST_F(LineSteppingTest, SlopesPatternsAndWidthsOnTheScreen) {
  const uint16_t patterns[] = {0xFFFF, 0xCCCC, 0x8001, 0x0000};
  for (uint16_t pattern : patterns) {
    for (int thickness : {1, 3}) {
      // Every slope from a centre point, both directions, including the axes
      // and the diagonals.
      for (int dx = -40; dx <= 40; dx += 3) {
        for (int dy = -40; dy <= 40; dy += 5) {
          Check({100, 100, 100 + dx, 100 + dy, pattern, thickness});
          Check({100 + dx, 100 + dy, 100, 100, pattern, thickness});
        }
      }
      Check({0, 0, 639, 1, pattern, thickness});
      Check({0, 0, 1, 479, pattern, thickness});
      Check({5, 5, 5, 5, pattern, thickness});
      Check({0, 0, 479, 479, pattern, thickness});
    }
  }
}

TEST_F(LineSteppingTest, EndsOffTheScreenAreClipped) {
  const LineCase cases[] = {
      {-50, 10, 700, 300, 0xFFFF, 1},    {700, 300, -50, 10, 0xFFFF, 1},  {320, -100, 300, 600, 0xCCCC, 1},
      {300, 600, 320, -100, 0xCCCC, 1},  {-1, -1, 640, 480, 0xFFFF, 3},   {639, -5, 639, 485, 0xFFFF, 3},
      {-1000, 240, 1000, 241, 0xFFFF, 1}, {10, -3, 20, 500, 0xFFFF, 1},   {-20, -20, -5, -5, 0xFFFF, 1},
      {650, 10, 700, 400, 0xFFFF, 1},    {100, 479, 200, 481, 0xFFFF, 3},
      // Ends 2^31 apart: the first offset needs more than 64 bits.
      {-2000000000, -2000000000, 2000000000, 2000000000, 0xFFFF, 1},
      {2000000000, 240, -2000000000, 241, 0xCCCC, 1},
  };
  for (const LineCase& c : cases) Check(c);
}

TEST_F(LineSteppingTest, RandomLinesAroundTheScreen) {
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> coordinate(-300, 940);
  std::uniform_int_distribution<int> patternBits(0, 0xFFFF);
  for (int n = 0; n < 2000; ++n) {
    Check({coordinate(random), coordinate(random), coordinate(random), coordinate(random),
           static_cast<uint16_t>(n % 2 == 0 ? 0xFFFF : patternBits(random)), n % 5 == 0 ? 3 : 1});
  }
}

}  // namespace
}  // namespace graphtest
