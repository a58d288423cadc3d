// Characters typed in the window as keystrokes of the PC keyboard.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/pc/virtual_pc.h"

namespace window {

// The keystroke of a typed character: its code page 437 byte with the scan
// code of the key that typed it (0 when unknown). None when code page 437
// has no such character.
std::optional<pc::KeyStroke> DecodeText(char32_t codePoint, uint8_t scanCode);

}  // namespace window
