#include "platform/mousedriver/mouse_driver.h"

#include <algorithm>
#include <cstdint>

#include "platform/host/host.h"
#include "platform/pc/virtual_pc.h"

namespace mousedriver {
namespace {

// The arrow a driver shows after a reset, hot spot at its tip (0, 0).
constexpr uint16_t kDefaultShape[32] = {
    0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F,
    0x003F, 0x001F, 0x01FF, 0x00FF, 0x30FF, 0xF87F, 0xF87F, 0xFCFF,
    0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
    0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000,
};
constexpr uint16_t kDefaultTextScreenMask = 0x77FF;
constexpr uint16_t kDefaultTextCursorMask = 0x7700;

constexpr int32_t kTextWidth = 640;
constexpr int32_t kTextHeight = 200;

struct DriverState {
  int showCounter = -1;  // the pointer is visible at 0
  int32_t x = 0;         // unsnapped position, always inside the ranges
  int32_t y = 0;
  int32_t minX = 0, maxX = kTextWidth - 1;
  int32_t minY = 0, maxY = kTextHeight - 1;
  bool textMode = true;  // decided at reset from the BIOS video mode
  // A position set by the program stands until the front end has moved the
  // hardware pointer there.
  bool awaitingWarp = false;
  uint64_t calls = 0;
};

DriverState& S() {
  static DriverState state;
  return state;
}

int32_t Clamp(int32_t value, int32_t minimum, int32_t maximum) {
  // Ranges are kept as the program gave them; an inverted one pins the
  // position to its maximum, as the comparisons fall.
  return std::min(std::max(value, minimum), maximum);
}

// Text-mode positions are whole cells of 8 units, as real drivers report them.
int32_t Reported(int32_t value) { return S().textMode ? value & ~7 : value; }

void ClampPosition() {
  DriverState& s = S();
  s.x = Clamp(s.x, s.minX, s.maxX);
  s.y = Clamp(s.y, s.minY, s.maxY);
}

// Mirrors the driver's state into what the front ends draw.
void PublishPointer(bool requestWarp) {
  DriverState& s = S();
  pc::PointerView& view = pc::Machine().pointer;
  bool visible = s.showCounter >= 0;
  int32_t x = Reported(s.x);
  int32_t y = Reported(s.y);
  bool changed = view.visible != visible || view.x != x || view.y != y;
  view.visible = visible;
  view.x = x;
  view.y = y;
  if (requestWarp) {
    view.warpRequested = true;
    s.awaitingWarp = true;
    changed = true;
  }
  if (changed) pc::Touch();
}

// Every front end reports an absolute pointer, so the driver's position is
// the hardware's, held inside the ranges. Counting motion by deltas instead
// would let the two drift apart for good once a range has clamped it.
void FollowHardware() {
  DriverState& s = S();
  const pc::MouseHardware& hardware = pc::Machine().mouse;
  if (s.awaitingWarp) {
    // Until the front end has moved the hardware pointer where the program
    // asked, the asked-for position stands.
    if (pc::Machine().pointer.warpRequested) return;
    s.awaitingWarp = false;
  }
  s.x = hardware.x;
  s.y = hardware.y;
  ClampPosition();
}

// A Hercules card showing graphics leaves the monochrome text mode in the
// BIOS byte, so the driver takes it for text.
bool TextModeNow() {
  const pc::VirtualPc& m = pc::Machine();
  return !m.graphics.active || m.biosData[pc::kBiosVideoModeOffset] == pc::kMonoTextMode;
}

}  // namespace

uint16_t Reset() {
  DriverState& s = S();
  ++s.calls;
  pc::VirtualPc& m = pc::Machine();
  if (!m.mouse.attached) return 0;
  m.mouse.wanted = true;
  s.showCounter = -1;
  s.textMode = TextModeNow();
  int32_t width = kTextWidth;
  int32_t height = kTextHeight;
  if (!s.textMode && m.graphics.width > 0 && m.graphics.height > 0) {
    width = m.graphics.width;
    height = m.graphics.height;
  }
  s.minX = 0;
  s.maxX = width - 1;
  s.minY = 0;
  s.maxY = height - 1;
  s.x = width / 2;
  s.y = height / 2;
  pc::PointerView& view = m.pointer;
  view.textScreenMask = kDefaultTextScreenMask;
  view.textCursorMask = kDefaultTextCursorMask;
  view.hotSpotX = 0;
  view.hotSpotY = 0;
  std::copy(std::begin(kDefaultShape), std::end(kDefaultShape), view.graphicsShape.begin());
  // The centred position is also where the real pointer should go.
  PublishPointer(true);
  return 0xFFFF;
}

void ShowPointer() {
  DriverState& s = S();
  ++s.calls;
  if (s.showCounter < 0) ++s.showCounter;
  PublishPointer(false);
}

void HidePointer() {
  DriverState& s = S();
  ++s.calls;
  --s.showCounter;
  PublishPointer(false);
}

Status PositionAndButtons() {
  DriverState& s = S();
  ++s.calls;
  host::Idle();
  FollowHardware();
  PublishPointer(false);
  return Status{static_cast<uint16_t>(Reported(s.x)), static_cast<uint16_t>(Reported(s.y)),
                static_cast<uint8_t>(pc::Machine().mouse.buttons & 7)};
}

void SetPosition(uint16_t x, uint16_t y) {
  DriverState& s = S();
  ++s.calls;
  s.x = x;
  s.y = y;
  ClampPosition();
  PublishPointer(true);
}

void SetHorizontalRange(uint16_t minimum, uint16_t maximum) {
  DriverState& s = S();
  ++s.calls;
  s.minX = minimum;
  s.maxX = maximum;
  ClampPosition();
  PublishPointer(false);
}

void SetVerticalRange(uint16_t minimum, uint16_t maximum) {
  DriverState& s = S();
  ++s.calls;
  s.minY = minimum;
  s.maxY = maximum;
  ClampPosition();
  PublishPointer(false);
}

void SetGraphicsPointer(uint8_t hotSpotX, uint8_t hotSpotY, const uint16_t* shape64Bytes) {
  ++S().calls;
  pc::PointerView& view = pc::Machine().pointer;
  view.hotSpotX = hotSpotX;
  view.hotSpotY = hotSpotY;
  std::copy(shape64Bytes, shape64Bytes + 32, view.graphicsShape.begin());
  pc::Touch();
}

void SetTextPointer(uint8_t hardware, uint16_t screenMask, uint16_t cursorMask) {
  ++S().calls;
  // Only the software pointer is drawn; a hardware request changes nothing.
  if (hardware != 0) return;
  pc::PointerView& view = pc::Machine().pointer;
  view.textScreenMask = screenMask;
  view.textCursorMask = cursorMask;
  pc::Touch();
}

uint64_t CallCount() { return S().calls; }

}  // namespace mousedriver
