// The boundaries layer on the maps: the border of Roma and Latina where it
// is, none where there is none, the comuni's only up to three subsquares,
// under the rest of the map, switched by B in every language and kept for
// the next maps, and the map drawn as before, with a notice once, when the
// area file is missing or damaged.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "geography/areas/areas.h"
#include "geography/geography.h"
#include "map/geography_layer.h"
#include "map/layer_palette.h"
#include "map/map_geometry.h"
#include "map/map_view.h"
#include "settings/settings.h"
#include "tests/map/map_test_support.h"
#include "tests/towndb/search/search_test_support.h"

namespace maptest {
namespace {

// With white text on black.
const map::LayerColours kColours = map::ColoursOfLayers(15, 0);
const uint8_t kProvince = static_cast<uint8_t>(kColours.provinceBorder);
const uint8_t kComune = static_cast<uint8_t>(kColours.comuneBorder);
const uint8_t kNational = static_cast<uint8_t>(kColours.nationalBorder);

const std::string kRealAreas = std::string(BRUVEX_REAL_DATA_DIR) + "/bruvex.are";
const std::string kRealGeography = std::string(BRUVEX_REAL_DATA_DIR) + "/bruvex.geo";

// Where the border of Ardea (RM) and Aprilia (LT), between the provinces
// of Roma and Latina, crosses 41 36' N: at 12 31' 59" E.
constexpr double kBorderLatitude = 41.6, kBorderLongitude = 12.5330;

class BoundariesTest : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    settings::Current().BoundariesLayer = true;
    areas::ResetAreas(kRealAreas);
  }
  void TearDown() override {
    settings::Current().BoundariesLayer = false;
    settings::Current().GeographyLayer = false;
    areas::ResetAreas();
    geography::ResetGeography();
    std::filesystem::remove(damaged_);
    MapTest::TearDown();
  }
  std::vector<Shot> Shots(const std::string& locator, std::vector<Event> events) {
    events.push_back(EscKey());
    frontEnd_.shots.clear();
    ShowMapAt(locator, std::move(events));
    return frontEnd_.shots;
  }
  std::string damaged_ =
      std::filesystem::temp_directory_path() / ("bruvex-boundaries-" + std::to_string(::getpid()) + ".are");
};

int CountOf(const Shot& s, uint8_t value, int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int y = std::max(y1, 0); y <= std::min<int>(y2, s.height - 1); ++y)
    for (int x = std::max(x1, 0); x <= std::min<int>(x2, s.width - 1); ++x) n += s.Pixel(x, y) == value;
  return n;
}
int CountOf(const Shot& s, uint8_t value) { return CountOf(s, value, 0, 0, s.width - 1, s.height - 1); }

map::PixelPoint Where(const Shot& s, double latitude, double longitude) {
  return map::Project(s.state.geometry, s.state.window, static_cast<uint16_t>(std::lround((latitude - 35) * 3600)),
                      static_cast<uint16_t>(std::lround((longitude - 5) * 3600)));
}

// Every pixel the map draws without the layer is the same with it, but
// for the grid, which takes the palette's colour under a layer on 16
// colours.
void ExpectUnder(const Shot& without, const Shot& with) {
  ASSERT_EQ(without.pixels.size(), with.pixels.size());
  size_t covered = 0;
  for (size_t i = 0; i < without.pixels.size(); ++i) {
    if (without.pixels[i] != 0) {
      if (with.pixels[i] == kColours.grid) continue;
      ASSERT_EQ(with.pixels[i], without.pixels[i]) << "pixel " << i % with.width << "," << i / with.width;
    } else {
      covered += with.pixels[i] != 0;
    }
  }
  EXPECT_GT(covered, 0u);
}

TEST_F(BoundariesTest, TheBorderOfRomaAndLatinaRunsThroughItsNamedPoint) {
  searchtest::RealDataFiles files;
  const std::vector<Shot> s = Shots("JN61GO", {Capture(), Key('x'), Capture(), Key('b'), Capture()});
  ASSERT_EQ(s.size(), 3u);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i == 0 ? "D = 3" : "D = 5");
    const map::PixelPoint at = Where(s[i], kBorderLatitude, kBorderLongitude);
    EXPECT_GT(CountOf(s[i], kProvince, at.x - 2, at.y - 2, at.x + 2, at.y + 2), 0) << at.x << "," << at.y;
    EXPECT_GT(CountOf(s[i], kProvince), 200);
  }
  EXPECT_EQ(map::GridCount(s[0].state.window), 3);
  // The comuni's borders at three subsquares (Ardea, Pomezia, Aprilia ...), not at five.
  EXPECT_GT(CountOf(s[0], kComune), 300);
  EXPECT_EQ(CountOf(s[1], kComune), 0);
  // B again: no border, and the rest of the map as it was.
  EXPECT_EQ(CountOf(s[2], kProvince), 0);
  EXPECT_FALSE(settings::Current().BoundariesLayer);
  ExpectUnder(s[2], s[1]);
}

TEST_F(BoundariesTest, NothingWhereNoBorderIs) {
  searchtest::RealDataFiles files;
  // The middle of Rome: one comune, one province, at three subsquares and at
  // five; a mile from the RM-LT border, on either side, at one.
  const std::vector<Shot> rome = Shots("JN61FV", {Capture(), Key('x'), Capture()});
  ASSERT_EQ(rome.size(), 2u);
  for (const Shot& shot : rome) {
    EXPECT_EQ(CountOf(shot, kProvince) + CountOf(shot, kComune), 0) << int(map::GridCount(shot.state.window));
  }
  const std::vector<Shot> near = Shots("JN61GO", {Key('z'), Capture()});
  ASSERT_EQ(near.size(), 1u);
  const map::PixelPoint at = Where(near[0], kBorderLatitude, kBorderLongitude);
  EXPECT_GT(CountOf(near[0], kProvince, at.x - 2, at.y - 2, at.x + 2, at.y + 2), 0);
  const map::PixelPoint west = Where(near[0], kBorderLatitude, kBorderLongitude - 0.02);
  const map::PixelPoint east = Where(near[0], kBorderLatitude, kBorderLongitude + 0.02);
  EXPECT_EQ(CountOf(near[0], kProvince, west.x - 10, west.y - 10, west.x + 10, west.y + 10), 0);
  EXPECT_EQ(CountOf(near[0], kProvince, east.x - 10, east.y - 10, east.x + 10, east.y + 10), 0);
}

TEST_F(BoundariesTest, BSwitchesTheLayerInEveryLanguageKeepsItForTheNextMapAndTheHelpLineStays) {
  searchtest::RealDataFiles files;
  for (uint16_t country : {searchtest::kItalian, searchtest::kFrench, searchtest::kEnglish}) {
    settings::Current().CountryCode = country;
    settings::Current().BoundariesLayer = false;
    const std::vector<Shot> s = Shots("JN61GO", {Capture(), Key('B'), Capture()});
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(CountOf(s[0], kProvince), 0) << country;
    EXPECT_GT(CountOf(s[1], kProvince), 200) << country;
    // Below the frame the help line and the labels are untouched.
    const map::MapFrame& f = s[0].state.geometry.frame;
    const size_t below = static_cast<size_t>(f.top + f.height + 2) * s[0].width;
    EXPECT_TRUE(std::equal(s[0].pixels.begin() + static_cast<std::ptrdiff_t>(below), s[0].pixels.end(),
                           s[1].pixels.begin() + static_cast<std::ptrdiff_t>(below)))
        << country;
    // The next map keeps what B last chose.
    EXPECT_TRUE(settings::Current().BoundariesLayer);
    const std::vector<Shot> next = Shots("JN61GO", {Capture()});
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].pixels, s[1].pixels) << country;
  }
  settings::Current().CountryCode = searchtest::kEnglish;
}

TEST_F(BoundariesTest, TheNationalBorderComesWithTheLayerUnlessTheGeographyDrawsItsOwn) {
  searchtest::RealDataFiles files;
  geography::ResetGeography(kRealGeography);
  // San Marino's border, drawn by B alone; with G, G's line only.
  const std::vector<Shot> b = Shots("JN63FW", {Capture(), Key('g'), Capture(), Key('b'), Capture()});
  ASSERT_EQ(b.size(), 3u);
  EXPECT_GT(CountOf(b[0], kNational), 100);
  const int withBoth = CountOf(b[1], kNational), geographyAlone = CountOf(b[2], kNational);
  EXPECT_GT(geographyAlone, 100);
  EXPECT_NEAR(withBoth, geographyAlone, 10) << "one national border, not two";
  EXPECT_GT(CountOf(b[1], kProvince), 0) << "RN and PU meet around it";
}

TEST_F(BoundariesTest, TwoColourAdaptersDrawTheBorderToo) {
  searchtest::RealDataFiles files;
  for (const char* adapter : {"CGA", "HERCULES"}) {
    settings::Current().AdapterName = adapter;
    settings::Current().BoundariesLayer = true;
    const std::vector<Shot> s = Shots("JN61GO", {Key('x'), Capture(), Key('b'), Capture()});
    ASSERT_EQ(s.size(), 2u);
    const map::PixelPoint at = Where(s[0], kBorderLatitude, kBorderLongitude);
    EXPECT_GT(s[0].LitIn(at.x - 2, at.y - 2, at.x + 2, at.y + 2), 0) << adapter;
    EXPECT_EQ(s[1].LitIn(at.x - 2, at.y - 2, at.x + 2, at.y + 2), 0) << adapter << ": nothing else there";
    ExpectUnder(s[1], s[0]);
  }
  settings::Current().AdapterName = "VGA";
}

TEST_F(BoundariesTest, MissingOrDamagedFileDrawsTheMapAsBeforeWithANoticeOnce) {
  searchtest::RealDataFiles files;
  settings::Current().BoundariesLayer = false;
  const std::vector<Shot> plain = Shots("JN61GO", {Capture()});
  ASSERT_EQ(plain.size(), 1u);
  std::filesystem::copy_file(kRealAreas, damaged_, std::filesystem::copy_options::overwrite_existing);
  {
    std::fstream file(damaged_, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(52);  // the header's own check
    file.put('\x00');
    file.seekp(53);
    file.put('\x00');
  }
  std::vector<std::vector<uint8_t>> notices;
  for (const std::string& path : {std::string("/nonexistent/bruvex.are"), damaged_}) {
    SCOPED_TRACE(path);
    areas::ResetAreas(path);
    settings::Current().BoundariesLayer = false;
    const std::vector<Shot> s = Shots("JN61GO", {Key('b'), Capture(), Key('l'), Key('l'), Capture()});
    ASSERT_EQ(s.size(), 2u);
    const map::MapFrame& f = s[0].state.geometry.frame;
    for (int y = f.top - 1; y <= f.top + f.height + 1; ++y)
      for (int x = 0; x < s[0].width; ++x) ASSERT_EQ(s[0].Pixel(x, y), plain[0].Pixel(x, y)) << x << "," << y;
    // The notice, in the bitmap font on the top rows, ending at the frame's right.
    const int right = f.left + f.width;
    EXPECT_GT(s[0].LitIn(right - 200, 1, right, 8), 20);
    EXPECT_EQ(plain[0].LitIn(right - 200, 1, right, 8), 0);
    EXPECT_EQ(s[1].pixels, plain[0].pixels) << "the notice is shown once";
    std::vector<uint8_t> notice;
    for (int y = 1; y <= 8; ++y)
      for (int x = right - 200; x <= right; ++x) notice.push_back(s[0].Pixel(x, y));
    notices.push_back(notice);
    EXPECT_FALSE(areas::AreaFault().empty());
  }
  EXPECT_NE(notices[0], notices[1]) << "a missing file and a damaged one say different things";
}

}  // namespace
}  // namespace maptest
