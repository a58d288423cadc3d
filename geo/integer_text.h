// The integer syntax of typed numbers: an optional '+' or '-', then decimal
// digits, or '$' and hexadecimal digits; nothing else, nothing after.
#pragma once

#include <cstdint>
#include <string_view>

namespace geo {

// False for an empty text, a stray character, or a value that does not fit
// in 32 bits (decimal beyond the signed range, hexadecimal beyond eight
// digits' worth). Hexadecimal is a bit pattern: "$FFFFFFFF" is -1. The
// caller trims the text first; blanks are stray characters here.
bool ParseInteger(std::string_view text, int32_t& value);

}  // namespace geo
