#include "devices/mouse.h"

#include <utility>

#include "platform/bios/bios.h"
#include "platform/dos/dos.h"
#include "platform/mousedriver/mouse_driver.h"
#include "platform/pc/virtual_pc.h"

namespace devices {

bool MousePresent = false;
bool HerculesTweak = false;

const uint16_t ArrowShape[32] = {
    // Screen mask.
    0xFFFF, 0x8FFF, 0x8FFF, 0x87FF, 0x83FF, 0x81FF, 0x80FF, 0x807F,
    0x803F, 0x801F, 0x800F, 0x801F, 0x807F, 0x887F, 0xDC3F, 0xFC3F,
    // Cursor mask.
    0x0000, 0x0000, 0x2000, 0x3000, 0x3800, 0x3C00, 0x3E00, 0x3F00,
    0x3F80, 0x3FC0, 0x3FE0, 0x3E00, 0x3300, 0x2300, 0x0180, 0x0180,
};

void ResetMouse() {
  bool changed = false;
  if (HerculesTweak && bios::ReadBiosByte(pc::kBiosVideoModeOffset) == pc::kMonoTextMode) {
    bios::WriteBiosByte(pc::kBiosVideoModeOffset, 6);
    changed = true;
  }
  MousePresent = mousedriver::Reset() != 0;
  if (changed) bios::WriteBiosByte(pc::kBiosVideoModeOffset, pc::kMonoTextMode);
}

void ShowMouse() { mousedriver::ShowPointer(); }
void HideMouse() { mousedriver::HidePointer(); }
uint16_t MouseX() { return mousedriver::PositionAndButtons().x; }
uint16_t MouseY() { return mousedriver::PositionAndButtons().y; }
bool ButtonUp(uint8_t mask) { return (mousedriver::PositionAndButtons().buttons & mask) == 0; }
bool AnyButtonDown() { return (mousedriver::PositionAndButtons().buttons & 7) != 0; }
void SetMousePosition(uint16_t x, uint16_t y) { mousedriver::SetPosition(x, y); }

void SetMouseWindow(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  mousedriver::SetHorizontalRange(x1, x2);
  mousedriver::SetVerticalRange(y1, y2);
}

void SetGraphicsCursor(uint8_t hotSpotColumn, uint8_t hotSpotRow, const uint16_t* shape) {
  mousedriver::SetGraphicsPointer(hotSpotColumn, hotSpotRow, shape);
}

void SetTextCursor(uint16_t screenMask, uint16_t cursorMask) { mousedriver::SetTextPointer(0, screenMask, cursorMask); }

void SetArrowCursor() { SetGraphicsCursor(1, 1, ArrowShape); }
void EnableHerculesTweak() { HerculesTweak = true; }
void DisableHerculesTweak() { HerculesTweak = false; }

void MouseExitHook() {
  DisableHerculesTweak();
  ResetMouse();
}

void InitMouse() {
  ResetMouse();
  SetArrowCursor();
  dos::InstallExitHandler(MouseExitHook);
}

}  // namespace devices
