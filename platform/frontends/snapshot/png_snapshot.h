// Pictures of what the virtual PC shows: the text screen as a 640 x 400
// VGA text mode would draw it, or the graphics framebuffer at its own size,
// with the mouse pointer when it is shown.
#pragma once

#include <string>
#include <vector>

#include "platform/pc/virtual_pc.h"

namespace snapshot {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<pc::Rgb> pixels;  // row by row
};

// Blinking characters are drawn in their visible phase.
Image RenderScreen();

// Writes RenderScreen() as an RGB PNG file. False when the file cannot be
// written.
bool WritePngSnapshot(const std::string& path);

}  // namespace snapshot
