// Turns the window system's key events into keystrokes as a PC BIOS puts
// them in its buffer.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "platform/pc/virtual_pc.h"

namespace window {

// The keystroke of a key press that carries no text of its own (function,
// cursor and editing keys, control combinations), or none when the key is
// not one of them: typed characters come through DecodeText instead.
std::optional<pc::KeyStroke> DecodeKeyDown(SDL_Scancode scancode, SDL_Keycode key, uint16_t modifiers);

// The PC scan code of a key of the main block or the keypad; 0 for others.
uint8_t PcScanCode(SDL_Scancode scancode);

}  // namespace window
