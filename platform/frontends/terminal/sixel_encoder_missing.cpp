// Built when libsixel is not installed: the terminal then shows no graphics.
#include "platform/frontends/terminal/sixel_picture.h"

namespace terminal {

bool SixelEncoderBuilt() { return false; }

bool EncodeSixel(const std::vector<uint8_t>&, int, int, const std::array<pc::Rgb, 16>&, int, std::string&) {
  return false;
}

}  // namespace terminal
