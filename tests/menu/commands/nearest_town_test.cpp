#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "menu/commands/commands.h"
#include "menu/panel/panel.h"
#include "settings/settings.h"
#include "tests/towndb/search/search_test_support.h"
#include "text/numbers.h"
#include "text/strings.h"
#include "towndb/search/searches.h"
#include "towndb/towndb.h"

namespace searchtest {
namespace {

using namespace panel;

constexpr uint16_t kLat = 10000;
constexpr uint16_t kLon = 20000;
// Far from every target used here; the files need two records at least.
const datawriter::PlainEntry kFar = Entry(2, "FAR AWAY", 40000, 40000, 1, 1);

class NearestTownTest : public ::testing::Test {
 protected:
  void SetUp() override { StartMenu(kEnglishComma); }
};

// Field 13 as FindNearestTown writes it.
std::string Marked(const std::string& name) { return Name35("~~" + name); }

TEST(LongitudeScaleTest, IsTheCosineOfTheLatitudeInDegreesOfLatitude) {
  struct Case {
    uint16_t stored;
    double scale;
  };
  // cos(latitude) x 40000 / 360 / 111
  for (const Case& c : {Case{0, 0.8199720}, Case{24825, 0.7451052}, Case{36000, 0.7078146}, Case{43200, 0.6826810}}) {
    EXPECT_NEAR(search::LongitudeScale(c.stored), c.scale, 1e-6) << c.stored;
  }
}

struct WindowCase {
  const char* what;
  uint8_t kind;
  int dLat, dLon;  // from the target
  uint8_t radius;
  bool found;
};
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.what; }

class WindowTest : public NearestTownTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WindowTest, CandidatesAreTownsAndAreasInsideTheHalfOpenWindow) {
  const WindowCase& c = GetParam();
  FixtureFiles files({Entry(c.kind, "TOWN", static_cast<uint16_t>(kLat + c.dLat), static_cast<uint16_t>(kLon + c.dLon),
                            30, 58),
                      kFar});
  settings::Current().EntrySet = 1;
  Type(TownNameField, "BEFORE");
  Type(ProvinceLineField, "BEFORE");
  commands::FindNearestTown(kLat, kLon, c.radius);
  if (c.found) {
    EXPECT_EQ(Field(TownNameField), Marked("TOWN"));
    EXPECT_EQ(Trimmed(ProvinceLineField), "Roma (RM) Lazio");
    EXPECT_EQ(settings::Current().EntrySet, 0);
    EXPECT_EQ(Field(EntrySetField), "I");
  } else {
    EXPECT_EQ(Trimmed(TownNameField), "BEFORE");
    EXPECT_EQ(Trimmed(ProvinceLineField), "BEFORE");
    EXPECT_EQ(settings::Current().EntrySet, 1) << "nothing changes without a candidate";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, WindowTest,
    ::testing::Values(WindowCase{"at the target", 2, 0, 0, 2, true},
                      WindowCase{"southern bound", 2, -375, 0, 2, true},
                      WindowCase{"below the southern bound", 2, -376, 0, 2, false},
                      WindowCase{"northern bound", 2, 375, 0, 2, false},
                      WindowCase{"below the northern bound", 2, 374, 749, 2, true},
                      WindowCase{"western bound", 2, 0, -750, 2, true},
                      WindowCase{"west of the western bound", 2, 0, -751, 2, false},
                      WindowCase{"eastern bound", 2, 0, 750, 2, false},
                      WindowCase{"radius 0, inside", 2, -75, 149, 0, true},
                      WindowCase{"radius 0, northern bound", 2, 75, 0, 0, false},
                      WindowCase{"radius 0, eastern bound", 2, 0, 150, 0, false},
                      WindowCase{"radius 0, western bound", 2, 0, -150, 0, true},
                      WindowCase{"radius 1", 2, 0, -451, 1, false},
                      WindowCase{"kind 1", 1, 0, 0, 2, true}, WindowCase{"kind 3", 3, 0, 0, 2, true},
                      WindowCase{"kind 4", 4, 0, 0, 2, false}, WindowCase{"kind 5", 5, 0, 0, 2, false},
                      WindowCase{"kind 6", 6, 0, 0, 2, false}, WindowCase{"kind 7", 7, 0, 0, 2, false},
                      WindowCase{"kind 8", 8, 0, 0, 2, false}, WindowCase{"kind 9", 9, 0, 0, 2, false}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(NearestTownTest, KindNineAtTheTargetGivesWayToTheItalianName) {
  FixtureFiles files({Entry(9, "BOZEN", kLat, kLon, 2000, 21), Entry(1, "BOLZANO", kLat + 200, kLon, 2000, 21), kFar});
  settings::Current().EntrySet = 1;
  commands::FindNearestTown(kLat, kLon, 2);
  EXPECT_EQ(Field(TownNameField), Marked("BOLZANO"));
  EXPECT_EQ(settings::Current().EntrySet, 0);
  EXPECT_EQ(Field(EntrySetField), "I");
  EXPECT_EQ(Field(ValueLabelField), "\xB3               Dwellers:");
  EXPECT_EQ(Field(ValueField), "   100,000");
}

TEST_F(NearestTownTest, NearestWinsAndTiesGoToTheFirstInTheFile) {
  struct Case {
    std::vector<datawriter::PlainEntry> entries;
    const char* winner;
  };
  const std::vector<Case> cases = {
      {{Entry(2, "NEAR", kLat + 10, kLon), Entry(2, "FARTHER", kLat + 11, kLon), kFar}, "NEAR"},
      {{Entry(2, "FARTHER", kLat - 11, kLon), Entry(2, "NEAR", kLat - 10, kLon), kFar}, "NEAR"},
      // Same distance north and south: the southern one is read first.
      {{Entry(2, "NORTH", kLat + 100, kLon), Entry(2, "SOUTH", kLat - 100, kLon), kFar}, "SOUTH"},
      // Same latitude, same distance east and west: the file keeps the table's order.
      {{Entry(2, "EAST", kLat, kLon + 200), Entry(2, "WEST", kLat, kLon - 200), kFar}, "EAST"},
      {{Entry(2, "WEST", kLat, kLon - 200), Entry(2, "EAST", kLat, kLon + 200), kFar}, "WEST"},
      // At 37.8 degrees 300 arc-seconds of longitude are about 237 of
      // latitude, 320 about 253.
      {{Entry(2, "EAST", kLat, kLon + 300), Entry(2, "NORTH", kLat + 250, kLon), kFar}, "EAST"},
      {{Entry(2, "EAST", kLat, kLon + 320), Entry(2, "NORTH", kLat + 250, kLon), kFar}, "NORTH"},
  };
  for (const Case& c : cases) {
    FixtureFiles files(c.entries);
    commands::FindNearestTown(kLat, kLon, 2);
    EXPECT_EQ(Field(TownNameField), Marked(c.winner)) << c.entries[0].name << " / " << c.entries[1].name;
  }
}

TEST_F(NearestTownTest, ShowsAreaForKindThreeAndCutsLongNames) {
  FixtureFiles files({Entry(3, "LAGO DI UN NOME LUNGO TRENTAQUATTRO", kLat, kLon, 1234, 67), kFar});
  commands::FindNearestTown(kLat, kLon, 0);
  EXPECT_EQ(Field(TownNameField), "~~LAGO DI UN NOME LUNGO TRENTAQUATT");
  EXPECT_EQ(Field(ValueLabelField), "\xB3              Area kmq.:");
  EXPECT_EQ(Field(ValueField), "     1,234");
  EXPECT_EQ(Trimmed(ProvinceLineField), "Teramo (TE) Abruzzi");
}

TEST_F(NearestTownTest, TargetsNearTheEndsOfTheStoredRangeDoNotReadOutsideTheFile) {
  FixtureFiles files({Entry(2, "LOW", 10, 10), Entry(2, "HIGH", 65530, 65530)});
  for (uint16_t lat : {uint16_t{0}, uint16_t{100}, uint16_t{65535}, uint16_t{65400}}) {
    Type(TownNameField, "BEFORE");
    commands::FindNearestTown(lat, lat, 2);
    // Windows that wrap around 0 hold nothing: low bound above the high one.
    EXPECT_EQ(Trimmed(TownNameField), "BEFORE") << lat;
  }
}

// F3

TEST_F(NearestTownTest, LocatorCommandShowsTheCentreAndTheNearestTown) {
  // JN61FV's centre is stored 24825, 26850.
  FixtureFiles files({Entry(2, "PRIMA PORTA", 24825 + 300, 26850 + 700, 10, 58),
                      Entry(2, "FUORI", 24825 + 375, 26850, 10, 58), kFar});
  Type(LocatorField, "jn61fv");
  Type(ValueField, "123");
  RunCommand(commands::NearestFromLocator);
  EXPECT_EQ(Field(LocatorField), "JN61FV");
  EXPECT_EQ(Field(LatDegField) + Field(LatMinField) + Field(LatSecField), "415345");
  EXPECT_EQ(Field(LonDegField) + Field(LonMinField) + Field(LonSecField), " 122730");
  EXPECT_EQ(Trimmed(NorthSouthField), "North");
  EXPECT_EQ(Trimmed(EastWestField), "East");
  EXPECT_EQ(Field(TownNameField), Marked("PRIMA PORTA"));
  EXPECT_EQ(Field(ValueField), "       500");
  EXPECT_EQ(Trimmed(MessageField), "");
}

TEST_F(NearestTownTest, LocatorCommandWithoutATownLeavesTheCentreAndAnEmptyName) {
  FixtureFiles files({Entry(2, "LONTANO", 24825 + 376, 26850, 10, 58), kFar});
  Type(TownNameField, "roma");
  Type(ValueField, "123");
  Type(LocatorField, "JN61FV");
  RunCommand(commands::NearestFromLocator);
  EXPECT_EQ(Trimmed(TownNameField), "");
  EXPECT_EQ(Trimmed(ValueField), "");
  EXPECT_EQ(Field(LatDegField), "41");
  EXPECT_EQ(Trimmed(MessageField), "");
}

class BadLocatorTest : public NearestTownTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BadLocatorTest, IsRefusedWithMessageFiveInAClearedPanel) {
  FixtureFiles files({Entry(2, "TOWN", 24825, 26850), kFar});
  Type(TownNameField, "roma");
  Type(LatDegField, "41");
  Type(LocatorField, GetParam());
  RunCommand(commands::NearestFromLocator);
  EXPECT_EQ(Trimmed(MessageField), "Missing or wrong locator!");
  std::string upper = GetParam();
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  upper.resize(6, ' ');
  EXPECT_EQ(Field(LocatorField), upper);
  EXPECT_EQ(Trimmed(TownNameField), "");
  EXPECT_EQ(Trimmed(LatDegField), "");
}

INSTANTIATE_TEST_SUITE_P(Locators, BadLocatorTest,
                         ::testing::Values("", "jn61f", "js61fv", "jn6afv", "jn61fy", " jn61f", "jn61f?"));

// F4

struct TypedCoordinates {
  const char* lonDeg;
  const char* lonMin;
  const char* lonSec;
  const char* latDeg;
  const char* latMin;
  const char* latSec;
  const char* locator;
};
void PrintTo(const TypedCoordinates& c, std::ostream* os) {
  *os << c.latDeg << ' ' << c.latMin << ' ' << c.latSec << " / " << c.lonDeg << ' ' << c.lonMin << ' ' << c.lonSec;
}

class CoordinatesTest : public NearestTownTest, public ::testing::WithParamInterface<TypedCoordinates> {};

TEST_P(CoordinatesTest, TypedCoordinatesGiveTheirLocatorAndTheNearestTown) {
  const TypedCoordinates& t = GetParam();
  // 41 07 00 N, 12 27 30 E is stored 21600 + 420, 26850.
  FixtureFiles files({Entry(2, "VICINO", 22020 + 100, 26850 - 100, 20, 59), kFar});
  Type(LonDegField, t.lonDeg);
  Type(LonMinField, t.lonMin);
  Type(LonSecField, t.lonSec);
  Type(LatDegField, t.latDeg);
  Type(LatMinField, t.latMin);
  Type(LatSecField, t.latSec);
  Type(EastWestField, "West");
  Type(NorthSouthField, "South");
  RunCommand(commands::NearestFromCoordinates);
  EXPECT_EQ(Trimmed(MessageField), "");
  EXPECT_EQ(Field(LocatorField), t.locator);
  EXPECT_EQ(Trimmed(EastWestField), "East");
  EXPECT_EQ(Trimmed(NorthSouthField), "North");
  EXPECT_EQ(Field(TownNameField), Marked("VICINO"));
  EXPECT_EQ(Trimmed(ProvinceLineField), "Latina (LT) Lazio");
  EXPECT_EQ(Field(ValueField), "     1,000");
  EXPECT_EQ(Trimmed(LatMinField), text::TrimSpaces(t.latMin)) << "the typed coordinates stay";
}

INSTANTIATE_TEST_SUITE_P(
    Typed, CoordinatesTest,
    ::testing::Values(TypedCoordinates{" 12", "27", "30", "41", "07", "00", "JN61FC"},
                      TypedCoordinates{"12", "27", "30", "41", "7", "0", "JN61FC"},
                      TypedCoordinates{" 12", "27", "30", "41", " 7", " 0", "JN61FC"},
                      TypedCoordinates{"+12", "27", "30", "41", "$7", "-0", "JN61FC"}));

TEST_F(NearestTownTest, ABlankCoordinateFieldGivesMessageSix) {
  FixtureFiles files({Entry(2, "VICINO", 22020, 26850, 20, 59), kFar});
  const uint8_t fields[6] = {LonDegField, LonMinField, LonSecField, LatDegField, LatMinField, LatSecField};
  for (uint8_t blank : fields) {
    const char* values[6] = {"12", "27", "30", "41", "07", "00"};
    for (int i = 0; i < 6; ++i) Type(fields[i], fields[i] == blank ? "" : values[i]);
    Type(TownNameField, "~~ALTRO");
    Type(ProvinceLineField, "Altro");
    Type(ValueField, "123");
    Type(ValueLabelField, "label");
    Type(LocatorField, "AA00AA");
    Type(EastWestField, "West");
    RunCommand(commands::NearestFromCoordinates);
    EXPECT_EQ(Trimmed(MessageField), "Wrong longitude/latitude!") << "blank field " << int(blank);
    EXPECT_EQ(Trimmed(TownNameField), "");
    EXPECT_EQ(Trimmed(ProvinceLineField), "");
    EXPECT_EQ(Trimmed(ValueField), "");
    EXPECT_EQ(Trimmed(EastWestField), "East");
    EXPECT_EQ(Trimmed(NorthSouthField), "North");
    EXPECT_EQ(Trimmed(ValueLabelField), "label") << "the label is left alone";
    EXPECT_EQ(Field(LocatorField), "AA00AA");
  }
}

struct LanguageCase {
  uint16_t countryCode;
  const char* wrongCoordinates;
  const char* wrongLocator;  // cut to the 30 characters of the field
  const char* value;
  const char* north;
};
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << "country " << c.countryCode; }

class NearestLanguageTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(NearestLanguageTest, MessagesAndNumbersFollowTheCountryCode) {
  StartMenu(GetParam().countryCode);
  FixtureFiles files({Entry(2, "CENTRO", 24825, 26850, 1234, 58), kFar});
  Type(LocatorField, "JN61FV");
  RunCommand(commands::NearestFromLocator);
  EXPECT_EQ(Field(ValueField), GetParam().value);
  EXPECT_EQ(Trimmed(NorthSouthField), GetParam().north);
  Type(LocatorField, "JN61");
  RunCommand(commands::NearestFromLocator);
  EXPECT_EQ(Field(MessageField), GetParam().wrongLocator);
  Type(LatSecField, "");
  RunCommand(commands::NearestFromCoordinates);
  EXPECT_EQ(Trimmed(MessageField), GetParam().wrongCoordinates);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, NearestLanguageTest,
    ::testing::Values(
        LanguageCase{kItalian, "Dati coordinate errati!", "Locator errato o mancante!    ", "    61.700", "Nord"},
        LanguageCase{kFrench, "Les coordonn\x82" "es sont fautives!", "Le Locator est incorrect ou ma", "    61.700",
                     "Nord"},
        LanguageCase{kEnglishComma, "Wrong longitude/latitude!", "Missing or wrong locator!     ", "    61,700",
                     "North"}));

// The same search done the slow way: every point record of the file, in
// file order, with the window, the kinds and the distance of the search.
struct Oracle {
  std::vector<towndb::PointRecord> points;

  Oracle() {
    for (uint32_t j = 0; j < towndb::PointCount(); ++j) points.push_back(towndb::ReadPointRecord(j));
  }

  const towndb::PointRecord* Nearest(uint16_t lat, uint16_t lon, uint8_t radius) const {
    const uint16_t latLo = static_cast<uint16_t>(lat - 75 - 150 * radius);
    const uint16_t latHi = static_cast<uint16_t>(lat + 75 + 150 * radius);
    const uint16_t lonLo = static_cast<uint16_t>(lon - 150 - 300 * radius);
    const uint16_t lonHi = static_cast<uint16_t>(lon + 150 + 300 * radius);
    const double phi = (lat / 3600.0 + 35.0) * std::numbers::pi / 180.0;
    const float km = static_cast<float>(std::cos(phi) * 40000.0 / 360.0);
    const float scale = static_cast<float>(km / 111.0);
    float best = 1000000.0f;
    const towndb::PointRecord* found = nullptr;
    for (const towndb::PointRecord& p : points) {
      if (p.kind < 1 || p.kind > 3) continue;
      if (p.latitude < latLo || p.latitude >= latHi || p.longitude < lonLo || p.longitude >= lonHi) continue;
      const double dLat = double(lat) - p.latitude;
      const double dLon = (double(lon) - p.longitude) * scale;
      const float d2 = static_cast<float>(dLat * dLat + dLon * dLon);
      if (d2 < best) {
        best = d2;
        found = &p;
      }
    }
    return found;
  }
};

class NearestRealDataTest : public NearestTownTest {
 protected:
  RealDataFiles files;
};

TEST_F(NearestRealDataTest, AgreesWithABruteForcePassOnRandomTargets) {
  const Oracle oracle;
  std::mt19937 random(20260512);
  std::uniform_int_distribution<int> latitude(0, 46000);    // 35N to 47.8N
  std::uniform_int_distribution<int> longitude(3000, 51000);  // 5.8E to 19.2E
  std::uniform_int_distribution<int> radius(0, 3);
  std::uniform_int_distribution<int> near(-400, 400);
  std::uniform_int_distribution<size_t> record(0, oracle.points.size() - 1);
  int hits = 0;
  for (int n = 0; n < 4000; ++n) {
    uint16_t lat, lon;
    if (n % 2 == 0) {
      lat = static_cast<uint16_t>(latitude(random));
      lon = static_cast<uint16_t>(longitude(random));
    } else {  // close to an entry, where towns crowd and ties happen
      const towndb::PointRecord& p = oracle.points[record(random)];
      lat = static_cast<uint16_t>(p.latitude + (n % 4 == 1 ? 0 : near(random)));
      lon = static_cast<uint16_t>(p.longitude + (n % 4 == 1 ? 0 : near(random)));
    }
    const uint8_t r = static_cast<uint8_t>(radius(random));
    Type(TownNameField, "NONE");
    Type(ValueField, "");
    commands::FindNearestTown(lat, lon, r);
    const towndb::PointRecord* expected = oracle.Nearest(lat, lon, r);
    if (expected == nullptr) {
      ASSERT_EQ(Trimmed(TownNameField), "NONE") << lat << ", " << lon << " r " << int(r);
      continue;
    }
    ++hits;
    const towndb::NameRecord name = towndb::ReadNameRecord(expected->nameIndex);
    ASSERT_EQ(Field(TownNameField), Marked(name.Name())) << lat << ", " << lon << " r " << int(r);
    ASSERT_EQ(Trimmed(ProvinceLineField), towndb::ProvinceLine(name.province));
    const uint32_t shown = expected->kind == 3 ? expected->value : expected->value * 50u;
    ASSERT_EQ(Field(ValueField), text::FormatThousands(shown, settings::ThousandsSeparator()));
  }
  EXPECT_GT(hits, 1500) << "most targets near an entry find a town";
}

TEST_F(NearestRealDataTest, LocatorJn61fvShowsItsCentreAndTheNearestTown) {
  const Oracle oracle;
  Type(LocatorField, "jn61fv");
  RunCommand(commands::NearestFromLocator);
  EXPECT_EQ(Field(LocatorField), "JN61FV");
  EXPECT_EQ(Field(LatDegField) + Field(LatMinField) + Field(LatSecField), "415345");
  EXPECT_EQ(Field(LonDegField) + Field(LonMinField) + Field(LonSecField), " 122730");
  const towndb::PointRecord* expected = oracle.Nearest(24825, 26850, 2);
  ASSERT_NE(expected, nullptr);
  EXPECT_EQ(Field(TownNameField), Marked(towndb::ReadNameRecord(expected->nameIndex).Name()));
  EXPECT_EQ(Field(EntrySetField), "I");
}

TEST_F(NearestRealDataTest, TypedCoordinatesOfMilanShowTheirLocatorAndTheNearestTown) {
  const Oracle oracle;
  // 45 28 00 N, 9 11 00 E
  Type(LonDegField, "9");
  Type(LonMinField, "11");
  Type(LonSecField, "0");
  Type(LatDegField, "45");
  Type(LatMinField, "28");
  Type(LatSecField, "00");
  RunCommand(commands::NearestFromCoordinates);
  EXPECT_EQ(Trimmed(MessageField), "");
  EXPECT_EQ(Field(LocatorField), "JN45OL");
  const towndb::PointRecord* expected = oracle.Nearest(10 * 3600 + 28 * 60, 4 * 3600 + 11 * 60, 2);
  ASSERT_NE(expected, nullptr);
  EXPECT_EQ(Field(TownNameField), Marked(towndb::ReadNameRecord(expected->nameIndex).Name()));
  EXPECT_EQ(Trimmed(ProvinceLineField), "Milano (MI) Lombardia");
}

}  // namespace
}  // namespace searchtest
