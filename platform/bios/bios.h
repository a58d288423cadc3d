// Keyboard and video BIOS services of the virtual PC.
#pragma once

#include <cstdint>

#include "platform/pc/virtual_pc.h"

namespace bios {

// INT 16h 01h / 00h: standard keystroke check and read. Keys that only the
// enhanced functions report (F11, F12 and their shifted forms) are dropped,
// and the cursor block's 0xE0 character reads as 0.
bool KeystrokeWaiting();
pc::KeyStroke ReadKeystroke();  // waits

// INT 16h 11h / 10h: enhanced check and read.
bool EnhancedKeystrokeWaiting();
pc::KeyStroke ReadEnhancedKeystroke();  // waits

// INT 10h 0Fh: current video mode.
uint8_t VideoMode();
// INT 10h 01h: cursor first and last scan line (first line bit 5 hides it).
void SetCursorShape(uint8_t firstLine, uint8_t lastLine);

// BIOS data area at segment 0x0040.
uint8_t ReadBiosByte(uint16_t offset);
void WriteBiosByte(uint16_t offset, uint8_t value);

}  // namespace bios
