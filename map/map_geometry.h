// The map's geometry: window, pixel frame, projection and the sizes and
// positions of what the map draws. Pure arithmetic, no graphics kernel, so
// that every number can be checked on its own.
#pragma once

#include <cstdint>

namespace map {

// The shown part of the country in stored units, half-open: a point is
// inside when lonLow <= lon < lonHigh and latLow <= lat < latHigh. All
// arithmetic on it wraps modulo 65536.
struct MapWindow {
  uint16_t lonLow = 0;
  uint16_t lonHigh = 0;
  uint16_t latLow = 0;
  uint16_t latHigh = 0;
};

struct MapFrame {
  uint16_t left = 0;
  uint16_t top = 0;
  uint16_t width = 0;
  uint16_t height = 0;
};

// Fixed from the opening of a map until it closes.
struct MapGeometry {
  uint16_t screenWidth = 0;   // W
  uint16_t screenHeight = 0;  // H
  int driver = 0;
  float kmPerDegreeLon = 0;
  float pixelAspect = 0;
  float frameRatio = 0;
  MapFrame frame;
};

struct PixelPoint {
  int x = 0;
  int y = 0;
};

// A subsquare of a locator is 300 seconds of longitude by 150 of latitude.
constexpr uint16_t kSubsquareLon = 300;
constexpr uint16_t kSubsquareLat = 150;
constexpr uint8_t kLargestGridCount = 15;
constexpr float kKmPerDegreeLat = 111;

// The window of the dot map and the latitude its frame is shaped for.
constexpr MapWindow kCountryWindow{0, 65000, 0, 45000};
constexpr uint16_t kCountryAspectLatitude = 32500;

// Rounds half away from zero, as the map's pixel positions are rounded.
int Nearest(double value);

MapGeometry ComputeGeometry(uint16_t screenWidth, uint16_t screenHeight, int driver, uint16_t aspectLatitude);

// Three subsquares each way around the centre of the centre subsquare.
MapWindow WindowAround(uint16_t centreLatitude, uint16_t centreLongitude);

// D: how many subsquares the window spans east to west.
uint8_t GridCount(const MapWindow& window);

bool InsideWindow(const MapWindow& window, uint16_t latitude, uint16_t longitude);
PixelPoint Project(const MapGeometry& geometry, const MapWindow& window, uint16_t latitude, uint16_t longitude);

// Length in pixels of one kilometre east to west.
int ScaleBarLength(const MapGeometry& geometry, const MapWindow& window);

// Whether the coordinate labels of grid line e (0..D) are drawn.
bool LabelledGridLine(uint8_t e, uint8_t gridCount, int driver);
PixelPoint LongitudeLabelPosition(const MapGeometry& geometry, uint8_t e, uint8_t gridCount);
// Top of the three lines of the latitude label; the next lines are 8 and
// 16 pixels lower.
PixelPoint LatitudeLabelPosition(const MapGeometry& geometry, uint8_t e, uint8_t gridCount);
// Cell (east, north) counted from the centre cell.
PixelPoint LocatorLabelPosition(const MapGeometry& geometry, int east, int north, uint8_t gridCount);
// Grid line e's offset from the frame's left or top edge.
int VerticalGridOffset(const MapGeometry& geometry, uint8_t e, uint8_t gridCount);
int HorizontalGridOffset(const MapGeometry& geometry, uint8_t e, uint8_t gridCount);

// Half-sizes of the markers. Population and area values of 0 count as 200.
int PopulationHalfHeight(uint16_t value, uint8_t gridCount, uint16_t screenHeight);
int PopulationHalfWidth(int halfHeight, const MapGeometry& geometry);
int AreaRadius(uint16_t value, uint8_t gridCount, uint16_t screenHeight);
int TriangleSize(uint8_t gridCount, uint16_t screenHeight);
struct CrossSize {
  int arm = 0;       // r
  int diagonal = 0;  // r2
};
CrossSize CrossOf(uint8_t gridCount, uint16_t screenHeight);

// Where a town's name starts, from its marker's position.
PixelPoint NameLabelPosition(PixelPoint marker, uint8_t gridCount);

// Whether a record inside the window passes the kind, population and
// entry-set filters.
bool PassesFilters(uint8_t kind, uint16_t value, uint16_t minPopStep, uint8_t entrySet);

// The steps of the minimum population: 0, 50, 100, 200, 400, 800.
uint16_t NextMinPopStep(uint16_t step);
uint16_t PreviousMinPopStep(uint16_t step);

// Zoom keeps the centre; at D = 1 and D = 15 nothing changes.
MapWindow ZoomIn(const MapWindow& window);
MapWindow ZoomOut(const MapWindow& window);
// Moves the window by whole subsquares east and north.
MapWindow ShiftWindow(const MapWindow& window, int east, int north);

// Cells of a click east and north of the centre cell.
struct CellOffset {
  int8_t east = 0;   // g
  int8_t north = 0;  // k
};
CellOffset CellOfClick(const MapFrame& frame, uint8_t gridCount, uint16_t mx, uint16_t my);
bool InsideFrame(const MapFrame& frame, uint16_t mx, uint16_t my);
// Where the pointer goes so that it stays over the same place once the
// clicked cell is the centre one.
PixelPoint PointerAfterRecentre(const MapFrame& frame, uint8_t gridCount, uint16_t mx, uint16_t my, CellOffset cell);

struct StoredPosition {
  uint16_t latitude = 0;
  uint16_t longitude = 0;
};
// The stored position under a pixel inside the frame.
StoredPosition PositionOfClick(const MapFrame& frame, const MapWindow& window, uint16_t mx, uint16_t my);

// The help line's seven zones across the screen, from left to right
// Z, X, L, +, -, P and Esc.
bool OnHelpLine(uint16_t screenHeight, int driver, uint16_t my);
uint8_t HelpKeyAt(uint16_t screenWidth, uint16_t mx);

}  // namespace map
