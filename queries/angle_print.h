// The printed forms of angles given in arc-seconds (fractions allowed).
#pragma once

#include <string>

namespace queries {

// 41°53'45"N; the hemisphere letter follows the sign. Seconds with a
// fraction get two decimals.
std::string DmsText(double seconds, char positive, char negative);
std::string DecimalDegrees(double seconds);  // six decimals

}  // namespace queries
