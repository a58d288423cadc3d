#include "geo/angle_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace geo {
namespace {

constexpr int kSecondsPerDegree = 3600;

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The marks that may end a component: degrees, minutes, seconds.
bool TakeMark(std::string_view& text, size_t component) {
  static constexpr std::string_view kMarks[3][4] = {
      {"d", "D", "\xC2\xB0", ":"},           // d, degree sign
      {"m", "M", "'", "\xE2\x80\xB2"},       // m, apostrophe, prime
      {"s", "\"", "\xE2\x80\xB3", "\""},     // s, quote, double prime (a capital S is south)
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

// Digits with an optional fraction after a decimal point or a decimal
// comma (41,89, as Italians write it); false when there are no digits.
bool TakeNumber(std::string_view& text, double& value, bool& hasFraction) {
  size_t end = 0;
  while (end < text.size() && IsDigit(text[end])) ++end;
  const size_t whole = end;
  hasFraction = false;
  if (end < text.size() && (text[end] == '.' || text[end] == ',')) {
    ++end;
    const size_t fractionStart = end;
    while (end < text.size() && IsDigit(text[end])) ++end;
    if (end == fractionStart) return false;
    hasFraction = true;
  }
  if (whole == 0) return false;
  std::string number(text.substr(0, end));
  // strtod reads the C locale's point.
  if (hasFraction) number[whole] = '.';
  value = std::strtod(number.c_str(), nullptr);
  text.remove_prefix(end);
  return true;
}

// The number alone, without sign or hemisphere letter, in arc-seconds.
std::optional<double> ParseMagnitude(std::string_view text, int maxDegrees) {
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
  if (count == 0 || parts[1] >= 60 || parts[2] >= 60) return std::nullopt;
  const double seconds = parts[0] * kSecondsPerDegree + parts[1] * 60 + parts[2];
  // Rounded to the nearest arc-second it may not pass the limit either.
  if (std::llround(seconds) > static_cast<long long>(maxDegrees) * kSecondsPerDegree) return std::nullopt;
  return std::min(seconds, static_cast<double>(maxDegrees) * kSecondsPerDegree);
}

}  // namespace

std::optional<double> ParseAngleSeconds(std::string_view text, char positive, char negative, int maxDegrees) {
  int sign = 1;
  bool signGiven = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    sign = text.front() == '-' ? -1 : 1;
    signGiven = true;
    text.remove_prefix(1);
  }
  std::optional<double> magnitude = ParseMagnitude(text, maxDegrees);
  // Else a hemisphere letter before or after the number, but not with a
  // sign; "45s" is 45 degrees south, "41d53m45s" ends in seconds.
  if (!magnitude && !signGiven && !text.empty()) {
    auto hemisphere = [&](char c) { return Upper(c) == positive ? 1 : Upper(c) == negative ? -1 : 0; };
    if (const int last = hemisphere(text.back()); last != 0) {
      magnitude = ParseMagnitude(text.substr(0, text.size() - 1), maxDegrees);
      sign = last;
    } else if (const int first = hemisphere(text.front()); first != 0) {
      magnitude = ParseMagnitude(text.substr(1), maxDegrees);
      sign = first;
    }
  }
  if (!magnitude) return std::nullopt;
  return sign * *magnitude;
}

std::optional<ArcSeconds> ParseAngle(std::string_view text, char positive, char negative, int maxDegrees) {
  const std::optional<double> seconds = ParseAngleSeconds(text, positive, negative, maxDegrees);
  if (!seconds) return std::nullopt;
  return static_cast<ArcSeconds>(std::llround(*seconds));
}

}  // namespace geo
