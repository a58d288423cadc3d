// Text that came from outside (a typed word, a line of input, a path, a
// terminal's name), fit to be echoed to a terminal or a log: nothing in it
// can move the cursor, change colours or end a line.
#pragma once

#include <string>
#include <string_view>

namespace text {

// C0 (U+0000-U+001F), DEL (U+007F) and C1 (U+0080-U+009F).
bool IsControlCharacter(char32_t codePoint);

// The escape a control character is shown as, as JSON writes it: \t, \n,
// \r, else \u0001 (four lower-case hex digits).
void AppendControlEscape(std::string& out, char32_t codePoint);

// utf8 with every control character as its escape and every byte that is
// not part of strict UTF-8 as U+FFFD; valid text without controls comes
// back as it was, so a second pass changes nothing.
std::string PrintableText(std::string_view utf8);

}  // namespace text
