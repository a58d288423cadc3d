// The geography layer on the maps: the coast where it is and nowhere
// inland, under everything else and inside the frame, switched by G, its
// line patterns, and the map drawn as before, with a notice once, when the
// file is missing or damaged.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "settings/settings.h"
#include "map/geography_layer.h"
#include "map/map_geometry.h"
#include "map/map_view.h"
#include "platform/graphics/graph.h"
#include "tests/map/map_test_support.h"
#include "tests/towndb/search/search_test_support.h"
#include "tools/data/geography_writer.h"
#include "geography/geography.h"
#include "geography/geography_format.h"

namespace maptest {
namespace {

using searchtest::Entry;
namespace format = geography::format;

// With white text on black: cyan shores, blue water, light blue rivers,
// yellow borders.
const map::LayerColours kColours = map::ColoursOfLayers(15, 0);
const uint8_t kShore = static_cast<uint8_t>(kColours.shore);
const uint8_t kWater = static_cast<uint8_t>(kColours.waterFill);
const uint8_t kRiver = static_cast<uint8_t>(kColours.river);
const uint8_t kBorder = static_cast<uint8_t>(kColours.nationalBorder);

const std::string kRealGeography = std::string(BRUVEX_REAL_DATA_DIR) + "/bruvex.geo";

class GeographyTest : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    settings::Current().GeographyLayer = true;
    geography::ResetGeography(kRealGeography);
  }
  void TearDown() override {
    settings::Current().GeographyLayer = false;
    geography::ResetGeography();
    MapTest::TearDown();
  }
  // The map around the locator: one capture per stage, the keys between.
  std::vector<Shot> Shots(const std::string& locator, std::vector<Event> events) {
    events.push_back(EscKey());
    ShowMapAt(locator, std::move(events));
    return frontEnd_.shots;
  }
  std::string WriteGeography(const std::vector<uint8_t>& image) {
    static int serial = 0;
    const auto path = std::filesystem::temp_directory_path() /
                      ("bruvex-geography-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".geo");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()),
                                                static_cast<std::streamsize>(image.size()));
    written_.push_back(path);
    return path.string();
  }
  ~GeographyTest() override {
    for (const auto& path : written_) std::filesystem::remove(path);
  }
  std::vector<std::filesystem::path> written_;
};

int CountOf(const Shot& s, uint8_t value, int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int y = std::max(y1, 0); y <= std::min<int>(y2, s.height - 1); ++y)
    for (int x = std::max(x1, 0); x <= std::min<int>(x2, s.width - 1); ++x) n += s.Pixel(x, y) == value;
  return n;
}
int CountOf(const Shot& s, uint8_t value) { return CountOf(s, value, 0, 0, s.width - 1, s.height - 1); }

map::PixelPoint Where(const Shot& s, double latitude, double longitude) {
  return map::Project(s.state.geometry, s.state.window, static_cast<uint16_t>((latitude - 35) * 3600),
                      static_cast<uint16_t>((longitude - 5) * 3600));
}

// Every pixel the map draws without the layer is the same with it: the
// layer fills only what the rest leaves blank.
void ExpectUnder(const Shot& without, const Shot& with) {
  ASSERT_EQ(without.pixels.size(), with.pixels.size());
  size_t covered = 0;
  for (size_t i = 0; i < without.pixels.size(); ++i) {
    if (without.pixels[i] != 0) {
      ASSERT_EQ(with.pixels[i], without.pixels[i]) << "pixel " << i % with.width << "," << i / with.width;
    } else {
      covered += with.pixels[i] != 0;
    }
  }
  EXPECT_GT(covered, 0u);
}

TEST_F(GeographyTest, TheBeachOfFiumicinoGetsShorePixelsAndRomeNone) {
  searchtest::RealDataFiles files;
  // JN61CS zoomed in to one subsquare: the beach of Isola Sacra, whose
  // shore crosses 41 45'45" N at 12 13'10" E.
  const std::vector<Shot> coast = Shots("JN61CS", {Key('z'), Capture()});
  ASSERT_EQ(coast.size(), 1u);
  const map::PixelPoint beach = Where(coast[0], 41.7625, 12.2195);
  EXPECT_GT(CountOf(coast[0], kShore, beach.x - 2, beach.y - 2, beach.x + 2, beach.y + 2), 0)
      << "no shore within 2 pixels of " << beach.x << "," << beach.y;
  // Fiumicino's seat, 1.3 km inland, has none around it.
  const map::PixelPoint town = Where(coast[0], 41.77093, 12.23662);
  EXPECT_EQ(CountOf(coast[0], kShore, town.x - 40, town.y - 40, town.x + 40, town.y + 40), 0);

  frontEnd_.shots.clear();
  const std::vector<Shot> rome = Shots("JN61GV", {Key('z'), Capture(), Key('x'), Key('x'), Capture()});
  ASSERT_EQ(rome.size(), 2u);
  EXPECT_EQ(CountOf(rome[0], kShore) + CountOf(rome[0], kWater), 0) << "one subsquare in the middle of Rome";
  EXPECT_EQ(CountOf(rome[1], kShore) + CountOf(rome[1], kWater), 0) << "five by five subsquares";
  // The Tiber runs through it, and the Vatican's border is drawn.
  EXPECT_GT(CountOf(rome[1], kRiver), 50);
  EXPECT_GT(CountOf(rome[1], kBorder), 20);
}

TEST_F(GeographyTest, TheBorderOfSanMarinoIsDashDotted) {
  searchtest::RealDataFiles files;
  const std::vector<Shot> s = Shots("JN63FW", {Capture()});
  ASSERT_EQ(s.size(), 1u);
  EXPECT_GT(CountOf(s[0], kBorder), 100);
  EXPECT_EQ(CountOf(s[0], kShore), 0) << "inland";
  // A dash and a dot: along any row of the frame, no run of border pixels
  // is longer than a dash drawn flat.
  const map::MapFrame& f = s[0].state.geometry.frame;
  for (int y = f.top; y <= f.top + f.height; ++y) {
    int run = 0;
    for (int x = f.left; x <= f.left + f.width; ++x) {
      run = s[0].Pixel(x, y) == kBorder ? run + 1 : 0;
      ASSERT_LE(run, 8) << x << "," << y;
    }
  }
}

TEST_F(GeographyTest, LayerLiesUnderTheMapAndInsideTheFrame) {
  searchtest::RealDataFiles files;
  // The Gulf of Naples at D = 15, then the same without the layer.
  const std::vector<Shot> shots =
      Shots("JN70DU", {Key('x'), Key('x'), Key('x'), Key('x'), Key('x'), Key('x'), Capture(), Key('g'), Capture()});
  ASSERT_EQ(shots.size(), 2u);
  const Shot& with = shots[0];
  const Shot& without = shots[1];
  EXPECT_EQ(map::GridCount(with.state.window), 15);
  ExpectUnder(without, with);
  const map::MapFrame& f = with.state.geometry.frame;
  EXPECT_GT(CountOf(with, kShore, f.left, f.top, f.left + f.width, f.top + f.height), 1000);
  // Nothing of the layer outside the frame's inside; the frame is whole.
  const int inside = CountOf(with, kShore, f.left, f.top, f.left + f.width, f.top + f.height);
  EXPECT_EQ(CountOf(with, kShore), inside);
  EXPECT_EQ(CountOf(with, kShore, f.left - 1, f.top - 1, f.left + f.width + 1, f.top - 1), 0);
  EXPECT_EQ(with.LitIn(f.left - 1, f.top - 1, f.left + f.width + 1, f.top - 1), f.width + 3);
  EXPECT_EQ(with.LitIn(f.left - 1, f.top + f.height + 1, f.left + f.width + 1, f.top + f.height + 1), f.width + 3);
  EXPECT_EQ(CountOf(without, kShore), 0);
  // Capri's shore, at 40 33'N 14 14'E, is drawn.
  const map::PixelPoint capri = Where(with, 40.55, 14.23);
  EXPECT_GT(CountOf(with, kShore, capri.x - 8, capri.y - 8, capri.x + 8, capri.y + 8), 0);
}

TEST_F(GeographyTest, GSwitchesTheLayerInEveryLanguageAndTheHelpLineStays) {
  searchtest::RealDataFiles files;
  for (uint16_t country : {searchtest::kItalian, searchtest::kFrench, searchtest::kEnglish}) {
    settings::Current().CountryCode = country;
    settings::Current().GeographyLayer = false;
    frontEnd_.shots.clear();
    const std::vector<Shot> s = Shots("JN61CS", {Capture(), Key('G'), Capture(), Key('g'), Capture()});
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(CountOf(s[0], kShore), 0) << country;
    EXPECT_GT(CountOf(s[1], kShore), 100) << country;
    EXPECT_EQ(s[2].pixels, s[0].pixels) << country;
    EXPECT_FALSE(settings::Current().GeographyLayer);
    // Below the frame the help line and the labels are untouched.
    const map::MapFrame& f = s[0].state.geometry.frame;
    const size_t below = static_cast<size_t>(f.top + f.height + 2) * s[0].width;
    EXPECT_TRUE(std::equal(s[0].pixels.begin() + static_cast<std::ptrdiff_t>(below), s[0].pixels.end(),
                           s[1].pixels.begin() + static_cast<std::ptrdiff_t>(below)))
        << country;
  }
  settings::Current().CountryCode = searchtest::kEnglish;
}

TEST_F(GeographyTest, TheDotMapDrawsTheCoastWhileTheLayerIsOn) {
  searchtest::RealDataFiles files;
  settings::Current().GeographyLayer = false;
  frontEnd_.Play({Capture(), Key('z')});
  map::ShowMap(map::kDotMap);
  ASSERT_EQ(frontEnd_.shots.size(), 1u);
  const Shot without = frontEnd_.shots[0];
  settings::Current().GeographyLayer = true;
  frontEnd_.Play({Capture(), Key('z')});
  map::ShowMap(map::kDotMap);
  ASSERT_EQ(frontEnd_.shots.size(), 1u);
  const Shot& with = frontEnd_.shots[0];
  EXPECT_EQ(CountOf(without, kShore), 0);
  EXPECT_GT(CountOf(with, kShore), 3000);
  ExpectUnder(without, with);
  // Off Sardinia's west coast, at 40 N 7 30'E, is open sea: no dots, no
  // shore, the water's colour.
  const map::PixelPoint sea = map::Project(with.state.geometry, with.state.window, 5 * 3600, 9000);
  EXPECT_EQ(CountOf(with, kWater, sea.x - 3, sea.y - 3, sea.x + 3, sea.y + 3), 49);
}

TEST_F(GeographyTest, TwoColourAdaptersDrawRiversOnePixelInFourAlongTheLineAndShoresWhole) {
  // A straight north-south river and a shore beside it, of one-second
  // steps: on CGA a second of latitude is one pixel, so each line is 150
  // segments of one pixel.
  std::vector<geography::GeoPoint> river, shore;
  for (int lat = 24600; lat <= 25050; ++lat) {
    river.push_back({lat, 26850});
    shore.push_back({lat, 26900});
  }
  geography::ResetGeography(WriteGeography(geowriter::BuildGeographyImage(
      {{static_cast<uint8_t>(format::LineKind::MajorRiver), river},
       {static_cast<uint8_t>(format::LineKind::SeaShore), shore}},
      {{0, 10}})));
  searchtest::FixtureFiles files({Entry(1, "LONTANO", 10000, 10000, 500), Entry(2, "NORD", 40000, 30000, 500)});
  for (const char* adapter : {"CGA", "HERCULES"}) {
    settings::Current().AdapterName = adapter;
    frontEnd_.shots.clear();
    const std::vector<Shot> s = Shots("JN61FV", {Key('z'), Capture()});
    ASSERT_EQ(s.size(), 1u);
    const Shot& shot = s[0];
    const map::MapFrame& f = shot.state.geometry.frame;
    const int x = map::Project(shot.state.geometry, shot.state.window, 24825, 26850).x;
    const int shoreX = map::Project(shot.state.geometry, shot.state.window, 24825, 26900).x;
    int lit = 0, adjacent = 0, shoreLit = 0;
    for (int y = f.top; y <= f.top + f.height; ++y) {
      lit += shot.Pixel(x, y) != 0;
      adjacent += y > f.top && shot.Pixel(x, y) != 0 && shot.Pixel(x, y - 1) != 0;
      shoreLit += shot.Pixel(shoreX, y) != 0;
    }
    // The pattern runs on from one segment to the next: a quarter of the
    // pixels, never two in a row.
    EXPECT_NEAR(lit, (f.height + 1) / 4, 2) << adapter;
    EXPECT_EQ(adjacent, 0) << adapter;
    EXPECT_EQ(shoreLit, f.height + 1) << adapter;
  }
}

// The water on every adapter, read from the screen: at a point of the sea
// (the Gulf of Naples) and of a lake (Bolsena) the blank pixels of the map
// without G take the water (its colour, or the dither's dots on two
// colours); at a point inland none changes.
TEST_F(GeographyTest, WaterAtSeaAndOnALakeAndNoneInlandOnEveryAdapter) {
  searchtest::RealDataFiles files;
  struct Place {
    const char* locator;
    std::vector<Event> zoom;
    double latitude, longitude;
    bool water;
  } places[] = {
      {"JN70DU", {Key('x'), Key('x'), Key('x'), Key('x'), Key('x'), Key('x')}, 40.72, 14.20, true},
      {"JN70DU", {Key('x'), Key('x'), Key('x'), Key('x'), Key('x'), Key('x')}, 41.00, 14.55, false},
      {"JN52XO", {Key('x')}, 42.59, 11.93, true},
      {"JN52XO", {Key('x')}, 42.52, 12.10, false},
  };
  for (const char* adapter : {"VGA", "EGA", "CGA", "HERCULES"}) {
    settings::Current().AdapterName = adapter;
    for (const Place& place : places) {
      settings::Current().GeographyLayer = true;
      frontEnd_.shots.clear();
      std::vector<Event> events = place.zoom;
      events.push_back(Capture());
      events.push_back(Key('g'));
      events.push_back(Capture());
      const std::vector<Shot> s = Shots(place.locator, events);
      ASSERT_EQ(s.size(), 2u);
      const Shot& with = s[0];
      const Shot& without = s[1];
      const bool twoColours = with.state.geometry.driver == graphics::kCga ||
                              with.state.geometry.driver == graphics::kHercMono;
      const map::PixelPoint at = Where(with, place.latitude, place.longitude);
      const std::string where = std::string(adapter) + " " + place.locator + " " + std::to_string(place.latitude);
      int blank = 0, wet = 0, changed = 0, dotPlaces = 0;
      for (int y = at.y - 4; y <= at.y + 4; ++y) {
        for (int x = at.x - 4; x <= at.x + 4; ++x) {
          if (without.Pixel(x, y) != 0) continue;
          ++blank;
          changed += with.Pixel(x, y) != 0;
          if (!twoColours) {
            wet += with.Pixel(x, y) == kWater;
          } else if (map::WaterDotAt(x, y)) {
            ++dotPlaces;
            wet += with.Pixel(x, y) != 0;
          }
        }
      }
      ASSERT_GT(blank, 15) << where << ": the point is under the names";
      if (!place.water) {
        EXPECT_EQ(changed, 0) << where;
      } else if (!twoColours) {
        EXPECT_EQ(wet, blank) << where;
      } else {
        EXPECT_GT(dotPlaces, 0) << where;
        EXPECT_EQ(wet, dotPlaces) << where;
        EXPECT_EQ(changed, wet) << where << ": only the dither's dots";
      }
    }
  }
  settings::Current().AdapterName = "VGA";
}

// A file of the first version draws its lines and no water; the same lines
// in the second version fill the lake they close.
TEST_F(GeographyTest, AFileOfTheFirstVersionDrawsItsShoresWithoutWater) {
  searchtest::FixtureFiles files({Entry(1, "LONTANO", 10000, 10000, 500), Entry(2, "NORD", 40000, 30000, 500)});
  const std::vector<geography::GeoPoint> ring = {
      {24700, 26700}, {24700, 27000}, {24950, 27000}, {24950, 26700}, {24700, 26700}};
  const std::vector<geowriter::StoredLine> lines = {{static_cast<uint8_t>(format::LineKind::LakeShore), ring}};
  int water[2] = {0, 0}, shore[2] = {0, 0};
  for (uint16_t version : {1, 2}) {
    geography::ResetGeography(WriteGeography(geowriter::BuildGeographyImage(lines, {{0, 10}}, nullptr, {}, version)));
    frontEnd_.shots.clear();
    const std::vector<Shot> s = Shots("JN61FV", {Capture()});
    ASSERT_EQ(s.size(), 1u);
    water[version - 1] = CountOf(s[0], kWater);
    shore[version - 1] = CountOf(s[0], kShore);
    if (version == 2) {
      const map::PixelPoint inside = Where(s[0], 35 + 24825 / 3600.0, 5 + 26850 / 3600.0);
      EXPECT_EQ(s[0].Pixel(inside.x, inside.y), kWater);
    }
  }
  EXPECT_EQ(water[0], 0);
  EXPECT_GT(shore[0], 400);
  EXPECT_EQ(shore[1], shore[0]);
  EXPECT_GT(water[1], 20000) << "the square of 300 by 250 seconds, about 183 by 205 pixels";
}

// The palette's colours on 16 colours (their contrasts: layer_palette_test);
// on two colours one ink and patterns apart from one another and from the
// grid's two on, two off, whatever the phase at which a line starts.
TEST_F(GeographyTest, TwoColourAdaptersTellTheLinesApartByTheirPatterns) {
  const auto rotations = [](uint16_t pattern) {
    std::set<uint16_t> all;
    for (unsigned r = 0; r < 16; ++r) all.insert(static_cast<uint16_t>(r == 0 ? pattern : pattern << r | pattern >> (16 - r)));
    return all;
  };
  const uint16_t grid = 0xCCCC;
  for (int driver : {graphics::kCga, graphics::kHercMono}) {
    const map::LayerStyle s = map::StyleOfLayer(driver, 15, 1);
    EXPECT_TRUE(s.ditherWater);
    EXPECT_EQ(s.colours.shore, 1);
    EXPECT_EQ(s.colours.waterFill, 1);
    const uint16_t patterns[] = {s.shorePattern, s.riverPattern, s.borderPattern, s.provinceBorderPattern,
                                 s.comuneBorderPattern};
    for (size_t i = 0; i < std::size(patterns); ++i) {
      EXPECT_EQ(rotations(patterns[i]).count(grid), 0u) << i;
      for (size_t j = i + 1; j < std::size(patterns); ++j)
        EXPECT_EQ(rotations(patterns[i]).count(patterns[j]), 0u) << i << " " << j;
    }
    // Rivers are sparser than shores, borders dashed.
    EXPECT_LT(std::popcount(s.riverPattern), std::popcount(s.shorePattern));
    EXPECT_LT(std::popcount(s.borderPattern), 16);
  }
  const map::LayerStyle vga = map::StyleOfLayer(graphics::kVga, 7, 1);
  const map::LayerColours palette = map::ColoursOfLayers(7, 1);
  EXPECT_FALSE(vga.ditherWater);
  EXPECT_EQ(vga.colours.shore, palette.shore);
  EXPECT_EQ(vga.colours.nationalBorder, palette.nationalBorder);
  EXPECT_EQ(rotations(vga.borderPattern).count(grid), 0u);
  // The dither: one pixel in sixteen, no two touching.
  int dots = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      if (!map::WaterDotAt(x, y)) continue;
      ++dots;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if ((dx != 0 || dy != 0) && x + dx >= 0 && y + dy >= 0) {
            EXPECT_FALSE(map::WaterDotAt(x + dx, y + dy));
          }
    }
  }
  EXPECT_EQ(dots, 64 * 64 / 16);
}

TEST_F(GeographyTest, AWrappedWindowShowsNoLayerUntilItIsPannedBack) {
  // A shore along 5 E + 2 seconds: a map at the western edge, panned west
  // beyond 5 E, wraps its window.
  geography::ResetGeography(WriteGeography(geowriter::BuildGeographyImage(
      {{static_cast<uint8_t>(format::LineKind::SeaShore), {{30000, 2}, {31000, 2}}}}, {{0, 10}})));
  searchtest::FixtureFiles files({Entry(1, "LONTANO", 10000, 10000, 500), Entry(2, "NORD", 40000, 30000, 500)});
  // JN25MF: 5 00'-5 05' E, 45 12'30"-45 15' N; its window starts 450
  // seconds west of its centre, beyond 5 E.
  const std::vector<Shot> s = Shots("JN25MF", {Capture(), RightArrow(), Capture()});
  ASSERT_EQ(s.size(), 2u);
  EXPECT_LT(s[0].state.window.lonHigh, s[0].state.window.lonLow);
  EXPECT_EQ(CountOf(s[0], kShore), 0);
  EXPECT_GT(s[1].state.window.lonHigh, s[1].state.window.lonLow);
  EXPECT_EQ(CountOf(s[1], kShore), 0) << "the shore is now west of the window";
}

TEST_F(GeographyTest, MissingOrDamagedFileDrawsTheMapAsBeforeWithANoticeOnce) {
  searchtest::RealDataFiles files;
  settings::Current().GeographyLayer = false;
  const std::vector<Shot> plain = Shots("JN61CS", {Capture()});
  ASSERT_EQ(plain.size(), 1u);
  std::vector<uint8_t> damaged = geowriter::BuildGeographyImage({}, {{0, 16}});
  damaged[8] = 9;  // a version from the future
  struct Case {
    const char* what;
    std::string path;
  } cases[] = {{"missing", "/nonexistent/bruvex.geo"}, {"damaged", WriteGeography(damaged)}};
  std::vector<std::vector<uint8_t>> notices;
  for (const Case& c : cases) {
    geography::ResetGeography(c.path);
    settings::Current().GeographyLayer = false;
    map::ToggleGeographyLayer();  // switched on: a notice is due
    frontEnd_.shots.clear();
    // The first map: a notice; after L twice the same map without it; G off
    // and on again: the notice again.
    const std::vector<Shot> s =
        Shots("JN61CS", {Capture(), Key('l'), Key('l'), Capture(), Key('g'), Key('g'), Capture()});
    ASSERT_EQ(s.size(), 3u) << c.what;
    const map::MapFrame& f = s[0].state.geometry.frame;
    // Inside the frame, the map as it was without the layer.
    for (int y = f.top - 1; y <= f.top + f.height + 1; ++y)
      for (int x = 0; x < s[0].width; ++x) ASSERT_EQ(s[0].Pixel(x, y), plain[0].Pixel(x, y)) << c.what << " " << x << "," << y;
    // The notice, in the bitmap font on the top rows from the frame's left.
    EXPECT_GT(s[0].LitIn(f.left, 1, f.left + 160, 8), 20) << c.what;
    EXPECT_EQ(plain[0].LitIn(f.left, 1, f.left + 160, 8), 0);
    EXPECT_EQ(s[1].pixels, plain[0].pixels) << c.what << ": the notice is shown once";
    EXPECT_EQ(s[2].pixels, s[0].pixels) << c.what << ": switched on again, the notice again";
    std::vector<uint8_t> notice;
    for (int y = 1; y <= 8; ++y)
      for (int x = f.left; x <= f.left + 200; ++x) notice.push_back(s[0].Pixel(x, y));
    notices.push_back(notice);
    EXPECT_FALSE(geography::GeographyFault().empty());
  }
  EXPECT_NE(notices[0], notices[1]) << "a missing file and a damaged one say different things";
}

TEST_F(GeographyTest, ATileDamagedUnderAnOpenMapStopsTheLayerWithANotice) {
  searchtest::RealDataFiles files;
  // A copy of the real file whose tiles at the widest zoom are spoilt: D = 3
  // reads the finest level and shows the layer, D = 15 finds the damage.
  std::ifstream in(kRealGeography, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  geography::ByteSource source;
  source.size = bytes.size();
  source.read = [&](uint64_t offset, void* out, size_t size) {
    std::memcpy(out, bytes.data() + offset, size);
    return true;
  };
  geography::Index index;
  std::string fault;
  ASSERT_TRUE(geography::ReadIndex(source, index, fault)) << fault;
  for (const geography::TileEntry& tile : index.levels.at(1).tiles)
    if (tile.length != 0) bytes[tile.offset] ^= 0xFF;
  geography::ResetGeography(WriteGeography(bytes));
  const std::vector<Shot> s = Shots("JN70DU", {Capture(), Key('x'), Key('x'), Key('x'), Key('x'), Capture(),
                                               Key('x'), Capture(), Key('z'), Key('z'), Key('z'), Key('z'),
                                               Key('z'), Capture()});
  ASSERT_EQ(s.size(), 4u);
  EXPECT_GT(CountOf(s[0], kShore), 100);
  // D = 11 is the first to read the spoilt level.
  EXPECT_EQ(map::GridCount(s[1].state.window), 11);
  EXPECT_EQ(CountOf(s[1], kShore), 0);
  const map::MapFrame& f = s[1].state.geometry.frame;
  EXPECT_GT(s[1].LitIn(f.left, 1, f.left + 160, 8), 20) << "the notice";
  EXPECT_EQ(s[2].LitIn(f.left, 1, f.left + 160, 8), 0) << "the notice is shown once";
  for (const Shot& later : {s[2], s[3]}) EXPECT_EQ(CountOf(later, kShore), 0) << "damaged from then on";
  EXPECT_EQ(map::GridCount(s[3].state.window), 3);
}

}  // namespace
}  // namespace maptest
