// The plain source of a form, as people edit it, and its checks.
//
// A source is UTF-8 text. Blank lines and lines starting with '#' are
// ignored. The first other line is the header:
//     form NAME BACKGROUND
// with the stored name (1 to 8 upper-case characters) and the background
// colour (0 to 7). Every further line is one field, in number order:
//     NUMBER ROW COLUMN LENGTH COLOUR KIND "TEXT"
// COLOUR is the attribute byte in hexadecimal, KIND is "input" or
// "display", and TEXT runs from the first to the last double quote of the
// line, so it may hold quotes itself. The text is converted to code page
// 437 and padded with spaces to LENGTH.
#pragma once

#include <string>
#include <string_view>

#include "forms/forms.h"

namespace formwriter {

// Reads a source into a plain form (name not scrambled). On failure error
// names the line and the fault.
bool ParseFormSource(std::string_view source, forms::Form& form, std::string& error);

// The 55-field layout of the menu forms; field 38 is 5 wide in "BRUVEX2"
// and 4 wide in the others.
bool CheckMenuGeometry(const forms::Form& form, std::string& error);

}  // namespace formwriter
