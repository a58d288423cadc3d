// The lines of the map's layers (internal to map/): projected polylines
// clipped to the frame, with their line pattern running on from one
// segment to the next, so that a line of many short segments keeps its
// dashes; a line that falls within one pixel is that pixel.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "geo/line_clip.h"
#include "map/map_geometry.h"
#include "platform/graphics/graph.h"

namespace map {

constexpr int kUserBitLine = 4;  // SetLineStyle's style for a pattern of one's own
constexpr uint16_t kSolidPattern = 0xFFFF;

inline uint16_t RotateLeft(uint16_t pattern, unsigned by) {
  by &= 15u;
  return by == 0 ? pattern : static_cast<uint16_t>(pattern << by | pattern >> (16u - by));
}

struct LayerClip {
  geo::ClipRect rect;
  bool Holds(int x, int y) const { return x >= rect.xLow && x <= rect.xHigh && y >= rect.yLow && y <= rect.yHigh; }
  bool BothBeyondOneEdge(int x1, int y1, int x2, int y2) const {
    return (x1 < rect.xLow && x2 < rect.xLow) || (x1 > rect.xHigh && x2 > rect.xHigh) ||
           (y1 < rect.yLow && y2 < rect.yLow) || (y1 > rect.yHigh && y2 > rect.yHigh);
  }
};

// The frame of the open map as the layers clip to it.
inline LayerClip ClipOfFrame(const MapFrame& f) {
  return {{static_cast<double>(f.left), static_cast<double>(f.top), static_cast<double>(f.left + f.width),
           static_cast<double>(f.top + f.height)}};
}

// Draws the polyline of count points, point(i) giving the pixel of the
// i-th, in the current colour; the line style is set here when the
// pattern is not solid.
template <class PointAt>
void DrawLayerPolyline(uint32_t count, PointAt point, const LayerClip& clip, uint16_t pattern, int colour) {
  if (count == 0) return;
  unsigned phase = 0;
  bool drew = false;
  PixelPoint last = point(0);
  for (uint32_t i = 1; i < count; ++i) {
    const PixelPoint p = point(i);
    if (p.x == last.x && p.y == last.y) continue;
    const unsigned steps = static_cast<unsigned>(std::max(std::abs(p.x - last.x), std::abs(p.y - last.y)));
    if (clip.BothBeyondOneEdge(last.x, last.y, p.x, p.y)) {
      // Most of the tiles read lie outside the frame: no clipping for them.
    } else if (clip.Holds(last.x, last.y) && clip.Holds(p.x, p.y)) {
      if (pattern != kSolidPattern) graphics::SetLineStyle(kUserBitLine, RotateLeft(pattern, phase), 1);
      graphics::Line(last.x, last.y, p.x, p.y);
      drew = true;
    } else if (double x1 = last.x, y1 = last.y, x2 = p.x, y2 = p.y; geo::ClipSegment(clip.rect, x1, y1, x2, y2)) {
      const int sx = static_cast<int>(std::lround(x1)), sy = static_cast<int>(std::lround(y1));
      // Steps cut away at the start move the pattern on as well.
      const unsigned skipped = static_cast<unsigned>(std::max(std::abs(sx - last.x), std::abs(sy - last.y)));
      if (pattern != kSolidPattern) graphics::SetLineStyle(kUserBitLine, RotateLeft(pattern, phase + skipped), 1);
      graphics::Line(sx, sy, static_cast<int>(std::lround(x2)), static_cast<int>(std::lround(y2)));
      drew = true;
    }
    phase += steps;
    last = p;
  }
  if (!drew && clip.Holds(last.x, last.y)) graphics::PutPixel(last.x, last.y, colour);
}

// Sets the colour and the line style of a pattern.
inline void SetLayerPen(int colour, uint16_t pattern) {
  graphics::SetColor(colour);
  graphics::SetLineStyle(pattern == kSolidPattern ? graphics::kSolidLn : kUserBitLine, pattern, 1);
}

}  // namespace map
