/*
 * Checks the arithmetic of the map against worked numbers, without opening a screen.
 * ComputeGeometry turns screen size, driver and latitude into a frame in pixels, while
 * WindowAround, the zoom functions or a literal give a window in stored seconds. Projection, scale
 * bar and click positions combine the two; grid lines, labels and click cells need just the frame
 * and the count of subsquares across, D. The recurring example is a 640x480 VGA screen at JN61FV
 * and D = 3: frame 45, 55, 550, 369 and window 26400..27300 by 24600..25050.
 */
#include "map/map_geometry.h"

#include <gtest/gtest.h>

#include "geo/coordinates.h"
#include "platform/graphics/graph.h"

namespace map {
namespace {

// JN61FV: the centre of its subsquare, 41 53'45"N 12 27'30"E.
constexpr uint16_t kRomeLatitude = 24825;
// Stored coordinates are seconds counted from 35 N 5 E. 24825 is 6 53'45" north of that corner and
// 26850 is 7 27'30" east of it, which gives the position above.
constexpr uint16_t kRomeLongitude = 26850;

struct FrameCase {
  // Also becomes the suffix of the test's name, so it must be unique in the list and hold letters
  // and digits only, as gtest requires.
  const char* adapter;
  uint16_t width, height;
  int driver;
  // In stored seconds, like the two Rome constants; it affects the frame's width, not its height.
  uint16_t aspectLatitude;
  MapFrame frame;
};

class FrameOfAdapter : public testing::TestWithParam<FrameCase> {};

TEST_P(FrameOfAdapter, FrameIsComputedOnceFromScreenAndLatitude) {
  const FrameCase& c = GetParam();
  const MapGeometry g = ComputeGeometry(c.width, c.height, c.driver, c.aspectLatitude);
  EXPECT_EQ(g.frame.left, c.frame.left);
  EXPECT_EQ(g.frame.top, c.frame.top);
  EXPECT_EQ(g.frame.width, c.frame.width);
  EXPECT_EQ(g.frame.height, c.frame.height);
}

// On VGA 77 % of 480 is 369.6, cut to 369. The margins are half of what remains, cut as well: (640
// - 550) / 2 = 45 and (480 - 369) / 2 = 55. The country rows change only the latitude, so their
// height and top match the Rome rows while width and left differ.
INSTANTIATE_TEST_SUITE_P(
    Adapters, FrameOfAdapter,
    testing::Values(FrameCase{"VgaRome", 640, 480, graphics::kVga, kRomeLatitude, {45, 55, 550, 369}},
                    FrameCase{"EgaRome", 640, 350, graphics::kEga, kRomeLatitude, {45, 40, 550, 269}},
                    // CGA keeps three quarters of the screen height, the others 77 %.
                    FrameCase{"CgaRome", 640, 200, graphics::kCga, kRomeLatitude, {51, 25, 537, 150}},
                    FrameCase{"HerculesRome", 720, 348, graphics::kHercMono, kRomeLatitude, {51, 40, 618, 267}},
                    FrameCase{"VgaCountry", 640, 480, graphics::kVga, kCountryAspectLatitude, {54, 55, 532, 369}},
                    FrameCase{"CgaCountry", 640, 200, graphics::kCga, kCountryAspectLatitude, {60, 25, 519, 150}}),
    [](const testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.adapter); });

// The pixel aspect is width / height * 3 / 4, so 640x480 gives 1 and 640x200 gives 2.4. The frame
// ratio has a factor 2 because a subsquare spans 300 seconds of longitude but 150 of latitude; 111
// is the kilometres in a degree of latitude.
TEST(MapGeometry, FactorsOfTheWorkedExample) {
  const MapGeometry vga = ComputeGeometry(640, 480, graphics::kVga, kRomeLatitude);
  EXPECT_NEAR(vga.kmPerDegreeLon, 82.71f, 0.01f);
  EXPECT_FLOAT_EQ(vga.pixelAspect, 1.0f);
  EXPECT_FLOAT_EQ(ComputeGeometry(640, 200, graphics::kCga, kRomeLatitude).pixelAspect, 2.4f);
  EXPECT_FLOAT_EQ(ComputeGeometry(640, 350, graphics::kEga, kRomeLatitude).pixelAspect, 640.0f / 350 * 3 / 4);
  EXPECT_NEAR(vga.frameRatio, 82.71f * 2 / 111, 0.001f);
}

TEST(MapGeometry, WindowIsThreeSubsquaresAroundTheCentre) {
  const geo::LocatorCentre c = geo::LocatorToCoordinates(geo::MakeLocator("JN61FV"));
  // Three subsquares reach 450 seconds east and west of the centre and 225 north and south: 26850
  // - 450 = 26400 and 24825 - 225 = 24600.
  const MapWindow w = WindowAround(c.storedLatitude, c.storedLongitude);
  EXPECT_EQ(w.lonLow, 26400);
  EXPECT_EQ(w.lonHigh, 27300);
  EXPECT_EQ(w.latLow, 24600);
  EXPECT_EQ(w.latHigh, 25050);
  EXPECT_EQ(GridCount(w), 3);
}

TEST(MapGeometry, WindowNearTheWesternEdgeWrapsAround) {
  // JN22MV is centred 150 seconds east of 5E.
  const geo::LocatorCentre c = geo::LocatorToCoordinates(geo::MakeLocator("JN22MV"));
  ASSERT_EQ(c.storedLongitude, 150);
  const MapWindow w = WindowAround(c.storedLatitude, c.storedLongitude);
  // 150 - 450 is -300, which becomes 65236 in 16 bits. The low edge is then greater than the high
  // one, and GridCount must still see a span of 900 seconds.
  EXPECT_EQ(w.lonLow, 65536 - 300);
  EXPECT_EQ(w.lonHigh, 600);
  EXPECT_EQ(GridCount(w), 3);
  // Longitudes 100 and 65400 both lie in the wrapped span, yet are reported outside. Towns are
  // therefore not drawn on such a map.
  EXPECT_FALSE(InsideWindow(w, c.storedLatitude, 100));
  EXPECT_FALSE(InsideWindow(w, c.storedLatitude, 65400));
  // The label of such a left edge shows the wrapped value, 23 07'.
  const geo::StoredDms left = geo::StoredToDms(w.latLow, w.lonLow);
  EXPECT_EQ(left.lonDegrees, 23);
  EXPECT_EQ(left.lonMinutes, 7);
}

TEST(MapGeometry, ScaleBarIsOneKilometre) {
  // The window spans 900 seconds, a quarter of a degree or about 20.7 km at 82.71 km per degree.
  // 550 / 20.7 is 26.6 pixels, rounded to 27.
  const MapGeometry vga = ComputeGeometry(640, 480, graphics::kVga, kRomeLatitude);
  const MapWindow w{26400, 27300, 24600, 25050};
  EXPECT_EQ(ScaleBarLength(vga, w), 27);
  // At D = 9 the same frame holds three times the distance.
  EXPECT_EQ(ScaleBarLength(vga, MapWindow{25800, 28500, 24150, 25500}), 9);
}

// Project counts rows up from the bottom of the screen, then turns them into screen rows with
// height - row - 1. The south edge is thus y 424 and the north edge y 55.
TEST(MapGeometry, ProjectionPutsTheWindowCornersOnTheFrame) {
  const MapGeometry g = ComputeGeometry(640, 480, graphics::kVga, kRomeLatitude);
  const MapWindow w{26400, 27300, 24600, 25050};
  const PixelPoint southWest = Project(g, w, 24600, 26400);
  EXPECT_EQ(southWest.x, 45);
  EXPECT_EQ(southWest.y, 480 - 55 - 1);
  const PixelPoint northEast = Project(g, w, 25050, 27300);
  EXPECT_EQ(northEast.x, 45 + 550);
  EXPECT_EQ(northEast.y, 480 - (55 + 369) - 1);
  const PixelPoint centre = Project(g, w, kRomeLatitude, kRomeLongitude);
  EXPECT_EQ(centre.x, 45 + 275);
  EXPECT_EQ(centre.y, 480 - (55 + 185) - 1);  // 184.5 rounds away from zero
}

TEST(MapGeometry, MarkerSizes) {
  // 5000 inhabitants at D = 3 on VGA reach 13 pixels each way.
  EXPECT_EQ(PopulationHalfHeight(100, 3, 480), 13);
  // A population of 0 is drawn as 10000 inhabitants.
  EXPECT_EQ(PopulationHalfHeight(0, 3, 480), PopulationHalfHeight(200, 3, 480));
  EXPECT_NE(PopulationHalfHeight(0, 3, 480), PopulationHalfHeight(1, 3, 480));
  EXPECT_EQ(PopulationHalfHeight(1, 3, 480), 2);  // 6.2 / 3
  EXPECT_EQ(AreaRadius(0, 3, 480), PopulationHalfHeight(200, 3, 480));
  // CGA pixels are taller than wide, so the half width is the half height times 2.4 to keep the
  // marker's shape.
  const MapGeometry cga = ComputeGeometry(640, 200, graphics::kCga, kRomeLatitude);
  EXPECT_EQ(PopulationHalfHeight(100, 3, 200), 5);        // 13.04 * 200 / 480
  EXPECT_EQ(PopulationHalfWidth(5, cga), 12);             // 5 * 2.4
  EXPECT_EQ(TriangleSize(3, 480), 6);
  EXPECT_EQ(TriangleSize(15, 480), 1);
  const CrossSize cross = CrossOf(3, 480);
  EXPECT_EQ(cross.arm, 5);
  EXPECT_EQ(cross.diagonal, 4);
}

// Lines and labels round differently. The second grid line is twice the rounded step, 2 * 183 =
// 366, while its label uses the rounded product, 2 * 550 / 3 = 367. Replacing one by the other
// moves a pixel on screen.
TEST(MapGeometry, GridLinesAndLabels) {
  const MapGeometry vga = ComputeGeometry(640, 480, graphics::kVga, kRomeLatitude);
  EXPECT_EQ(VerticalGridOffset(vga, 1, 3), 183);
  EXPECT_EQ(VerticalGridOffset(vga, 2, 3), 366);  // the rounded step times e
  EXPECT_EQ(HorizontalGridOffset(vga, 2, 3), 246);
  EXPECT_EQ(LongitudeLabelPosition(vga, 0, 3).x, 40);
  EXPECT_EQ(LongitudeLabelPosition(vga, 1, 3).x, 45 + 183 - 5);
  EXPECT_EQ(LongitudeLabelPosition(vga, 2, 3).x, 45 + 367 - 5 - 14);  // right half moves left
  EXPECT_EQ(LongitudeLabelPosition(vga, 3, 3).x, 45 + 550 - 5 - 14);
  EXPECT_EQ(LongitudeLabelPosition(vga, 3, 3).y, 55 + 369 + 2);
  EXPECT_EQ(LatitudeLabelPosition(vga, 0, 3).x, 45 + 550 + 3);
  EXPECT_EQ(LatitudeLabelPosition(vga, 0, 3).y, 480 - (55 + 16));
  EXPECT_EQ(LatitudeLabelPosition(vga, 3, 3).y, 480 - (55 + 369 + 16));
  // The x origin of the locator labels is 320 on every adapter.
  EXPECT_EQ(LocatorLabelPosition(vga, 0, 0, 3).x, 320);
  // The offsets count cells from the centre, east and north positive. One cell west is 183 pixels
  // left; one cell north is two rows above the southern one, 2 * 123 = 246 pixels.
  EXPECT_EQ(LocatorLabelPosition(vga, -1, 1, 3).x, 320 - 183);
  EXPECT_EQ(LocatorLabelPosition(vga, -1, 1, 3).y, 55 + 369 - 12 - 246);
  EXPECT_EQ(LocatorLabelPosition(vga, 1, -1, 3).y, 55 + 369 - 12);
}

struct LabelCase {
  uint8_t d;
  int driver;
  std::vector<uint8_t> labelled;
};

// A map of D subsquares has D + 1 lines, numbered 0 to D with the frame's edges included. When
// labels would crowd, just the two edges keep theirs; CGA gets there at D = 7, whereas VGA still
// labels every line.
TEST(MapGeometry, WhichGridLinesAreLabelled) {
  const std::vector<LabelCase> cases = {
      {1, graphics::kVga, {0, 1}},
      {3, graphics::kVga, {0, 1, 2, 3}},
      {5, graphics::kCga, {0, 1, 2, 3, 4, 5}},
      {7, graphics::kVga, {0, 1, 2, 3, 4, 5, 6, 7}},
      {7, graphics::kCga, {0, 7}},
      {9, graphics::kVga, {0, 9}},
      {15, graphics::kEga, {0, 15}},
  };
  for (const LabelCase& c : cases) {
    std::vector<uint8_t> got;
    for (uint8_t e = 0; e <= c.d; ++e)
      if (LabelledGridLine(e, c.d, c.driver)) got.push_back(e);
    // The cast matters: a uint8_t would be streamed as a character.
    EXPECT_EQ(got, c.labelled) << "D = " << int(c.d) << " driver " << c.driver;
  }
}

TEST(MapGeometry, NameLabelMovesAwayFromTheScreenEdges) {
  struct Case {
    PixelPoint marker;
    uint8_t d;
    PixelPoint label;
  };
  // The limits are tested from both sides: x 450 stays and 451 shifts left, by 40 pixels at D = 3
  // and 15 at D = 7. At y 239 the label goes 3 pixels below the marker; at 240 it goes above, by
  // 14 pixels at D = 3 and 9 at D = 9.
  const Case cases[] = {
      {{100, 100}, 3, {100, 103}}, {{451, 100}, 3, {411, 103}}, {{451, 100}, 7, {436, 103}},
      {{450, 239}, 3, {450, 242}}, {{100, 240}, 3, {100, 226}}, {{100, 240}, 9, {100, 231}},
  };
  for (const Case& c : cases) {
    const PixelPoint p = NameLabelPosition(c.marker, c.d);
    EXPECT_EQ(p.x, c.label.x) << c.marker.x << "," << c.marker.y;
    EXPECT_EQ(p.y, c.label.y) << c.marker.x << "," << c.marker.y;
  }
}

TEST(MapGeometry, Filters) {
  struct Case {
    uint8_t kind;
    uint16_t value, minPop;
    uint8_t entrySet;
    bool drawn;
  };
  // The minimum is inclusive: 99 fails against 100 and 100 passes. Kinds 3 to 6 and 8 pass with a
  // value of 0 whatever the minimum here, while 0 and 10 are held to it. Kind 1 needs entry set 0
  // and kind 9 needs set 1.
  const Case cases[] = {
      {1, 99, 100, 0, false}, {1, 100, 100, 0, true}, {2, 99, 100, 0, false}, {9, 99, 100, 1, false},
      {3, 0, 800, 0, true},   {4, 0, 800, 0, true},   {5, 0, 800, 1, true},   {6, 0, 100, 0, true},
      {8, 0, 100, 1, true},   {0, 0, 50, 0, false},   {10, 0, 50, 1, false},  {10, 60, 50, 1, true},
      {9, 500, 0, 0, false},  {9, 500, 0, 1, true},   {1, 500, 0, 1, false},  {1, 500, 0, 0, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PassesFilters(c.kind, c.value, c.minPop, c.entrySet), c.drawn)
        << "kind " << int(c.kind) << " value " << c.value << " min " << c.minPop << " set " << int(c.entrySet);
  for (uint8_t kind = 2; kind <= 8; ++kind) {
    EXPECT_TRUE(PassesFilters(kind, 1000, 0, 0)) << int(kind);
    EXPECT_TRUE(PassesFilters(kind, 1000, 0, 1)) << int(kind);
  }
}

TEST(MapGeometry, MinimumPopulationSteps) {
  std::vector<uint16_t> up, down;
  uint16_t step = 0;
  // step is assigned inside the push, so each call starts from the previous result. The second
  // loop goes down from the 800 reached here, and the repeated last value in both lists shows the
  // clamp.
  for (int i = 0; i < 6; ++i) up.push_back(step = NextMinPopStep(step));
  EXPECT_EQ(up, (std::vector<uint16_t>{50, 100, 200, 400, 800, 800}));
  for (int i = 0; i < 6; ++i) down.push_back(step = PreviousMinPopStep(step));
  EXPECT_EQ(down, (std::vector<uint16_t>{400, 200, 100, 50, 0, 0}));
}

TEST(MapGeometry, ZoomKeepsTheCentreWithinOneToFifteen) {
  MapWindow w{26400, 27300, 24600, 25050};
  // Each zoom moves every edge by one subsquare, 300 seconds east and west and 150 north and
  // south, which keeps the centre in place.
  w = ZoomIn(w);
  EXPECT_EQ(GridCount(w), 1);
  EXPECT_EQ(w.lonLow, 26700);
  EXPECT_EQ(w.latHigh, 24900);
  const MapWindow smallest = ZoomIn(w);
  EXPECT_EQ(smallest.lonLow, w.lonLow);
  EXPECT_EQ(smallest.latLow, w.latLow);
  // Seven steps lead from 1 to 15; the other three must leave the window alone.
  for (int i = 0; i < 10; ++i) w = ZoomOut(w);
  EXPECT_EQ(GridCount(w), 15);
  EXPECT_EQ(w.lonHigh - w.lonLow, 4500);
  EXPECT_EQ(w.latHigh - w.latLow, 2250);
  EXPECT_EQ((w.lonLow + w.lonHigh) / 2, kRomeLongitude);
  EXPECT_EQ((w.latLow + w.latHigh) / 2, kRomeLatitude);
}

TEST(MapGeometry, ClickCells) {
  const MapFrame f{45, 55, 550, 369};
  struct Case {
    uint16_t mx, my;
    int8_t east, north;
    bool inside;
  };
  // With 550 pixels for three cells, x 229 gives 184 * 3 / 550, just over 1, the middle column,
  // and 228 gives just under 1, the western one. On the far edges the quotient reaches 3, so the
  // offset is 2, one more than the last real column.
  const Case cases[] = {
      {320, 240, 0, 0, true},  {45, 55, -1, 1, true},   {595, 424, 2, -2, true},  // the far edges are inside
      {229, 240, 0, 0, true},  {228, 240, -1, 0, true}, {320, 177, 0, 1, true},   {320, 178, 0, 0, true},
      {44, 240, 0, 0, false},  {596, 240, 2, 0, false}, {320, 425, 0, -2, false},
  };
  for (const Case& c : cases) {
    const CellOffset cell = CellOfClick(f, 3, c.mx, c.my);
    const bool inside = InsideFrame(f, c.mx, c.my);
    EXPECT_EQ(inside, c.inside) << c.mx << "," << c.my;
    // An offset means something only inside the frame, so the expected cells of outside clicks are
    // not compared.
    if (inside) {
      EXPECT_EQ(cell.east, c.east) << c.mx << "," << c.my;
      EXPECT_EQ(cell.north, c.north) << c.mx << "," << c.my;
    }
  }
  // The pointer moves against the recentring to stay over the same place: one cell east is 183
  // pixels left, and one cell north is 123 down, since y grows downward.
  const PixelPoint after = PointerAfterRecentre(f, 3, 500, 100, CellOffset{1, 1});
  EXPECT_EQ(after.x, 500 - 183);
  EXPECT_EQ(after.y, 100 + 123);
}

TEST(MapGeometry, PositionOfAClick) {
  const MapFrame f{45, 55, 550, 369};
  const MapWindow w{26400, 27300, 24600, 25050};
  const StoredPosition southWest = PositionOfClick(f, w, 45, 55 + 369);
  EXPECT_EQ(southWest.latitude, 24600);
  EXPECT_EQ(southWest.longitude, 26400);
  const StoredPosition northEast = PositionOfClick(f, w, 595, 55);
  EXPECT_EQ(northEast.latitude, 25050);
  EXPECT_EQ(northEast.longitude, 27300);
  // Longitude hits the centre exactly, but row 240 lies just below it, so the latitude is 24824
  // and not 24825.
  const StoredPosition middle = PositionOfClick(f, w, 320, 240);
  EXPECT_EQ(middle.longitude, 26850);
  EXPECT_EQ(middle.latitude, 24600 + 224);  // 184 of 369 rows up: 224.4 seconds
}

TEST(MapGeometry, HelpZones) {
  // On the three adapters tested the zone is the last 29 rows of the screen, for example 451 to
  // 479 on VGA.
  EXPECT_FALSE(OnHelpLine(480, graphics::kVga, 450));
  EXPECT_TRUE(OnHelpLine(480, graphics::kVga, 451));
  EXPECT_FALSE(OnHelpLine(200, graphics::kCga, 170));
  EXPECT_TRUE(OnHelpLine(200, graphics::kCga, 171));
  EXPECT_FALSE(OnHelpLine(348, graphics::kHercMono, 318));
  EXPECT_TRUE(OnHelpLine(348, graphics::kHercMono, 319));
  struct Case {
    uint16_t mx;
    uint8_t key;
  };
  // A seventh of 640 is 91.4 pixels, so the first key ends at 91 and the last begins at 549.
  // Position 640 is included because the pointer may stand one past the last column; it must still
  // give Esc (27).
  const Case cases[] = {{0, 'Z'}, {91, 'Z'}, {92, 'X'}, {274, 'L'}, {275, '+'}, {366, '-'}, {457, '-'}, {458, 'P'}, {548, 'P'},
                        {549, 27}, {639, 27}, {640, 27}};
  for (const Case& c : cases) EXPECT_EQ(HelpKeyAt(640, c.mx), c.key) << c.mx;
}

}  // namespace
}  // namespace map
