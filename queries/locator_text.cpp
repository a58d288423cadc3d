// Maidenhead locators of 4, 6, 8 and 10 characters: field letters A to R,
// square digits, subsquare letters A to X, then the extended square digits
// and the extended subsquare letters A to X. The menu's own locators are
// the six-character ones of geo/.
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "queries/query_parts.h"

namespace queries {
namespace {

constexpr double kLongitudeOffset = 180 * 3600.0;  // field 'A' starts at 180W
constexpr double kLatitudeOffset = 90 * 3600.0;    // and at 90S

struct Level {
  char first;  // 'A' or '0'
  int count;   // letters or digits in this position
  double width;   // arc-seconds of longitude of one cell
  double height;  // arc-seconds of latitude
};
// Every size is a binary fraction of a second, so the arithmetic is exact.
constexpr Level kLevels[5] = {
    {'A', 18, 72000, 36000}, {'0', 10, 7200, 3600}, {'A', 24, 300, 150}, {'0', 10, 30, 15}, {'A', 24, 1.25, 0.625},
};

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::optional<LocatorCell> ReadLongLocator(std::string_view text) {
  if (text.size() != 4 && text.size() != 6 && text.size() != 8 && text.size() != 10) return std::nullopt;
  LocatorCell cell;
  cell.westSeconds = -kLongitudeOffset;
  cell.southSeconds = -kLatitudeOffset;
  for (size_t pair = 0; pair * 2 < text.size(); ++pair) {
    const Level& level = kLevels[pair];
    const char east = Upper(text[pair * 2]);
    const char north = Upper(text[pair * 2 + 1]);
    const int x = east - level.first;
    const int y = north - level.first;
    if (x < 0 || x >= level.count || y < 0 || y >= level.count) return std::nullopt;
    cell.text += east;
    cell.text += north;
    cell.westSeconds += x * level.width;
    cell.southSeconds += y * level.height;
    cell.widthSeconds = level.width;
    cell.heightSeconds = level.height;
  }
  return cell;
}

LocatorCell LocatorOfPoint(double latitudeSeconds, double longitudeSeconds, int characters) {
  double x = longitudeSeconds + kLongitudeOffset;
  double y = latitudeSeconds + kLatitudeOffset;
  LocatorCell cell;
  cell.westSeconds = -kLongitudeOffset;
  cell.southSeconds = -kLatitudeOffset;
  for (int pair = 0; pair * 2 < characters && pair < 5; ++pair) {
    const Level& level = kLevels[pair];
    int column = static_cast<int>(std::floor(x / level.width));
    int row = static_cast<int>(std::floor(y / level.height));
    // Points on the far edges (90N, 180E) belong to the last cell.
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

}  // namespace queries
