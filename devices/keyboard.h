// The keyboard reader of the input loop, through the enhanced BIOS
// functions or the console's standard reader.
#pragma once

#include <cstdint>

namespace devices {

extern bool EnhancedKeys;
extern uint8_t PendingScanCode;

void InitKeyboard();  // EnhancedKeys on, nothing pending
bool KeyAvailable();
uint8_t ReadKeyCode();

}  // namespace devices
