// The string helpers of the program's texts (code page 437 bytes).
#pragma once

#include <string>
#include <string_view>

namespace text {

// Only the letters a to z change.
std::string UpperCaseCopy(std::string_view text);
// Without the spaces at either end (only the space character).
std::string TrimSpaces(std::string_view text);

}  // namespace text
