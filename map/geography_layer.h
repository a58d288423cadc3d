// The geography layer of the maps: the sea and the lakes filled, their
// shores, the rivers and the national borders, under the grid and the
// towns (internal to map/). Whether it is on is the program-wide setting
// settings::Current().GeographyLayer.
#pragma once

#include <cstdint>

#include "map/layer_palette.h"
#include "map/map_state.h"

namespace map {

// The colours and line patterns of the layer on the open map's adapter:
// the palette's colours on 16 colours; on two, the one ink, told apart by
// patterns none of which is the grid's (two on, two off), and the water as
// a sparse dither that no line makes.
struct LayerStyle {
  LayerColours colours;
  uint16_t shorePattern = 0xFFFF;
  uint16_t riverPattern = 0xFFFF;
  uint16_t borderPattern = 0xFFFF;          // the national border
  uint16_t provinceBorderPattern = 0xFFFF;  // the borders of the areas (B)
  uint16_t comuneBorderPattern = 0xFFFF;
  bool ditherWater = false;
};
LayerStyle StyleOfLayer(int driver, int textColour, int backgroundColour);

// On two colours, whether the water's dither sets this pixel.
bool WaterDotAt(int x, int y);

// The map's D (subsquares across) up to which the minor rivers and canals
// are drawn; the major rivers are drawn at every zoom of the map.
constexpr int kMinorRiversUpTo = 7;

// Draws the layer inside the frame when it is on. When the geography file
// is missing or damaged the map is drawn without it, and a short notice
// says so on the first map drawn after the layer was switched on.
void DrawGeographyLayer(const OpenMap& map);

// The G key of the map.
void ToggleGeographyLayer();

// Whether the layer is on this redraw's map.
bool GeographyDrawn();

// The grid's colour: the text colour, or the palette's while this layer or
// the boundaries are drawn on this map.
int GridColour(const OpenMap& map);

}  // namespace map
