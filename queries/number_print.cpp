#include "queries/number_print.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace queries {
namespace {

constexpr int64_t kSecondsPerDegree = 3600;
constexpr int kMostDecimals = 9;

int64_t PowerOfTen(int exponent) {
  int64_t value = 1;
  while (exponent-- > 0) value *= 10;
  return value;
}

// "-0.0000" is written as "0.0000": a sign on nothing says nothing.
void DropNegativeZero(std::string& out, size_t from) {
  if (out.size() <= from || out[from] != '-') return;
  for (size_t i = from + 1; i < out.size(); ++i) {
    if (out[i] >= '1' && out[i] <= '9') return;
  }
  out.erase(from, 1);
}

}  // namespace

void AppendUnsigned(std::string& out, unsigned long long value) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

void AppendFixed(std::string& out, double value, int decimals, char mark) {
  // A fixed double's digits can be many: its integer part up to 309 of them.
  char digits[400];
  const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) return;
  const size_t from = out.size();
  out.append(digits, result.ptr);
  DropNegativeZero(out, from);
  if (mark != '.' && decimals > 0) out[out.size() - static_cast<size_t>(decimals) - 1] = mark;
}

std::string FixedText(double value, int decimals, char mark) {
  std::string out;
  AppendFixed(out, value, decimals, mark);
  return out;
}

void AppendDegrees(std::string& out, double seconds, int decimals, char mark) {
  const bool whole = std::fabs(seconds) < 1e9 && seconds == std::floor(seconds);
  if (!whole || decimals < 1 || decimals > kMostDecimals) {
    AppendFixed(out, seconds / kSecondsPerDegree, decimals, mark);
    return;
  }
  // s * 10^d / 3600 never lies half-way between two integers for d of 1 and
  // more (10^d s = 1800 mod 3600 has no solution), so rounding half up is
  // the nearest decimal, as printf finds it from the double.
  const auto magnitude = static_cast<int64_t>(std::fabs(seconds));
  const int64_t scale = PowerOfTen(decimals);
  const int64_t units = (2 * magnitude * scale + kSecondsPerDegree) / (2 * kSecondsPerDegree);
  if (seconds < 0 && units != 0) out += '-';
  AppendUnsigned(out, static_cast<unsigned long long>(units / scale));
  out += mark;
  const int64_t fraction = units % scale;
  char digits[kMostDecimals];
  int64_t rest = fraction;
  for (int i = decimals - 1; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  out.append(digits, static_cast<size_t>(decimals));
}

std::string DegreesText(double seconds, int decimals, char mark) {
  std::string out;
  AppendDegrees(out, seconds, decimals, mark);
  return out;
}

}  // namespace queries
