// The graphics screen as a sixel image: where it goes on the terminal, the
// framebuffer scaled to that size, its encoding, and the way back from a
// terminal pixel to a framebuffer pixel for the mouse.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/frontends/terminal/terminal_capabilities.h"
#include "platform/pc/virtual_pc.h"

namespace terminal {

struct ImagePlacement {
  int column = 0;  // cell of the image's top-left corner, from 0
  int row = 0;
  int left = 0;    // the same corner in pixels of the text area
  int top = 0;
  int width = 1;   // the image in terminal pixels
  int height = 1;
};

// The largest 4:3 image that fits the terminal, centred on whole cells. The
// last row stays free: an image that reaches it would scroll the screen.
// maxWidth and maxHeight (0: no limit) are the terminal's own limit; the
// image is never larger than kLargestImageSide either way, whatever the
// sizes given (worked out in 64 bits).
ImagePlacement PlaceImage(int columns, int rows, CellGeometry cell, int maxWidth, int maxHeight);

// The framebuffer resampled to width x height palette indices (each from 1
// to kLargestImageSide; empty otherwise). Where
// several source pixels fall on one, a drawn one (not the background,
// index 0) wins, so one-pixel lines survive a reduction.
std::vector<uint8_t> ScaleFrame(const pc::GraphicsScreen& screen, int width, int height);

// The framebuffer pixel under a pixel of the terminal's text area.
struct FramePoint {
  int x = 0;
  int y = 0;
};
FramePoint FramePointAtPixel(const ImagePlacement& image, int x, int y, int frameWidth, int frameHeight);
// ... and under the centre of a cell.
FramePoint FramePointAtCell(const ImagePlacement& image, CellGeometry cell, int column, int row,
                            int frameWidth, int frameHeight);

// Appends one sixel image of the indices with the first `colours` entries
// of the palette. False when the encoder failed or is not built in;
// std::bad_alloc when the image's text could not be held.
bool EncodeSixel(const std::vector<uint8_t>& indices, int width, int height,
                 const std::array<pc::Rgb, 16>& palette, int colours, std::string& out);

// Whether this program was built with a sixel encoder.
bool SixelEncoderBuilt();

}  // namespace terminal
