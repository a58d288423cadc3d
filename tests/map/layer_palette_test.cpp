// The layer colours against every background, text colour and adapter:
// drawn on the real screen of each adapter and measured there, as the
// pixels show them.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <set>
#include <utility>

#include "map/layer_palette.h"
#include "platform/graphics/graph.h"
#include "platform/pc/virtual_pc.h"
#include "tests/map/map_test_support.h"

namespace maptest {
namespace {

double Luminance(const pc::Rgb& c) {
  const auto linear = [](uint8_t v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double Contrast(const pc::Rgb& a, const pc::Rgb& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a colour drawn on the screen shows, after SetBkColor(background).
pc::Rgb Shown(int colour) {
  graphics::PutPixel(0, 0, colour);
  const pc::GraphicsScreen& s = pc::Machine().graphics;
  return s.palette[s.pixels[0]];
}

struct Adapter {
  const char* name;
  int driver, mode;
};
constexpr Adapter kAdapters[] = {{"VGA", graphics::kVga, graphics::kVgaHi},
                                 {"EGA", graphics::kEga, graphics::kEgaHi},
                                 {"CGA", graphics::kCga, graphics::kCgaHi},
                                 {"HERCULES", graphics::kHercMono, graphics::kHercMonoHi}};

class LayerPalette : public MapTest {};

TEST_F(LayerPalette, EveryLayerColourKeepsItsContrastOnEveryBackgroundAndAdapter) {
  // Text colours that read well on their background but not on the water
  // fill: on blue, dark grey is the only fill apart from the blue land that
  // white, yellow and light grey text still read on.
  const std::set<std::pair<int, int>> dimOnWater = {{1, 3}, {1, 13}};
  for (const Adapter& a : kAdapters) {
    int driver = a.driver, mode = a.mode;
    graphics::InitGraph(driver, mode, "");
    ASSERT_EQ(graphics::GraphResult(), graphics::kGrOk) << a.name;
    const bool twoColours = pc::Machine().graphics.colours == 2;
    for (int background = 0; background < 8; ++background) {
      graphics::SetBkColor(background);
      const pc::Rgb land = Shown(0);
      for (int text = 1; text < 16; ++text) {
        if (text == background) continue;
        const map::LayerColours c = map::ColoursOfLayers(text, background);
        const std::string where = std::string(a.name) + " background " + std::to_string(background) + " text " +
                                  std::to_string(text);
        const std::initializer_list<std::pair<const char*, int>> layers = {
            {"grid", c.grid},     {"shore", c.shore},          {"water", c.waterFill},
            {"river", c.river},   {"national", c.nationalBorder}, {"province", c.provinceBorder},
            {"comune", c.comuneBorder}};
        for (const auto& [what, colour] : layers) {
          EXPECT_NE(colour, text) << where << ": " << what;
          EXPECT_GT(Contrast(Shown(colour), land), twoColours ? 20.9 : 1.2) << where << ": " << what;
        }
        if (twoColours) continue;
        const pc::Rgb water = Shown(c.waterFill);
        // Is there a colour besides the text's that reaches 3:1 at all?
        bool reachable = false;
        for (int other = 1; other < 16; ++other)
          reachable = reachable || (other != text && other != background && Contrast(Shown(other), land) >= 3);
        const double national = Contrast(Shown(c.nationalBorder), land);
        if (reachable) {
          EXPECT_GE(national, 3.0) << where;
        } else {
          EXPECT_GE(national, 2.5) << where;
        }
        // The province border takes 2.8:1 where a colour the other lines
        // left free reaches it, else 2:1.
        bool provinceReachable = false;
        for (int other = 1; other < 16; ++other) {
          const bool free = other != text && other != background && other != c.nationalBorder &&
                            other != c.shore && other != c.waterFill && other != c.grid;
          provinceReachable = provinceReachable || (free && Contrast(Shown(other), land) >= 2.8);
        }
        EXPECT_GE(Contrast(Shown(c.provinceBorder), land), provinceReachable ? 2.8 : 2.0) << where;
        EXPECT_GE(Contrast(Shown(c.nationalBorder), water), 3.0) << where << ": the border across a lake";
        EXPECT_LE(Contrast(Shown(c.grid), land), national) << where << ": the grid outshines the border";
        EXPECT_LE(Contrast(Shown(c.river), land), Contrast(Shown(c.shore), land)) << where << ": river";
        EXPECT_GE(Contrast(Shown(c.waterFill), land), 1.25) << where;
        std::set<int> apart = {c.nationalBorder, c.shore, c.waterFill, c.grid};
        EXPECT_EQ(apart.size(), 4u) << where << ": border, shore, water and grid in four colours";
        apart.insert({c.provinceBorder, c.comuneBorder});
        EXPECT_EQ(apart.size(), 6u) << where << ": the province and comune borders in colours of their own";
        const pc::Rgb ink = Shown(text);
        if (Contrast(ink, land) >= 4.5 && !dimOnWater.count({background, text})) {
          EXPECT_GE(Contrast(ink, water), 3.0) << where << ": the names on the water";
          EXPECT_GE(Contrast(Shown(c.grid), water), 1.25) << where << ": the grid on the water";
        }
      }
    }
    graphics::CloseGraph();
  }
}

TEST_F(LayerPalette, ContrastIsThatOfTheStandardFormula) {
  EXPECT_NEAR(map::ColourContrast(0, 15), 21.0, 1e-9);
  EXPECT_NEAR(map::ColourContrast(5, 1), 2.08, 0.01);  // magenta on blue, the old border
  EXPECT_NEAR(map::ColourContrast(3, 1), 4.64, 0.01);
  EXPECT_DOUBLE_EQ(map::ColourContrast(9, 9), 1.0);
}

}  // namespace
}  // namespace maptest
