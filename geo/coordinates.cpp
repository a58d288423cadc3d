#include "geo/coordinates.h"

namespace geo {
namespace {

constexpr ArcSeconds kLongitudeOffset = 648000;  // 180 degrees: field 'A' starts at 180W
constexpr ArcSeconds kLatitudeOffset = 324000;   // 90 degrees: field 'A' starts at 90S

// Character codes are bytes 0..255 whatever the signedness of char.
int32_t Code(char c) { return static_cast<uint8_t>(c); }

char LowByte(int32_t value) { return static_cast<char>(static_cast<uint8_t>(value)); }

// Two's-complement wrap-around instead of signed overflow for inputs far
// outside the globe.
ArcSeconds WrappingAdd(ArcSeconds a, ArcSeconds b) {
  return static_cast<ArcSeconds>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

ArcSeconds DmsSeconds(uint8_t degrees, uint8_t minutes, uint8_t seconds) {
  return static_cast<ArcSeconds>(degrees) * 3600 + static_cast<ArcSeconds>(minutes) * 60 + seconds;
}

}  // namespace

Locator MakeLocator(std::string_view sixCharacters) {
  Locator locator;
  locator.c.fill(' ');
  for (size_t i = 0; i < locator.c.size() && i < sixCharacters.size(); ++i) locator.c[i] = sixCharacters[i];
  return locator;
}

Dms SecondsToDms(ArcSeconds seconds) {
  Dms dms;
  uint32_t magnitude = static_cast<uint32_t>(seconds);
  if (seconds >= 0) {
    dms.sign = '+';
  } else {
    dms.sign = '-';
    magnitude = 0u - magnitude;  // also right for the most negative value
  }
  dms.degrees = static_cast<uint8_t>(magnitude / 3600);
  dms.minutes = static_cast<uint8_t>(magnitude % 3600 / 60);
  dms.seconds = static_cast<uint8_t>(magnitude % 60);
  return dms;
}

LocatorCentre LocatorToCoordinates(const Locator& locator) {
  const std::array<char, 6>& c = locator.c;
  ArcSeconds longitude = (Code(c[0]) - 'J') * 72000 + (Code(c[2]) - '0') * 7200 + (Code(c[4]) - 'A') * 300 + 150;
  ArcSeconds latitude = (Code(c[1]) - 'J') * 36000 + (Code(c[3]) - '0') * 3600 + (Code(c[5]) - 'A') * 150 + 75;
  LocatorCentre centre;
  centre.latitude = SecondsToDms(latitude);
  centre.longitude = SecondsToDms(longitude);
  centre.storedLatitude = static_cast<StoredLatitude>(latitude - kStoredLatitudeOrigin);
  centre.storedLongitude = static_cast<StoredLongitude>(longitude - kStoredLongitudeOrigin);
  return centre;
}

Locator CoordinatesToLocator(ArcSeconds latitude, ArcSeconds longitude) {
  ArcSeconds lon = WrappingAdd(longitude, kLongitudeOffset);
  ArcSeconds lat = WrappingAdd(latitude, kLatitudeOffset);
  Locator locator;
  locator.c[0] = LowByte('A' + lon / 72000);
  lon %= 72000;
  locator.c[1] = LowByte('A' + lat / 36000);
  lat %= 36000;
  locator.c[2] = LowByte('0' + lon / 7200);
  lon %= 7200;
  locator.c[3] = LowByte('0' + lat / 3600);
  lat %= 3600;
  locator.c[4] = LowByte('A' + lon / 300);
  locator.c[5] = LowByte('A' + lat / 150);
  return locator;
}

Locator StoredToLocator(StoredLatitude latitude, StoredLongitude longitude) {
  return CoordinatesToLocator(static_cast<ArcSeconds>(latitude) + kStoredLatitudeOrigin,
                              static_cast<ArcSeconds>(longitude) + kStoredLongitudeOrigin);
}

StoredDms StoredToDms(StoredLatitude latitude, StoredLongitude longitude) {
  Dms lat = SecondsToDms(static_cast<ArcSeconds>(latitude) + kStoredLatitudeOrigin);
  Dms lon = SecondsToDms(static_cast<ArcSeconds>(longitude) + kStoredLongitudeOrigin);
  return StoredDms{lat.degrees, lat.minutes, lat.seconds, lon.degrees, lon.minutes, lon.seconds};
}

Locator DmsToLocator(const Dms& latitude, const Dms& longitude) {
  ArcSeconds lat = DmsSeconds(latitude.degrees, latitude.minutes, latitude.seconds);
  if (latitude.sign == '-') lat = -lat;
  ArcSeconds lon = DmsSeconds(longitude.degrees, longitude.minutes, longitude.seconds);
  if (longitude.sign == '-') lon = -lon;
  return CoordinatesToLocator(lat, lon);
}

StoredPoint DmsToStored(uint8_t latDegrees, uint8_t latMinutes, uint8_t latSeconds,
                        uint8_t lonDegrees, uint8_t lonMinutes, uint8_t lonSeconds) {
  ArcSeconds lat = (static_cast<ArcSeconds>(latDegrees) - 35) * 3600 + static_cast<ArcSeconds>(latMinutes) * 60 + latSeconds;
  ArcSeconds lon = (static_cast<ArcSeconds>(lonDegrees) - 5) * 3600 + static_cast<ArcSeconds>(lonMinutes) * 60 + lonSeconds;
  return StoredPoint{static_cast<StoredLatitude>(lat), static_cast<StoredLongitude>(lon)};
}

Locator ShiftLocator(const Locator& locator, int8_t east, int8_t north) {
  LocatorCentre centre = LocatorToCoordinates(locator);
  StoredLongitude lon = static_cast<StoredLongitude>(centre.storedLongitude + east * 300);
  StoredLatitude lat = static_cast<StoredLatitude>(centre.storedLatitude + north * 150);
  return StoredToLocator(lat, lon);
}

bool IsValidLocator(std::string_view sixCharacters) {
  if (sixCharacters.size() != 6) return false;
  auto in = [](char c, char first, char last) { return c >= first && c <= last; };
  const std::string_view& s = sixCharacters;
  return in(s[0], 'A', 'R') && in(s[1], 'A', 'R') && in(s[2], '0', '9') && in(s[3], '0', '9') &&
         in(s[4], 'A', 'X') && in(s[5], 'A', 'X');
}

}  // namespace geo
