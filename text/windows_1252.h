// Windows-1252, the encoding of text written on Western European systems
// that is not UTF-8 (forl\xEC for forlì): what a line that fails the strict
// UTF-8 decoder is read as.
#pragma once

#include <string>
#include <string_view>

namespace text {

// The bytes as UTF-8. The five bytes the code page leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) become the C1 controls of the same number, as
// browsers read them.
std::string Windows1252ToUtf8(std::string_view bytes);

}  // namespace text
