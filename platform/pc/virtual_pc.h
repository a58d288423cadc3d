// The virtual PC: the one place that owns the state of the machine the
// program runs on. Services in platform/ change it; front ends present it
// and feed it input. Nothing here knows about terminals, windows or files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace pc {

constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;

// Text-mode video modes as the video BIOS reports them.
constexpr uint8_t kColourTextMode = 3;
constexpr uint8_t kMonoTextMode = 7;
// Offset of the current video mode byte in the BIOS data area (segment 0x0040).
constexpr uint16_t kBiosVideoModeOffset = 0x49;

struct TextCell {
  uint8_t character = ' ';  // code page 437
  uint8_t attribute = 0x07; // bits 0-3 foreground, 4-6 background, 7 blink
};

// One keystroke as the BIOS keyboard buffer holds it (enhanced form): the
// cursor block of an enhanced keyboard arrives with character 0xE0.
struct KeyStroke {
  uint8_t character = 0;
  uint8_t scanCode = 0;
};

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
};

// What the mouse hardware reports: an absolute pointer position in screen
// units (text mode: 8 units per cell, 640 x 200; graphics: pixels) and the
// buttons held (bit 0 left, bit 1 right, bit 2 middle).
struct MouseHardware {
  bool attached = false;  // the front end can deliver mouse events
  // The program has reset the driver: it wants the mouse, and the front end
  // reports it from now on (never, with /NM: the driver is not called).
  bool wanted = false;
  int32_t x = 0;
  int32_t y = 0;
  uint8_t buttons = 0;
};

// What the mouse driver wants shown; the driver fills it, front ends draw it.
struct PointerView {
  bool visible = false;
  int32_t x = 0;  // driver units
  int32_t y = 0;
  uint16_t textScreenMask = 0x77FF;
  uint16_t textCursorMask = 0x7700;
  uint8_t hotSpotX = 0;
  uint8_t hotSpotY = 0;
  std::array<uint16_t, 32> graphicsShape{};  // 16 screen-mask rows, 16 cursor-mask rows
  bool warpRequested = false;  // SetMousePosition asked to move the pointer
};

struct GraphicsScreen {
  bool active = false;
  uint16_t width = 0;
  uint16_t height = 0;
  uint8_t colours = 0;           // 2 or 16
  std::vector<uint8_t> pixels;   // palette index per pixel, row by row
  std::array<Rgb, 16> palette{};
  uint64_t version = 0;          // bumped by every change of pixels or mode
};

struct VirtualPc {
  VirtualPc() { biosData[kBiosVideoModeOffset] = kColourTextMode; }

  // Text screen.
  std::array<std::array<TextCell, kTextColumns>, kTextRows> text{};
  uint8_t cursorColumn = 0;  // 0-based, absolute
  uint8_t cursorRow = 0;
  uint8_t cursorStartLine = 14;  // scan lines of the cursor, 16-line cell
  uint8_t cursorEndLine = 15;
  bool blinkEnabled = true;

  // BIOS data area, segment 0x0040.
  std::array<uint8_t, 256> biosData{};

  // Keyboard buffer of the BIOS and the Ctrl-Break state.
  std::deque<KeyStroke> keyBuffer;
  bool breakPressed = false;

  MouseHardware mouse;
  PointerView pointer;
  GraphicsScreen graphics;

  // Bumped by every change a front end may have to show.
  uint64_t version = 0;
};

// The machine. One per process; inline because every character written
// reaches it.
inline VirtualPc& Machine() {
  static VirtualPc machine;
  return machine;
}

// Puts the machine in its power-on state (colour text mode, blank screen).
void ResetMachine();

// Marks a visible change so that front ends redraw.
inline void Touch() { ++Machine().version; }

// Capacity of the BIOS keyboard buffer; keystrokes beyond it are dropped.
constexpr size_t kKeyBufferCapacity = 256;

// Used by front ends: queue a keystroke (dropped when the buffer is full).
void PushKey(KeyStroke key);

}  // namespace pc
