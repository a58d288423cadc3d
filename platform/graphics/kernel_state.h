// State of the graphics kernel shared by its parts (internal to
// platform/graphics). The pixels themselves live in the virtual PC.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/pc/virtual_pc.h"

namespace graphics::detail {

struct SavedTextMode {
  std::array<std::array<pc::TextCell, pc::kTextColumns>, pc::kTextRows> cells{};
  uint8_t cursorColumn = 0;
  uint8_t cursorRow = 0;
  uint8_t cursorStartLine = 0;
  uint8_t cursorEndLine = 0;
  bool blinkEnabled = true;
  uint8_t videoMode = pc::kColourTextMode;
};

struct TextSettings {
  int font = 0;
  int size = 1;  // 0: the user character size
  int multX = 1, divX = 1, multY = 1, divY = 1;
};

struct KernelState {
  std::array<bool, 3> driverRegistered{};  // indexed by BuiltInDriver
  std::array<bool, 2> fontRegistered{};    // indexed by BuiltInFont
  int result = 0;
  bool exitHandlerInstalled = false;

  int driver = 0;
  int mode = 0;
  uint8_t colour = 0;  // pixel value drawn by lines and text
  uint16_t linePattern = 0xFFFF;
  int lineThickness = 1;
  int currentX = 0, currentY = 0;
  TextSettings text;

  SavedTextMode savedText;
};

KernelState& Kernel();
// Forgets registrations and settings, as at program start (for tests).
void ResetKernel();

bool GraphicsActive();
// The pixel value a colour number of the default palette draws with.
uint8_t PixelValue(int colour);
// Sets one pixel; off-screen positions are ignored.
void Plot(int x, int y, uint8_t value);
// Straight line from end to end; pixel i (from the first end, counted along
// the major axis) is drawn when bit 15 - i mod 16 of the pattern is set.
// A thickness of 3 adds the neighbours across the major axis.
void DrawLine(int x1, int y1, int x2, int y2, uint16_t pattern, int thickness);
// The pixels of a solid, thin line from end to end, by DrawLine's rule,
// handed to put(x, y, target) with no clipping: for the glyph masks.
void StepSolidLine(int x1, int y1, int x2, int y2, void (*put)(int x, int y, void* target), void* target);
// Stroked text drawn line by line, never from the glyph masks: what the
// masks must give, for their test.
void DrawStrokedTextByStrokes(int x, int y, std::string_view cp437);
// How many stroked glyphs were drawn from masks so far.
uint64_t GlyphsDrawnFromMasks();
// Tells the front ends that the framebuffer changed.
void FramebufferChanged();

}  // namespace graphics::detail
