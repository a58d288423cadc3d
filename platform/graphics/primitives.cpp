// Pixels, lines, rectangles and circles, every one clipped to the screen.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/graphics/graph.h"
#include "platform/graphics/kernel_state.h"

namespace graphics {

namespace detail {

void Plot(int x, int y, uint8_t value) {
  pc::GraphicsScreen& screen = pc::Machine().graphics;
  if (x < 0 || y < 0 || x >= screen.width || y >= screen.height) return;
  screen.pixels[static_cast<size_t>(y) * screen.width + x] = value;
}

// Pixel i of a line with n steps along its major axis sits at minor offset
// round(i * dMinor / n), halves rounded away from the start; both ends are
// exact. Only the steps whose major coordinate is on the screen are visited,
// so a line far outside costs nothing. The offset is kept as a quotient and
// remainder of (2 i |dMinor| + n) / 2n, stepped by 2 |dMinor| a pixel:
// that remainder never needs more than one carry, since |dMinor| <= n.
namespace {

// A solid, thin line with both ends on the screen, by the same rule in
// 32-bit steps: the strokes of text and the markers are nearly all of this
// kind.
void DrawShortSolidLine(pc::GraphicsScreen& screen, int x1, int y1, int x2, int y2, uint8_t value) {
  const int dx = x2 - x1, dy = y2 - y1;
  if (dy == 0) {  // a row: the water's fill is made of these
    uint8_t* row = screen.pixels.data() + static_cast<ptrdiff_t>(y1) * screen.width;
    std::fill(row + std::min(x1, x2), row + std::max(x1, x2) + 1, value);
    return;
  }
  const bool xMajor = std::abs(dx) >= std::abs(dy);
  const int steps = std::abs(xMajor ? dx : dy);
  const int minorDistance = std::abs(xMajor ? dy : dx);
  const ptrdiff_t xStep = dx < 0 ? -1 : 1;
  const ptrdiff_t yStep = dy < 0 ? -ptrdiff_t{screen.width} : ptrdiff_t{screen.width};
  const ptrdiff_t majorStep = xMajor ? xStep : yStep, minorStep = xMajor ? yStep : xStep;
  uint8_t* pixel = screen.pixels.data() + static_cast<ptrdiff_t>(y1) * screen.width + x1;
  const int divisor = 2 * steps, increment = 2 * minorDistance;
  int remainder = steps;  // (2 i |dMinor| + n) mod 2n at i = 0
  for (int i = 0; i < steps; ++i) {
    *pixel = value;
    pixel += majorStep;
    remainder += increment;
    if (remainder >= divisor) {
      remainder -= divisor;
      pixel += minorStep;
    }
  }
  *pixel = value;  // the far end, exactly
}

}  // namespace

void StepSolidLine(int x1, int y1, int x2, int y2, void (*put)(int x, int y, void* target), void* target) {
  const int dx = x2 - x1, dy = y2 - y1;
  const bool xMajor = std::abs(dx) >= std::abs(dy);
  const int steps = std::abs(xMajor ? dx : dy);
  const int minorDistance = std::abs(xMajor ? dy : dx);
  const int xStep = dx < 0 ? -1 : 1, yStep = dy < 0 ? -1 : 1;
  const int divisor = 2 * steps, increment = 2 * minorDistance;
  int x = x1, y = y1;
  int remainder = steps;
  for (int i = 0; i < steps; ++i) {
    put(x, y, target);
    (xMajor ? x : y) += xMajor ? xStep : yStep;
    remainder += increment;
    if (remainder >= divisor) {
      remainder -= divisor;
      (xMajor ? y : x) += xMajor ? yStep : xStep;
    }
  }
  put(x, y, target);
}

namespace {

bool OnScreen(const pc::GraphicsScreen& screen, int x, int y) {
  return x >= 0 && y >= 0 && x < screen.width && y < screen.height;
}

}  // namespace

void DrawLine(int x1, int y1, int x2, int y2, uint16_t pattern, int thickness) {
  pc::GraphicsScreen& screen = pc::Machine().graphics;
  const uint8_t value = Kernel().colour;
  if (pattern == 0xFFFF && thickness == 1 && OnScreen(screen, x1, y1) && OnScreen(screen, x2, y2)) {
    DrawShortSolidLine(screen, x1, y1, x2, y2, value);
    return;
  }
  const int64_t dx = int64_t{x2} - x1, dy = int64_t{y2} - y1;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const int64_t majorStart = xMajor ? x1 : y1, minorStart = xMajor ? y1 : x1;
  const int64_t dMajor = xMajor ? dx : dy, dMinor = xMajor ? dy : dx;
  const int64_t steps = std::llabs(dMajor);
  const int64_t majorSign = dMajor < 0 ? -1 : 1, minorSign = dMinor < 0 ? -1 : 1;
  const int64_t majorLimit = (xMajor ? screen.width : screen.height) - 1;
  const int64_t minorLimit = (xMajor ? screen.height : screen.width) - 1;

  int64_t first = 0, last = steps;
  if (majorSign > 0) {
    first = std::max<int64_t>(first, -majorStart);
    last = std::min<int64_t>(last, majorLimit - majorStart);
  } else {
    first = std::max<int64_t>(first, majorStart - majorLimit);
    last = std::min<int64_t>(last, majorStart);
  }
  if (first > last) return;
  const int64_t divisor = 2 * steps;
  const int64_t increment = 2 * std::llabs(dMinor);
  // Far ends of a line may lie 2^32 apart, so the first product needs 128 bits.
  const __int128 start = __int128{2} * first * std::llabs(dMinor) + steps;
  int64_t offset = steps == 0 ? 0 : static_cast<int64_t>(start / divisor);
  int64_t remainder = steps == 0 ? 0 : static_cast<int64_t>(start % divisor);
  const int sideFrom = thickness == 3 ? -1 : 0, sideTo = thickness == 3 ? 1 : 0;
  uint8_t* pixels = screen.pixels.data();
  const int64_t width = screen.width;
  for (int64_t i = first; i <= last; ++i) {
    if ((pattern & (0x8000u >> (i & 15))) != 0) {
      const int64_t major = majorStart + majorSign * i;
      const int64_t minor = minorStart + minorSign * offset;
      for (int side = sideFrom; side <= sideTo; ++side) {
        const int64_t across = minor + side;
        if (across < 0 || across > minorLimit) continue;
        pixels[xMajor ? across * width + major : major * width + across] = value;
      }
    }
    remainder += increment;
    if (steps > 0 && remainder >= divisor) {
      remainder -= divisor;
      ++offset;
    }
  }
}

}  // namespace detail

namespace {

using detail::Kernel;

void StyledLine(int x1, int y1, int x2, int y2) {
  detail::DrawLine(x1, y1, x2, y2, Kernel().linePattern, Kernel().lineThickness);
}

void PlotMirrored(int cx, int cy, int x, int y, uint8_t value) {
  detail::Plot(cx + x, cy + y, value);
  detail::Plot(cx - x, cy + y, value);
  detail::Plot(cx + x, cy - y, value);
  detail::Plot(cx - x, cy - y, value);
}

// Midpoint ellipse with integer half-axes rx across and ry down.
void DrawEllipse(int cx, int cy, int64_t rx, int64_t ry, uint8_t value) {
  if (ry == 0) {
    detail::DrawLine(static_cast<int>(cx - rx), cy, static_cast<int>(cx + rx), cy, 0xFFFF, 1);
    return;
  }
  const int64_t rx2 = rx * rx, ry2 = ry * ry;
  int64_t x = 0, y = ry;
  int64_t px = 0, py = 2 * rx2 * y;
  // Decision values are kept four times larger to stay in integers.
  int64_t p = 4 * ry2 - 4 * rx2 * ry + rx2;
  PlotMirrored(cx, cy, 0, static_cast<int>(y), value);
  while (px < py) {
    ++x;
    px += 2 * ry2;
    if (p < 0) {
      p += 4 * (ry2 + px);
    } else {
      --y;
      py -= 2 * rx2;
      p += 4 * (ry2 + px - py);
    }
    PlotMirrored(cx, cy, static_cast<int>(x), static_cast<int>(y), value);
  }
  // 4 * (ry2 (x + 1/2)^2 + rx2 (y - 1)^2 - rx2 ry2)
  p = ry2 * (2 * x + 1) * (2 * x + 1) + 4 * rx2 * (y - 1) * (y - 1) - 4 * rx2 * ry2;
  while (y > 0) {
    --y;
    py -= 2 * rx2;
    if (p > 0) {
      p += 4 * (rx2 - py);
    } else {
      ++x;
      px += 2 * ry2;
      p += 4 * (rx2 - py + px);
    }
    PlotMirrored(cx, cy, static_cast<int>(x), static_cast<int>(y), value);
  }
  for (; x <= rx; ++x) PlotMirrored(cx, cy, static_cast<int>(x), 0, value);
}

}  // namespace

void PutPixel(int x, int y, int colour) {
  if (!detail::GraphicsActive()) return;
  detail::Plot(x, y, detail::PixelValue(colour));
  detail::FramebufferChanged();
}

void Line(int x1, int y1, int x2, int y2) {
  if (!detail::GraphicsActive()) return;
  StyledLine(x1, y1, x2, y2);
  detail::FramebufferChanged();
}

void MoveTo(int x, int y) {
  Kernel().currentX = x;
  Kernel().currentY = y;
}

void LineTo(int x, int y) {
  if (!detail::GraphicsActive()) return;
  StyledLine(Kernel().currentX, Kernel().currentY, x, y);
  MoveTo(x, y);
  detail::FramebufferChanged();
}

void Rectangle(int x1, int y1, int x2, int y2) {
  if (!detail::GraphicsActive()) return;
  StyledLine(x1, y1, x2, y1);
  StyledLine(x2, y1, x2, y2);
  StyledLine(x2, y2, x1, y2);
  StyledLine(x1, y2, x1, y1);
  detail::FramebufferChanged();
}

// The radius is counted in pixels across; the vertical half-axis is scaled
// so that the circle looks round on a 4:3 screen. A pixel of a W x H mode
// is (4 / W) wide and (3 / H) high, so r pixels across span as much as
// r * (4/3) * (H/W) pixels down: 1 on VGA, 0.73 on EGA, 0.42 on CGA and
// 0.64 on the Hercules card. Circles ignore the line style, as lines of a
// pattern would make small markers unreadable.
void Circle(int x, int y, int radius) {
  const pc::GraphicsScreen& screen = pc::Machine().graphics;
  if (!screen.active || radius < 0) return;
  const double aspect = 4.0 / 3.0 * screen.height / screen.width;
  const auto vertical = static_cast<int64_t>(std::lround(radius * aspect));
  DrawEllipse(x, y, radius, vertical, Kernel().colour);
  detail::FramebufferChanged();
}

// Style 0 solid, 1 dotted, 2 centre line, 3 dashed, 4 the given pattern.
void SetLineStyle(int style, unsigned pattern, int thickness) {
  static constexpr uint16_t kPatterns[] = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};
  detail::KernelState& k = Kernel();
  if (style >= 0 && style < 4) k.linePattern = kPatterns[style];
  else if (style == 4) k.linePattern = static_cast<uint16_t>(pattern);
  else k.result = kGrError;
  k.lineThickness = thickness == 3 ? 3 : 1;
}

}  // namespace graphics
