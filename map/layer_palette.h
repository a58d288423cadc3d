// The colours of the map's layers on the 16-colour adapters: one table per
// background colour, each entry with a second choice for when the first is
// the text colour (or a colour a layer that must differ from it already
// took), so that the towns and labels in the text colour stay apart from
// every line and fill. On the two-colour adapters every colour but 0 is
// the one ink, and the layers differ by their patterns instead.
#pragma once

#include <cstdint>

namespace map {

struct LayerColours {
  int grid = 0;
  int shore = 0;
  int waterFill = 0;
  int river = 0;
  int nationalBorder = 0;
  int provinceBorder = 0;
  int comuneBorder = 0;
};

// backgroundColour 0..7 (the map's), textColour 0..15.
LayerColours ColoursOfLayers(int textColour, int backgroundColour);

// The contrast of two of the sixteen colours as shown by the 16-colour
// adapters: (L1 + 0.05) / (L2 + 0.05) of their relative luminances, the
// lighter over the darker (1 to 21).
double ColourContrast(int a, int b);

}  // namespace map
