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

// The image as a 4:3 monitor shows it: the same width, rows repeated (or
// left out) to a height of three quarters of it. CGA's 640 x 200 becomes
// 640 x 480, Hercules' 720 x 348 720 x 540, the text screen 640 x 480.
Image AtTrueAspect(const Image& image);

struct SnapshotOptions {
  bool trueAspect = false;  // AtTrueAspect before writing
};

// Writes RenderScreen() as an RGB PNG file, whole or not at all
// (dos::ReplaceFile). False with the reason when it cannot.
bool WritePngSnapshot(const std::string& path, SnapshotOptions options, std::string& reason);

}  // namespace snapshot
