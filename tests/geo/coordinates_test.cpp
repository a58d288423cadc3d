#include "geo/coordinates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace {

using geo::ArcSeconds;
using geo::Locator;
using geo::MakeLocator;

ArcSeconds Seconds(const geo::Dms& dms) {
  ArcSeconds s = dms.degrees * 3600 + dms.minutes * 60 + dms.seconds;
  return dms.sign == '-' ? -s : s;
}

// Maidenhead from degrees in floating point, written apart from the integer
// code: subtract the field, square and subsquare widths in turn.
std::string ReferenceLocator(double latitude, double longitude) {
  double lon = longitude + 180.0;
  double lat = latitude + 90.0;
  std::string text(6, ' ');
  double field = std::floor(lon / 20.0);
  text[0] = static_cast<char>('A' + field);
  lon -= field * 20.0;
  field = std::floor(lat / 10.0);
  text[1] = static_cast<char>('A' + field);
  lat -= field * 10.0;
  double square = std::floor(lon / 2.0);
  text[2] = static_cast<char>('0' + square);
  lon -= square * 2.0;
  square = std::floor(lat);
  text[3] = static_cast<char>('0' + square);
  lat -= square;
  text[4] = static_cast<char>('A' + std::floor(lon * 12.0));
  text[5] = static_cast<char>('A' + std::floor(lat * 24.0));
  return text;
}

TEST(SecondsToDms, SplitsAndSigns) {
  struct Case {
    ArcSeconds seconds;
    char sign;
    int degrees, minutes, seconds_;
  } cases[] = {
      {0, '+', 0, 0, 0},          {-1, '-', 0, 0, 1},        {59, '+', 0, 0, 59},
      {60, '+', 0, 1, 0},         {3599, '+', 0, 59, 59},    {3600, '+', 1, 0, 0},
      {150825, '+', 41, 53, 45},  {-648000, '-', 180, 0, 0}, {-45296, '-', 12, 34, 56},
      {256 * 3600 + 61, '+', 0, 1, 1},  // degrees kept in 8 bits
  };
  for (const Case& c : cases) {
    geo::Dms dms = geo::SecondsToDms(c.seconds);
    EXPECT_EQ(dms.sign, c.sign) << c.seconds;
    EXPECT_EQ(dms.degrees, c.degrees) << c.seconds;
    EXPECT_EQ(dms.minutes, c.minutes) << c.seconds;
    EXPECT_EQ(dms.seconds, c.seconds_) << c.seconds;
  }
}

TEST(SecondsToDms, MostNegativeValueDoesNotOverflow) {
  geo::Dms dms = geo::SecondsToDms(INT32_MIN);
  EXPECT_EQ(dms.sign, '-');
  EXPECT_EQ(dms.minutes, 2147483648u % 3600 / 60);
  EXPECT_EQ(dms.seconds, 2147483648u % 60);
}

TEST(LocatorToCoordinates, RomeSubsquareCentre) {
  geo::LocatorCentre centre = geo::LocatorToCoordinates(MakeLocator("JN61FV"));
  EXPECT_EQ(centre.latitude.sign, '+');
  EXPECT_EQ(centre.latitude.degrees, 41);
  EXPECT_EQ(centre.latitude.minutes, 53);
  EXPECT_EQ(centre.latitude.seconds, 45);
  EXPECT_EQ(centre.longitude.sign, '+');
  EXPECT_EQ(centre.longitude.degrees, 12);
  EXPECT_EQ(centre.longitude.minutes, 27);
  EXPECT_EQ(centre.longitude.seconds, 30);
  EXPECT_EQ(centre.storedLatitude, 24825);
  EXPECT_EQ(centre.storedLongitude, 26850);
  EXPECT_EQ(geo::StoredToLocator(24825, 26850).Text(), "JN61FV");
}

TEST(LocatorToCoordinates, SouthWestOfTheGlobeIsNegative) {
  geo::LocatorCentre centre = geo::LocatorToCoordinates(MakeLocator("AA00AA"));
  EXPECT_EQ(Seconds(centre.longitude), -648000 + 150);
  EXPECT_EQ(Seconds(centre.latitude), -324000 + 75);
  EXPECT_EQ(centre.longitude.sign, '-');
  EXPECT_EQ(centre.latitude.sign, '-');
}

// Every locator of the alphabet: its centre lies where its characters say,
// converts back to it, and the locator is valid.
TEST(Locator, EveryLocatorRoundTripsThroughItsCentre) {
  long failures = 0;
  Locator loc;
  for (char c1 = 'A'; c1 <= 'R'; ++c1)
    for (char c2 = 'A'; c2 <= 'R'; ++c2)
      for (char c3 = '0'; c3 <= '9'; ++c3)
        for (char c4 = '0'; c4 <= '9'; ++c4)
          for (char c5 = 'A'; c5 <= 'X'; ++c5)
            for (char c6 = 'A'; c6 <= 'X'; ++c6) {
              loc.c = {c1, c2, c3, c4, c5, c6};
              geo::LocatorCentre centre = geo::LocatorToCoordinates(loc);
              ArcSeconds lat = Seconds(centre.latitude);
              ArcSeconds lon = Seconds(centre.longitude);
              bool ok = lon == (c1 - 'A') * 72000 + (c3 - '0') * 7200 + (c5 - 'A') * 300 - 648000 + 150 &&
                        lat == (c2 - 'A') * 36000 + (c4 - '0') * 3600 + (c6 - 'A') * 150 - 324000 + 75 &&
                        geo::CoordinatesToLocator(lat, lon) == loc &&
                        geo::IsValidLocator(std::string_view(loc.c.data(), loc.c.size()));
              if (!ok && ++failures <= 5) ADD_FAILURE() << loc.Text();
            }
  EXPECT_EQ(failures, 0);
}

// Longitude decides c1, c3 and c5 alone, latitude c2, c4 and c6: every
// arc-second of each axis lands in the subsquare whose south-west corner is
// at or just before it, so corners belong east and north.
TEST(CoordinatesToLocator, EveryArcSecondOfEachAxis) {
  for (ArcSeconds lon = -648000; lon < 648000; ++lon) {
    ArcSeconds fromWest = lon + 648000;
    Locator loc = geo::CoordinatesToLocator(0, lon);
    ASSERT_EQ(loc.c[0], 'A' + fromWest / 72000) << lon;
    ASSERT_EQ(loc.c[2], '0' + fromWest % 72000 / 7200) << lon;
    ASSERT_EQ(loc.c[4], 'A' + fromWest % 7200 / 300) << lon;
  }
  for (ArcSeconds lat = -324000; lat < 324000; ++lat) {
    ArcSeconds fromSouth = lat + 324000;
    Locator loc = geo::CoordinatesToLocator(lat, 0);
    ASSERT_EQ(loc.c[1], 'A' + fromSouth / 36000) << lat;
    ASSERT_EQ(loc.c[3], '0' + fromSouth % 36000 / 3600) << lat;
    ASSERT_EQ(loc.c[5], 'A' + fromSouth % 3600 / 150) << lat;
  }
}

TEST(CoordinatesToLocator, CornerBelongsToItsSubsquareAndNotToTheNeighbours) {
  geo::LocatorCentre centre = geo::LocatorToCoordinates(MakeLocator("JN61FV"));
  ArcSeconds lat = Seconds(centre.latitude) - 75;
  ArcSeconds lon = Seconds(centre.longitude) - 150;
  EXPECT_EQ(geo::CoordinatesToLocator(lat, lon).Text(), "JN61FV");
  EXPECT_EQ(geo::CoordinatesToLocator(lat, lon - 1).Text(), "JN61EV");
  EXPECT_EQ(geo::CoordinatesToLocator(lat - 1, lon).Text(), "JN61FU");
  EXPECT_EQ(geo::CoordinatesToLocator(0, 0).Text(), "JJ00AA");
  EXPECT_EQ(geo::CoordinatesToLocator(-1, -1).Text(), "II99XX");
}

TEST(CoordinatesToLocator, MatchesFloatingPointFormulaOnRandomPoints) {
  std::mt19937 random(20240611);
  std::uniform_int_distribution<ArcSeconds> latitudes(-324000, 323999);
  std::uniform_int_distribution<ArcSeconds> longitudes(-648000, 647999);
  for (int i = 0; i < 200000; ++i) {
    ArcSeconds lat = latitudes(random);
    ArcSeconds lon = longitudes(random);
    std::string locator = geo::CoordinatesToLocator(lat, lon).Text();
    // Inside the one-second cell the reference has no boundary to meet.
    ASSERT_EQ(locator, ReferenceLocator((lat + 0.5) / 3600.0, (lon + 0.5) / 3600.0)) << lat << " " << lon;
    std::string exact = ReferenceLocator(lat / 3600.0, lon / 3600.0);
    if (exact != locator) {
      ASSERT_TRUE((lat + 324000) % 150 == 0 || (lon + 648000) % 300 == 0) << lat << " " << lon;
    }
  }
}

TEST(CoordinatesToLocator, NoClampingAtTheEdges) {
  EXPECT_EQ(geo::CoordinatesToLocator(324000, 0).c[1], 'S');
  EXPECT_EQ(geo::CoordinatesToLocator(0, 648000).c[0], 'S');
  EXPECT_FALSE(geo::IsValidLocator(geo::CoordinatesToLocator(324000, 0).Text()));
}

TEST(StoredToLocator, EverySubsquareCentreOfTheStoredRangeRoundTrips) {
  // Subsquares whose centre lies inside 35N..53d12m15s N and 5E..23d12m15s E.
  int checked = 0;
  for (ArcSeconds lat = 126000 + 75; lat <= 126000 + 65535; lat += 150) {
    for (ArcSeconds lon = 18000 + 150; lon <= 18000 + 65535; lon += 300) {
      Locator loc = geo::CoordinatesToLocator(lat, lon);
      geo::LocatorCentre centre = geo::LocatorToCoordinates(loc);
      ASSERT_EQ(centre.storedLatitude, lat - 126000);
      ASSERT_EQ(centre.storedLongitude, lon - 18000);
      ASSERT_EQ(geo::StoredToLocator(centre.storedLatitude, centre.storedLongitude), loc) << loc.Text();
      ASSERT_EQ(loc.Text(), ReferenceLocator(lat / 3600.0, lon / 3600.0));
      ++checked;
    }
  }
  EXPECT_EQ(checked, 437 * 218);
}

TEST(StoredToLocator, EdgesOfTheStoredRange) {
  EXPECT_EQ(geo::StoredToLocator(0, 0).Text(), "JM25MA");
  EXPECT_EQ(geo::StoredToLocator(65535, 65535).Text(), ReferenceLocator(191535 / 3600.0, 83535 / 3600.0));
}

TEST(StoredToDms, AddsTheOrigins) {
  struct Case {
    uint16_t lat, lon;
    geo::StoredDms expected;
  } cases[] = {
      {0, 0, {35, 0, 0, 5, 0, 0}},
      {24825, 26850, {41, 53, 45, 12, 27, 30}},
      {65535, 65535, {53, 12, 15, 23, 12, 15}},
  };
  for (const Case& c : cases) {
    geo::StoredDms d = geo::StoredToDms(c.lat, c.lon);
    EXPECT_EQ(d.latDegrees, c.expected.latDegrees);
    EXPECT_EQ(d.latMinutes, c.expected.latMinutes);
    EXPECT_EQ(d.latSeconds, c.expected.latSeconds);
    EXPECT_EQ(d.lonDegrees, c.expected.lonDegrees);
    EXPECT_EQ(d.lonMinutes, c.expected.lonMinutes);
    EXPECT_EQ(d.lonSeconds, c.expected.lonSeconds);
  }
}

TEST(DmsToLocator, SignsNegateTheAngles) {
  EXPECT_EQ(geo::DmsToLocator({'+', 41, 53, 45}, {'+', 12, 27, 30}).Text(), "JN61FV");
  EXPECT_EQ(geo::DmsToLocator({'-', 33, 52, 0}, {'+', 151, 12, 0}).Text(),
            ReferenceLocator(-(33 + 52 / 60.0), 151.2));
  EXPECT_EQ(geo::DmsToLocator({'+', 40, 42, 0}, {'-', 74, 0, 0}).Text(), ReferenceLocator(40.7, -74.0));
  EXPECT_EQ(geo::DmsToLocator({'-', 0, 0, 1}, {'-', 0, 0, 1}).Text(), "II99XX");
}

TEST(DmsToStored, WrapsModulo65536) {
  struct Case {
    uint8_t latD, latM, latS, lonD, lonM, lonS;
    uint16_t lat, lon;
  } cases[] = {
      {35, 0, 0, 5, 0, 0, 0, 0},
      {34, 59, 59, 4, 59, 59, 65535, 65535},
      {41, 53, 45, 12, 27, 30, 24825, 26850},
      {53, 12, 15, 23, 12, 15, 65535, 65535},
      {53, 12, 16, 23, 12, 16, 0, 0},
      {0, 0, 0, 0, 0, 0, static_cast<uint16_t>(-126000), static_cast<uint16_t>(-18000)},
      {200, 75, 99, 255, 255, 255, static_cast<uint16_t>(165 * 3600 + 75 * 60 + 99),
       static_cast<uint16_t>(250 * 3600 + 255 * 60 + 255)},
  };
  for (const Case& c : cases) {
    geo::StoredPoint p = geo::DmsToStored(c.latD, c.latM, c.latS, c.lonD, c.lonM, c.lonS);
    EXPECT_EQ(p.latitude, c.lat) << int(c.latD);
    EXPECT_EQ(p.longitude, c.lon) << int(c.lonD);
  }
}

TEST(ShiftLocator, StepsCarryAcrossSquaresAndFields) {
  struct Case {
    const char* from;
    int east, north;
    const char* to;
  } cases[] = {
      {"JN61XV", 1, 0, "JN71AV"}, {"JN61FX", 0, 1, "JN62FA"}, {"JN61FV", 0, 0, "JN61FV"},
      {"JN71AV", -1, 0, "JN61XV"}, {"JN62FA", 0, -1, "JN61FX"}, {"JN61FV", 3, -2, "JN61IT"},
      {"JN99XV", 1, 0, "KN09AV"}, {"JN69FX", 0, 1, "JO60FA"}, {"JN61FV", 24, 24, "JN72FV"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(geo::ShiftLocator(MakeLocator(c.from), static_cast<int8_t>(c.east), static_cast<int8_t>(c.north)).Text(),
              c.to)
        << c.from << " " << c.east << " " << c.north;
  }
}

TEST(ShiftLocator, AgreesWithMovingTheCentreInsideTheStoredRange) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> steps(-128, 127);
  std::uniform_int_distribution<ArcSeconds> lats(126000, 126000 + 65535 - 150);
  std::uniform_int_distribution<ArcSeconds> lons(18000, 18000 + 65535 - 300);
  for (int i = 0; i < 20000; ++i) {
    Locator from = geo::CoordinatesToLocator(lats(random), lons(random));
    int east = steps(random);
    int north = steps(random);
    geo::LocatorCentre centre = geo::LocatorToCoordinates(from);
    ArcSeconds lat = Seconds(centre.latitude) + north * 150;
    ArcSeconds lon = Seconds(centre.longitude) + east * 300;
    if (lat < 126000 || lat > 126000 + 65535 || lon < 18000 || lon > 18000 + 65535) continue;
    ASSERT_EQ(geo::ShiftLocator(from, static_cast<int8_t>(east), static_cast<int8_t>(north)),
              geo::CoordinatesToLocator(lat, lon))
        << from.Text() << " " << east << " " << north;
  }
}

TEST(ShiftLocator, WrapsAtTheEdgeOfTheStoredRange) {
  // JM25MA is the south-west subsquare of the stored range, centre (75, 150);
  // a step west or south lands on the opposite edge.
  ASSERT_EQ(geo::StoredToLocator(0, 0).Text(), "JM25MA");
  EXPECT_EQ(geo::ShiftLocator(MakeLocator("JM25MA"), -1, 0), geo::StoredToLocator(75, 65536 - 150));
  EXPECT_EQ(geo::ShiftLocator(MakeLocator("JM25MA"), 0, -1), geo::StoredToLocator(65536 - 75, 150));
  EXPECT_EQ(geo::StoredToLocator(75, 65536 - 150).c[0], 'K');  // 23E is in field K
}

TEST(IsValidLocator, EachPositionTakesExactlyItsAlphabet) {
  const std::string base = "JN61FV";
  const std::string alphabets[6] = {"ABCDEFGHIJKLMNOPQR", "ABCDEFGHIJKLMNOPQR", "0123456789",
                                    "0123456789",         "ABCDEFGHIJKLMNOPQRSTUVWX", "ABCDEFGHIJKLMNOPQRSTUVWX"};
  for (int position = 0; position < 6; ++position) {
    for (int byte = 0; byte < 256; ++byte) {
      std::string text = base;
      text[position] = static_cast<char>(byte);
      bool expected = byte != 0 && alphabets[position].find(static_cast<char>(byte)) != std::string::npos;
      EXPECT_EQ(geo::IsValidLocator(text), expected) << position << " " << byte;
    }
  }
}

TEST(IsValidLocator, NamedCases) {
  EXPECT_TRUE(geo::IsValidLocator("AA00AA"));
  EXPECT_TRUE(geo::IsValidLocator("RR99XX"));
  EXPECT_FALSE(geo::IsValidLocator("JN61F "));
  EXPECT_FALSE(geo::IsValidLocator("JS61FV"));
  EXPECT_FALSE(geo::IsValidLocator("JN6AFV"));
  EXPECT_FALSE(geo::IsValidLocator("JN61FY"));
  EXPECT_FALSE(geo::IsValidLocator("jn61fv"));
  EXPECT_FALSE(geo::IsValidLocator("JN61F"));
  EXPECT_FALSE(geo::IsValidLocator("JN61FVA"));
}

TEST(MakeLocator, PadsAndCuts) {
  EXPECT_EQ(MakeLocator("JN6").Text(), "JN6   ");
  EXPECT_EQ(MakeLocator("JN61FVXX").Text(), "JN61FV");
}

}  // namespace
