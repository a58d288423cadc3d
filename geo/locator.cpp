#include "geo/locator.h"

#include <cmath>

namespace geo {
namespace {

constexpr double kLongitudeOffset = 180 * 3600.0;  // field 'A' starts at 180W
constexpr double kLatitudeOffset = 90 * 3600.0;    // and at 90S

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool FitsLocatorPosition(char c, size_t position) {
  if (position >= kLongestLocator) return false;
  const LocatorLevel& level = kLocatorLevels[position / 2];
  return c >= level.first && c < level.first + level.count;
}

std::optional<LocatorCell> ReadLocator(std::string_view text, size_t longest) {
  if (text.size() < kShortestLocator || text.size() > longest || text.size() > kLongestLocator || text.size() % 2 != 0) {
    return std::nullopt;
  }
  LocatorCell cell;
  cell.westSeconds = -kLongitudeOffset;
  cell.southSeconds = -kLatitudeOffset;
  for (size_t pair = 0; pair * 2 < text.size(); ++pair) {
    const LocatorLevel& level = kLocatorLevels[pair];
    const char east = Upper(text[pair * 2]);
    const char north = Upper(text[pair * 2 + 1]);
    if (!FitsLocatorPosition(east, pair * 2) || !FitsLocatorPosition(north, pair * 2 + 1)) return std::nullopt;
    cell.text += east;
    cell.text += north;
    cell.westSeconds += (east - level.first) * level.width;
    cell.southSeconds += (north - level.first) * level.height;
    cell.widthSeconds = level.width;
    cell.heightSeconds = level.height;
  }
  return cell;
}

LocatorCell LocatorOfPoint(double latitudeSeconds, double longitudeSeconds, size_t characters) {
  double x = longitudeSeconds + kLongitudeOffset;
  double y = latitudeSeconds + kLatitudeOffset;
  LocatorCell cell;
  cell.westSeconds = -kLongitudeOffset;
  cell.southSeconds = -kLatitudeOffset;
  for (size_t pair = 0; pair * 2 < characters && pair * 2 < kLongestLocator; ++pair) {
    const LocatorLevel& level = kLocatorLevels[pair];
    int column = static_cast<int>(std::floor(x / level.width));
    int row = static_cast<int>(std::floor(y / level.height));
    column = column < 0 ? 0 : column >= level.count ? level.count - 1 : column;
    row = row < 0 ? 0 : row >= level.count ? level.count - 1 : row;
    x -= column * level.width;
    y -= row * level.height;
    cell.text += static_cast<char>(level.first + column);
    cell.text += static_cast<char>(level.first + row);
    cell.westSeconds += column * level.width;
    cell.southSeconds += row * level.height;
    cell.widthSeconds = level.width;
    cell.heightSeconds = level.height;
  }
  return cell;
}

}  // namespace geo
