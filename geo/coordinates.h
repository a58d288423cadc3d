// Angles in arc-seconds, degrees/minutes/seconds, the 16-bit stored form of
// the points file and six-character Maidenhead locators. Integer
// arithmetic only; every division truncates.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace geo {

using ArcSeconds = int32_t;
using StoredLatitude = uint16_t;   // arc-seconds north of 35N, modulo 65536
using StoredLongitude = uint16_t;  // arc-seconds east of 5E, modulo 65536
// Where the stored form counts from: 35N and 5E.
constexpr ArcSeconds kStoredLatitudeOrigin = 35 * 3600;
constexpr ArcSeconds kStoredLongitudeOrigin = 5 * 3600;

struct Dms {
  char sign = '+';
  uint8_t degrees = 0;
  uint8_t minutes = 0;
  uint8_t seconds = 0;
};

struct Locator {
  std::array<char, 6> c{};
  std::string Text() const { return std::string(c.data(), c.size()); }
  bool operator==(const Locator&) const = default;
};
Locator MakeLocator(std::string_view sixCharacters);  // pads with spaces

struct LocatorCentre {
  Dms latitude;
  Dms longitude;
  StoredLatitude storedLatitude;
  StoredLongitude storedLongitude;
};

struct StoredDms {  // always north and east
  uint8_t latDegrees, latMinutes, latSeconds;
  uint8_t lonDegrees, lonMinutes, lonSeconds;
};

struct StoredPoint {
  StoredLatitude latitude;
  StoredLongitude longitude;
};

Dms SecondsToDms(ArcSeconds seconds);
ArcSeconds DmsToSeconds(const Dms& angle);  // negative for the sign '-'
LocatorCentre LocatorToCoordinates(const Locator& locator);
Locator CoordinatesToLocator(ArcSeconds latitude, ArcSeconds longitude);
Locator StoredToLocator(StoredLatitude latitude, StoredLongitude longitude);
StoredDms StoredToDms(StoredLatitude latitude, StoredLongitude longitude);
Locator DmsToLocator(const Dms& latitude, const Dms& longitude);
StoredPoint DmsToStored(uint8_t latDegrees, uint8_t latMinutes, uint8_t latSeconds,
                        uint8_t lonDegrees, uint8_t lonMinutes, uint8_t lonSeconds);
Locator ShiftLocator(const Locator& locator, int8_t east, int8_t north);
bool IsValidLocator(std::string_view sixCharacters);

}  // namespace geo
