// The map's keys and clicks, played to ShowMap through the scripted front
// end; the state of the open map is read at each capture.
#include <gtest/gtest.h>

#include "devices/mouse.h"
#include "forms/forms.h"
#include "geo/coordinates.h"
#include "map/map_view.h"
#include "menu/panel/panel.h"
#include "settings/settings.h"
#include "tests/map/map_test_support.h"
#include "tests/towndb/search/search_test_support.h"
#include "text/numbers.h"

namespace maptest {
namespace {

using searchtest::Entry;

// CENTRO sits exactly at the centre of JN61FV and MONTE inside the opening window of three
// subsquares. LONTANO is far outside it, so it must not affect the map as opened.
std::vector<datawriter::PlainEntry> Towns() {
  return {
      Entry(1, "CENTRO", 24825, 26850, 100),
      Entry(4, "MONTE", 24680, 27200, 0),
      Entry(1, "LONTANO", 10000, 10000, 500),
  };
}

// Subsquares across, at 300 seconds each: (27300 - 26400) / 300 = 3. Use it only on windows that
// do not wrap, because with edges 65236 and 600 the plain difference is not the 900 seconds
// covered.
int D(const Shot& s) { return (s.state.window.lonHigh - s.state.window.lonLow) / 300; }

// Click yields a list of events while Capture and the keys are single ones, so a script that mixes
// them is flattened here in the order given.
std::vector<Event> Join(std::initializer_list<std::vector<Event>> parts) {
  std::vector<Event> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Every key of the map's table, one at a time from the map as it opens
// (three subsquares, nothing switched on). The second code of a two-part
// key is a scan code and never a character: Alt+} arrives as character 0
// and scan code 0x1B, which is Esc's character, and must not close the map.
TEST_F(MapTest, EachKeyOfTheMapsTableDoesItsOneThing) {
  struct Case {
    const char* why;
    Event key;
    // True when the key itself closes the map; the fields after it are then not compared.
    bool leaves;
    // Measured by the capture's version, so it tells whether the map was drawn again, not whether
    // the picture changed.
    bool redraws;
    int d;
    bool labels, dots, geography, names, localities;
    uint16_t minPopStep;
    int32_t lonLow, latLow;
  };
  // Edges follow from the centre 26850, 24825. At D = 1 the low edges are 150 and 75 seconds below
  // it, 26700 and 24750; at D = 5 they are 750 and 375 below, 26100 and 24450. A pan adds or
  // subtracts the whole window, 900 or 450 seconds. Two-part keys without a command still cause a
  // redraw, unlike a plain character without one.
  const Case cases[] = {
      {"z zooms in", Key('z'), false, true, 1, false, false, false, false, true, 0, 26700, 24750},
      {"Z zooms in", Key('Z'), false, true, 1, false, false, false, false, true, 0, 26700, 24750},
      {"x zooms out", Key('x'), false, true, 5, false, false, false, false, true, 0, 26100, 24450},
      {"l labels", Key('l'), false, true, 3, true, false, false, false, true, 0, 26400, 24600},
      {"+ raises the least population", Key('+'), false, true, 3, false, false, false, false, true, 50, 26400, 24600},
      {"- at 0 stays 0", Key('-'), false, true, 3, false, false, false, false, true, 0, 26400, 24600},
      {"d dots", Key('d'), false, true, 3, false, true, false, false, true, 0, 26400, 24600},
      {"P dots", Key('P'), false, true, 3, false, true, false, false, true, 0, 26400, 24600},
      {"g geography", Key('g'), false, true, 3, false, false, true, false, true, 0, 26400, 24600},
      {"n declutters the names", Key('n'), false, true, 3, false, false, false, true, true, 0, 26400, 24600},
      {"N declutters the names", Key('N'), false, true, 3, false, false, false, true, true, 0, 26400, 24600},
      {"h hides the localities", Key('h'), false, true, 3, false, false, false, false, false, 0, 26400, 24600},
      {"H hides the localities", Key('H'), false, true, 3, false, false, false, false, false, 0, 26400, 24600},
      {"left arrow pans west", LeftArrow(), false, true, 3, false, false, false, false, true, 0, 25500, 24600},
      {"right arrow pans east", RightArrow(), false, true, 3, false, false, false, false, true, 0, 27300, 24600},
      {"up arrow pans north", UpArrow(), false, true, 3, false, false, false, false, true, 0, 26400, 25050},
      {"down arrow pans south", DownArrow(), false, true, 3, false, false, false, false, true, 0, 26400, 24150},
      {"the keypad's left arrow", Key(0, 0x4B), false, true, 3, false, false, false, false, true, 0, 25500, 24600},
      {"a two-part key of scan code 0x1B (Alt+}) is no Esc", Key(0, 0x1B), false, true, 3, false, false, false, false,
       true, 0, 26400, 24600},
      {"nor is one of scan code 0x01", Key(0, 0x01), false, true, 3, false, false, false, false, true, 0, 26400, 24600},
      {"a two-part key of no command", Key(0, 0x1A), false, true, 3, false, false, false, false, true, 0, 26400, 24600},
      {"another key is swallowed", Key('a'), false, false, 3, false, false, false, false, true, 0, 26400, 24600},
      {"Esc leaves", EscKey(), true, false, 3, false, false, false, false, true, 0, 0, 0},
  };
  searchtest::FixtureFiles files(Towns());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // These three settings live outside the map's own state and outlast it, so each case must
    // start from the same values or a toggle from the previous case would reverse its result.
    settings::Current().GeographyLayer = false;
    settings::Current().DeclutterNames = false;
    settings::Current().ShowLocalities = true;
    // The checks below address captures by position, 0 before the key and 1 after it.
    frontEnd_.shots.clear();
    ShowMapAt("JN61FV", {Capture(), c.key, Capture(), EscKey()});
    if (c.leaves) {
      ASSERT_EQ(frontEnd_.shots.size(), 1u) << "the map closed at the key";
      // The second Capture and the closing Esc were not read, which proves that the map stopped at
      // the key and not at the end of the script.
      EXPECT_EQ(frontEnd_.Pending(), 2u);
      frontEnd_.Play({});
      continue;
    }
    ASSERT_EQ(frontEnd_.shots.size(), 2u);
    const Shot& before = frontEnd_.shots[0];
    const Shot& after = frontEnd_.shots[1];
    // Both sides are booleans, so one check covers a required redraw and a forbidden one.
    EXPECT_EQ(after.version != before.version, c.redraws);
    EXPECT_EQ(D(after), c.d);
    EXPECT_EQ(after.state.locatorLabels, c.labels);
    EXPECT_EQ(after.state.dotsMode, c.dots);
    EXPECT_EQ(settings::Current().GeographyLayer, c.geography);
    EXPECT_EQ(settings::Current().DeclutterNames, c.names);
    EXPECT_EQ(settings::Current().ShowLocalities, c.localities);
    EXPECT_EQ(after.state.minPopStep, c.minPopStep);
    EXPECT_EQ(after.state.window.lonLow, c.lonLow);
    EXPECT_EQ(after.state.window.latLow, c.latLow);
    EXPECT_EQ(frontEnd_.Pending(), 0u);
  }
  // Put back for the tests that follow, since the last cases leave toggled settings behind.
  settings::Current().GeographyLayer = false;
  settings::Current().DeclutterNames = false;
  settings::Current().ShowLocalities = true;
}

TEST_F(MapTest, ZoomKeysStepByTwoBetweenOneAndFifteen) {
  searchtest::FixtureFiles files(Towns());
  std::vector<Event> events = {Key('z'), Capture(), Key('Z'), Capture()};
  // Upper and lower case alternate to show that they are equivalent. Seven steps take D from 1 to
  // 15 and the eighth meets the limit.
  for (int i = 0; i < 8; ++i) events.insert(events.end(), {Key(i % 2 ? 'x' : 'X'), Capture()});
  events.push_back(EscKey());
  ShowMapAt("JN61FV", events);
  ASSERT_EQ(frontEnd_.shots.size(), 10u);
  const std::vector<int> expected = {1, 1, 3, 5, 7, 9, 11, 13, 15, 15};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(D(frontEnd_.shots[i]), expected[i]) << i;
    // Every zoom must move opposite edges equally; a one-sided step would show here as a drift of
    // the centre.
    EXPECT_EQ((frontEnd_.shots[i].state.window.lonLow + frontEnd_.shots[i].state.window.lonHigh) / 2, 26850) << i;
    EXPECT_EQ((frontEnd_.shots[i].state.window.latLow + frontEnd_.shots[i].state.window.latHigh) / 2, 24825) << i;
  }
  // At the limits nothing changes, but the map is drawn again.
  EXPECT_NE(frontEnd_.shots[1].version, frontEnd_.shots[0].version);
  EXPECT_NE(frontEnd_.shots[9].version, frontEnd_.shots[8].version);
  // A redraw at the limit must reproduce the same picture, even though the version has moved on.
  EXPECT_EQ(frontEnd_.shots[1].pixels, frontEnd_.shots[0].pixels);
}

TEST_F(MapTest, FlagsAndMinimumPopulationKeys) {
  searchtest::FixtureFiles files(Towns());
  // d, p, D and P follow one another on purpose: they share one flag, so d switches it on and p,
  // not a second d, switches it off.
  std::vector<Event> events = {Key('l'), Capture(), Key('L'), Capture(), Key('d'), Capture(), Key('p'), Capture(),
                               Key('D'), Capture(), Key('P'), Capture()};
  for (int i = 0; i < 6; ++i) events.insert(events.end(), {Key('+'), Capture()});
  for (int i = 0; i < 6; ++i) events.insert(events.end(), {Key('-'), Capture()});
  events.push_back(Key(27));
  ShowMapAt("JN61FV", events);
  // Two captures for the labels, four for the dots and twelve for the population steps; the
  // offsets 0, 2 and 6 below rest on this order.
  ASSERT_EQ(frontEnd_.shots.size(), 18u);
  const auto& s = frontEnd_.shots;
  EXPECT_TRUE(s[0].state.locatorLabels);
  EXPECT_FALSE(s[1].state.locatorLabels);
  const bool dots[] = {true, false, true, false};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(s[2 + i].state.dotsMode, dots[i]) << i;
  const uint16_t steps[] = {50, 100, 200, 400, 800, 800, 400, 200, 100, 50, 0, 0};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(s[6 + i].state.minPopStep, steps[i]) << i;
  EXPECT_EQ(frontEnd_.Pending(), 0u);
}

TEST_F(MapTest, OtherKeysAreSwallowedWithoutARedraw) {
  searchtest::FixtureFiles files(Towns());
  // The l at the end shows that the map is still open and reading keys after the swallowed ones.
  ShowMapAt("JN61FV", {Capture(), Key('a'), Key(13, 0x1C), Key('q'), Capture(), Key('l'), Capture(), EscKey()});
  ASSERT_EQ(frontEnd_.shots.size(), 3u);
  EXPECT_EQ(frontEnd_.shots[1].version, frontEnd_.shots[0].version);
  EXPECT_NE(frontEnd_.shots[2].version, frontEnd_.shots[1].version);
  // Swallowed keys must be consumed as well, or they would reach the menu once the map closes.
  EXPECT_TRUE(pc::Machine().keyBuffer.empty());
}

TEST_F(MapTest, ArrowsPanByOneWholeWindow) {
  searchtest::FixtureFiles files(Towns());
  ShowMapAt("JN61FV", {RightArrow(), Capture(), LeftArrow(), Capture(), UpArrow(), Capture(), DownArrow(), Capture(),
                       Key('x'), DownArrow(), Capture(), Key(0, 0x47), Capture(), EscKey()});
  ASSERT_EQ(frontEnd_.shots.size(), 6u);
  const geo::Locator rome = geo::MakeLocator("JN61FV");
  const auto& s = frontEnd_.shots;
  // A pan puts the new window edge to edge with the old one: 26400 + 900 = 27300. The centre
  // locator moves along by three subsquares, from F to I.
  EXPECT_EQ(s[0].state.window.lonLow, 27300);  // the former right edge
  EXPECT_EQ(s[0].state.window.lonHigh, 28200);
  EXPECT_EQ(s[0].state.centreLocator, geo::ShiftLocator(rome, 3, 0));
  EXPECT_EQ(s[0].state.centreLocator.Text(), "JN61IV");
  EXPECT_EQ(s[1].state.window.lonLow, 26400);
  EXPECT_EQ(s[1].state.centreLocator, rome);
  EXPECT_EQ(s[2].state.window.latLow, 25050);
  EXPECT_EQ(s[2].state.centreLocator, geo::ShiftLocator(rome, 0, 3));
  EXPECT_EQ(s[3].state.window.latLow, 24600);
  // At D = 5 a pan moves five subsquares.
  EXPECT_EQ(s[4].state.window.latLow, 24450 - 750);
  EXPECT_EQ(s[4].state.centreLocator, geo::ShiftLocator(rome, 0, -5));
  // Any other second code (Home) changes nothing.
  EXPECT_EQ(s[5].state.window.latLow, s[4].state.window.latLow);
  EXPECT_EQ(s[5].state.centreLocator, s[4].state.centreLocator);
  // Panning leaves the locator field alone.
  EXPECT_EQ(searchtest::Field(panel::LocatorField), "JN61FV");
  // The frame and its shape stay those of the opening.
  EXPECT_EQ(s[2].state.aspectLatitude, 24825);
  EXPECT_EQ(s[2].state.geometry.frame.width, 550);
}

TEST_F(MapTest, PanningWestOfFiveDegreesWrapsAndHidesTheTowns) {
  // JN22PV is centred 1050 seconds east of 5E: its window reaches 600..1500.
  const geo::LocatorCentre c = geo::LocatorToCoordinates(geo::MakeLocator("JN22PV"));
  ASSERT_EQ(c.storedLongitude, 1050);
  // VICINO at longitude 1000 is inside the opening window. OLTRE at 100 is west of it and falls
  // within the span only after the pan.
  searchtest::FixtureFiles files({Entry(1, "VICINO", c.storedLatitude, 1000, 100),
                                  Entry(1, "OLTRE", c.storedLatitude, 100, 100)});
  ShowMapAt("JN22PV", {Capture(), LeftArrow(), Capture(), RightArrow(), Capture(), EscKey()});
  ASSERT_EQ(frontEnd_.shots.size(), 3u);
  const auto& s = frontEnd_.shots;
  const map::MapFrame& f = s[0].state.geometry.frame;
  EXPECT_GT(s[0].LitIn(f.left + 1, f.top + 1, f.left + f.width - 1, f.top + f.height - 1), 100);
  // 600 - 900 is -300, stored as 65236, so the window runs from there through zero to 600.
  EXPECT_EQ(s[1].state.window.lonLow, 65536 - 300);
  EXPECT_EQ(s[1].state.window.lonHigh, 600);
  // Only the grid is left although OLTRE lies inside the wrapped window.
  const int gridX1 = f.left + map::VerticalGridOffset(s[1].state.geometry, 1, 3);
  const int gridX2 = f.left + map::VerticalGridOffset(s[1].state.geometry, 2, 3);
  const int gridY1 = f.top + map::HorizontalGridOffset(s[1].state.geometry, 1, 3);
  const int gridY2 = f.top + map::HorizontalGridOffset(s[1].state.geometry, 2, 3);
  int offGrid = 0;
  // The loops start one past the frame's edges and stop before the opposite ones, so the border is
  // not counted as something drawn.
  for (int y = f.top + 1; y < f.top + f.height; ++y)
    for (int x = f.left + 1; x < f.left + f.width; ++x)
      if (x != gridX1 && x != gridX2 && y != gridY1 && y != gridY2) offGrid += s[1].Pixel(x, y) != 0;
  EXPECT_EQ(offGrid, 0);
  // Adding 900 to 65236 passes 65536 and returns to 600 exactly, so panning back restores the
  // first picture pixel for pixel.
  EXPECT_EQ(s[2].pixels, s[0].pixels);
}

class MapMouseTest : public MapTest {
 protected:
  // gtest calls only the most derived SetUp, so the base one has to be called here or its
  // preparation would be skipped.
  void SetUp() override {
    MapTest::SetUp();
    AttachMouse();
  }
};

TEST_F(MapMouseTest, OpeningCentresThePointer) {
  searchtest::FixtureFiles files(Towns());
  ShowMapAt("JN61FV", {Capture(), EscKey()});
  ASSERT_EQ(frontEnd_.shots.size(), 1u);
  EXPECT_EQ(frontEnd_.shots[0].pointerX, 320);
  EXPECT_EQ(frontEnd_.shots[0].pointerY, 240);
  EXPECT_TRUE(devices::MousePresent);
}

// The opening resets the driver with the Hercules tweak on, confines the
// pointer to 0..W and 0..H (both included) and puts it in the middle of the
// screen, on every adapter.
TEST_F(MapMouseTest, OpeningConfinesThePointerToTheScreenAndCentresIt) {
  struct Case {
    const char* adapter;
    int32_t width, height;
  };
  // The adapter fixes the screen size, so each row has its own limits and its own middle, for
  // example 360, 174 on Hercules.
  const Case cases[] = {{"CGA", 640, 200}, {"EGA", 640, 350}, {"VGA", 640, 480}, {"HERCULES", 720, 348}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.adapter);
    searchtest::FixtureFiles files(Towns());
    settings::Current().AdapterName = c.adapter;
    frontEnd_.shots.clear();
    // Both moves go far beyond the screen, so the captured positions are the limits themselves.
    // The key A is no command and leaves the map open.
    ShowMapAt("JN61FV", {Capture(), Move(5000, 5000), Key('A'), Capture(), Move(-50, -50), Key('A'), Capture(),
                         EscKey()});
    ASSERT_EQ(frontEnd_.shots.size(), 3u);
    EXPECT_EQ(frontEnd_.shots[0].pointerX, c.width / 2);
    EXPECT_EQ(frontEnd_.shots[0].pointerY, c.height / 2);
    // The limit is the width itself, one more than the last pixel column, so functions that take a
    // pointer position must accept 640 on a screen of 640.
    EXPECT_EQ(frontEnd_.shots[1].pointerX, c.width);
    EXPECT_EQ(frontEnd_.shots[1].pointerY, c.height);
    EXPECT_EQ(frontEnd_.shots[2].pointerX, 0);
    EXPECT_EQ(frontEnd_.shots[2].pointerY, 0);
    EXPECT_TRUE(devices::MousePresent);
  }
}

TEST_F(MapMouseTest, LeftClickOnTheCentreCellZoomsIn) {
  searchtest::FixtureFiles files(Towns());
  // Click and middle cell: 275 * 3 / 550 = 1.5 and 185 * 3 / 369 = 1.5 both fall in cell 1, so the
  // offset is zero in both directions and the click zooms instead of recentring.
  ShowMapAt("JN61FV", Join({Click(320, 240, kLeft), {Capture(), EscKey()}}));
  EXPECT_EQ(D(frontEnd_.shots.at(0)), 1);
}

TEST_F(MapMouseTest, LeftClickElsewhereRecentresAndKeepsThePointerOverThePlace) {
  searchtest::FixtureFiles files(Towns());
  // The first click is in the eastern cell, 475 * 3 / 550 = 2.6, and shifts the window by 300
  // seconds. The second is in the north-western one and works on the window already shifted, so
  // the longitude returns to 26400 while the latitude rises by 150.
  ShowMapAt("JN61FV", Join({Click(520, 240, kLeft), {Capture()}, Click(100, 100, kLeft), {Capture(), EscKey()}}));
  ASSERT_EQ(frontEnd_.shots.size(), 2u);
  const geo::Locator rome = geo::MakeLocator("JN61FV");
  const Shot& east = frontEnd_.shots[0];
  EXPECT_EQ(D(east), 3);
  EXPECT_EQ(east.state.window.lonLow, 26700);
  EXPECT_EQ(east.state.window.latLow, 24600);
  EXPECT_EQ(east.state.centreLocator, geo::ShiftLocator(rome, 1, 0));
  // The map slid one cell west under the pointer, so the pointer follows by the rounded cell width
  // of 183; the row is unchanged.
  EXPECT_EQ(east.pointerX, 520 - 183);
  EXPECT_EQ(east.pointerY, 240);
  const Shot& northWest = frontEnd_.shots[1];
  EXPECT_EQ(northWest.state.window.lonLow, 26400);
  EXPECT_EQ(northWest.state.window.latLow, 24750);
  EXPECT_EQ(northWest.state.centreLocator, geo::ShiftLocator(rome, 0, 1));
  EXPECT_EQ(northWest.pointerX, 100 + 183);
  EXPECT_EQ(northWest.pointerY, 100 + 123);
  EXPECT_EQ(searchtest::Field(panel::LocatorField), "JN61FV");
}

TEST_F(MapMouseTest, RightOrMiddleClickInsideZoomsOutAndOutsideOnlyRedraws) {
  searchtest::FixtureFiles files(Towns());
  // The point 10, 10 is above and left of the frame and not on the help line, so neither button
  // finds anything to act on there, yet the release still redraws.
  ShowMapAt("JN61FV", Join({{Capture()}, Click(10, 10, kRight), {Capture()}, Click(300, 300, kRight), {Capture()},
                            Click(300, 300, kMiddle), {Capture()}, Click(10, 10, kLeft), {Capture(), EscKey()}}));
  ASSERT_EQ(frontEnd_.shots.size(), 5u);
  const auto& s = frontEnd_.shots;
  EXPECT_EQ(D(s[1]), 3);
  EXPECT_NE(s[1].version, s[0].version);
  EXPECT_EQ(D(s[2]), 5);
  EXPECT_EQ(D(s[3]), 7);
  EXPECT_EQ(D(s[4]), 7);
}

TEST_F(MapMouseTest, BothButtonsIdentifyTheNearestTownAndCloseTheMap) {
  searchtest::FixtureFiles files(Towns());
  // Text already in the field shows that the result replaces it.
  searchtest::Type(panel::TownNameField, "QUALCOSA");
  // CENTRO is drawn at (320, 239); the click is two pixels from it.
  ShowMapAt("JN61FV", Click(322, 240, kLeft | kRight));
  // The script contains no Esc: the click alone must end the map, or ShowMapAt would still be
  // waiting for input.
  EXPECT_EQ(frontEnd_.Pending(), 0u);
  EXPECT_FALSE(pc::Machine().graphics.active);
  EXPECT_EQ(searchtest::Trimmed(panel::TownNameField), "~~CENTRO");
  // (322 - 45) / 550 * 900 = 453.3 and (424 - 240) / 369 * 450 = 224.4.
  const uint16_t lat = 24600 + 224, lon = 26400 + 453;
  // The locator and the coordinates come from the clicked point, 24824 and 26853, not from
  // CENTRO's own 24825 and 26850; the name alone is the town's.
  EXPECT_EQ(searchtest::Field(panel::LocatorField), geo::StoredToLocator(lat, lon).Text());
  const geo::StoredDms dms = geo::StoredToDms(lat, lon);
  EXPECT_EQ(searchtest::Trimmed(panel::LatDegField), std::to_string(dms.latDegrees));
  // Minutes and seconds are compared with TwoDigits and without trimming, so the field must hold
  // exactly that text; the degrees may be padded.
  EXPECT_EQ(searchtest::Field(panel::LatMinField), text::TwoDigits(dms.latMinutes));
  EXPECT_EQ(searchtest::Field(panel::LatSecField), text::TwoDigits(dms.latSeconds));
  EXPECT_EQ(searchtest::Trimmed(panel::LonDegField), std::to_string(dms.lonDegrees));
  EXPECT_EQ(searchtest::Field(panel::LonMinField), text::TwoDigits(dms.lonMinutes));
  EXPECT_EQ(searchtest::Field(panel::LonSecField), text::TwoDigits(dms.lonSeconds));
  EXPECT_EQ(searchtest::Trimmed(panel::NorthSouthField), "North");
  EXPECT_EQ(searchtest::Trimmed(panel::EastWestField), "East");
}

TEST_F(MapMouseTest, BothButtonsFarFromAnyTownEmptyTheTownFields) {
  searchtest::FixtureFiles files(Towns());
  // The three town fields are filled beforehand, because a field that was empty from the start
  // could not show that the click clears it.
  searchtest::Type(panel::TownNameField, "QUALCOSA");
  forms::WriteField(panel::ProvinceLineField, "Roma (RM) Lazio");
  forms::WriteField(panel::ValueField, "1.234");
  ShowMapAt("JN61FV", Click(60, 70, kLeft | kRight));
  EXPECT_EQ(frontEnd_.Pending(), 0u);
  EXPECT_EQ(searchtest::Trimmed(panel::TownNameField), "");
  EXPECT_EQ(searchtest::Trimmed(panel::ProvinceLineField), "");
  EXPECT_EQ(searchtest::Trimmed(panel::ValueField), "");
  // The position is still written when no town is near. 60, 70 is 24 seconds east of the left edge
  // and 431 north of the lower one, in JN61EW.
  EXPECT_NE(searchtest::Field(panel::LocatorField), "JN61FV");
}

TEST_F(MapMouseTest, BothButtonsOutsideTheFrameDoNothing) {
  searchtest::FixtureFiles files(Towns());
  // x 20 is left of the frame, which begins at 45. The capture after the click proves that the map
  // stayed open, and the locator field that nothing was identified.
  ShowMapAt("JN61FV", Join({Click(20, 300, kLeft | kRight), {Capture(), EscKey()}}));
  ASSERT_EQ(frontEnd_.shots.size(), 1u);
  EXPECT_EQ(searchtest::Field(panel::LocatorField), "JN61FV");
}

TEST_F(MapMouseTest, LeftClickOnTheHelpLinePicksTheKeyOfItsSeventh) {
  searchtest::FixtureFiles files(Towns());
  // Each seventh is 91.4 pixels wide, so the clicks at 10, 100, 200, 300, 400, 500 and 639 stand
  // for the seven keys in order. The one at 300, 450 would be + if the zone began a row earlier.
  ShowMapAt("JN61FV", Join({Click(10, 470, kLeft), {Capture()}, Click(100, 470, kLeft), {Capture()},
                            Click(200, 470, kLeft), {Capture()}, Click(300, 470, kLeft), {Capture()},
                            Click(400, 470, kLeft), {Capture()}, Click(500, 470, kLeft), {Capture()},
                            Click(300, 450, kLeft), {Capture()}, Click(639, 479, kLeft)}));
  // Eight clicks come before the end but seven captures suffice: the closing click is followed by
  // none, as the map is gone by then.
  ASSERT_EQ(frontEnd_.shots.size(), 7u);
  const auto& s = frontEnd_.shots;
  EXPECT_EQ(D(s[0]), 1);  // Z
  EXPECT_EQ(D(s[1]), 3);  // X
  EXPECT_TRUE(s[2].state.locatorLabels);
  EXPECT_EQ(s[3].state.minPopStep, 50);
  EXPECT_EQ(s[4].state.minPopStep, 0);
  EXPECT_TRUE(s[5].state.dotsMode);
  EXPECT_EQ(s[6].state.minPopStep, 0);  // y 450 is not on the help line
  EXPECT_EQ(frontEnd_.Pending(), 0u);   // the last seventh closed the map
}

TEST_F(MapMouseTest, OnCgaTheHelpZoneOverlapsTheFrameBottom) {
  searchtest::FixtureFiles files(Towns());
  settings::Current().AdapterName = "CGA";
  // Frame 537 x 150 at 51, 25: y 172 lies in its lowest row of cells.
  ShowMapAt("JN61FV", Join({Click(60, 172, kLeft), {Capture(), EscKey()}}));
  ASSERT_EQ(frontEnd_.shots.size(), 1u);
  const Shot& s = frontEnd_.shots[0];
  // Recentred on the south-west cell, then zoomed in by the help key.
  EXPECT_EQ(s.state.centreLocator, geo::ShiftLocator(geo::MakeLocator("JN61FV"), -1, -1));
  // x 60 is in the first seventh, the Z key. Recentring moves the pointer by 179 to 239, which is
  // in the L seventh, so the zoom shows that the key is chosen by where the click was made.
  EXPECT_EQ(D(s), 1);
  // The recentred middle is 26550, 24675; one subsquare around it starts 150 and 75 seconds lower.
  EXPECT_EQ(s.state.window.lonLow, 26400);
  EXPECT_EQ(s.state.window.latLow, 24600);
}

TEST_F(MapMouseTest, HeldButtonActsOnlyWhenReleased) {
  searchtest::FixtureFiles files(Towns());
  // The two captures in a row while the button is down give the map a chance to act too early or
  // twice; equal versions show that holding does not even redraw.
  ShowMapAt("JN61FV", {Move(300, 300), Press(kRight), Capture(), Capture(), Release(kRight), Capture(), EscKey()});
  ASSERT_EQ(frontEnd_.shots.size(), 3u);
  EXPECT_EQ(D(frontEnd_.shots[0]), 3);
  EXPECT_EQ(frontEnd_.shots[1].version, frontEnd_.shots[0].version);
  EXPECT_EQ(D(frontEnd_.shots[2]), 5);
}

}  // namespace
}  // namespace maptest
