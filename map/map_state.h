// The state of the open map, shared by its drawing and its interaction
// (internal to map/). It lives while ShowMap runs.
#pragma once

#include <cstdint>

#include "geo/coordinates.h"
#include "map/map_geometry.h"

namespace map {

struct OpenMap {
  uint8_t mode = 0;
  geo::Locator centreLocator;
  uint16_t typedLatitude = 0;  // map by coordinates: the point marked with a cross
  uint16_t typedLongitude = 0;
  uint16_t aspectLatitude = 0;
  MapWindow window;
  MapGeometry geometry;
  bool locatorLabels = false;
  bool dotsMode = false;
  uint16_t minPopStep = 0;  // in the stored unit of 50 inhabitants
};

OpenMap& TheMap();

// Map by locator or coordinates: the window around the centre locator;
// dot map: the whole country. Flags and filter start afresh.
void OpenMapAt(uint8_t mode, const geo::Locator& centre, uint16_t typedLatitude, uint16_t typedLongitude,
               uint16_t screenWidth, uint16_t screenHeight, int driver);

// One complete redraw of the open map.
void DrawMap();

// The pixels of the dot map; called by DrawMap in the dot-map mode.
void DrawDots();

// The interaction loop of the map by locator or coordinates, until Esc or
// an identified town; closes the graphics.
void RunMapLoop();

// The dot map's wait for one key or button; closes the graphics.
void WaitToCloseDotMap();

// What the map's keys do.
enum class MapKey : uint8_t {
  ZoomIn, ZoomOut, Labels, MorePeople, FewerPeople, Dots, Geography, Boundaries, Names, Localities, PanWest,
  PanEast, PanNorth, PanSouth, Leave,
};
// What a pass of the loop comes to.
enum class MapOutcome : uint8_t { Redraw, Leave };

// Carries out one map command of the loop: an upper-cased key, a command a
// click set, or the first code (0) of a two-part key, whose scan code is
// read here.
MapOutcome CarryOutMapCommand(uint8_t command);

// Examines the click whose button is down, waits for its release and
// turns it into a command (or acts on it directly); 255 when it sets none.
uint8_t HandleClick(uint8_t command);

constexpr uint8_t kNoCommand = 255;

}  // namespace map
