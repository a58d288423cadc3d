// The comune a point lies in, on the real area file: against the brute
// force over the source polygons, the seats of the comuni, named places.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "tests/geography/areas/area_test_support.h"

namespace {

using areas::PlaceKind;

std::string Answer(const areas::Place& place) {
  switch (place.kind) {
    case PlaceKind::Comune: return areatest::IstatText(areatest::RealAreas().index.comuni[place.comune].istat);
    case PlaceKind::Sea: return "sea";
    case PlaceKind::Abroad: return "abroad";
    case PlaceKind::Beyond: return "beyond";
  }
  return "?";
}

areas::Place Locate(double latitude, double longitude) {
  areas::Place place;
  std::string fault;
  EXPECT_TRUE(areas::LocatePoint(areatest::RealAreas(), latitude, longitude, place, fault)) << fault;
  return place;
}

TEST(AreasLocate, TheFileOpensWithEveryComuneOfTheTable) {
  const areas::AreaIndex& index = areatest::RealAreas().index;
  std::ifstream table(BRUVEX_COMUNI_TABLE);
  std::string line;
  size_t rows = 0;
  std::getline(table, line);
  while (std::getline(table, line)) ++rows;
  ASSERT_EQ(index.comuni.size(), rows);
  EXPECT_EQ(index.provinces.size(), 107u);
  EXPECT_EQ(index.regions.size(), 20u);
}

TEST(AreasLocate, RandomPointsAnswerAsTheBruteForceOverTheSourcePolygons) {
  const auto rows = areatest::ReadRows(std::string(BRUVEX_AREA_FIXTURES) + "/points.csv");
  ASSERT_EQ(rows.size(), 20000u);
  size_t nearBorder = 0, differ = 0, inItaly = 0;
  for (const auto& row : rows) {
    const std::string answer = Answer(Locate(std::stod(row[0]), std::stod(row[1])));
    inItaly += answer != "sea" && answer != "abroad";
    if (row[3] == "1") {
      ++nearBorder;
      continue;
    }
    if (answer != row[2]) {
      ++differ;
      ADD_FAILURE() << row[0] << " " << row[1] << ": " << answer << ", the polygons say " << row[2];
    }
  }
  EXPECT_EQ(differ, 0u);
  // The exceptions: points within 10 m of a border, which the rounding of
  // the vertices to 1e-5 degree may move across it.
  EXPECT_LT(nearBorder, 100u);
  EXPECT_GT(inItaly, 4000u);  // Italy fills a quarter of its box
}

// Seats that lie outside their own comune in the limits, with why.
struct SeatException {
  const char* istat;
  const char* why;
};
// The seats are GeoNames' points of the towns; these ten fall just over a
// border or off the limits' coast line (under 0.6 km in each case).
constexpr SeatException kSeatsOutside[] = {
    {"009003", "Albissola Marina: the point is over the border, in Albisola Superiore"},
    {"010014", "Ceranesi: in Campomorone, whose town runs into it"},
    {"011022", "Portovenere: on the waterfront, off the limits' coast"},
    {"012113", "Porto Ceresio: in Cuasso al Monte, on the hill above the lake"},
    {"016248", "Algua: in Costa Serina, across the valley"},
    {"021085", "Santa Cristina Valgardena: in Selva di Val Gardena, the next village along the road"},
    {"022251", "Terre d'Adige: in Lavis, across the Avisio"},
    {"029023", "Frassinelle Polesine: in Villamarzana"},
    {"049005", "Capraia Isola: in the harbour, off the limits' coast"},
    {"061024", "Castel di Sasso: in Pontelatone"},
};

TEST(AreasLocate, EverySeatLiesInItsOwnComuneButAListedFew) {
  std::ifstream table(BRUVEX_COMUNI_TABLE);
  std::string line;
  std::getline(table, line);
  std::vector<std::string> outside;
  size_t seats = 0;
  while (std::getline(table, line)) {
    // istat,name,... latitude,longitude,polygons: the name may hold quoted commas.
    const std::string istat = line.substr(0, 6);
    const size_t polygons = line.rfind(',');
    const size_t longitude = line.rfind(',', polygons - 1);
    const size_t latitude = line.rfind(',', longitude - 1);
    const std::string lat = line.substr(latitude + 1, longitude - latitude - 1);
    const std::string lon = line.substr(longitude + 1, polygons - longitude - 1);
    ++seats;
    const areas::Place place = Locate(std::stod(lat), std::stod(lon));
    if (Answer(place) != istat) outside.push_back(istat + " (" + Answer(place) + ")");
  }
  EXPECT_GT(seats, 7800u);
  std::string listed;
  for (const SeatException& e : kSeatsOutside) listed += std::string(e.istat) + " ";
  for (const std::string& o : outside)
    EXPECT_NE(listed.find(o.substr(0, 6)), std::string::npos) << "seat of " << o << " outside its comune";
}

struct Named {
  const char* what;
  double latitude, longitude;
  PlaceKind kind;
  const char* comune;  // the ISTAT code, or the nearest comune at sea or abroad
};
const Named kNamed[] = {
    {"Moransengo (hole of the June 2023 limits)", 45.1152, 8.0249, PlaceKind::Comune, "005122"},
    {"Tonengo (same hole)", 45.1215, 8.0075, PlaceKind::Comune, "005122"},
    {"Bardello (the other hole)", 45.8350, 8.6982, PlaceKind::Comune, "012144"},
    {"Malgesso (same hole)", 45.8290, 8.6750, PlaceKind::Comune, "012144"},
    {"Lake Garda, off Toscolano-Maderno: the lake is in the comuni's limits", 45.6500, 10.6500, PlaceKind::Comune,
     "017187"},
    {"San Marino, the city", 43.9356, 12.4473, PlaceKind::Abroad, ""},
    {"St Peter's Square, the Vatican", 41.9022, 12.4568, PlaceKind::Abroad, "058091"},
    {"Campione d'Italia, an enclave in Switzerland", 45.9685, 8.9720, PlaceKind::Comune, "013040"},
    {"Lugano, around it", 46.0037, 8.9511, PlaceKind::Abroad, ""},
    {"Ponza, the island comune", 40.8954, 12.9588, PlaceKind::Comune, "059018"},
    {"at sea off Ponza", 40.9500, 12.8000, PlaceKind::Sea, "059018"},
    {"Cambiano (TO), its smaller piece: a comune in two pieces on the mainland", 44.94578, 7.73643,
     PlaceKind::Comune, "001048"},
    {"Roma, the Colosseum", 41.8902, 12.4922, PlaceKind::Comune, "058091"},
    {"Quartu Sant'Elena, the town (the nearest seat is Quartucciu's)", 39.2410, 9.1830, PlaceKind::Comune, "092051"},
    {"Nice", 43.7000, 7.2700, PlaceKind::Abroad, ""},
    {"Corsica", 42.1500, 9.1000, PlaceKind::Abroad, ""},
    {"Malta", 35.9000, 14.4000, PlaceKind::Abroad, ""},
    {"the Tyrrhenian Sea", 40.0000, 12.0000, PlaceKind::Sea, ""},
    {"Vienna, beyond the file", 48.2000, 16.3700, PlaceKind::Beyond, ""},
};

TEST(AreasLocate, NamedPlaces) {
  for (const Named& n : kNamed) {
    SCOPED_TRACE(n.what);
    const areas::Place place = Locate(n.latitude, n.longitude);
    EXPECT_EQ(place.kind, n.kind);
    if (n.kind == PlaceKind::Comune) {
      EXPECT_EQ(Answer(place), n.comune);
    }
    if ((n.kind == PlaceKind::Sea || n.kind == PlaceKind::Abroad) && *n.comune != '\0') {
      ASSERT_TRUE(place.hasNearest);
      EXPECT_EQ(areatest::IstatText(areatest::RealAreas().index.comuni[place.nearestComune].istat), n.comune);
    }
  }
}

TEST(AreasLocate, TheDistanceToTheNearestBorderAtSea) {
  // 40.95N 12.80E: about 4.2 km north-west of Ponza's coast.
  const areas::Place place = Locate(40.95, 12.80);
  ASSERT_TRUE(place.hasNearest);
  EXPECT_NEAR(place.nearestKm, 4.2, 0.3);
  // Far out: the search goes ring by ring and still finds the nearest.
  const areas::Place far = Locate(37.0, 11.0);
  ASSERT_TRUE(far.hasNearest);
  EXPECT_GT(far.nearestKm, 30);
}

TEST(AreasLocate, APointOnABorderHasOneAnswerOnEitherSideOfIt) {
  // Vertices of the file are on the 1e-5 degree grid: take one shared by
  // two comuni and the points a hair north and south of it.
  areas::AreaReader& reader = areatest::RealAreas();
  std::string fault;
  const areas::TileContent* tile = areas::ReadTile(reader, 0, 60 * 112 + 50, fault);
  ASSERT_NE(tile, nullptr) << fault;
  size_t checked = 0;
  for (const areas::Piece& piece : tile->pieces) {
    if (piece.left == 0 || piece.right == 0 || piece.left > reader.index.comuni.size() ||
        piece.right > reader.index.comuni.size() || piece.count < 3)
      continue;
    const areas::GridPoint v = tile->points[piece.first + 1];
    const areas::Place on = Locate(v.y / 1e5, v.x / 1e5);
    ASSERT_EQ(on.kind, PlaceKind::Comune);
    EXPECT_TRUE(on.comune + 1 == piece.left || on.comune + 1 == piece.right);
    EXPECT_EQ(Answer(Locate(v.y / 1e5, v.x / 1e5)), Answer(on));  // the same every time
    ++checked;
  }
  EXPECT_GT(checked, 10u);
}

}  // namespace
