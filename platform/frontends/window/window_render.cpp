#include "platform/frontends/window/window_render.h"

#include <algorithm>

#include "platform/graphics/palette.h"
#include "platform/graphics/text_mode_font.h"

namespace window {
namespace {

constexpr uint8_t kCursorHiddenBit = 0x20;

constexpr uint32_t ToPixel(const pc::Rgb& c) { return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b; }

uint32_t PaletteColour(uint8_t index) { return ToPixel(graphics::kStandardPalette[index & 0x0F]); }

bool CursorOnScreen(const pc::VirtualPc& m) {
  return (m.cursorStartLine & kCursorHiddenBit) == 0 && m.cursorColumn < pc::kTextColumns &&
         m.cursorRow < pc::kTextRows;
}

// The cell as the software text pointer leaves it: AND with the screen
// mask, XOR with the cursor mask, character in the low byte.
pc::TextCell UnderPointer(pc::TextCell cell, const pc::PointerView& pointer) {
  uint16_t word = static_cast<uint16_t>((cell.attribute << 8) | cell.character);
  word = static_cast<uint16_t>((word & pointer.textScreenMask) ^ pointer.textCursorMask);
  return pc::TextCell{static_cast<uint8_t>(word & 0xFF), static_cast<uint8_t>(word >> 8)};
}

void DrawCell(Frame& frame, int column, int row, pc::TextCell cell, bool blinkEnabled, BlinkPhase phase) {
  uint8_t foreground = cell.attribute & 0x0F;
  uint8_t background = blinkEnabled ? (cell.attribute >> 4) & 0x07 : cell.attribute >> 4;
  if (blinkEnabled && (cell.attribute & 0x80) != 0 && !phase.blinkingTextShown) foreground = background;
  const uint32_t ink = PaletteColour(foreground);
  const uint32_t paper = PaletteColour(background);
  const uint8_t* rows = graphics::TextModeGlyph(cell.character);
  for (int y = 0; y < kCellHeight; ++y) {
    uint32_t* out = &frame.pixels[static_cast<size_t>((row * kCellHeight + y) * frame.width + column * kCellWidth)];
    for (int x = 0; x < kCellWidth; ++x) out[x] = (rows[y] & (0x80 >> x)) != 0 ? ink : paper;
  }
}

void DrawCursor(Frame& frame, const pc::VirtualPc& m) {
  int first = m.cursorStartLine & 0x1F;
  int last = m.cursorEndLine & 0x1F;
  if (last >= kCellHeight) last = kCellHeight - 1;
  const uint32_t ink = PaletteColour(m.text[m.cursorRow][m.cursorColumn].attribute);
  for (int y = first; y <= last; ++y) {
    uint32_t* out = &frame.pixels[static_cast<size_t>((m.cursorRow * kCellHeight + y) * frame.width +
                                                      m.cursorColumn * kCellWidth)];
    for (int x = 0; x < kCellWidth; ++x) out[x] = ink;
  }
}

void Resize(Frame& frame, int width, int height) {
  frame.width = width;
  frame.height = height;
  frame.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
}

}  // namespace

uint32_t TextColour(uint8_t index) { return PaletteColour(index); }

BlinkPhase PhaseAt(int64_t nowMs) {
  int64_t step = nowMs / kBlinkStepMs;
  return BlinkPhase{(step / 2) % 2 == 0, step % 2 == 0};
}

bool ScreenBlinks(const pc::VirtualPc& m) {
  if (m.graphics.active) return false;
  if (CursorOnScreen(m)) return true;
  if (!m.blinkEnabled) return false;
  for (const auto& row : m.text) {
    for (const pc::TextCell& cell : row) {
      if ((cell.attribute & 0x80) != 0) return true;
    }
  }
  return false;
}

void RenderText(const pc::VirtualPc& m, BlinkPhase phase, Frame& frame) {
  Resize(frame, kTextFrameWidth, kTextFrameHeight);
  const pc::PointerView& pointer = m.pointer;
  const int pointerColumn = pointer.x / 8;
  const int pointerRow = pointer.y / 8;
  for (int row = 0; row < pc::kTextRows; ++row) {
    for (int column = 0; column < pc::kTextColumns; ++column) {
      pc::TextCell cell = m.text[row][column];
      if (pointer.visible && column == pointerColumn && row == pointerRow) cell = UnderPointer(cell, pointer);
      DrawCell(frame, column, row, cell, m.blinkEnabled, phase);
    }
  }
  if (phase.cursorShown && CursorOnScreen(m)) DrawCursor(frame, m);
}

void RenderGraphics(const pc::VirtualPc& m, Frame& frame) {
  const pc::GraphicsScreen& g = m.graphics;
  Resize(frame, g.width, g.height);
  const size_t count = frame.pixels.size();
  std::vector<uint8_t> indices(count, 0);
  for (size_t i = 0; i < count && i < g.pixels.size(); ++i) indices[i] = g.pixels[i] & 0x0F;

  const pc::PointerView& pointer = m.pointer;
  if (pointer.visible) {
    // AND and XOR act on the colour number, as on the card's bit planes.
    const uint8_t planes = g.colours > 1 ? static_cast<uint8_t>(g.colours - 1) : 1;
    for (int row = 0; row < 16; ++row) {
      int y = pointer.y - pointer.hotSpotY + row;
      if (y < 0 || y >= g.height) continue;
      for (int column = 0; column < 16; ++column) {
        int x = pointer.x - pointer.hotSpotX + column;
        if (x < 0 || x >= g.width) continue;
        const uint16_t bit = static_cast<uint16_t>(0x8000 >> column);
        uint8_t& index = indices[static_cast<size_t>(y) * g.width + static_cast<size_t>(x)];
        if ((pointer.graphicsShape[row] & bit) == 0) index = 0;
        if ((pointer.graphicsShape[16 + row] & bit) != 0) index ^= planes;
      }
    }
  }
  for (size_t i = 0; i < count; ++i) frame.pixels[i] = ToPixel(g.palette[indices[i]]);
}

Rect ChangedRect(const Frame& before, const Frame& after) {
  if (before.width != after.width || before.height != after.height ||
      before.pixels.size() != after.pixels.size()) {
    return Rect{0, 0, after.width, after.height};
  }
  int top = -1, bottom = -1, left = after.width, right = -1;
  for (int y = 0; y < after.height; ++y) {
    const uint32_t* a = &before.pixels[static_cast<size_t>(y) * static_cast<size_t>(after.width)];
    const uint32_t* b = &after.pixels[static_cast<size_t>(y) * static_cast<size_t>(after.width)];
    if (std::equal(a, a + after.width, b)) continue;
    if (top < 0) top = y;
    bottom = y;
    int first = 0;
    while (a[first] == b[first]) ++first;
    int last = after.width - 1;
    while (a[last] == b[last]) --last;
    left = std::min(left, first);
    right = std::max(right, last);
  }
  if (top < 0) return Rect{};
  return Rect{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace window
