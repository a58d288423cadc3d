// Maidenhead locators of 4 to 12 characters, in pairs of a longitude and
// a latitude character: field letters A to R, square digits, subsquare
// letters A to X, then extended square digits, extended subsquare letters
// A to X and a last pair of digits. The grid is defined here once; the
// menu's six-character locators of coordinates.h keep their own rules on
// it (no checks in the conversions, wrap-around, truncation).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace geo {

// One pair of characters: what its characters run from and how many there
// are, and the size of one step in arc-seconds. Every size is a binary
// fraction of a second, so the arithmetic on cells is exact.
struct LocatorLevel {
  char first;  // 'A' or '0'
  int count;
  double width;   // of longitude
  double height;  // of latitude
};
inline constexpr LocatorLevel kLocatorLevels[6] = {
    {'A', 18, 72000, 36000}, {'0', 10, 7200, 3600}, {'A', 24, 300, 150},
    {'0', 10, 30, 15},       {'A', 24, 1.25, 0.625}, {'0', 10, 0.125, 0.0625},
};
constexpr size_t kShortestLocator = 4;
constexpr size_t kLongestLocator = 12;

// Whether c (upper case) may stand in character position of a locator.
bool FitsLocatorPosition(char c, size_t position);

struct LocatorCell {
  std::string text;  // upper case
  double southSeconds = 0;  // the south-west corner
  double westSeconds = 0;
  double heightSeconds = 0;
  double widthSeconds = 0;
  double CentreLatitude() const { return southSeconds + heightSeconds / 2; }
  double CentreLongitude() const { return westSeconds + widthSeconds / 2; }
};

// The cell of a locator in either case, of an even number of characters
// from 4 to longest; nothing when it is not one.
std::optional<LocatorCell> ReadLocator(std::string_view text, size_t longest = kLongestLocator);
// The cell of that many characters (4 to 12, even) holding the point;
// latitude below 90 degrees, longitude in [-180, 180). Points on the far
// edges (90N, 180E) belong to the last cell.
LocatorCell LocatorOfPoint(double latitudeSeconds, double longitudeSeconds, size_t characters);

}  // namespace geo
