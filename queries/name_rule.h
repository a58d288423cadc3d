// The data's own rule for writing names, applied to what a person types:
// the step that lets a query find "Forlì" as FORLI' and "l’aquila" as
// L'AQUILA. Unicode (UTF-8) in, code page 437 out.
#pragma once

#include <string>
#include <string_view>

namespace queries {

// The whole text upper-cased (every Latin letter, not only a to z); the
// apostrophe-like ’ ‘ ` ´ as '; the dashes – — as -; a vowel with a grave
// or acute accent that ends a word as the plain vowel and '; Ä Ö Ü and ß
// kept; every other accented Latin letter as its base letter (Æ, Œ, Ĳ and
// Þ as two); runs of spaces (and tabs and no-break spaces) as one space,
// the ends trimmed. A character code page 437 lacks becomes '?'.
std::string FoldName(std::string_view utf8);

}  // namespace queries
