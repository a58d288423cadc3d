#include "geo/line_clip.h"

#include <algorithm>

namespace geo {

bool ClipSegment(const ClipRect& rect, double& x1, double& y1, double& x2, double& y2) {
  double t0 = 0, t1 = 1;
  const double dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - rect.xLow, rect.xHigh - x1, y1 - rect.yLow, rect.yHigh - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  const double sx = x1 + t0 * dx, sy = y1 + t0 * dy;
  x2 = x1 + t1 * dx;
  y2 = y1 + t1 * dy;
  x1 = sx;
  y1 = sy;
  return true;
}

}  // namespace geo
