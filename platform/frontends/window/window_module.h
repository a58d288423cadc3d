// What the window module (bruvex-window.so, the one part of the program
// that links SDL2) offers the program, and the one call it makes back. A
// plain C interface: numbers, pixels and C strings cross it, no object of
// either side's C++ library, and nothing thrown. The module keeps its own
// C++ library; the program, linked with its C++ library built in, exports
// nothing to it.
#pragma once

#include <stdint.h>

extern "C" {

enum BruvexWindowEventKind {
  kBruvexWindowKey = 1,      // a keystroke as the BIOS buffers it
  kBruvexWindowText = 2,     // a typed character (Unicode) and the scan code of its key
  kBruvexWindowPointer = 3,  // the pointer moved or a button changed
  kBruvexWindowClose = 4,    // the user closed the window
  kBruvexWindowExposed = 5,  // shown again, resized: all of it must be presented anew
};

struct BruvexWindowEvent {
  int32_t kind;
  uint8_t character;  // kBruvexWindowKey
  uint8_t scanCode;   // kBruvexWindowKey, kBruvexWindowText
  uint8_t breakKey;   // kBruvexWindowKey: Ctrl-Break
  uint8_t buttons;    // kBruvexWindowPointer: held, bit 0 left, 1 right, 2 middle
  uint32_t codePoint;  // kBruvexWindowText
  int32_t x;          // kBruvexWindowPointer: the frame pixel under the pointer,
  int32_t y;          // clamped to the frame
};

struct BruvexWindowCalls {
  // Opens the display and a window for frames of the given size; 0 with
  // *error (valid until the next call) when it cannot.
  int (*open)(int frameWidth, int frameHeight, const char** error);
  // Shows the frame (0x00RRGGBB, width x height) letterboxed at
  // aspectWide:aspectHigh. Only the rectangle x, y, w, h of it changed since
  // the last call; w = 0 presents all of it.
  void (*present)(const uint32_t* pixels, int width, int height, int aspectWide, int aspectHigh, int x, int y,
                  int w, int h);
  // Waits at most timeoutMs (negative: no limit) for events and puts up to
  // capacity of them into events; returns how many.
  int (*wait)(int32_t timeoutMs, struct BruvexWindowEvent* events, int capacity);
  int64_t (*nowMs)(void);
  // Puts the real pointer over that frame pixel, while it is over the window.
  void (*warpPointer)(int x, int y);
  void (*close)(void);
};

// The interface this program and module speak.
#define BRUVEX_WINDOW_INTERFACE 2

// Fills *calls; 0 when the module speaks another interface. displayLost is
// called, with a one-line reason, when the display goes away during the
// session; it does not return.
int BruvexWindowModule(int interfaceVersion, struct BruvexWindowCalls* calls,
                       void (*displayLost)(const char* reason));

}  // extern "C"

namespace window {
inline constexpr char kWindowModuleEntry[] = "BruvexWindowModule";
}  // namespace window
