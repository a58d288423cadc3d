#include "geo/coordinates.h"

#include "geo/locator.h"

namespace geo {
namespace {

constexpr ArcSeconds kLongitudeOffset = 648000;  // 180 degrees: field 'A' starts at 180W
constexpr ArcSeconds kLatitudeOffset = 324000;   // 90 degrees: field 'A' starts at 90S
constexpr size_t kMenuLocatorPairs = 3;

// The first three pairs of the grid, in whole arc-seconds.
constexpr ArcSeconds Width(size_t pair) { return static_cast<ArcSeconds>(kLocatorLevels[pair].width); }
constexpr ArcSeconds Height(size_t pair) { return static_cast<ArcSeconds>(kLocatorLevels[pair].height); }
static_assert(Width(2) == kLocatorLevels[2].width && Height(2) == kLocatorLevels[2].height);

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
  // The characters' codes as they stand, whatever they are: the centre of
  // the subsquare, counted from 180W and 90S.
  ArcSeconds longitude = Width(2) / 2 - kLongitudeOffset;
  ArcSeconds latitude = Height(2) / 2 - kLatitudeOffset;
  for (size_t pair = 0; pair < kMenuLocatorPairs; ++pair) {
    const int32_t first = Code(kLocatorLevels[pair].first);
    longitude += (Code(locator.c[2 * pair]) - first) * Width(pair);
    latitude += (Code(locator.c[2 * pair + 1]) - first) * Height(pair);
  }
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
  for (size_t pair = 0; pair < kMenuLocatorPairs; ++pair) {
    const int32_t first = Code(kLocatorLevels[pair].first);
    locator.c[2 * pair] = LowByte(first + lon / Width(pair));
    locator.c[2 * pair + 1] = LowByte(first + lat / Height(pair));
    lon %= Width(pair);
    lat %= Height(pair);
  }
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

ArcSeconds DmsToSeconds(const Dms& angle) {
  const ArcSeconds magnitude = DmsSeconds(angle.degrees, angle.minutes, angle.seconds);
  return angle.sign == '-' ? -magnitude : magnitude;
}

Locator DmsToLocator(const Dms& latitude, const Dms& longitude) {
  return CoordinatesToLocator(DmsToSeconds(latitude), DmsToSeconds(longitude));
}

StoredPoint DmsToStored(uint8_t latDegrees, uint8_t latMinutes, uint8_t latSeconds,
                        uint8_t lonDegrees, uint8_t lonMinutes, uint8_t lonSeconds) {
  const ArcSeconds lat = DmsSeconds(latDegrees, latMinutes, latSeconds) - kStoredLatitudeOrigin;
  const ArcSeconds lon = DmsSeconds(lonDegrees, lonMinutes, lonSeconds) - kStoredLongitudeOrigin;
  return StoredPoint{static_cast<StoredLatitude>(lat), static_cast<StoredLongitude>(lon)};
}

Locator ShiftLocator(const Locator& locator, int8_t east, int8_t north) {
  LocatorCentre centre = LocatorToCoordinates(locator);
  StoredLongitude lon = static_cast<StoredLongitude>(centre.storedLongitude + east * 300);
  StoredLatitude lat = static_cast<StoredLatitude>(centre.storedLatitude + north * 150);
  return StoredToLocator(lat, lon);
}

bool IsValidLocator(std::string_view sixCharacters) {
  if (sixCharacters.size() != 2 * kMenuLocatorPairs) return false;
  for (size_t position = 0; position < sixCharacters.size(); ++position) {
    if (!FitsLocatorPosition(sixCharacters[position], position)) return false;
  }
  return true;
}

}  // namespace geo
