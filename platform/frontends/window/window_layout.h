// Where a frame lands in a window: the same arithmetic for the program
// (mouse units) and the window module (scaling), in 64 bits and bounded,
// whatever size the window system reports.
#pragma once

#include <algorithm>
#include <cstdint>

namespace window {

constexpr int kTextFrameWidth = 640;   // 80 cells of 8 pixels
constexpr int kTextFrameHeight = 400;  // 25 cells of 16 pixels
// No picture is drawn larger than this either way: a larger window shows
// it letterboxed.
constexpr int kLargestTarget = 8192;

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The largest aspectWide:aspectHigh rectangle inside a window of
// width x height (at most kLargestTarget either way), centred; at least
// 1 x 1.
constexpr Rect Letterbox(int64_t width, int64_t height, int64_t aspectWide, int64_t aspectHigh) {
  width = std::clamp<int64_t>(width, 1, int64_t{1} << 20);
  height = std::clamp<int64_t>(height, 1, int64_t{1} << 20);
  aspectWide = std::max<int64_t>(aspectWide, 1);
  aspectHigh = std::max<int64_t>(aspectHigh, 1);
  int64_t w = std::min<int64_t>(width, kLargestTarget);
  int64_t h = w * aspectHigh / aspectWide;
  if (h > std::min<int64_t>(height, kLargestTarget)) {
    h = std::min<int64_t>(height, kLargestTarget);
    w = h * aspectWide / aspectHigh;
  }
  w = std::max<int64_t>(w, 1);
  h = std::max<int64_t>(h, 1);
  return Rect{static_cast<int>((width - w) / 2), static_cast<int>((height - h) / 2), static_cast<int>(w),
              static_cast<int>(h)};
}

// The whole multiple of 640 x 400 that the window opens at: the largest
// that fits an area of width x height pixels, at least 1 (also when the
// area is unknown, 0 x 0).
constexpr int WindowScale(int width, int height) {
  return std::max(1, std::min(width / kTextFrameWidth, height / kTextFrameHeight));
}

// The first target pixel (relative to the target) that shows source pixel
// `source` of `size`, when `size` pixels are scaled to `target`: target
// pixel t shows source pixel t * size / target.
constexpr int64_t FirstTargetOf(int64_t source, int64_t size, int64_t target) {
  return (source * target + size - 1) / size;
}

}  // namespace window
