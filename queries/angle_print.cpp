// The printed forms of angles: degrees, minutes and seconds, and decimal
// degrees.
#include "queries/angle_print.h"

#include <cmath>
#include <string>

#include "queries/number_print.h"

namespace queries {
namespace {

constexpr long long kSecondsPerDegree = 3600;

void AppendTwoDigits(std::string& out, long long value) {
  out += static_cast<char>('0' + value / 10 % 10);
  out += static_cast<char>('0' + value % 10);
}

}  // namespace

void AppendDms(std::string& out, double seconds, char positive, char negative, char mark) {
  const bool south = seconds < 0;
  const double magnitude = std::fabs(seconds);
  // Whole seconds unless the point lies between them (the centres of the
  // longer locators), then hundredths.
  const bool whole = std::fabs(magnitude - std::round(magnitude)) < 0.005;
  const long long hundredths = std::llround(magnitude * 100);
  const long long wholeSeconds = whole ? std::llround(magnitude) : hundredths / 100;
  AppendUnsigned(out, static_cast<unsigned long long>(wholeSeconds / kSecondsPerDegree));
  out += "\xC2\xB0";
  AppendTwoDigits(out, wholeSeconds % kSecondsPerDegree / 60);
  out += '\'';
  AppendTwoDigits(out, wholeSeconds % 60);
  if (!whole) {
    out += mark;
    AppendTwoDigits(out, hundredths % 100);
  }
  out += '"';
  out += south ? negative : positive;
}

std::string DmsText(double seconds, char positive, char negative, char mark) {
  std::string out;
  AppendDms(out, seconds, positive, negative, mark);
  return out;
}

std::string DecimalDegrees(double seconds, char mark) { return DegreesText(seconds, 6, mark); }

}  // namespace queries
