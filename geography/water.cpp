// Water along the rows of a map: the corner's level, the shores on the way
// from the corner, then the shores along each row.
#include "geography/water.h"

#include <algorithm>
#include <cmath>

#include "geography/geography_format.h"

namespace geography {
namespace {

// A latitude a row may have, moved off the whole second it might sit on.
double OffTheSecond(double latitude) {
  const double whole = std::round(latitude);
  return std::abs(latitude - whole) < 1e-3 ? whole + 1e-3 : latitude;
}

template <typename Visit>
void ForEachShoreSegment(const Lines& lines, Visit visit) {
  for (const Polyline& line : lines.polylines) {
    if (!format::IsShore(line.kind)) continue;
    const GeoPoint* p = &lines.points[line.first];
    for (uint32_t i = 1; i < line.count; ++i) visit(p[i - 1], p[i]);
  }
}

// Where a -> b crosses the meridian a hair east of m, when it does.
bool MeetsMeridian(const GeoPoint& a, const GeoPoint& b, int32_t m, double& latitude) {
  if ((a.longitude > m) == (b.longitude > m)) return false;
  latitude = a.latitude + double(m - a.longitude) * (b.latitude - a.latitude) / double(b.longitude - a.longitude);
  return true;
}

// Where a -> b crosses the parallel (a hair north of it on a whole second).
bool MeetsParallel(const GeoPoint& a, const GeoPoint& b, double parallel, double& longitude) {
  if ((a.latitude > parallel) == (b.latitude > parallel)) return false;
  longitude = a.longitude + (parallel - a.latitude) * (b.longitude - a.longitude) / double(b.latitude - a.latitude);
  return true;
}

}  // namespace

int CrossingsOfMeridian(const Lines& lines, int32_t meridian, double fromLatitude, double toLatitude) {
  int n = 0;
  ForEachShoreSegment(lines, [&](const GeoPoint& a, const GeoPoint& b) {
    double at = 0;
    if (MeetsMeridian(a, b, meridian, at) && at > fromLatitude && at < toLatitude) ++n;
  });
  return n;
}

int CrossingsOfParallel(const Lines& lines, double parallel, double fromLongitude, double toLongitude) {
  int n = 0;
  ForEachShoreSegment(lines, [&](const GeoPoint& a, const GeoPoint& b) {
    double at = 0;
    if (MeetsParallel(a, b, parallel, at) && at > fromLongitude && at < toLongitude) ++n;
  });
  return n;
}

bool WaterOnParallels(const Index& index, size_t level, const Lines& lines, const Parallels& rows,
                      std::vector<std::vector<double>>& water) {
  water.resize(static_cast<size_t>(std::max(rows.count, 0)));
  for (std::vector<double>& row : water) row.clear();
  if (!index.KnowsWater() || level >= index.levels.size() || rows.count <= 0 || rows.step <= 0) return false;
  const Level& l = index.levels[level];
  const auto tileOf = [&](double v) {
    return std::clamp(static_cast<int32_t>(std::floor(v)), 0, format::kLargestStored) >> l.tileShift;
  };
  const int32_t side = int32_t{1} << l.tileShift;
  const int32_t column = tileOf(rows.westLongitude);
  const int32_t meridian = column * side;

  // Kept from one call to the next: a map asks for its rows at every redraw.
  static std::vector<double> onMeridian, latitudes;
  static std::vector<std::vector<double>> onRow;
  onMeridian.clear();
  latitudes.resize(size_t(rows.count));
  for (int i = 0; i < rows.count; ++i) latitudes[size_t(i)] = OffTheSecond(rows.southLatitude + i * rows.step);
  if (onRow.size() < size_t(rows.count)) onRow.resize(size_t(rows.count));
  for (int i = 0; i < rows.count; ++i) onRow[size_t(i)].clear();
  const double perRow = 1 / rows.step;
  const double rowCount = rows.count;
  // The first row at or north of a latitude: the even spacing says which,
  // to within one row either way (the rows' own latitudes may sit a hair
  // north of it, and the product may round), and the row's latitude and
  // the one before it settle it.
  const auto firstRowFrom = [&](double latitude) {
    const double estimate = std::clamp((latitude - rows.southLatitude) * perRow, 0.0, rowCount);
    int i = static_cast<int>(estimate);
    i += i < rows.count && latitudes[size_t(i)] < latitude;
    i -= i > 0 && latitudes[size_t(i - 1)] >= latitude;
    return i;
  };
  const double southernmost = latitudes.front(), northernmost = latitudes.back();
  ForEachShoreSegment(lines, [&](const GeoPoint& a, const GeoPoint& b) {
    double at = 0;
    if (MeetsMeridian(a, b, meridian, at)) onMeridian.push_back(at);
    // A crossing west of the meridian or east of the rows changes nothing.
    if (a.latitude == b.latitude || (a.longitude <= meridian && b.longitude <= meridian) ||
        (a.longitude >= rows.eastLongitude && b.longitude >= rows.eastLongitude))
      return;
    // The rows the segment crosses: low <= latitude < high.
    const double low = std::min(a.latitude, b.latitude), high = std::max(a.latitude, b.latitude);
    if (high <= southernmost || low > northernmost) return;
    const int first = firstRowFrom(low), end = firstRowFrom(high);
    if (first >= end) return;
    const double lonPerLat = double(b.longitude - a.longitude) / double(b.latitude - a.latitude);
    for (int i = first; i < end; ++i) {
      at = a.longitude + (latitudes[size_t(i)] - a.latitude) * lonPerLat;
      if (at > meridian) onRow[size_t(i)].push_back(at);
    }
  });
  std::sort(onMeridian.begin(), onMeridian.end());

  for (int i = 0; i < rows.count; ++i) {
    const double latitude = latitudes[size_t(i)];
    const int32_t row = tileOf(latitude);
    const uint8_t corner = l.tiles[size_t(row) * l.columns + size_t(column)].corner;
    const double south = double(row) * side;
    // Crossings strictly between the corner's parallel and the row's.
    const auto from = std::upper_bound(onMeridian.begin(), onMeridian.end(), south);
    const auto to = std::lower_bound(onMeridian.begin(), onMeridian.end(), latitude);
    bool wet = format::IsWaterLevel(corner) != ((to > from ? to - from : 0) % 2 == 1);
    std::vector<double>& crossings = onRow[size_t(i)];
    std::sort(crossings.begin(), crossings.end());
    std::vector<double>& out = water[size_t(i)];
    double start = rows.westLongitude;
    for (const double x : crossings) {
      if (x <= rows.westLongitude) {
        wet = !wet;
        continue;
      }
      if (x >= rows.eastLongitude) break;
      if (wet) out.insert(out.end(), {start, x});
      wet = !wet;
      start = x;
    }
    if (wet) out.insert(out.end(), {start, rows.eastLongitude});
  }
  return true;
}

}  // namespace geography
