// The program's own geography file, data/bruvex.geo, against the program's
// own data: every lake of the entries has its shore (but those data/README.md
// lists as having no source), the borders of the Vatican, San Marino and
// Campione d'Italia are closed rings, and the water of a map's rows is
// what the shores say.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "tools/data/data_writer.h"
#include "geography/geography.h"
#include "geography/geography_format.h"
#include "geography/water.h"

namespace {

using geography::GeoPoint;
namespace format = geography::format;

constexpr double kPi = 3.14159265358979323846;
constexpr double kKmPerSecond = 111.2 / 3600;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ProgramGeography : public testing::Test {
 protected:
  void SetUp() override {
    bytes_ = ReadText(std::string(BRUVEX_SOURCE_DIR) + "/data/bruvex.geo");
    source_.size = bytes_.size();
    source_.read = [this](uint64_t offset, void* out, size_t size) {
      if (offset > bytes_.size() || size > bytes_.size() - offset) return false;
      std::memcpy(out, bytes_.data() + offset, size);
      return true;
    };
    std::string fault;
    ASSERT_TRUE(geography::ReadIndex(source_, index_, fault)) << fault;
    ASSERT_EQ(index_.version, format::kVersion);
  }
  geography::Lines Finest(const geography::GeoBox& box) {
    geography::Lines lines;
    std::string fault;
    EXPECT_TRUE(geography::ReadLines(source_, index_, 0, box, lines, fault)) << fault;
    return lines;
  }
  std::string bytes_;
  geography::ByteSource source_;
  geography::Index index_;
};

// The names in the table of lakes without a shore in data/README.md.
std::set<std::string> LakesWithoutAShore() {
  std::istringstream readme(ReadText(std::string(BRUVEX_SOURCE_DIR) + "/data/README.md"));
  std::set<std::string> names;
  std::string line;
  bool inTable = false;
  while (std::getline(readme, line)) {
    if (line.rfind("### Lakes without a shore", 0) == 0) inTable = true;
    else if (inTable && line.rfind("#", 0) == 0) break;
    else if (inTable && line.rfind("| LAG", 0) == 0) names.insert(line.substr(2, line.find(" |", 2) - 2));
  }
  return names;
}

double NearestShoreKm(const geography::Lines& lines, double lat, double lon) {
  const double scale = std::cos((35 + lat / 3600) * kPi / 180);
  double best = 1e9;
  for (const geography::Polyline& line : lines.polylines) {
    if (!format::IsShore(line.kind)) continue;
    for (uint32_t i = 0; i + 1 < line.count; ++i) {
      const GeoPoint a = lines.points[line.first + i], b = lines.points[line.first + i + 1];
      const double ax = (a.longitude - lon) * scale, ay = a.latitude - lat;
      const double dx = (b.longitude - a.longitude) * scale, dy = b.latitude - a.latitude;
      const double length2 = dx * dx + dy * dy;
      const double t = length2 == 0 ? 0 : std::clamp(-(ax * dx + ay * dy) / length2, 0.0, 1.0);
      best = std::min(best, std::hypot(ax + t * dx, ay + t * dy) * kKmPerSecond);
    }
  }
  return best;
}

TEST_F(ProgramGeography, EveryLakeOfTheDataHasItsShoreButThoseListedWithoutASource) {
  std::vector<datawriter::PlainEntry> entries;
  std::vector<std::string> faults;
  ASSERT_TRUE(datawriter::ReadEntries("entries.csv", ReadText(std::string(BRUVEX_SOURCE_DIR) + "/data/entries.csv"),
                                      entries, faults));
  const std::set<std::string> without = LakesWithoutAShore();
  EXPECT_EQ(without.size(), 7u);
  int lakes = 0;
  std::set<std::string> seen;
  for (const datawriter::PlainEntry& e : entries) {
    if (e.kind != 3 || (e.name.rfind("LAGO ", 0) != 0 && e.name.rfind("LAGO", 0) != 0 && e.name.rfind("LAGUNA ", 0) != 0))
      continue;
    ++lakes;
    const double reach = std::sqrt(e.value / kPi) + 0.5;  // km
    const int32_t box = static_cast<int32_t>(reach / kKmPerSecond / 0.6) + 10;
    const double lat = e.latitude + 0.5, lon = e.longitude + 0.5;
    const geography::Lines lines = Finest({int32_t(lat) - box, int32_t(lat) + box, int32_t(lon) - box, int32_t(lon) + box});
    const double nearest = NearestShoreKm(lines, lat, lon);
    if (without.count(e.name)) {
      seen.insert(e.name);
      EXPECT_GT(nearest, reach) << e.name << " has a shore now: take it off the list of data/README.md";
    } else {
      EXPECT_LE(nearest, reach) << e.name;
    }
  }
  EXPECT_EQ(lakes, 35);
  EXPECT_EQ(seen, without) << "every lake the list names is a lake of the data";
}

// The pieces of the borders inside the box, joined end to end, make one
// ring that closes.
void ExpectOneClosedRing(const geography::Lines& lines, const geography::GeoBox& box, double northernmost,
                         const char* what) {
  std::vector<std::pair<GeoPoint, GeoPoint>> pieces;
  int32_t north = -1;
  const auto inside = [&](const GeoPoint& p) {
    return p.latitude >= box.latLow && p.latitude <= box.latHigh && p.longitude >= box.lonLow && p.longitude <= box.lonHigh;
  };
  for (const geography::Polyline& line : lines.polylines) {
    if (line.kind != static_cast<uint8_t>(format::LineKind::Border)) continue;
    const GeoPoint* p = &lines.points[line.first];
    bool all = true;
    for (uint32_t i = 0; i < line.count; ++i) all = all && inside(p[i]);
    if (!all) continue;
    for (uint32_t i = 0; i < line.count; ++i) north = std::max(north, p[i].latitude);
    pieces.emplace_back(p[0], p[line.count - 1]);
  }
  ASSERT_FALSE(pieces.empty()) << what;
  std::vector<bool> used(pieces.size(), false);
  const GeoPoint start = pieces[0].first;
  GeoPoint at = pieces[0].second;
  used[0] = true;
  size_t joined = 1;
  while (!(at == start)) {
    size_t next = pieces.size();
    for (size_t i = 0; i < pieces.size() && next == pieces.size(); ++i)
      if (!used[i] && (pieces[i].first == at || pieces[i].second == at)) next = i;
    ASSERT_LT(next, pieces.size()) << what << ": the ring stops at " << at.latitude << ", " << at.longitude;
    used[next] = true;
    at = pieces[next].first == at ? pieces[next].second : pieces[next].first;
    ++joined;
  }
  EXPECT_EQ(joined, pieces.size()) << what << ": pieces beside the ring";
  EXPECT_GE(35 + north / 3600.0, northernmost) << what;
}

TEST_F(ProgramGeography, TheVaticanSanMarinoAndCampioneAreClosedRings) {
  struct Case {
    const char* what;
    double south, north, west, east;  // degrees, a little beyond the country
    double northernmost;
  } cases[] = {
      {"the Vatican", 41.898, 41.909, 12.443, 12.461, 41.907},
      {"San Marino", 43.88, 44.01, 12.39, 12.53, 43.995},
      {"Campione d'Italia", 45.958, 45.988, 8.953, 8.984, 45.983},
  };
  for (const Case& c : cases) {
    const geography::GeoBox box{int32_t((c.south - 35) * 3600), int32_t((c.north - 35) * 3600),
                                int32_t((c.west - 5) * 3600), int32_t((c.east - 5) * 3600)};
    ExpectOneClosedRing(Finest(box), box, c.northernmost, c.what);
  }
}

// No border over the sea: the Strait of Bonifacio and west of Pianosa.
TEST_F(ProgramGeography, NoBorderRunsOverTheSea) {
  struct Case {
    const char* what;
    double south, north, west, east;
  } cases[] = {{"the Strait of Bonifacio", 41.25, 41.38, 8.95, 9.45}, {"west of Pianosa", 42.3, 42.8, 9.5, 10.05}};
  for (const Case& c : cases) {
    const geography::GeoBox box{int32_t((c.south - 35) * 3600), int32_t((c.north - 35) * 3600),
                                int32_t((c.west - 5) * 3600), int32_t((c.east - 5) * 3600)};
    int borderPoints = 0;
    const geography::Lines lines = Finest(box);
    for (const geography::Polyline& line : lines.polylines) {
      if (line.kind != static_cast<uint8_t>(format::LineKind::Border)) continue;
      for (uint32_t i = 0; i < line.count; ++i) {
        const GeoPoint& p = lines.points[line.first + i];
        borderPoints += p.latitude >= box.latLow && p.latitude <= box.latHigh && p.longitude >= box.lonLow &&
                        p.longitude <= box.lonHigh;
      }
    }
    EXPECT_EQ(borderPoints, 0) << c.what;
  }
}

// The water a map fills on its rows, at the widest zoom on VGA over the
// lagoon of Venice, the Gulf of Naples and Lake Garda, is what the shores
// crossed on the way from the corner of each point's own tile say
// (geography/water.h), counted the slow way.
TEST_F(ProgramGeography, TheWaterOfAMapsRowsIsWhatTheShoresFromEachPointsTileCornerSay) {
  struct Case {
    const char* what;
    double south, west;  // of a window of 15 x 15 subsquares: 37'30" by 1 deg 15'
  } cases[] = {{"Venice", 45.0, 11.875}, {"the Gulf of Naples", 40.54, 13.67}, {"Lake Garda", 45.33, 10.08}};
  constexpr int kRows = 369, kColumns = 550;  // the VGA frame
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t latLow = int32_t((c.south - 35) * 3600), lonLow = int32_t((c.west - 5) * 3600);
    const geography::GeoBox box{latLow, latLow + 2250, lonLow, lonLow + 4500};
    const double step = 2250.0 / kRows;
    const size_t level = geography::ChooseLevel(index_, step);
    geography::Lines lines;
    std::string fault;
    ASSERT_TRUE(geography::ReadLines(source_, index_, level, box, lines, fault)) << fault;
    // Rows off the whole seconds, which the maps move a hair north.
    const geography::Parallels rows{latLow + 0.37, step, kRows, double(lonLow), double(lonLow + 4500)};
    std::vector<std::vector<double>> water;
    ASSERT_TRUE(geography::WaterOnParallels(index_, level, lines, rows, water));
    const geography::Level& l = index_.levels[level];
    int wet = 0, dry = 0;
    for (int i = 0; i < kRows; i += 4) {
      const double latitude = rows.southLatitude + i * rows.step;
      if (std::abs(latitude - std::round(latitude)) < 1e-2) continue;
      for (int k = 0; k < kColumns; k += 3) {
        const double longitude = lonLow + (k + 0.5) * 4500.0 / kColumns;
        const std::vector<double>& spans = water[size_t(i)];
        bool filled = false, onAnEnd = false;
        for (size_t s = 0; s + 1 < spans.size(); s += 2) {
          filled = filled || (spans[s] < longitude && longitude < spans[s + 1]);
          onAnEnd = onAnEnd || std::abs(spans[s] - longitude) < 1e-6 || std::abs(spans[s + 1] - longitude) < 1e-6;
        }
        if (onAnEnd) continue;
        const int32_t row = int32_t(latitude) >> l.tileShift, column = int32_t(longitude) >> l.tileShift;
        const int32_t meridian = column << l.tileShift;
        const int crossings = geography::CrossingsOfMeridian(lines, meridian, double(row << l.tileShift), latitude) +
                              geography::CrossingsOfParallel(lines, latitude, meridian, longitude);
        const uint8_t corner = l.tiles[size_t(row) * l.columns + size_t(column)].corner;
        const bool water = format::IsWaterLevel(corner) != (crossings % 2 == 1);
        ASSERT_EQ(filled, water) << "row " << i << ", column " << k;
        (water ? wet : dry)++;
      }
    }
    EXPECT_GT(wet, 500);
    EXPECT_GT(dry, 500);
  }
}

}  // namespace
