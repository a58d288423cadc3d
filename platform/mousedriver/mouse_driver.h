// The mouse driver of the virtual PC (the INT 33h functions the program
// uses), in driver units: 8 per text cell in text mode, pixels in graphics.
#pragma once

#include <cstdint>

namespace mousedriver {

// Function 0: reset and status. Returns 0 when no mouse is present.
uint16_t Reset();
void ShowPointer();  // function 1 (the driver keeps a show counter)
void HidePointer();  // function 2
struct Status {
  uint16_t x;
  uint16_t y;
  uint8_t buttons;  // bit 0 left, bit 1 right, bit 2 middle
};
Status PositionAndButtons();  // function 3
void SetPosition(uint16_t x, uint16_t y);  // function 4
void SetHorizontalRange(uint16_t minimum, uint16_t maximum);  // function 7
void SetVerticalRange(uint16_t minimum, uint16_t maximum);    // function 8
void SetGraphicsPointer(uint8_t hotSpotX, uint8_t hotSpotY, const uint16_t* shape64Bytes);  // 9
void SetTextPointer(uint8_t hardware, uint16_t screenMask, uint16_t cursorMask);  // 10

// Counts every call of a driver function (tests check that /NM makes none).
uint64_t CallCount();

}  // namespace mousedriver
