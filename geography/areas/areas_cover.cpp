// What a cell covers: the area of each region inside it by Green's theorem
// on the equal-area plane of longitude and authalic latitude (the edges of
// each region inside the cell, then the cell's east and west edges in the
// region each crossing leaves them in), rounded by largest remainder.
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "geography/areas/areas.h"
#include "geography/areas/areas_format.h"
#include "geography/areas/areas_geometry.h"

namespace areas {
namespace {

using geometry::Fine;

constexpr double kSemiMajorKm = 6378.137;
constexpr double kEccentricity = 0.0818191908426215;  // WGS84
constexpr double kFineToRadians = M_PI / 180.0 / 100000.0 / geometry::kFine;

// q of the authalic latitude (Snyder 3-12): the area between two parallels
// and two meridians is a^2 / 2 (q2 - q1) (lambda2 - lambda1).
double AuthalicQ(double fineLatitude) {
  const double s = std::sin(fineLatitude * kFineToRadians);
  const double e = kEccentricity, es = e * s;
  return (1 - e * e) * (s / (1 - es * es) - std::log((1 - es) / (1 + es)) / (2 * e));
}

struct Segment {
  Fine a, b;  // a before b in (x, y) order
  uint32_t left = 0, right = 0;
  auto Key() const { return std::tie(a.x, a.y, b.x, b.y, left, right); }
};

// Green's integral of x dq along the part of a-b inside the cell, the cell
// moved as the points are (so an edge on its west side lies outside it).
double ClippedIntegral(Fine a, Fine b, const Fine& sw, const Fine& ne) {
  if (a.x == b.x && a.x == sw.x) return 0;
  double t0 = 0, t1 = 1;
  const double dx = static_cast<double>(b.x - a.x), dy = static_cast<double>(b.y - a.y);
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {static_cast<double>(a.x - sw.x), static_cast<double>(ne.x - a.x),
                       static_cast<double>(a.y - sw.y), static_cast<double>(ne.y - a.y)};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return 0;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
  }
  if (t0 >= t1) return 0;
  const double x0 = (a.x + t0 * dx) * kFineToRadians, x1 = (a.x + t1 * dx) * kFineToRadians;
  return (x0 + x1) / 2 * (AuthalicQ(a.y + t1 * dy) - AuthalicQ(a.y + t0 * dy));
}

// The parities along a walk up one edge of the cell.
struct Walk {
  uint32_t start = 0;  // the Italian region at the foot
  bool abroad = false;
  std::vector<uint32_t> odd;
  void Flip(uint32_t region) {
    auto it = std::find(odd.begin(), odd.end(), region);
    if (it == odd.end()) odd.push_back(region);
    else odd.erase(it);
  }
  bool Has(uint32_t region) const { return std::find(odd.begin(), odd.end(), region) != odd.end(); }
};

// Walks north along x = edge.x from foot to head; adds sign * x * dq of each
// stretch to the region it lies in.
void WalkEdge(const std::vector<Segment>& segments, Fine foot, Fine head, const Place& footPlace, uint32_t abroad,
              double sign, std::vector<double>& comuneSums, double& abroadSum) {
  struct Crossing {
    double y;
    uint32_t left, right;
  };
  std::vector<Crossing> crossings;
  for (const Segment& s : segments) {
    if ((s.a.x > foot.x) == (s.b.x > foot.x)) continue;
    if (geometry::Side(s.a, s.b, foot) == geometry::Side(s.a, s.b, head)) continue;
    const double y = s.a.y + static_cast<double>(s.b.y - s.a.y) * static_cast<double>(foot.x - s.a.x) /
                                 static_cast<double>(s.b.x - s.a.x);
    crossings.push_back({y, s.left, s.right});
  }
  std::sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) { return a.y < b.y; });
  Walk walk;
  walk.start = footPlace.kind == PlaceKind::Comune ? footPlace.comune + 1 : 0;
  walk.abroad = footPlace.kind == PlaceKind::Abroad;
  const double x = foot.x * kFineToRadians;
  double from = static_cast<double>(foot.y);
  auto add = [&](double to) {
    const double integral = sign * x * (AuthalicQ(to) - AuthalicQ(from));
    from = to;
    if (integral == 0) return;
    if (walk.start != 0 && !walk.Has(walk.start)) comuneSums[walk.start] += integral;
    for (uint32_t region : walk.odd)
      if (region != 0 && region != abroad && region != walk.start) comuneSums[region] += integral;
    if (walk.abroad != walk.Has(abroad)) abroadSum += integral;
  };
  for (const Crossing& c : crossings) {
    add(std::clamp(c.y, static_cast<double>(foot.y), static_cast<double>(head.y)));
    walk.Flip(c.left);
    walk.Flip(c.right);
  }
  add(static_cast<double>(head.y));
}

struct Item {
  double area;
  uint32_t index;  // order among equals
  int tenths = 0;
};
// Floors, then the units left to the largest remainders (ties: the larger
// area, then the earlier item), so that the tenths total target.
void LargestRemainder(std::vector<Item>& items, double total, int target) {
  std::vector<std::pair<double, size_t>> remainders;
  int used = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const double exact = total > 0 ? items[i].area / total * 1000.0 : 0;
    items[i].tenths = static_cast<int>(std::floor(exact));
    used += items[i].tenths;
    remainders.push_back({exact - items[i].tenths, i});
  }
  std::sort(remainders.begin(), remainders.end(), [&](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first > b.first;
    if (items[a.second].area != items[b.second].area) return items[a.second].area > items[b.second].area;
    return items[a.second].index < items[b.second].index;
  });
  for (size_t k = 0; used < target && k < remainders.size(); ++k, ++used) ++items[remainders[k].second].tenths;
}

}  // namespace

DegreeBox BoxOfCell(const geo::LocatorCell& cell) {
  return {cell.southSeconds / 3600.0, cell.westSeconds / 3600.0, (cell.southSeconds + cell.heightSeconds) / 3600.0,
          (cell.westSeconds + cell.widthSeconds) / 3600.0};
}

bool CoverOfCell(AreaReader& reader, const DegreeBox& cell, Cover& cover, std::string& fault) {
  cover = Cover{};
  const Level& level = reader.index.levels[0];
  const Fine sw = geometry::DegreesToFine(cell.south, cell.west);
  const Fine ne = geometry::DegreesToFine(cell.north, cell.east);
  const int64_t side = int64_t{level.tileSide} * geometry::kFine;
  const Fine origin{int64_t{level.originX} * geometry::kFine, int64_t{level.originY} * geometry::kFine};
  if (!(cell.south < cell.north && cell.west < cell.east) || sw.x < origin.x || sw.y < origin.y ||
      ne.x > origin.x + side * level.columns || ne.y > origin.y + side * level.rows) {
    fault = "the cell is not inside the area file's grid";
    return false;
  }
  // Every edge of the tiles that meet the cell, each once.
  std::vector<Segment> segments;
  const int64_t c0 = std::max<int64_t>((sw.x - origin.x) / side - 1, 0);
  const int64_t c1 = std::min<int64_t>((ne.x - origin.x) / side, level.columns - 1);
  const int64_t r0 = std::max<int64_t>((sw.y - origin.y) / side - 1, 0);
  const int64_t r1 = std::min<int64_t>((ne.y - origin.y) / side, level.rows - 1);
  for (int64_t r = r0; r <= r1; ++r) {
    for (int64_t c = c0; c <= c1; ++c) {
      const TileContent* content = ReadTile(reader, 0, static_cast<size_t>(r * level.columns + c), fault);
      if (content == nullptr) return false;
      for (const Piece& piece : content->pieces) {
        for (uint32_t k = 1; k < piece.count; ++k) {
          Segment s{geometry::ToFine(content->points[piece.first + k - 1]),
                    geometry::ToFine(content->points[piece.first + k]), piece.left, piece.right};
          const int64_t lowX = std::min(s.a.x, s.b.x), highX = std::max(s.a.x, s.b.x);
          const int64_t lowY = std::min(s.a.y, s.b.y), highY = std::max(s.a.y, s.b.y);
          if (highX < sw.x || lowX > ne.x || highY < sw.y || lowY > ne.y) continue;
          if (std::tie(s.b.x, s.b.y) < std::tie(s.a.x, s.a.y)) {
            std::swap(s.a, s.b);
            std::swap(s.left, s.right);
          }
          segments.push_back(s);
        }
      }
    }
  }
  std::sort(segments.begin(), segments.end(), [](const Segment& a, const Segment& b) { return a.Key() < b.Key(); });
  segments.erase(std::unique(segments.begin(), segments.end(),
                             [](const Segment& a, const Segment& b) { return a.Key() == b.Key(); }),
                 segments.end());

  const uint32_t abroad = reader.index.AbroadRegion();
  std::vector<double> sums(abroad + 1, 0.0);
  double abroadSum = 0;
  for (const Segment& s : segments) {
    const double integral = ClippedIntegral(s.a, s.b, sw, ne);
    if (integral == 0) continue;
    for (auto [region, sign] : {std::pair{s.left, 1.0}, std::pair{s.right, -1.0}}) {
      if (region == abroad) abroadSum += sign * integral;
      else if (region != 0) sums[region] += sign * integral;
    }
  }
  const Fine se{ne.x, sw.y}, nw{sw.x, ne.y};
  Place sePlace, swPlace;
  if (!geometry::LocateFine(reader, se, sePlace, fault) || !geometry::LocateFine(reader, sw, swPlace, fault))
    return false;
  WalkEdge(segments, se, ne, sePlace, abroad, 1.0, sums, abroadSum);
  WalkEdge(segments, sw, nw, swPlace, abroad, -1.0, sums, abroadSum);

  const double toKm2 = kSemiMajorKm * kSemiMajorKm / 2;
  const double cellArea = (ne.x - sw.x) * kFineToRadians * (AuthalicQ(ne.y) - AuthalicQ(sw.y));
  cover.cellKm2 = cellArea * toKm2;
  double italy = 0;
  std::map<uint32_t, double> byProvince;
  for (uint32_t region = 1; region < abroad; ++region) {
    if (sums[region] <= 0) continue;
    const double area = std::min(sums[region], cellArea);
    italy += area;
    cover.comuni.push_back({region - 1, area * toKm2, area / cellArea * 100, 0});
    byProvince[reader.index.comuni[region - 1].province] += area;
  }
  const double abroadArea = std::clamp(abroadSum, 0.0, cellArea);
  const double seaArea = std::max(cellArea - italy - abroadArea, 0.0);

  // The provinces with the sea and abroad, then the comuni of each province.
  std::vector<Item> top;
  std::vector<uint32_t> provinceOrder;
  for (auto [province, area] : byProvince) {
    top.push_back({area, static_cast<uint32_t>(top.size())});
    provinceOrder.push_back(province);
  }
  top.push_back({seaArea, static_cast<uint32_t>(top.size())});
  top.push_back({abroadArea, static_cast<uint32_t>(top.size())});
  LargestRemainder(top, cellArea, 1000);
  std::map<uint32_t, int> provinceTenths;
  for (size_t i = 0; i < provinceOrder.size(); ++i) {
    cover.provinces.push_back({provinceOrder[i], top[i].area * toKm2, top[i].area / cellArea * 100, top[i].tenths});
    provinceTenths[provinceOrder[i]] = top[i].tenths;
  }
  cover.sea = {0, seaArea * toKm2, seaArea / cellArea * 100, top[top.size() - 2].tenths};
  cover.abroad = {0, abroadArea * toKm2, abroadArea / cellArea * 100, top.back().tenths};
  for (auto [province, tenths] : provinceTenths) {
    std::vector<Item> items;
    std::vector<size_t> where;
    for (size_t i = 0; i < cover.comuni.size(); ++i) {
      if (reader.index.comuni[cover.comuni[i].item].province != province) continue;
      items.push_back({cover.comuni[i].areaKm2, cover.comuni[i].item});
      where.push_back(i);
    }
    // Shares of the cell, topped up to the province's own tenths.
    LargestRemainder(items, cover.cellKm2, tenths);
    for (size_t k = 0; k < items.size(); ++k) cover.comuni[where[k]].tenths = items[k].tenths;
  }
  auto larger = [](const Share& a, const Share& b) {
    if (a.tenths != b.tenths) return a.tenths > b.tenths;
    if (a.areaKm2 != b.areaKm2) return a.areaKm2 > b.areaKm2;
    return a.item < b.item;
  };
  std::sort(cover.comuni.begin(), cover.comuni.end(), larger);
  std::sort(cover.provinces.begin(), cover.provinces.end(), larger);
  return true;
}

}  // namespace areas
