// The dot map: every record one pixel over the whole country, then one key
// or button.
#include <gtest/gtest.h>

#include <set>

#include "forms/forms.h"
#include "map/map_geometry.h"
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

// One record for each first argument from 1 to 9, with last arguments between 0 and 9, and a tenth
// at 0, 0, the lowest value of both coordinates, so a dot must also appear at that extreme.
std::vector<datawriter::PlainEntry> EveryKind() {
  return {
      Entry(1, "UNO", 1000, 2000, 0),     Entry(2, "DUE", 5000, 9000, 3),   Entry(3, "TRE", 12000, 30000, 7),
      Entry(4, "QUATTRO", 20000, 41000, 9), Entry(5, "CINQUE", 26000, 26000, 1),
      Entry(6, "SEI", 30000, 15000, 0),   Entry(7, "SETTE", 36000, 50000, 0), Entry(8, "OTTO", 41000, 60000, 0),
      Entry(9, "NOVE", 44000, 64000, 0),  Entry(1, "ANGOLO", 0, 0, 0),
  };
}

TEST_F(MapTest, DotMapDrawsEveryRecordAndNothingElse) {
  const auto entries = EveryKind();
  searchtest::FixtureFiles files(entries);
  settings::Current().EntrySet = 0;  // kind 9 is drawn all the same
  // And the localities whatever the map's H says.
  for (const bool localities : {true, false}) {
    SCOPED_TRACE(localities ? "localities shown" : "localities left out");
    settings::Current().ShowLocalities = localities;
    // The capture comes before the key because the key closes the map.
    frontEnd_.Play({Capture(), Key('z')});
    map::ShowMap(map::kDotMap);
    ASSERT_EQ(frontEnd_.shots.size(), 1u);
    const Shot& s = frontEnd_.shots[0];
    EXPECT_EQ(s.state.geometry.frame.left, 54);
    EXPECT_EQ(s.state.geometry.frame.top, 55);
    EXPECT_EQ(s.state.geometry.frame.width, 532);
    EXPECT_EQ(s.state.geometry.frame.height, 369);
    // Worked out here rather than taken from the shot, so the expected dots don't rest on the
    // state the map reports.
    const map::MapGeometry g = map::ComputeGeometry(640, 480, graphics::kVga, map::kCountryAspectLatitude);
    std::set<std::pair<int, int>> dots;
    for (const auto& e : entries) {
      const map::PixelPoint p = map::Project(g, map::kCountryWindow, e.latitude, e.longitude);
      EXPECT_NE(s.Pixel(p.x, p.y), 0) << e.name;
      // A set, because two records projected onto one pixel light it once.
      dots.insert({p.x, p.y});
    }
    // The rectangle from (53, 54) to (587, 425), and the dots.
    const int rectangle = 2 * 535 + 2 * 370;
    // The long sides, 2 * 535, include the corners, so the short ones add 370 rows each: 1070 +
    // 740 = 1810. Counting the whole screen makes any stray text or pixel fail the test.
    EXPECT_EQ(s.LitIn(0, 0, 639, 479), rectangle + static_cast<int>(dots.size()));
    EXPECT_EQ(s.LitIn(53, 54, 587, 54), 535);
    EXPECT_EQ(s.LitIn(53, 54, 53, 425), 372);
    EXPECT_FALSE(pc::Machine().graphics.active);
    // Nothing left in the script means the closing key was really read.
    EXPECT_EQ(frontEnd_.Pending(), 0u);
  }
  settings::Current().ShowLocalities = true;
}

TEST_F(MapTest, DotMapClosesOnATwoPartKeyReadWhole) {
  searchtest::FixtureFiles files(EveryKind());
  frontEnd_.Play({F1Key()});
  map::ShowMap(map::kDotMap);
  // A second part left in the buffer would reach the next screen as a keystroke of its own.
  EXPECT_TRUE(pc::Machine().keyBuffer.empty());
  EXPECT_FALSE(pc::Machine().graphics.active);
}

TEST_F(MapTest, DotMapClosesOnlyWhenTheButtonIsReleased) {
  searchtest::FixtureFiles files(EveryKind());
  AttachMouse();
  // Both captures fall between press and release; a map that closed on the press would fail the
  // checks below.
  frontEnd_.Play({Press(kLeft), Capture(), Capture(), Release(kLeft)});
  map::ShowMap(map::kDotMap);
  ASSERT_EQ(frontEnd_.shots.size(), 2u);
  EXPECT_EQ(frontEnd_.shots[1].width, 640);  // still in graphics while held
  EXPECT_EQ(pc::Machine().mouse.buttons, 0);
  EXPECT_FALSE(pc::Machine().graphics.active);
  EXPECT_FALSE(pc::Machine().pointer.visible);
}

TEST_F(MapTest, DotMapShowsTheFailureScreenWithoutGraphics) {
  searchtest::FixtureFiles files(EveryKind());
  ScriptedFrontEnd textOnly(host::GraphicsSupport::None);
  host::Install(&textOnly);
  textOnly.Play({Key(' ')});
  map::ShowMap(map::kDotMap);
  // Put back before textOnly goes out of scope, or the host would keep a pointer to a destroyed
  // object.
  host::Install(&frontEnd_);
  EXPECT_EQ(text::TrimSpaces(searchtest::ScreenText(4, 1, 80)), settings::MessageText(settings::MessageId::GraphicsStartFailed));
  EXPECT_EQ(textOnly.Pending(), 0u);
}

TEST_F(MapTest, DotMapOfItaly) {
  searchtest::RealDataFiles files;
  frontEnd_.Play({Capture(), EscKey()});
  map::ShowMap(map::kDotMap);
  const Shot& s = frontEnd_.shots.at(0);
  // Thousands of towns, every one inside the frame.
  EXPECT_GT(s.LitIn(54, 55, 586, 424), 3000);
  // Equal counts mean that no pixel is lit outside the rectangle.
  EXPECT_EQ(s.LitIn(0, 0, 639, 479), s.LitIn(53, 54, 587, 425));
}

}  // namespace
}  // namespace maptest
