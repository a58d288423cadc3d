// The map as drawn on the framebuffer: frame, header, grid, labels, cross,
// markers and filters, on small data files placed around JN61FV.
#include <gtest/gtest.h>

#include <memory>

#include "forms/forms.h"
#include "map/map_view.h"
#include "menu/panel/panel.h"
#include "platform/graphics/graph.h"
#include "settings/messages.h"
#include "settings/settings.h"
#include "tests/map/map_test_support.h"
#include "tests/towndb/search/search_test_support.h"
#include "text/strings.h"

namespace maptest {
namespace {

using searchtest::Entry;

// Around JN61FV the VGA window is 26400..27300 by 24600..25050 in a frame
// of 550 x 369 at 45, 55; the comments give where each entry is drawn.
std::vector<datawriter::PlainEntry> TownsAroundRome() {
  return {
      Entry(1, "CENTRO", 24825, 26850, 100),  // (320, 239), rectangle of 13 each way
      Entry(1, "PICCOLO", 24680, 26500, 99),  // (106, 358)
      Entry(9, "TEDESCO", 24970, 26500, 400), // (106, 121)
      Entry(4, "MONTE", 24680, 27200, 0),     // (534, 358), triangle of size 6
      Entry(3, "LAGO", 24825, 26500, 50),     // (106, 239), circle of radius 10
      Entry(6, "PASSO", 24970, 27200, 0),     // (534, 121), name only
      Entry(1, "LONTANO", 10000, 10000, 500),
      Entry(2, "NORD", 40000, 30000, 500),
  };
}

std::vector<datawriter::PlainEntry> NoTownsNearRome() {
  return {Entry(1, "LONTANO", 10000, 10000, 500), Entry(2, "NORD", 40000, 30000, 500)};
}

struct AdapterCase {
  const char* name;
  uint16_t width, height;
  map::MapFrame frame;
};

class MapFrameOnAdapter : public MapTest, public testing::WithParamInterface<AdapterCase> {};

TEST_P(MapFrameOnAdapter, FrameRectangleLiesOnePixelOutsideTheMap) {
  const AdapterCase& c = GetParam();
  searchtest::FixtureFiles files(NoTownsNearRome());
  settings::Current().AdapterName = c.name;
  ShowMapAt("JN61FV", {Capture(), EscKey()});
  ASSERT_EQ(frontEnd_.shots.size(), 1u);
  const Shot& s = frontEnd_.shots[0];
  ASSERT_EQ(s.width, c.width);
  ASSERT_EQ(s.height, c.height);
  EXPECT_EQ(s.state.geometry.frame.height, c.frame.height);
  EXPECT_EQ(s.state.geometry.frame.top, c.frame.top);
  EXPECT_EQ(s.state.geometry.frame.width, c.frame.width);
  EXPECT_EQ(s.state.geometry.frame.left, c.frame.left);
  const int x1 = c.frame.left - 1, y1 = c.frame.top - 1;
  const int x2 = c.frame.left + c.frame.width + 1, y2 = c.frame.top + c.frame.height + 1;
  const int across = x2 - x1 + 1, down = y2 - y1 + 1;
  EXPECT_EQ(s.LitIn(x1, y1, x2, y1), across);
  EXPECT_EQ(s.LitIn(x1, y2, x2, y2), across);
  EXPECT_EQ(s.LitIn(x1, y1, x1, y2), down);
  EXPECT_EQ(s.LitIn(x2, y1, x2, y2), down);
  // Nothing touches the rectangle from outside on the left, right and top.
  EXPECT_EQ(s.LitIn(x1 - 1, y1, x1 - 1, y2), 0);
  EXPECT_EQ(s.LitIn(x2 + 1, y1, x2 + 1, y2), 0);
  EXPECT_EQ(s.LitIn(x1, y1 - 1, x2, y1 - 1), 0);
  // Just inside the top edge, between the left edge and the first grid line.
  EXPECT_EQ(s.LitIn(c.frame.left + 1, c.frame.top, c.frame.left + c.frame.width / 3 - 2, c.frame.top), 0);
}

INSTANTIATE_TEST_SUITE_P(Adapters, MapFrameOnAdapter,
                         testing::Values(AdapterCase{"VGA", 640, 480, {45, 55, 550, 369}},
                                         AdapterCase{"EGA", 640, 350, {45, 40, 550, 269}},
                                         AdapterCase{"CGA", 640, 200, {51, 25, 537, 150}},
                                         AdapterCase{"HERCULES", 720, 348, {51, 40, 618, 267}}),
                         [](const testing::TestParamInfo<AdapterCase>& info) { return std::string(info.param.name); });

TEST_F(MapTest, ScaleBarOfOneKilometreWithEndTicks) {
  searchtest::FixtureFiles files(NoTownsNearRome());
  ShowMapAt("JN61FV", {Capture(), EscKey()});
  const Shot& s = frontEnd_.shots.at(0);
  // yb = 20: ticks from y 24 to 34 at left + 129 and 27 pixels further.
  constexpr int kStart = 45 + 129, kEnd = 45 + 129 + 27;
  EXPECT_EQ(s.LitIn(kStart, 24, kStart, 34), 11);
  EXPECT_EQ(s.LitIn(kEnd, 24, kEnd, 34), 11);
  EXPECT_EQ(s.LitIn(kStart, 29, kEnd, 29), kEnd - kStart + 1);
  EXPECT_EQ(s.LitIn(kStart + 1, 24, kEnd - 1, 28), 0);
  EXPECT_EQ(s.LitIn(kStart + 1, 30, kEnd - 1, 34), 0);
  EXPECT_EQ(s.LitIn(kStart - 1, 23, kEnd + 1, 23), 0);
  EXPECT_EQ(s.LitIn(kStart - 1, 35, kEnd + 1, 35), 0);
  EXPECT_EQ(s.LitIn(kEnd + 1, 20, kEnd + 8, 40), 0);
  EXPECT_EQ(s.LitIn(kStart - 1, 24, kStart - 1, 34), 0);
  // The header text ends right before the bar.
  EXPECT_GT(s.LitIn(45, 26, 172, 33), 0);
}

TEST_F(MapTest, TitleOnlyUpToThreeCellsAndTheCreditGrowsWithTheMinimumPopulation) {
  searchtest::FixtureFiles files(NoTownsNearRome());
  ShowMapAt("JN61FV", {Capture(), Key('+'), Key('+'), Capture(), Key('x'), Capture(), Key('z'), Key('z'), Capture(),
                       EscKey()});
  ASSERT_EQ(frontEnd_.shots.size(), 4u);
  const Shot& d3 = frontEnd_.shots[0];
  const Shot& d3MinPop = frontEnd_.shots[1];
  const Shot& d5 = frontEnd_.shots[2];
  const Shot& d1 = frontEnd_.shots[3];
  EXPECT_GT(d3.LitIn(0, 0, 639, 19), 0);
  EXPECT_EQ(d5.LitIn(0, 0, 639, 19), 0);
  EXPECT_GT(d1.LitIn(0, 0, 639, 19), 0);
  // The title is centred.
  int left = 640, right = -1;
  for (int x = 0; x < 640; ++x)
    if (d3.LitIn(x, 0, x, 19) > 0) {
      left = std::min(left, x);
      right = std::max(right, x);
    }
  EXPECT_NEAR(left, 639 - right, 4);
  // "Bruvex map" ends at the frame's right edge; " - MinPop=5000" makes it
  // 24 characters of 8 pixels.
  EXPECT_GT(d3.LitIn(590, 26, 595, 33), 0);
  EXPECT_EQ(d3.LitIn(596, 26, 639, 33), 0);
  EXPECT_EQ(d3.LitIn(404, 26, 510, 33), 0);
  EXPECT_GT(d3MinPop.LitIn(404, 26, 510, 33), 0);
  EXPECT_EQ(d3MinPop.LitIn(380, 26, 402, 33), 0);
}

TEST_F(MapTest, HelpLineIsCentredUnderTheFrame) {
  searchtest::FixtureFiles files(NoTownsNearRome());
  ShowMapAt("JN61FV", {Capture(), EscKey()});
  const Shot& s = frontEnd_.shots.at(0);
  EXPECT_GT(s.LitIn(0, 446, 639, 479), 500);
  int left = 640, right = -1;
  for (int x = 0; x < 640; ++x)
    if (s.LitIn(x, 446, x, 479) > 0) {
      left = std::min(left, x);
      right = std::max(right, x);
    }
  EXPECT_NEAR(left, 639 - right, 4);
}

TEST_F(MapTest, HelpLineOnCgaIsTheBitmapFontAtRow191) {
  searchtest::FixtureFiles files(NoTownsNearRome());
  settings::Current().AdapterName = "CGA";
  ShowMapAt("JN61FV", {Capture(), EscKey()});
  const Shot& s = frontEnd_.shots.at(0);
  const int textWidth = 8 * static_cast<int>(settings::MessageText(settings::MessageId::MapKeys).size());
  const int x = (640 - textWidth) / 2;
  EXPECT_GT(s.LitIn(x, 191, x + textWidth - 1, 198), 300);
  EXPECT_EQ(s.LitIn(0, 191, x - 1, 199), 0);
  EXPECT_EQ(s.LitIn(x + textWidth, 191, 639, 199), 0);
}

TEST_F(MapTest, DottedGridOnlyFromThreeToNine) {
  searchtest::FixtureFiles files(NoTownsNearRome());
  ShowMapAt("JN61FV", {Capture(), Key('x'), Key('x'), Key('x'), Capture(), Key('x'), Capture(), EscKey()});
  ASSERT_EQ(frontEnd_.shots.size(), 3u);
  // D = 3: lines at 45 + 183 and 45 + 366, 55 + 123 and 55 + 246.
  const Shot& d3 = frontEnd_.shots[0];
  for (int x : {228, 411}) {
    const int lit = d3.LitIn(x, 55, x, 423);
    EXPECT_GT(lit, 369 / 4) << x;
    EXPECT_LT(lit, 369 * 3 / 4) << x;
  }
  for (int y : {178, 301}) {
    const int lit = d3.LitIn(45, y, 595, y);
    EXPECT_GT(lit, 550 / 4) << y;
    EXPECT_LT(lit, 550 * 3 / 4) << y;
  }
  EXPECT_EQ(d3.LitIn(229, 56, 410, 177), 0);  // the north-centre cell is empty
  // D = 9: eight lines each way, a cell of 61 by 41 pixels.
  const Shot& d9 = frontEnd_.shots[1];
  EXPECT_EQ(d9.state.window.lonHigh - d9.state.window.lonLow, 2700);
  for (int e = 1; e < 9; ++e) EXPECT_GT(d9.LitIn(45 + 61 * e, 55, 45 + 61 * e, 423), 369 / 4) << e;
  // D = 11: no grid at all; the frame's inside stays blank.
  const Shot& d11 = frontEnd_.shots[2];
  EXPECT_EQ(d11.LitIn(45, 55, 595, 424), 0);
}

TEST_F(MapTest, CoordinateLabelsOnEveryLineOrOnlyAtTheEdges) {
  searchtest::FixtureFiles files(NoTownsNearRome());
  ShowMapAt("JN61FV", {Capture(), Key('x'), Key('x'), Capture(), Key('x'), Capture(), EscKey()});
  ASSERT_EQ(frontEnd_.shots.size(), 3u);
  const Shot& d3 = frontEnd_.shots[0];
  const Shot& d7 = frontEnd_.shots[1];
  const Shot& d9 = frontEnd_.shots[2];
  // Latitude labels right of the frame, three lines from H - (top + e * height / D + 16).
  for (int e = 0; e <= 3; ++e) {
    const int y = 480 - (55 + map::Nearest(369.0 / 3 * e) + 16);
    EXPECT_GT(d3.LitIn(598, y, 639, y + 7), 0) << e;
    EXPECT_GT(d3.LitIn(598, y + 16, 639, y + 23), 0) << e;
  }
  // Longitude labels below it.
  for (int e = 0; e <= 3; ++e) {
    const int x = 45 + map::Nearest(550.0 / 3 * e) - 5 - 14 * map::Nearest(e / 3.0);
    EXPECT_GT(d3.LitIn(x, 426, x + 10, 440), 0) << e;
  }
  EXPECT_GT(d7.LitIn(598, 70, 639, 400), 0);
  EXPECT_EQ(d9.LitIn(598, 70, 639, 400), 0);   // only the two edges
  EXPECT_GT(d9.LitIn(598, 409, 639, 433), 0);  // e = 0
  EXPECT_GT(d9.LitIn(598, 40, 639, 64), 0);    // e = 9
  EXPECT_EQ(d9.LitIn(80, 426, 560, 445), 0);
}

TEST_F(MapTest, OnCgaSevenCellsAreLabelledOnlyAtTheEdges) {
  searchtest::FixtureFiles files(NoTownsNearRome());
  settings::Current().AdapterName = "CGA";
  ShowMapAt("JN61FV", {Key('x'), Key('x'), Capture(), Key('z'), Capture(), EscKey()});
  ASSERT_EQ(frontEnd_.shots.size(), 2u);
  // Right of the frame (x from 51 + 537 + 3), between the edge labels.
  EXPECT_EQ(frontEnd_.shots[0].LitIn(591, 40, 639, 150), 0);
  EXPECT_GT(frontEnd_.shots[1].LitIn(591, 40, 639, 150), 0);  // D = 5
}

TEST_F(MapTest, LocatorLabelsOnlyForThreeAndFiveCells) {
  searchtest::FixtureFiles files(NoTownsNearRome());
  ShowMapAt("JN61FV", {Capture(), Key('l'), Capture(), Key('x'), Capture(), Key('x'), Capture(), Key('l'), Capture(),
                       EscKey()});
  ASSERT_EQ(frontEnd_.shots.size(), 5u);
  // D = 3, cell (-1, 1) at 320 - 183, 424 - 12 - 246; cell (0, 0) at 320, 289.
  EXPECT_EQ(frontEnd_.shots[0].LitIn(137, 166, 200, 176), 0);
  EXPECT_GT(frontEnd_.shots[1].LitIn(137, 166, 200, 176), 0);
  EXPECT_GT(frontEnd_.shots[1].LitIn(320, 289, 380, 299), 0);
  // D = 5, cell (-2, 2) at 320 - 220, 424 - 12 - 295.
  EXPECT_GT(frontEnd_.shots[2].LitIn(100, 117, 160, 127), 0);
  // D = 7: the flag stays on but draws nothing.
  EXPECT_TRUE(frontEnd_.shots[3].state.locatorLabels);
  EXPECT_FALSE(frontEnd_.shots[4].state.locatorLabels);
  EXPECT_EQ(frontEnd_.shots[3].pixels, frontEnd_.shots[4].pixels);
}

TEST_F(MapTest, MarkersByKind) {
  searchtest::FixtureFiles files(TownsAroundRome());
  ShowMapAt("JN61FV", {Capture(), EscKey()});
  const Shot& s = frontEnd_.shots.at(0);
  // Kind 1, value 100: rectangle from 307 to 333 and 226 to 252.
  EXPECT_EQ(s.LitIn(307, 226, 307, 252), 27);
  EXPECT_EQ(s.LitIn(307, 226, 333, 226), 27);
  EXPECT_EQ(s.LitIn(306, 225, 306, 253), 0);
  EXPECT_EQ(s.LitIn(306, 225, 319, 225), 0);
  EXPECT_EQ(s.LitIn(308, 227, 319, 238), 0);  // hollow
  // Its name starts 3 rows under the centre.
  EXPECT_GT(s.LitIn(320, 242, 360, 254), 0);
  // Kind 3, value 50: a circle of radius 10 around (106, 239).
  for (auto [x, y] : {std::pair{96, 239}, std::pair{116, 239}, std::pair{106, 229}})
    EXPECT_NE(s.Pixel(x, y), 0) << x << "," << y;
  EXPECT_EQ(s.LitIn(102, 235, 110, 238), 0);
  EXPECT_EQ(s.LitIn(94, 230, 94, 248), 0);
  // Kind 4: apex at (534, 352), base from (522, 376) to (546, 376).
  EXPECT_EQ(s.LitIn(522, 376, 546, 376), 25);
  EXPECT_EQ(s.LitIn(522, 377, 546, 380), 0);
  EXPECT_NE(s.Pixel(534, 352), 0);
  // Kind 6: its name moved left of the right side, no marker.
  EXPECT_GT(s.LitIn(494, 124, 540, 136), 0);
  EXPECT_EQ(s.LitIn(528, 110, 540, 120), 0);
  // Kind 9 is not shown with the first entry set.
  EXPECT_EQ(s.LitIn(90, 105, 200, 137), 0);
  // Kind 1, value 99: rectangle of 13, name 14 rows above (y >= 240).
  EXPECT_EQ(s.LitIn(93, 345, 93, 371), 27);
  EXPECT_GT(s.LitIn(106, 344, 150, 356), 0);
}

TEST_F(MapTest, DotsModeAndTheMinimumPopulation) {
  searchtest::FixtureFiles files(TownsAroundRome());
  ShowMapAt("JN61FV", {Key('d'), Capture(), Key('P'), Capture(), Key('+'), Key('+'), Capture(), Key('+'), Key('+'),
                       Key('+'), Capture(), EscKey()});
  ASSERT_EQ(frontEnd_.shots.size(), 4u);
  const Shot& dots = frontEnd_.shots[0];
  EXPECT_EQ(dots.LitIn(319, 238, 321, 240) , 8);  // a 3 x 3 dot, hollow
  EXPECT_EQ(dots.LitIn(307, 226, 307, 252), 0);
  EXPECT_EQ(dots.LitIn(96, 239, 96, 239), 1);     // the circle stays
  const Shot& back = frontEnd_.shots[1];
  EXPECT_EQ(back.LitIn(307, 226, 307, 252), 27);
  // 100 (5000 inhabitants) hides the town of 99 and keeps the one of 100.
  const Shot& min100 = frontEnd_.shots[2];
  EXPECT_EQ(min100.state.minPopStep, 100);
  EXPECT_EQ(min100.LitIn(90, 340, 200, 375), 0);
  EXPECT_EQ(min100.LitIn(307, 226, 307, 252), 27);
  // 800 hides every town; the lake, the peak and the pass stay.
  const Shot& min800 = frontEnd_.shots[3];
  EXPECT_EQ(min800.state.minPopStep, 800);
  EXPECT_EQ(min800.LitIn(300, 220, 340, 260), 0);
  EXPECT_EQ(min800.LitIn(522, 376, 546, 376), 25);
  EXPECT_NE(min800.Pixel(96, 239), 0);
  EXPECT_GT(min800.LitIn(494, 124, 540, 136), 0);
}

// Rows and columns holding lit pixels in a rectangle.
struct Extent {
  int rows = 0;
  int right = -1;
};
Extent ExtentIn(const Shot& s, int x1, int y1, int x2, int y2) {
  Extent e;
  for (int y = y1; y <= y2; ++y) {
    bool any = false;
    for (int x = x1; x <= x2; ++x)
      if (s.Pixel(x, y) != 0) {
        any = true;
        e.right = std::max(e.right, x);
      }
    e.rows += any;
  }
  return e;
}

TEST_F(MapTest, NamesShrinkToTwoThirdsAboveFiveCells) {
  searchtest::FixtureFiles files(TownsAroundRome());
  ShowMapAt("JN61FV", {Key('x'), Capture(), Key('x'), Capture(), EscKey()});
  ASSERT_EQ(frontEnd_.shots.size(), 2u);
  // CENTRO's name starts at (320, 242) on both; its rectangle ends before x 330.
  const Extent d5 = ExtentIn(frontEnd_.shots[0], 330, 242, 420, 262);
  const Extent d7 = ExtentIn(frontEnd_.shots[1], 330, 242, 420, 262);
  ASSERT_GT(d5.rows, 0);
  ASSERT_GT(d7.rows, 0);
  EXPECT_LT(d7.rows, d5.rows);
  EXPECT_LT(d7.right, d5.right);
}

TEST_F(MapTest, TownScanStopsAtTheFirstRecordNorthOfTheWindow) {
  // The last record claims a place inside the window although it comes
  // after a record north of it: the scan never reaches it.
  searchtest::FixtureFiles files(
      {Entry(1, "LONTANO", 10000, 10000, 500), Entry(1, "CENTRO", 24825, 26850, 100),
       Entry(2, "NORD", 40000, 30000, 500), Entry(1, "INTRUSO", 41000, 30000, 100)},
      [](datawriter::DataImages& images) {
        searchtest::PlainPoint last = searchtest::GetPoint(images.points, 3);
        last.latitude = 24825;
        last.longitude = 26500;  // drawn at (106, 239) if it were read
        searchtest::SetPoint(images.points, 3, last);
      });
  ShowMapAt("JN61FV", {Capture(), EscKey()});
  const Shot& s = frontEnd_.shots.at(0);
  EXPECT_EQ(s.LitIn(307, 226, 307, 252), 27);  // CENTRO is drawn
  EXPECT_EQ(s.LitIn(60, 200, 200, 280), 0);
}

TEST_F(MapTest, SecondEntrySetShowsKindNineAndHidesKindOne) {
  searchtest::FixtureFiles files(TownsAroundRome());
  settings::Current().EntrySet = 1;
  ShowMapAt("JN61FV", {Capture(), EscKey()});
  const Shot& s = frontEnd_.shots.at(0);
  EXPECT_EQ(s.LitIn(300, 220, 340, 260), 0);   // kind 1
  EXPECT_EQ(s.LitIn(80, 330, 200, 375), 0);    // kind 1
  EXPECT_GT(s.LitIn(80, 100, 130, 140), 0);    // kind 9, value 400
  EXPECT_EQ(s.LitIn(522, 376, 546, 376), 25);  // kind 4
}

// Lit pixels inside the VGA frame of D = 3 that are not on a grid line.
int LitOffTheGrid(const Shot& s) {
  int lit = 0;
  for (int y = 55; y <= 424; ++y)
    for (int x = 45; x <= 595; ++x)
      if (x != 228 && x != 411 && y != 178 && y != 301) lit += s.Pixel(x, y) != 0;
  return lit;
}

class MapByCoordinatesTest : public MapTest {
 protected:
  void TypeCoordinates(const char* latDeg, const char* latMin, const char* latSec, const char* lonDeg,
                       const char* lonMin, const char* lonSec) {
    searchtest::Type(panel::LatDegField, latDeg);
    searchtest::Type(panel::LatMinField, latMin);
    searchtest::Type(panel::LatSecField, latSec);
    searchtest::Type(panel::LonDegField, lonDeg);
    searchtest::Type(panel::LonMinField, lonMin);
    searchtest::Type(panel::LonSecField, lonSec);
  }
};

TEST_F(MapByCoordinatesTest, CrossAtTheTypedPointUntilItIsPannedAway) {
  searchtest::FixtureFiles files(NoTownsNearRome());
  // The hemisphere words do not count: the map is always north and east.
  TypeCoordinates("41", "53", "40", "12", "27", "10");
  forms::WriteField(panel::NorthSouthField, settings::MessageText(settings::MessageId::South));
  forms::WriteField(panel::EastWestField, settings::MessageText(settings::MessageId::West));
  frontEnd_.Play({Capture(), RightArrow(), Capture(), LeftArrow(), Capture(), EscKey()});
  map::ShowMap(map::kMapByCoordinates);
  ASSERT_EQ(frontEnd_.shots.size(), 3u);
  const Shot& s = frontEnd_.shots[0];
  EXPECT_EQ(s.state.centreLocator.Text(), "JN61FV");
  EXPECT_EQ(s.state.typedLatitude, 24820);
  EXPECT_EQ(s.state.typedLongitude, 26830);
  // (26830 - 26400) / 900 * 550 = 262.8; (24820 - 24600) / 450 * 369 = 180.4.
  const int x = 45 + 263, y = 480 - (55 + 180) - 1;
  ASSERT_GT(s.LitIn(x - 5, y - 5, x + 5, y + 5), 20);
  for (auto [dx, dy] : {std::pair{0, -5}, std::pair{0, 5}, std::pair{-5, 0}, std::pair{5, 0}, std::pair{4, 4},
                        std::pair{-4, -4}, std::pair{4, -4}, std::pair{-4, 4}})
    EXPECT_NE(s.Pixel(x + dx, y + dy), 0) << dx << "," << dy;
  EXPECT_EQ(s.LitIn(x, y - 7, x, y - 6), 0);
  EXPECT_EQ(s.LitIn(x + 6, y, x + 7, y), 0);
  EXPECT_EQ(LitOffTheGrid(s), s.LitIn(x - 5, y - 5, x + 5, y + 5));
  // Panned east, the window has nothing but its grid.
  const Shot& east = frontEnd_.shots[1];
  EXPECT_EQ(east.state.centreLocator.Text(), "JN61IV");
  EXPECT_EQ(LitOffTheGrid(east), 0);
  EXPECT_EQ(frontEnd_.shots[2].LitIn(x - 5, y - 5, x + 5, y + 5), s.LitIn(x - 5, y - 5, x + 5, y + 5));
  // The map by coordinates writes nothing into the form.
  EXPECT_EQ(searchtest::Trimmed(panel::LocatorField), "");
}

TEST_F(MapByCoordinatesTest, UnreadableCoordinatesAreRefused) {
  searchtest::FixtureFiles files(NoTownsNearRome());
  TypeCoordinates("41", "53", "", "12", "27", "10");
  frontEnd_.Play({Capture(), EscKey()});
  map::ShowMap(map::kMapByCoordinates);
  EXPECT_TRUE(frontEnd_.shots.empty());
  EXPECT_EQ(frontEnd_.Pending(), 2u);
  EXPECT_EQ(searchtest::Trimmed(panel::MessageField), "Wrong longitude/latitude!");
  EXPECT_EQ(searchtest::Trimmed(panel::LatDegField), "41");
}

TEST_F(MapTest, LowerCaseLocatorIsAcceptedAndWrittenBack) {
  searchtest::FixtureFiles files(NoTownsNearRome());
  ShowMapAt("jn61fv", {Capture(), EscKey()});
  ASSERT_EQ(frontEnd_.shots.size(), 1u);
  EXPECT_EQ(frontEnd_.shots[0].state.centreLocator.Text(), "JN61FV");
  EXPECT_EQ(frontEnd_.shots[0].state.window.lonLow, 26400);
  EXPECT_EQ(searchtest::Field(panel::LocatorField), "JN61FV");
  EXPECT_FALSE(pc::Machine().graphics.active);
}

TEST_F(MapTest, WrongLocatorsAreRefusedWithoutGraphics) {
  searchtest::FixtureFiles files(NoTownsNearRome());
  for (const char* typed : {"jn61fz", "JN61", "JS61FV", "JN6AFV", "JN61F"}) {
    searchtest::Type(panel::TownNameField, "ROMA");
    searchtest::Type(panel::MessageField, "");
    ShowMapAt(typed, {Capture(), EscKey()});
    EXPECT_TRUE(frontEnd_.shots.empty()) << typed;
    EXPECT_EQ(frontEnd_.Pending(), 2u) << typed;
    EXPECT_EQ(searchtest::Trimmed(panel::MessageField), "Missing or wrong locator!") << typed;
    EXPECT_EQ(searchtest::Trimmed(panel::TownNameField), "") << typed;  // the panel is cleared
    EXPECT_EQ(searchtest::Trimmed(panel::LocatorField), text::UpperCaseCopy(typed)) << typed;
  }
}

TEST_F(MapTest, GraphicsFailureScreenThenTheFormIsUntouched) {
  searchtest::FixtureFiles files(NoTownsNearRome());
  ScriptedFrontEnd textOnly(host::GraphicsSupport::None);
  host::Install(&textOnly);
  searchtest::Type(panel::LocatorField, "JN61FV");
  textOnly.Play({F1Key()});
  map::ShowMap(map::kMapByLocator);
  host::Install(&frontEnd_);
  EXPECT_TRUE(pc::Machine().keyBuffer.empty());  // both codes of the key were read
  EXPECT_FALSE(pc::Machine().graphics.active);
  const auto row = [](int r) { return text::TrimSpaces(searchtest::ScreenText(r, 1, 80)); };
  EXPECT_EQ(row(1), "");
  EXPECT_EQ(row(2), graphics::GraphErrorMsg(graphics::kGrNotDetected));
  EXPECT_EQ(row(3), "");
  const settings::MessageId firstParagraph[] = {settings::MessageId::GraphicsStartFailed, settings::MessageId::GraphicsNeedAnAdapter,
                                           settings::MessageId::OrVgaAndAllFiles, settings::MessageId::InOneDirectory};
  for (int line = 0; line < 4; ++line) EXPECT_EQ(row(4 + line), settings::MessageText(firstParagraph[line])) << line;
  EXPECT_EQ(row(8), "");
  EXPECT_EQ(row(9), settings::MessageText(settings::MessageId::TryTheAdapterOption));
  EXPECT_EQ(row(10), settings::MessageText(settings::MessageId::AdapterLetters));
  EXPECT_EQ(row(11), "");
  EXPECT_EQ(row(12), settings::MessageText(settings::MessageId::HitAKey));
  EXPECT_EQ(pc::Machine().text[1][0].attribute, 0x0F);
  EXPECT_EQ(searchtest::Field(panel::LocatorField), "JN61FV");
  EXPECT_EQ(searchtest::Trimmed(panel::MessageField), "");
}

TEST_F(MapTest, WorkedExampleOnTheDataOfItaly) {
  searchtest::RealDataFiles files;
  ShowMapAt("JN61FV", {Capture(), EscKey()});
  const Shot& s = frontEnd_.shots.at(0);
  EXPECT_EQ(s.state.window.lonLow, 26400);
  EXPECT_EQ(s.state.window.latHigh, 25050);
  EXPECT_EQ(s.LitIn(44, 54, 596, 54), 553);
  EXPECT_EQ(s.LitIn(174, 24, 174, 34), 11);
  EXPECT_EQ(s.LitIn(201, 24, 201, 34), 11);
  // Rome and its neighbours fill the frame with markers and names.
  EXPECT_GT(s.LitIn(46, 56, 594, 423), 3000);
}

}  // namespace
}  // namespace maptest
