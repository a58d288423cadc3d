#include <cmath>
#include <numbers>
#include <string>

#include "geo/coordinates.h"
#include "towndb/search/searches.h"
#include "towndb/towndb.h"

namespace search {
namespace {

// Height and width of one locator subsquare, in arc-seconds.
constexpr uint16_t kSubsquareHeight = 150;
constexpr uint16_t kSubsquareWidth = 300;
// Larger than any squared distance inside a window of radius 2.
constexpr float kNoTownDistance = 1000000.0f;
constexpr uint32_t kBandBlockRecords = 16384 / towndb::kPointRecordSize;

constexpr double kGreatCircleKm = 40000.0;
constexpr double kKmPerLatitudeDegree = 111.0;

struct SearchWindow {
  uint16_t latLo, latHi, lonLo, lonHi;
};

// The bounds wrap modulo 65536 like the stored coordinates themselves.
SearchWindow WindowAround(uint16_t latitude, uint16_t longitude, uint8_t radius) {
  const uint16_t halfHeight = static_cast<uint16_t>(kSubsquareHeight / 2 + kSubsquareHeight * radius);
  const uint16_t halfWidth = static_cast<uint16_t>(kSubsquareWidth / 2 + kSubsquareWidth * radius);
  return SearchWindow{static_cast<uint16_t>(latitude - halfHeight), static_cast<uint16_t>(latitude + halfHeight),
                      static_cast<uint16_t>(longitude - halfWidth), static_cast<uint16_t>(longitude + halfWidth)};
}

}  // namespace

float LongitudeScale(uint16_t storedLatitude) {
  const double degrees = storedLatitude / 3600.0 + geo::kStoredLatitudeOrigin / 3600.0;
  const float kmPerLongitudeDegree =
      static_cast<float>(std::cos(degrees / 180.0 * std::numbers::pi) * kGreatCircleKm / 360.0);
  return static_cast<float>(kmPerLongitudeDegree / kKmPerLatitudeDegree);
}

bool IsNearestKind(towndb::EntryKind kind) { return kind == 1 || kind == 2 || kind == 3; }

bool IsSeatKind(towndb::EntryKind kind) { return kind == 1 || kind == 2; }

PointMatch FindNearestInBox(uint16_t latitude, uint16_t longitude, uint8_t radius) {
  PointMatch match;
  if (towndb::PointCount() == 0) return match;
  const SearchWindow window = WindowAround(latitude, longitude, radius);
  towndb::SeekPointRecord(towndb::FindFirstAtLatitude(window.latLo));
  float bestDistance = kNoTownDistance;
  const float scale = LongitudeScale(latitude);

  // The band is read a block at a time, as far as its last latitude.
  uint8_t block[kBandBlockRecords * towndb::kPointRecordSize];
  uint32_t count = 0;
  uint32_t next = 0;
  while (true) {
    if (next == count) {
      count = towndb::ReadNextStoredPoints(block, kBandBlockRecords);
      next = 0;
      if (count == 0) break;
    }
    const towndb::PointRecord point = towndb::UnscramblePointRecord(block + static_cast<size_t>(next++) * towndb::kPointRecordSize);
    if (point.latitude >= window.latHi) break;
    if (!IsNearestKind(point.kind) || point.latitude < window.latLo || point.longitude < window.lonLo ||
        point.longitude >= window.lonHi) {
      continue;
    }
    const int32_t dLat = static_cast<int32_t>(latitude) - point.latitude;
    const int32_t dLon = static_cast<int32_t>(longitude) - point.longitude;
    // Any 16-bit difference squared fits an unsigned 32-bit integer exactly.
    const uint32_t northSquared = static_cast<uint32_t>(dLat) * static_cast<uint32_t>(dLat);
    const double east = dLon * static_cast<double>(scale);
    const float distance = static_cast<float>(static_cast<double>(northSquared) + east * east);
    if (distance < bestDistance) {
      bestDistance = distance;
      match.point = point;
    }
  }
  match.found = bestDistance != kNoTownDistance;
  return match;
}

}  // namespace search
