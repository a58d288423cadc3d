// The number formats of the result panel.
#pragma once

#include <cstdint>
#include <string>

namespace text {

// Right-aligned in exactly 10 characters, the thousands and the millions
// marked with separator; values of a hundred million and more come out
// longer and are not grouped further.
std::string FormatThousands(uint32_t value, char separator);
// At least two digits: 7 as "07".
std::string TwoDigits(unsigned value);

}  // namespace text
