// The nearest candidate by great-circle distance, against a scan of every
// point record with a distance computed another way.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "tests/towndb/search/search_test_support.h"
#include "towndb/search/searches.h"
#include "towndb/towndb.h"

namespace searchtest {
namespace {

constexpr double kOriginLatitude = 35 * 3600.0;
constexpr double kOriginLongitude = 5 * 3600.0;

// The central angle from the dot product of unit vectors, on 6371 km.
double VectorKm(double lat1, double lon1, double lat2, double lon2) {
  const double r = std::numbers::pi / 180.0 / 3600.0;
  const double x1 = std::cos(lat1 * r) * std::cos(lon1 * r), y1 = std::cos(lat1 * r) * std::sin(lon1 * r);
  const double z1 = std::sin(lat1 * r);
  const double x2 = std::cos(lat2 * r) * std::cos(lon2 * r), y2 = std::cos(lat2 * r) * std::sin(lon2 * r);
  const double z2 = std::sin(lat2 * r);
  const double cx = y1 * z2 - z1 * y2, cy = z1 * x2 - x1 * z2, cz = x1 * y2 - y1 * x2;
  return 6371.0 * std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), x1 * x2 + y1 * y2 + z1 * z2);
}

struct Scan {
  double km = 1e18;
};

std::vector<towndb::PointRecord> AllPoints() {
  std::vector<towndb::PointRecord> points;
  towndb::SeekPointRecord(0);
  for (uint32_t i = 0; i < towndb::PointCount(); ++i) points.push_back(towndb::ReadNextPointRecord());
  return points;
}

Scan ScanAll(const std::vector<towndb::PointRecord>& points, double latitude, double longitude) {
  Scan best;
  for (const towndb::PointRecord& p : points) {
    if (!search::IsNearestKind(p.kind)) continue;
    best.km = std::min(best.km, VectorKm(latitude, longitude, p.latitude + kOriginLatitude, p.longitude + kOriginLongitude));
  }
  return best;
}

class NearestByDistanceTest : public ::testing::Test {
 protected:
  void SetUp() override { StartMenu(kEnglishComma); }
};

TEST_F(NearestByDistanceTest, AgreesWithAScanOfEveryRecordOnRandomPoints) {
  RealDataFiles files;
  const std::vector<towndb::PointRecord> points = AllPoints();
  std::mt19937 random(20261222);
  // The data's whole range, sea and neighbours included.
  std::uniform_real_distribution<double> north(kOriginLatitude, kOriginLatitude + 65535);
  std::uniform_real_distribution<double> east(kOriginLongitude, kOriginLongitude + 65535);
  for (int i = 0; i < 1000; ++i) {
    const double latitude = north(random), longitude = east(random);
    const search::DistanceMatch match = search::FindNearestByDistance(latitude, longitude);
    ASSERT_TRUE(match.found);
    const Scan scan = ScanAll(points, latitude, longitude);
    ASSERT_NEAR(match.km, scan.km, 1e-6) << latitude << " " << longitude;
    EXPECT_TRUE(search::IsNearestKind(match.point.kind));
    EXPECT_NEAR(VectorKm(latitude, longitude, match.point.latitude + kOriginLatitude,
                         match.point.longitude + kOriginLongitude),
                match.km, 1e-6);
  }
}

TEST_F(NearestByDistanceTest, FindsTheOnlyCandidateHoweverFarAndOnlyTownsAndAreas) {
  FixtureFiles files({Entry(9, "GERMAN", 30000, 30000, 1), Entry(4, "PEAK", 30001, 30001, 1),
                      Entry(5, "PASS", 30002, 30000, 1), Entry(6, "PLACE", 30000, 30002, 0),
                      Entry(3, "LAKE", 100, 60000, 5), Entry(2, "FAR", 65000, 100, 1)});
  const search::DistanceMatch near = search::FindNearestByDistance(kOriginLatitude + 30000, kOriginLongitude + 30000);
  ASSERT_TRUE(near.found);
  EXPECT_EQ(near.point.latitude, 100);
  EXPECT_EQ(near.point.kind, 3);
  const search::DistanceMatch north = search::FindNearestByDistance(kOriginLatitude + 65535, kOriginLongitude);
  ASSERT_TRUE(north.found);
  EXPECT_EQ(north.point.latitude, 65000);
}

TEST_F(NearestByDistanceTest, OfTwoAtTheSameDistanceTheEarlierInTheFile) {
  // Due east and due west of the target on its parallel: the same distance.
  FixtureFiles files({Entry(2, "WEST", 20000, 19000, 1), Entry(2, "EAST", 20000, 21000, 1),
                      Entry(2, "AWAY", 40000, 40000, 1)});
  const search::DistanceMatch match = search::FindNearestByDistance(kOriginLatitude + 20000, kOriginLongitude + 20000);
  ASSERT_TRUE(match.found);
  EXPECT_EQ(match.point.longitude, towndb::ReadPointRecord(0).longitude);
}

TEST_F(NearestByDistanceTest, NoCandidateNoAnswer) {
  FixtureFiles files({Entry(9, "GERMAN", 30000, 30000, 1), Entry(6, "PLACE", 30000, 30002, 0)});
  EXPECT_FALSE(search::FindNearestByDistance(kOriginLatitude + 30000, kOriginLongitude + 30000).found);
  EXPECT_FALSE(search::FindNearestByDistance(search::ReadPointTable(), kOriginLatitude + 30000, kOriginLongitude + 30000).found);
}

// The table held in memory answers as the file does: the same record and
// distance, near the towns, at sea, beyond the data and far away.
TEST_F(NearestByDistanceTest, TheTableAnswersAsTheFile) {
  RealDataFiles files;
  const search::PointTable table = search::ReadPointTable();
  ASSERT_EQ(table.records.size(), towndb::PointCount());
  std::mt19937 random(20270101);
  struct Area {
    double south, north, west, east;  // degrees
  };
  const Area areas[] = {
      {36.5, 47.1, 6.6, 18.5},  // Italy
      {35.0, 53.2, 5.0, 23.2},  // the stored range, sea and neighbours
      {-60.0, 80.0, -170.0, 170.0},  // anywhere
  };
  for (const Area& area : areas) {
    std::uniform_real_distribution<double> north(area.south * 3600, area.north * 3600), east(area.west * 3600, area.east * 3600);
    for (int i = 0; i < 3000; ++i) {
      const double latitude = north(random), longitude = east(random);
      const search::DistanceMatch file = search::FindNearestByDistance(latitude, longitude);
      const search::DistanceMatch held = search::FindNearestByDistance(table, latitude, longitude);
      ASSERT_EQ(held.found, file.found);
      EXPECT_EQ(held.point.nameIndex, file.point.nameIndex) << latitude << " " << longitude;
      EXPECT_EQ(held.km, file.km) << latitude << " " << longitude;
    }
  }
  // On the towns themselves: distance 0.
  for (uint32_t i = 0; i < table.records.size(); i += 97) {
    const towndb::PointRecord& point = table.records[i];
    const double latitude = point.latitude + kOriginLatitude, longitude = point.longitude + kOriginLongitude;
    const search::DistanceMatch file = search::FindNearestByDistance(latitude, longitude);
    const search::DistanceMatch held = search::FindNearestByDistance(table, latitude, longitude);
    EXPECT_EQ(held.point.nameIndex, file.point.nameIndex) << i;
    if (search::IsNearestKind(point.kind)) {
      EXPECT_EQ(held.km, 0.0) << i;
    }
  }
}

TEST_F(NearestByDistanceTest, TheTableTooTakesTheEarlierOfTwoAtTheSameDistance) {
  // Due east and due west, and a crowd of towns at one place: the first of them.
  std::vector<datawriter::PlainEntry> entries = {Entry(2, "WEST", 20000, 19000, 1), Entry(2, "EAST", 20000, 21000, 1)};
  for (int i = 0; i < 40; ++i) entries.push_back(Entry(2, "CROWD " + std::to_string(100 + i), 30000, 30000, 1));
  FixtureFiles files(entries);
  const search::PointTable table = search::ReadPointTable();
  const search::DistanceMatch between = search::FindNearestByDistance(table, kOriginLatitude + 20000, kOriginLongitude + 20000);
  ASSERT_TRUE(between.found);
  EXPECT_EQ(between.point.longitude, 19000);
  const search::DistanceMatch crowd = search::FindNearestByDistance(table, kOriginLatitude + 30000, kOriginLongitude + 30001);
  const search::DistanceMatch crowdFile = search::FindNearestByDistance(kOriginLatitude + 30000, kOriginLongitude + 30001);
  ASSERT_TRUE(crowd.found);
  EXPECT_EQ(crowd.point.nameIndex, crowdFile.point.nameIndex);
  EXPECT_EQ(towndb::ReadNameRecord(crowd.point.nameIndex).Name().substr(0, 9), "CROWD 100");
}

}  // namespace
}  // namespace searchtest
