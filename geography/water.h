// Water and land between the lines of the geography file. Each tile knows
// the shore level at its south-west corner (0 sea, 1 land, 2 lake, ...);
// every shore crossed on the way from there changes the level by one. The
// way runs from a point a hair north-east of the corner: north a hair east
// of the corner's meridian, then east along the parallel. The shores'
// points are whole seconds, so a parallel that is not a whole second, or a
// meridian taken a hair to the east, never meets a point: every crossing
// is a clean one, counted the same way by the file's writer and the maps.
#pragma once

#include <cstdint>
#include <vector>

#include "geography/geography.h"

namespace geography {

// Shores crossing the meridian (a hair east of it) strictly between the
// two latitudes.
int CrossingsOfMeridian(const Lines& lines, int32_t meridian, double fromLatitude, double toLatitude);
// Shores crossing the parallel strictly between the two longitudes; a
// parallel on a whole second is taken a hair to the north.
int CrossingsOfParallel(const Lines& lines, double parallel, double fromLongitude, double toLongitude);

// Evenly spaced parallels across a stretch of longitudes: the rows of a map.
struct Parallels {
  double southLatitude = 0;  // of row 0
  double step = 1;           // seconds from one row to the next, northward
  int count = 0;
  double westLongitude = 0;
  double eastLongitude = 0;
};

// For every row, the stretches of water on it within the longitudes, as
// pairs (from, to) one after another. The lines are those ReadLines gave
// for the level over a box holding the rows. false when the file knows no
// water (version 1); the rows are then empty.
bool WaterOnParallels(const Index& index, size_t level, const Lines& lines, const Parallels& rows,
                      std::vector<std::vector<double>>& water);

}  // namespace geography
