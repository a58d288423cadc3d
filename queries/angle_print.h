// The printed forms of angles given in arc-seconds (fractions allowed).
#pragma once

#include <string>

namespace queries {

// 41°53'45"N; the hemisphere letter follows the sign. Seconds with a
// fraction get two decimals (41°53'07.50"N), after mark.
std::string DmsText(double seconds, char positive, char negative, char mark = '.');
void AppendDms(std::string& out, double seconds, char positive, char negative, char mark = '.');
std::string DecimalDegrees(double seconds, char mark = '.');  // six decimals

}  // namespace queries
