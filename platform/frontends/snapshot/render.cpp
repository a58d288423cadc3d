#include "platform/frontends/snapshot/png_snapshot.h"
#include "platform/graphics/palette.h"
#include "platform/graphics/text_mode_font.h"

namespace snapshot {

namespace {

constexpr int kCellWidth = graphics::kTextModeGlyphWidth;
constexpr int kCellHeight = graphics::kTextModeGlyphHeight;

void DrawCell(Image& image, int column, int row, pc::TextCell cell, bool blinkEnabled) {
  const pc::Rgb foreground = graphics::kStandardPalette[cell.attribute & 0x0F];
  // With blinking on, bit 7 blinks the character; with it off, bit 7
  // selects the bright backgrounds.
  const int background = blinkEnabled ? (cell.attribute >> 4) & 0x07 : cell.attribute >> 4;
  const uint8_t* glyph = graphics::TextModeGlyph(cell.character);
  for (int y = 0; y < kCellHeight; ++y) {
    pc::Rgb* line = &image.pixels[static_cast<size_t>(row * kCellHeight + y) * image.width + column * kCellWidth];
    for (int x = 0; x < kCellWidth; ++x)
      line[x] = (glyph[y] & (0x80 >> x)) ? foreground : graphics::kStandardPalette[background];
  }
}

// First scan line bit 5 hides the cursor; so does a first line after the last.
void DrawCursor(Image& image, const pc::VirtualPc& m) {
  if ((m.cursorStartLine & 0x20) != 0 || m.cursorColumn >= pc::kTextColumns || m.cursorRow >= pc::kTextRows)
    return;
  const int first = m.cursorStartLine & 0x1F, last = m.cursorEndLine & 0x1F;
  const pc::Rgb colour = graphics::kStandardPalette[m.text[m.cursorRow][m.cursorColumn].attribute & 0x0F];
  for (int y = first; y <= last && y < kCellHeight; ++y)
    for (int x = 0; x < kCellWidth; ++x)
      image.pixels[static_cast<size_t>(m.cursorRow * kCellHeight + y) * image.width + m.cursorColumn * kCellWidth +
                   x] = colour;
}

// The driver's text pointer: the cell under it is ANDed with the screen
// mask and XORed with the cursor mask, character in the low byte.
void DrawTextPointer(Image& image, const pc::VirtualPc& m) {
  const int column = m.pointer.x / 8, row = m.pointer.y / 8;
  if (column < 0 || row < 0 || column >= pc::kTextColumns || row >= pc::kTextRows) return;
  const pc::TextCell cell = m.text[row][column];
  const uint16_t word = static_cast<uint16_t>(((cell.attribute << 8) | cell.character) & m.pointer.textScreenMask) ^
                        m.pointer.textCursorMask;
  DrawCell(image, column, row, {static_cast<uint8_t>(word & 0xFF), static_cast<uint8_t>(word >> 8)},
           m.blinkEnabled);
}

Image RenderText(const pc::VirtualPc& m) {
  Image image{pc::kTextColumns * kCellWidth, pc::kTextRows * kCellHeight, {}};
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  for (int row = 0; row < pc::kTextRows; ++row)
    for (int column = 0; column < pc::kTextColumns; ++column)
      DrawCell(image, column, row, m.text[row][column], m.blinkEnabled);
  DrawCursor(image, m);
  if (m.pointer.visible) DrawTextPointer(image, m);
  return image;
}

// The driver's graphics pointer works on pixel values: AND with the screen
// mask row, XOR with the cursor mask row, leftmost pixel in bit 15.
void DrawGraphicsPointer(std::vector<uint8_t>& values, const pc::GraphicsScreen& screen, const pc::PointerView& p) {
  const uint8_t allBits = static_cast<uint8_t>(screen.colours - 1);
  for (int row = 0; row < 16; ++row) {
    const int y = p.y - p.hotSpotY + row;
    if (y < 0 || y >= screen.height) continue;
    for (int bit = 0; bit < 16; ++bit) {
      const int x = p.x - p.hotSpotX + bit;
      if (x < 0 || x >= screen.width) continue;
      uint8_t& value = values[static_cast<size_t>(y) * screen.width + x];
      if ((p.graphicsShape[row] & (0x8000 >> bit)) == 0) value = 0;
      if (p.graphicsShape[16 + row] & (0x8000 >> bit)) value ^= allBits;
    }
  }
}

Image RenderGraphics(const pc::VirtualPc& m) {
  const pc::GraphicsScreen& screen = m.graphics;
  std::vector<uint8_t> values = screen.pixels;
  values.resize(static_cast<size_t>(screen.width) * screen.height, 0);
  if (m.pointer.visible) DrawGraphicsPointer(values, screen, m.pointer);
  Image image{screen.width, screen.height, {}};
  image.pixels.reserve(values.size());
  for (uint8_t value : values) image.pixels.push_back(screen.palette[value & 0x0F]);
  return image;
}

}  // namespace

Image RenderScreen() {
  const pc::VirtualPc& m = pc::Machine();
  return m.graphics.active ? RenderGraphics(m) : RenderText(m);
}

}  // namespace snapshot
