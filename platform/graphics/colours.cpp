// Drawing and background colours, clearing the screen.
#include <algorithm>

#include "platform/graphics/graph.h"
#include "platform/graphics/kernel_state.h"
#include "platform/graphics/palette.h"

namespace graphics {

namespace detail {

// The two-colour modes show black for colour 0 and white for every other.
uint8_t PixelValue(int colour) {
  if (pc::Machine().graphics.colours == 2) return colour == 0 ? 0 : 1;
  return static_cast<uint8_t>(colour & 0x0F);
}

}  // namespace detail

void SetColor(int colour) {
  if (!detail::GraphicsActive()) return;
  detail::Kernel().colour = detail::PixelValue(colour);
}

// As on the EGA and VGA, the background is whatever colour palette entry 0
// shows, so changing it recolours every pixel of value 0 at once. The
// two-colour modes have a fixed black background.
void SetBkColor(int colour) {
  pc::GraphicsScreen& screen = pc::Machine().graphics;
  if (!screen.active || screen.colours != 16) return;
  screen.palette[0] = kStandardPalette[colour & 0x0F];
  detail::FramebufferChanged();
}

void ClearDevice() {
  pc::GraphicsScreen& screen = pc::Machine().graphics;
  if (!screen.active) return;
  std::fill(screen.pixels.begin(), screen.pixels.end(), 0);
  detail::Kernel().currentX = detail::Kernel().currentY = 0;
  detail::FramebufferChanged();
}

}  // namespace graphics
