// The geography layer of the maps: coastlines, lake shores and national
// borders under the grid and the towns (internal to map/). Whether it is on
// is the program-wide setting settings::Current().GeographyLayer.
#pragma once

#include <cstdint>

#include "map/map_state.h"

namespace map {

// The colours and line patterns of the layer on the open map's adapter,
// chosen to differ from the background and the text colour.
struct LayerStyle {
  int shoreColour = 0;
  int borderColour = 0;
  uint16_t shorePattern = 0xFFFF;
  uint16_t borderPattern = 0xFFFF;
};
LayerStyle StyleOfLayer(int driver, int textColour, int backgroundColour);

// Draws the layer inside the frame when it is on. When the geography file
// is missing or damaged the map is drawn without it, and a short notice
// says so on the first map drawn after the layer was switched on.
void DrawGeographyLayer(const OpenMap& map);

// The G key of the map.
void ToggleGeographyLayer();

}  // namespace map
