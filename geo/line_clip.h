// Clipping a straight segment to a rectangle.
#pragma once

namespace geo {

// Edges included; y may grow up (latitude) or down (pixels).
struct ClipRect {
  double xLow, yLow, xHigh, yHigh;
};

// Liang-Barsky: shortens the segment (x1, y1) -> (x2, y2) to its part
// inside the rectangle; false when none of it is.
bool ClipSegment(const ClipRect& rect, double& x1, double& y1, double& x2, double& y2);

}  // namespace geo
