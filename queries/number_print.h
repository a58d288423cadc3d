// The printed forms of numbers: fixed decimals, and degrees of angles held
// in arc-seconds, with the decimal mark asked for.
#pragma once

#include <string>

namespace queries {

// As printf's "%.*f" writes it (the nearest decimal, never "-0.0").
std::string FixedText(double value, int decimals, char mark = '.');
void AppendFixed(std::string& out, double value, int decimals, char mark = '.');

// seconds / 3600 with decimals places; whole seconds, the stored form of
// every entry, by integer arithmetic alone, the same digits.
std::string DegreesText(double seconds, int decimals, char mark = '.');
void AppendDegrees(std::string& out, double seconds, int decimals, char mark = '.');

// An unsigned number in decimal digits.
void AppendUnsigned(std::string& out, unsigned long long value);

}  // namespace queries
