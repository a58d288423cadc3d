// Mouse services as the program sees them: a thin layer over the mouse
// driver with the Hercules tweak and the exit hook.
#pragma once

#include <cstdint>

namespace devices {

extern bool MousePresent;
extern bool HerculesTweak;
extern const uint16_t ArrowShape[32];

void ResetMouse();
void ShowMouse();
void HideMouse();
uint16_t MouseX();
uint16_t MouseY();
bool ButtonUp(uint8_t mask);
bool AnyButtonDown();
void SetMousePosition(uint16_t x, uint16_t y);
void SetMouseWindow(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2);
void SetGraphicsCursor(uint8_t hotSpotColumn, uint8_t hotSpotRow, const uint16_t* shape);
void SetTextCursor(uint16_t screenMask, uint16_t cursorMask);
void SetArrowCursor();
void EnableHerculesTweak();
void DisableHerculesTweak();
void InitMouse();  // reset, arrow, exit hook
// Installed by InitMouse; runs once as the program ends.
void MouseExitHook();

}  // namespace devices
