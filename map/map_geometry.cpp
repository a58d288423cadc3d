#include "map/map_geometry.h"

#include <cmath>
#include <numbers>

#include "geo/coordinates.h"
#include "platform/graphics/graph.h"
#include "platform/pc/scan_codes.h"

namespace map {
namespace {

uint16_t Wrap(int32_t value) { return static_cast<uint16_t>(value); }

// The kernel draws population and area markers from value^0.4, computed on
// 32-bit floats through the exponential and the logarithm.
float PowerPointFour(uint16_t value) {
  const float v = value == 0 ? 200.0f : static_cast<float>(value);
  return std::exp(0.4f * std::log(v));
}

}  // namespace

int Nearest(double value) { return static_cast<int>(std::lround(value)); }

MapGeometry ComputeGeometry(uint16_t screenWidth, uint16_t screenHeight, int driver, uint16_t aspectLatitude) {
  MapGeometry g;
  g.screenWidth = screenWidth;
  g.screenHeight = screenHeight;
  g.driver = driver;
  const double phi = (aspectLatitude / 3600.0 + geo::kStoredLatitudeOrigin / 3600.0) / 180 * std::numbers::pi;
  g.kmPerDegreeLon = static_cast<float>(std::cos(phi) * 40000 / 360);
  g.pixelAspect = static_cast<float>(static_cast<double>(screenWidth) / screenHeight / 4 * 3);
  // The factor 2 is the ratio of the window's longitude span to its
  // latitude span in seconds.
  g.frameRatio = static_cast<float>(static_cast<double>(g.kmPerDegreeLon) * 2 / kKmPerDegreeLat *
                                    static_cast<double>(g.pixelAspect));
  const double share = driver == graphics::kCga ? 0.75 : 0.77;
  const auto height = static_cast<uint16_t>(std::trunc(screenHeight * share));
  const auto width = static_cast<uint16_t>(std::trunc(height * static_cast<double>(g.frameRatio)) + 1);
  g.frame.height = height;
  g.frame.width = width;
  g.frame.top = static_cast<uint16_t>(static_cast<uint16_t>(screenHeight - height) / 2);
  g.frame.left = static_cast<uint16_t>(static_cast<uint16_t>(screenWidth - width) / 2);
  return g;
}

MapWindow WindowAround(uint16_t centreLatitude, uint16_t centreLongitude) {
  MapWindow w;
  w.lonLow = Wrap(centreLongitude - kSubsquareLon - kSubsquareLon / 2);
  w.lonHigh = Wrap(centreLongitude + kSubsquareLon + kSubsquareLon / 2);
  w.latLow = Wrap(centreLatitude - kSubsquareLat - kSubsquareLat / 2);
  w.latHigh = Wrap(centreLatitude + kSubsquareLat + kSubsquareLat / 2);
  return w;
}

uint8_t GridCount(const MapWindow& window) {
  return static_cast<uint8_t>(Wrap(window.lonHigh - window.lonLow) / kSubsquareLon);
}

bool InsideWindow(const MapWindow& window, uint16_t latitude, uint16_t longitude) {
  return window.lonLow <= longitude && longitude < window.lonHigh && window.latLow <= latitude &&
         latitude < window.latHigh;
}

PixelPoint Project(const MapGeometry& geometry, const MapWindow& window, uint16_t latitude, uint16_t longitude) {
  const MapFrame& f = geometry.frame;
  const double lonSpan = Wrap(window.lonHigh - window.lonLow);
  const double latSpan = Wrap(window.latHigh - window.latLow);
  PixelPoint p;
  p.x = f.left + Nearest(Wrap(longitude - window.lonLow) / lonSpan * f.width);
  p.y = geometry.screenHeight - (f.top + Nearest(Wrap(latitude - window.latLow) / latSpan * f.height)) - 1;
  return p;
}

int ScaleBarLength(const MapGeometry& geometry, const MapWindow& window) {
  const double lonSpan = Wrap(window.lonHigh - window.lonLow);
  return Nearest(1 / static_cast<double>(geometry.kmPerDegreeLon) * 3600 / lonSpan * geometry.frame.width);
}

bool LabelledGridLine(uint8_t e, uint8_t gridCount, int driver) {
  return e == 0 || e == gridCount || gridCount <= 5 || (gridCount == 7 && driver != graphics::kCga);
}

PixelPoint LongitudeLabelPosition(const MapGeometry& geometry, uint8_t e, uint8_t gridCount) {
  const MapFrame& f = geometry.frame;
  const double d = gridCount;
  // Labels of the right half move further left so that the last one stays
  // under the frame.
  return {f.left + Nearest(f.width / d * e) - 5 - 14 * Nearest(e / d), f.top + f.height + 2};
}

PixelPoint LatitudeLabelPosition(const MapGeometry& geometry, uint8_t e, uint8_t gridCount) {
  const MapFrame& f = geometry.frame;
  const double d = gridCount;
  return {f.left + f.width + 3, geometry.screenHeight - (f.top + Nearest(f.height / d * e) + 16)};
}

PixelPoint LocatorLabelPosition(const MapGeometry& geometry, int east, int north, uint8_t gridCount) {
  const MapFrame& f = geometry.frame;
  const double d = gridCount;
  const int half = gridCount / 2;
  return {320 + Nearest(east * f.width / d), f.top + f.height - 12 - Nearest((half + north) * f.height / d)};
}

int VerticalGridOffset(const MapGeometry& geometry, uint8_t e, uint8_t gridCount) {
  return Nearest(geometry.frame.width / static_cast<double>(gridCount)) * e;
}

int HorizontalGridOffset(const MapGeometry& geometry, uint8_t e, uint8_t gridCount) {
  return Nearest(geometry.frame.height / static_cast<double>(gridCount)) * e;
}

int PopulationHalfHeight(uint16_t value, uint8_t gridCount, uint16_t screenHeight) {
  return Nearest(static_cast<double>(PowerPointFour(value)) * 6.2 / gridCount * screenHeight / 480);
}

int PopulationHalfWidth(int halfHeight, const MapGeometry& geometry) {
  return Nearest(halfHeight * static_cast<double>(geometry.pixelAspect));
}

int AreaRadius(uint16_t value, uint8_t gridCount, uint16_t screenHeight) {
  return PopulationHalfHeight(value, gridCount, screenHeight);
}

int TriangleSize(uint8_t gridCount, uint16_t screenHeight) {
  return Nearest(18.0 / gridCount * screenHeight / 480);
}

CrossSize CrossOf(uint8_t gridCount, uint16_t screenHeight) {
  CrossSize c;
  c.arm = Nearest(15.0 / gridCount * screenHeight / 480);
  c.diagonal = Nearest(c.arm * 0.71);
  return c;
}

PixelPoint NameLabelPosition(PixelPoint marker, uint8_t gridCount) {
  PixelPoint p = marker;
  // Screen pixels on every adapter.
  if (p.x > 450) p.x -= gridCount < 7 ? 40 : 15;
  if (p.y < 240) p.y += 3;
  else p.y -= gridCount < 7 ? 14 : 9;
  return p;
}

bool PassesFilters(uint8_t kind, uint16_t value, uint16_t minPopStep, uint8_t entrySet) {
  const bool exempt = kind >= 3 && kind <= 8;
  if (!exempt && value < minPopStep) return false;
  return entrySet == 0 ? kind < 9 : kind > 1;
}

uint16_t NextMinPopStep(uint16_t step) {
  if (step == 0) return 50;
  return step < 800 ? static_cast<uint16_t>(step * 2) : step;
}

uint16_t PreviousMinPopStep(uint16_t step) { return step == 50 ? 0 : static_cast<uint16_t>(step / 2); }

MapWindow ZoomIn(const MapWindow& window) {
  if (GridCount(window) <= 1) return window;
  return {Wrap(window.lonLow + kSubsquareLon), Wrap(window.lonHigh - kSubsquareLon),
          Wrap(window.latLow + kSubsquareLat), Wrap(window.latHigh - kSubsquareLat)};
}

MapWindow ZoomOut(const MapWindow& window) {
  if (GridCount(window) >= kLargestGridCount) return window;
  return {Wrap(window.lonLow - kSubsquareLon), Wrap(window.lonHigh + kSubsquareLon),
          Wrap(window.latLow - kSubsquareLat), Wrap(window.latHigh + kSubsquareLat)};
}

MapWindow ShiftWindow(const MapWindow& window, int east, int north) {
  const int32_t lon = kSubsquareLon * east;
  const int32_t lat = kSubsquareLat * north;
  return {Wrap(window.lonLow + lon), Wrap(window.lonHigh + lon), Wrap(window.latLow + lat),
          Wrap(window.latHigh + lat)};
}

CellOffset CellOfClick(const MapFrame& frame, uint8_t gridCount, uint16_t mx, uint16_t my) {
  const double d = gridCount;
  const auto across = static_cast<int32_t>(std::trunc(Wrap(mx - frame.left) / static_cast<double>(frame.width) * d));
  const auto down = static_cast<int32_t>(std::trunc(Wrap(my - frame.top) / static_cast<double>(frame.height) * d));
  return {static_cast<int8_t>(across - gridCount / 2), static_cast<int8_t>(gridCount / 2 - down)};
}

bool InsideFrame(const MapFrame& frame, uint16_t mx, uint16_t my) {
  return frame.left <= mx && mx <= frame.left + frame.width && frame.top <= my && my <= frame.top + frame.height;
}

PixelPoint PointerAfterRecentre(const MapFrame& frame, uint8_t gridCount, uint16_t mx, uint16_t my, CellOffset cell) {
  const double d = gridCount;
  return {Wrap(mx - Nearest(cell.east * frame.width / d)), Wrap(my + Nearest(cell.north * frame.height / d))};
}

StoredPosition PositionOfClick(const MapFrame& frame, const MapWindow& window, uint16_t mx, uint16_t my) {
  const double d = GridCount(window);
  const double up = Wrap(frame.top + frame.height - my);
  const double across = Wrap(mx - frame.left);
  return {Wrap(window.latLow + Nearest(up / frame.height * d * kSubsquareLat)),
          Wrap(window.lonLow + Nearest(across / frame.width * d * kSubsquareLon))};
}

bool OnHelpLine(uint16_t screenHeight, int driver, uint16_t my) {
  return my > (driver == graphics::kCga ? 170 : screenHeight - 30);
}

uint8_t HelpKeyAt(uint16_t screenWidth, uint16_t mx) {
  static constexpr uint8_t kHelpKeys[7] = {'Z', 'X', 'L', '+', '-', 'P', pc::character::Esc};
  auto zone = static_cast<int>(std::trunc(static_cast<double>(mx) / screenWidth * 7));
  // The pointer may rest on x = W itself, which belongs to the last zone.
  if (zone > 6) zone = 6;
  return kHelpKeys[zone];
}

}  // namespace map
