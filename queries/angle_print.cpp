// The printed forms of angles: degrees, minutes and seconds, and decimal
// degrees.
#include "queries/angle_print.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace queries {
namespace {

constexpr int kSecondsPerDegree = 3600;

}  // namespace

std::string DmsText(double seconds, char positive, char negative) {
  const bool south = seconds < 0;
  double magnitude = std::fabs(seconds);
  // Whole seconds unless the point lies between them (the centres of the
  // longer locators), then hundredths.
  const bool whole = std::fabs(magnitude - std::round(magnitude)) < 0.005;
  const long long hundredths = std::llround(magnitude * 100);
  const long long wholeSeconds = whole ? std::llround(magnitude) : hundredths / 100;
  const long long degrees = wholeSeconds / kSecondsPerDegree;
  const long long minutes = wholeSeconds % kSecondsPerDegree / 60;
  const long long secs = wholeSeconds % 60;
  char text[48];
  if (whole) {
    std::snprintf(text, sizeof text, "%lld\xC2\xB0%02lld'%02lld\"%c", degrees, minutes, secs, south ? negative : positive);
  } else {
    std::snprintf(text, sizeof text, "%lld\xC2\xB0%02lld'%02lld.%02lld\"%c", degrees, minutes, secs, hundredths % 100,
                  south ? negative : positive);
  }
  return text;
}

std::string DecimalDegrees(double seconds) {
  char text[48];
  std::snprintf(text, sizeof text, "%.6f", seconds / kSecondsPerDegree);
  // Never "-0.000000".
  if (std::string_view(text) == "-0.000000") return "0.000000";
  return text;
}

}  // namespace queries
