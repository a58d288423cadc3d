// The boundaries layer of the maps: the borders between provinces, and
// between comuni when a map spans at most three subsquares, from the area
// file, under the grid and the towns (internal to map/). The national
// border comes with it where the geography layer does not draw its own;
// the coast never (the geography draws it). Whether it is on is the
// program-wide setting settings::Current().BoundariesLayer.
#pragma once

#include "map/map_state.h"

namespace map {

// The map's D (subsquares across) up to which the borders between the
// comuni of one province are drawn.
constexpr int kComuniBordersUpTo = 3;

// Draws the layer inside the frame when it is on, after the geography
// layer. When the area file is missing or damaged the map is drawn without
// it, and a short notice says so on the first map drawn after the layer
// was switched on.
void DrawBoundariesLayer(const OpenMap& map);

// The B key of the map.
void ToggleBoundariesLayer();

// Whether the layer is on this redraw's map.
bool BoundariesDrawn();

}  // namespace map
