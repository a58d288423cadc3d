// Draws the virtual PC's screen into a plain pixel frame, as a PC's video
// card shows it. No window system here, so it can be tested alone.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/frontends/window/window_layout.h"
#include "platform/pc/virtual_pc.h"

namespace window {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
static_assert(kTextFrameWidth == pc::kTextColumns * kCellWidth && kTextFrameHeight == pc::kTextRows * kCellHeight);
// The mouse driver counts 8 units per text cell in both directions.
constexpr int kTextUnitsWide = 640;
constexpr int kTextUnitsHigh = 200;

// Pixels are 0x00RRGGBB.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

// Where in a blink cycle the screen is drawn.
struct BlinkPhase {
  bool blinkingTextShown = true;  // attribute bit 7 characters
  bool cursorShown = true;
};

// The phases for a moment: the cursor toggles every kBlinkStepMs, blinking
// text every second step, as VGA cards do.
constexpr int64_t kBlinkStepMs = 267;
BlinkPhase PhaseAt(int64_t nowMs);

// True when something on the screen changes with the blink phase.
bool ScreenBlinks(const pc::VirtualPc& machine);

void RenderText(const pc::VirtualPc& machine, BlinkPhase phase, Frame& frame);
void RenderGraphics(const pc::VirtualPc& machine, Frame& frame);

// The 16 colours of the text mode.
uint32_t TextColour(uint8_t index);

// The smallest rectangle holding every pixel in which two frames of the same
// size differ; w = 0 when they are the same.
Rect ChangedRect(const Frame& before, const Frame& after);

}  // namespace window
