// The map's names: decluttered (N) and without the localities (H), on
// small data files and on the data of Italy, judged from the pixels: which
// names the map shows is found by drawing every name it could show alone
// and looking for all of its pixels on the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "map/map_geometry.h"
#include "map/map_view.h"
#include "platform/graphics/graph.h"
#include "settings/settings.h"
#include "tests/map/map_test_support.h"
#include "tests/towndb/search/search_test_support.h"
#include "towndb/towndb.h"

namespace maptest {
namespace {

using searchtest::Entry;

struct Name {
  std::string text;
  uint8_t kind = 0;
  uint16_t value = 0;
  Ink ink;
};

// Every name the map may write in its window (the first set of entries, no
// minimum population), with the pixels it sets drawn alone.
std::vector<Name> NamesOfTheWindow(const map::OpenMap& m, int driver, int mode) {
  const uint8_t d = map::GridCount(m.window);
  std::vector<Name> names;
  for (uint32_t i = 0; i < towndb::PointCount(); ++i) {
    const towndb::PointRecord p = towndb::ReadPointRecord(i);
    if (!map::InsideWindow(m.window, p.latitude, p.longitude) || !map::PassesFilters(p.kind, p.value, 0, 0)) continue;
    Name name{towndb::ReadNameRecord(p.nameIndex).Name(), p.kind, p.value, {}};
    const map::PixelPoint at = map::NameLabelPosition(map::Project(m.geometry, m.window, p.latitude, p.longitude), d);
    name.ink = NameInkAlone(driver, mode, d, at, name.text);
    if (!name.ink.pixels.empty()) names.push_back(std::move(name));
  }
  return names;
}

bool Overlap(const Ink& a, const Ink& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Around JN61FV the VGA window is 26400..27300 by 24600..25050 in a frame
// of 550 x 369 at 45, 55; the comments give where each name starts.
std::vector<datawriter::PlainEntry> NamesAroundRome() {
  return {
      Entry(6, "LOCALITA", 24700, 26500, 0),            // (106, 328), scanned first
      Entry(3, "LAGO", 24701, 26502, 50),               // (107, 327), over the locality's name
      Entry(2, "ESTREMA DEL MONDO", 24700, 27290, 50),  // (549, 328), past the frame's right line
      Entry(2, "PICCOLA", 24825, 26856, 100),           // (324, 242), scanned before the big town
      Entry(2, "GRANDE", 24826, 26850, 1000),           // (320, 242)
      Entry(7, "FRAZIONE", 24970, 26500, 0),            // (106, 124)
      Entry(8, "NUCLEO", 24970, 26800, 0),              // (289, 124)
      Entry(5, "PASSO", 24970, 27100, 1200),            // (433, 124), the pass stays with H
      Entry(1, "LONTANO", 10000, 10000, 500),
  };
}

class NamesTest : public MapTest {
 protected:
  void TearDown() override {
    settings::Current().DeclutterNames = false;
    settings::Current().ShowLocalities = true;
    MapTest::TearDown();
  }
  // The ink of a fixture's name where the map at D = 3 on VGA writes it.
  static Ink InkOf(const Shot& s, const datawriter::PlainEntry& e) {
    const map::PixelPoint marker = map::Project(s.state.geometry, s.state.window, e.latitude, e.longitude);
    return NameInkAlone(graphics::kVga, graphics::kVgaHi, 3, map::NameLabelPosition(marker, 3), e.name);
  }
};

TEST_F(NamesTest, DeclutteredTheMoreImportantNameIsWrittenTheMarkersStayAndNoNameLeavesTheFrame) {
  const auto entries = NamesAroundRome();
  searchtest::FixtureFiles files(entries);
  ShowMapAt("JN61FV", {Capture(), Key('n'), Capture(), EscKey()});
  ASSERT_EQ(frontEnd_.shots.size(), 2u);
  const Shot& all = frontEnd_.shots[0];
  const Shot& decluttered = frontEnd_.shots[1];
  struct Case {
    size_t entry;
    bool shownDecluttered;
  };
  for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{3, false}, Case{4, true}, Case{5, true},
                       Case{6, true}, Case{7, true}}) {
    const datawriter::PlainEntry& e = entries[c.entry];
    const Ink ink = InkOf(all, e);
    ASSERT_FALSE(ink.pixels.empty()) << e.name;
    EXPECT_TRUE(AllLit(all, ink)) << e.name << " is written without N";
    EXPECT_EQ(AllLit(decluttered, ink), c.shownDecluttered) << e.name;
  }
  // Every marker is drawn either way: the left sides of the rectangles of
  // PICCOLA (13 each way), GRANDE (33) and ESTREMA (10, over the frame's
  // line), and the lake's circle of radius 10.
  for (const Shot* s : {&all, &decluttered}) {
    EXPECT_EQ(s->LitIn(311, 226, 311, 252), 27);
    EXPECT_EQ(s->LitIn(287, 206, 287, 272), 67);
    EXPECT_EQ(s->LitIn(579, 332, 579, 352), 21);
    EXPECT_NE(s->Pixel(97, 341), 0);
  }
  EXPECT_TRUE(settings::Current().DeclutterNames) << "N holds for the next map";
}

TEST_F(NamesTest, HLeavesOutTheLocalitiesAloneAndBringsThemBack) {
  const auto entries = NamesAroundRome();
  searchtest::FixtureFiles files(entries);
  ShowMapAt("JN61FV", {Capture(), Key('h'), Capture(), Key('H'), Capture(), EscKey()});
  ASSERT_EQ(frontEnd_.shots.size(), 3u);
  const Shot& without = frontEnd_.shots[1];
  for (const datawriter::PlainEntry& e : entries) {
    if (e.latitude < 20000) continue;  // outside the window
    const Ink ink = InkOf(without, e);
    const bool locality = e.kind >= 6 && e.kind <= 8;
    EXPECT_TRUE(AllLit(frontEnd_.shots[0], ink)) << e.name;
    // The lake's name lies over the locality's: only one pixel of its own
    // need be missing.
    EXPECT_EQ(AllLit(without, ink), !locality) << e.name;
  }
  // Nothing at all where FRAZIONE and NUCLEO were, on either side of the
  // grid line at x = 228.
  EXPECT_EQ(without.LitIn(100, 118, 220, 134), 0);
  EXPECT_EQ(without.LitIn(285, 118, 400, 134), 0);
  EXPECT_EQ(frontEnd_.shots[2].pixels, frontEnd_.shots[0].pixels);
}

std::vector<uint8_t> AboveTheHelpLine(const Shot& s) {
  const map::MapFrame& f = s.state.geometry.frame;
  return {s.pixels.begin(), s.pixels.begin() + static_cast<std::ptrdiff_t>((f.top + f.height + 12) * s.width)};
}

// Like G, the two keys work in every language and hold for the later maps
// of the run, until pressed again.
TEST_F(NamesTest, NAndHHoldForTheNextMapsInEveryLanguage) {
  searchtest::FixtureFiles files(NamesAroundRome());
  ShowMapAt("JN61FV", {Capture(), Key('n'), Capture(), Key('h'), Capture(), EscKey()});
  ASSERT_EQ(frontEnd_.shots.size(), 3u);
  const std::vector<Shot> english = frontEnd_.shots;
  EXPECT_NE(english[1].pixels, english[0].pixels);
  EXPECT_NE(english[2].pixels, english[1].pixels);
  for (uint16_t country : {searchtest::kItalian, searchtest::kFrench, searchtest::kEnglish}) {
    SCOPED_TRACE(country);
    settings::Current().CountryCode = country;
    // Still decluttered and without the localities, as the last map left it.
    ShowMapAt("JN61FV", {Capture(), Key('H'), Capture(), Key('N'), Capture(), Key('n'), Key('h'), EscKey()});
    ASSERT_EQ(frontEnd_.shots.size(), 3u);
    // The help line is the language's; the rest is the same map.
    EXPECT_EQ(AboveTheHelpLine(frontEnd_.shots[0]), AboveTheHelpLine(english[2]));
    EXPECT_EQ(AboveTheHelpLine(frontEnd_.shots[1]), AboveTheHelpLine(english[1]));
    EXPECT_EQ(AboveTheHelpLine(frontEnd_.shots[2]), AboveTheHelpLine(english[0]));
  }
  settings::Current().CountryCode = searchtest::kEnglish;
}

struct Place {
  const char* locator;
  const char* biggestTown;
};

struct Adapter {
  const char* name;
  int driver, mode;
};

class DeclutteredNames : public MapTest, public testing::WithParamInterface<Adapter> {
 protected:
  void TearDown() override {
    settings::Current().DeclutterNames = false;
    MapTest::TearDown();
  }
  // The map at fifteen subsquares with N on, and the same window drawn
  // without a single entry: the frame, its labels, the header and the
  // help line alone.
  Shot MapOf(const char* locator, bool withEntries) {
    settings::Current().DeclutterNames = true;
    frontEnd_.shots.clear();
    ShowMapAt(locator, {Key('x'), Key('x'), Key('x'), Key('x'), Key('x'), Key('x'), Capture(), EscKey()});
    EXPECT_EQ(frontEnd_.shots.size(), 1u);
    Shot shot = frontEnd_.shots.at(0);
    EXPECT_EQ(map::GridCount(shot.state.window), 15) << withEntries;
    return shot;
  }
};

TEST_P(DeclutteredNames, AtFifteenSubsquaresNoNameCoversAnotherNorTheFramesTextsAndTheBiggestTownIsNamed) {
  const Adapter& adapter = GetParam();
  settings::Current().AdapterName = adapter.name;
  for (const Place& place : {Place{"JN70GT", "NAPOLI"}, Place{"JN61FV", "ROMA"}}) {
    SCOPED_TRACE(place.locator);
    Shot bare;
    {
      searchtest::FixtureFiles none({Entry(1, "LONTANO", 10000, 10000, 500), Entry(2, "NORD", 40000, 30000, 500)});
      bare = MapOf(place.locator, false);
    }
    searchtest::RealDataFiles files;
    const Shot map = MapOf(place.locator, true);
    const std::vector<Name> names = NamesOfTheWindow(map.state, adapter.driver, adapter.mode);
    std::vector<const Name*> shown;
    for (const Name& name : names)
      if (AllLit(map, name.ink)) shown.push_back(&name);
    // Dense enough that many names are left out, and still many shown.
    EXPECT_GT(names.size(), 200u);
    EXPECT_GT(shown.size(), 40u);
    EXPECT_LT(shown.size() * 4, names.size() * 3);

    const map::MapFrame& f = map.state.geometry.frame;
    for (size_t i = 0; i < shown.size(); ++i) {
      const Ink& a = shown[i]->ink;
      const std::string& text = shown[i]->text;
      for (size_t j = i + 1; j < shown.size(); ++j)
        EXPECT_FALSE(Overlap(a, shown[j]->ink)) << text << " and " << shown[j]->text;
      // Inside the frame, where nothing of the bare map but its grid lies.
      EXPECT_GT(a.left, f.left - 1) << text;
      EXPECT_LT(a.right, f.left + f.width + 1) << text;
      EXPECT_GT(a.top, f.top - 1) << text;
      EXPECT_LT(a.bottom, f.top + f.height + 1) << text;
      for (int y = a.top - 1; y <= a.bottom + 1; ++y)
        for (int x = a.left - 1; x <= a.right + 1; ++x)
          ASSERT_EQ(bare.Pixel(x, y), 0) << text << " crosses the frame or its texts at " << x << "," << y;
    }
    const auto biggest = std::max_element(names.begin(), names.end(), [](const Name& a, const Name& b) {
      const bool townA = a.kind == 1 || a.kind == 2, townB = b.kind == 1 || b.kind == 2;
      return townA != townB ? townB : a.value < b.value;
    });
    ASSERT_NE(biggest, names.end());
    EXPECT_EQ(biggest->text.substr(0, biggest->text.find_last_not_of(' ') + 1), place.biggestTown);
    EXPECT_TRUE(AllLit(map, biggest->ink)) << biggest->text;
  }
}

INSTANTIATE_TEST_SUITE_P(Adapters, DeclutteredNames,
                         testing::Values(Adapter{"VGA", graphics::kVga, graphics::kVgaHi},
                                         Adapter{"EGA", graphics::kEga, graphics::kEgaHi},
                                         Adapter{"CGA", graphics::kCga, graphics::kCgaHi},
                                         Adapter{"HERCULES", graphics::kHercMono, graphics::kHercMonoHi}),
                         [](const testing::TestParamInfo<Adapter>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace maptest
