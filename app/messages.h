// The catalogue of language-dependent messages.
#pragma once

#include <cstdint>
#include <string>

namespace app {

using MessageId = uint8_t;

// The text of a message (code page 437) in the language of CountryCode.
std::string MessageText(MessageId id);

}  // namespace app
