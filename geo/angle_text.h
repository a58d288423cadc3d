// Angles as people type them: decimal degrees (41.8958, or 41,8958 with a
// decimal comma) or degrees, minutes and seconds (41d53m45s, 41:53:45,
// 41°53'45", 41:53:45,5), with an optional sign or hemisphere letter (UTF-8
// for the degree sign and the primes).
#pragma once

#include <optional>
#include <string_view>

#include "geo/coordinates.h"

namespace geo {

// In arc-seconds, fractions kept. positive and negative are the
// hemisphere letters (N and S, or E and W); the magnitude may not exceed
// maxDegrees.
std::optional<double> ParseAngleSeconds(std::string_view text, char positive, char negative, int maxDegrees);
// The same rounded to the nearest arc-second.
std::optional<ArcSeconds> ParseAngle(std::string_view text, char positive, char negative, int maxDegrees);

}  // namespace geo
