// The palette tables. Colour 0 always shows the background on these
// adapters, and the background's own number draws in the background's
// colour: neither is ever a layer's. The national border keeps 3:1 or more
// against its background and the water fill; the grid never stands out
// more than the border; the river is dimmer than the shore; the water fill
// is close to the background yet apart from it, so that the text colours
// that read well on the background read on the water too. The borders of
// the provinces and of the comuni each take a colour no other line has,
// the province's 2.8:1 where a colour the other lines leave free reaches it.
#include "map/layer_palette.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/graphics/palette.h"

namespace map {
namespace {

// The first colour that fits; a third only where two cannot do.
struct Choice {
  uint8_t first;
  uint8_t second;
  uint8_t third = 0;
};

// Grid, shore, water fill, river, national, province and comune borders.
struct Palette {
  Choice grid, shore, water, river, national, province, comune;
};

constexpr std::array<Palette, 8> kPalettes = {{
    // 0 black: blue water, cyan shores, yellow borders.
    {{8, 6}, {3, 11}, {1, 8}, {9, 1}, {14, 13}, {12, 2}, {6, 2}},
    // 1 blue: dark grey water, light cyan shores, yellow borders.
    {{7, 9}, {11, 15}, {8, 9}, {3, 9}, {14, 10}, {13, 2}, {12, 2}},
    // 2 green: light blue water, light cyan shores, white borders.
    {{8, 14}, {11, 14}, {9, 7, 1}, {9, 8}, {15, 1}, {1, 14}, {8, 4, 5}},
    // 3 cyan: light cyan water, white shores, blue borders.
    {{8, 4}, {15, 14}, {11, 10}, {9, 10}, {1, 4}, {1, 5, 4}, {4, 6}},
    // 4 red: blue water, light cyan shores, yellow borders.
    {{7, 12}, {11, 3}, {1, 9}, {9, 3}, {14, 15}, {10, 13}, {13, 2}},
    // 5 magenta: blue water, light cyan shores, yellow borders.
    {{7, 13}, {11, 3}, {1, 9}, {9, 3}, {14, 15}, {10, 15}, {13, 2}},
    // 6 brown: blue water, light cyan shores, yellow borders.
    {{7, 12}, {11, 15}, {1, 8}, {3, 1}, {14, 15}, {10, 15}, {13, 2}},
    // 7 light grey: light cyan water, blue shores, red borders.
    {{8, 9}, {1, 9}, {11, 15}, {9, 3}, {4, 1}, {8, 6, 5}, {5, 2}},
}};

double Luminance(int colour) {
  const pc::Rgb& c = graphics::kStandardPalette[size_t(colour & 0x0F)];
  const auto linear = [](uint8_t v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

}  // namespace

double ColourContrast(int a, int b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

LayerColours ColoursOfLayers(int textColour, int backgroundColour) {
  const Palette& p = kPalettes[size_t(backgroundColour & 7)];
  const int text = textColour & 0x0F;
  // The lines that must differ from one another, in the order they choose.
  int taken[6] = {-1, -1, -1, -1, -1, -1};
  int count = 0;
  int national = -1;
  const auto pick = [&](const Choice& c, bool apart, bool underBorder = false) {
    const auto clashes = [&](int colour) {
      return colour == text || (apart && std::find(taken, taken + count, colour) != taken + count) ||
             (underBorder && ColourContrast(colour, national) < 3);
    };
    int colour = c.first;
    if (clashes(colour)) colour = c.second;
    if (clashes(colour) && c.third != 0) colour = c.third;
    if (apart) taken[count++] = colour;
    return colour;
  };
  LayerColours out;
  out.nationalBorder = national = pick(p.national, true);
  out.shore = pick(p.shore, true);
  // The border runs across lakes: the water keeps 3:1 against it.
  out.waterFill = pick(p.water, true, true);
  out.grid = pick(p.grid, true);
  out.river = pick(p.river, false);
  // The borders of the areas, drawn with the geography or without it.
  out.provinceBorder = pick(p.province, true);
  out.comuneBorder = pick(p.comune, true);
  return out;
}

}  // namespace map
