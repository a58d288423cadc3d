#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/queries/query_parts.h"

namespace queries {
namespace {

constexpr int kSecondsPerDegree = 3600;

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The marks that may end a component: degrees, minutes, seconds.
bool TakeMark(std::string_view& text, size_t component) {
  static constexpr std::string_view kMarks[3][4] = {
      {"d", "D", "\xC2\xB0", ":"},           // d, degree sign
      {"m", "M", "'", "\xE2\x80\xB2"},       // m, apostrophe, prime
      {"s", "S", "\"", "\xE2\x80\xB3"},      // s, quote, double prime
  };
  for (std::string_view mark : kMarks[component]) {
    if (text.starts_with(mark)) {
      text.remove_prefix(mark.size());
      return true;
    }
  }
  // The colon also parts minutes from seconds.
  if (component == 1 && text.starts_with(":")) {
    text.remove_prefix(1);
    return true;
  }
  return false;
}

// Digits with an optional fraction; false when there are no digits.
bool TakeNumber(std::string_view& text, double& value, bool& hasFraction) {
  size_t end = 0;
  while (end < text.size() && IsDigit(text[end])) ++end;
  const size_t whole = end;
  hasFraction = false;
  if (end < text.size() && text[end] == '.') {
    ++end;
    const size_t fractionStart = end;
    while (end < text.size() && IsDigit(text[end])) ++end;
    if (end == fractionStart) return false;
    hasFraction = true;
  }
  if (whole == 0) return false;
  value = std::strtod(std::string(text.substr(0, end)).c_str(), nullptr);
  text.remove_prefix(end);
  return true;
}

}  // namespace

std::optional<geo::ArcSeconds> ParseAngle(std::string_view text, char positive, char negative, int maxDegrees) {
  int sign = 1;
  bool signed_ = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    sign = text.front() == '-' ? -1 : 1;
    signed_ = true;
    text.remove_prefix(1);
  }
  // A hemisphere letter, before or after the number, but not with a sign.
  auto hemisphere = [&](char c) -> int {
    if (Upper(c) == positive) return 1;
    if (Upper(c) == negative) return -1;
    return 0;
  };
  int letter = 0;
  if (!text.empty() && (letter = hemisphere(text.back())) != 0) {
    text.remove_suffix(1);
  } else if (!text.empty() && (letter = hemisphere(text.front())) != 0) {
    text.remove_prefix(1);
  }
  if (letter != 0) {
    if (signed_) return std::nullopt;
    sign = letter;
  }

  double parts[3] = {0, 0, 0};
  size_t count = 0;
  bool lastHadFraction = false;
  while (!text.empty()) {
    if (count == 3 || lastHadFraction) return std::nullopt;  // only the last part may have a fraction
    if (!TakeNumber(text, parts[count], lastHadFraction)) return std::nullopt;
    const bool mark = TakeMark(text, count);
    ++count;
    if (!mark && !text.empty()) return std::nullopt;
  }
  if (count == 0) return std::nullopt;
  if (parts[1] >= 60 || parts[2] >= 60) return std::nullopt;

  const double seconds = parts[0] * kSecondsPerDegree + parts[1] * 60 + parts[2];
  const long long rounded = std::llround(seconds);
  if (rounded > static_cast<long long>(maxDegrees) * kSecondsPerDegree) return std::nullopt;
  return static_cast<geo::ArcSeconds>(sign * rounded);
}

geo::ArcSeconds DmsToSeconds(const geo::Dms& angle) {
  const geo::ArcSeconds magnitude = angle.degrees * kSecondsPerDegree + angle.minutes * 60 + angle.seconds;
  return angle.sign == '-' ? -magnitude : magnitude;
}

std::string DmsText(geo::ArcSeconds angle, char positive, char negative) {
  const geo::Dms dms = geo::SecondsToDms(angle);
  char text[32];
  std::snprintf(text, sizeof text, "%u\xC2\xB0%02u'%02u\"%c", static_cast<unsigned>(dms.degrees),
                static_cast<unsigned>(dms.minutes), static_cast<unsigned>(dms.seconds),
                dms.sign == '-' ? negative : positive);
  return text;
}

std::string DecimalDegrees(geo::ArcSeconds angle) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", angle / static_cast<double>(kSecondsPerDegree));
  return text;
}

}  // namespace queries
