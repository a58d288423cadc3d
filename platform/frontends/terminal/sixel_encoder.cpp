// The sixel encoding itself, by libsixel: our frames are already paletted,
// so it only has to write them out with our palette.
#include <sixel.h>

#include "platform/frontends/terminal/sixel_picture.h"

namespace terminal {
namespace {

int AppendToString(char* data, int size, void* target) {
  static_cast<std::string*>(target)->append(data, static_cast<size_t>(size));
  return size;
}

}  // namespace

bool SixelEncoderBuilt() { return true; }

bool EncodeSixel(const std::vector<uint8_t>& indices, int width, int height,
                 const std::array<pc::Rgb, 16>& palette, int colours, std::string& out) {
  if (width <= 0 || height <= 0 || colours < 2 || colours > 16 ||
      indices.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) {
    return false;
  }
  std::array<unsigned char, 16 * 3> rgb{};
  for (int i = 0; i < colours; ++i) {
    rgb[static_cast<size_t>(i) * 3] = palette[static_cast<size_t>(i)].r;
    rgb[static_cast<size_t>(i) * 3 + 1] = palette[static_cast<size_t>(i)].g;
    rgb[static_cast<size_t>(i) * 3 + 2] = palette[static_cast<size_t>(i)].b;
  }
  sixel_output_t* output = nullptr;
  if (SIXEL_FAILED(sixel_output_new(&output, AppendToString, &out, nullptr))) return false;
  sixel_dither_t* dither = nullptr;
  if (SIXEL_FAILED(sixel_dither_new(&dither, colours, nullptr))) {
    sixel_output_unref(output);
    return false;
  }
  sixel_dither_set_palette(dither, rgb.data());
  sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
  // libsixel takes the pixels as writable but does not change them here.
  std::vector<unsigned char> pixels(indices.begin(),
                                    indices.begin() + static_cast<ptrdiff_t>(width) * height);
  const SIXELSTATUS status = sixel_encode(pixels.data(), width, height, 8, dither, output);
  sixel_dither_unref(dither);
  sixel_output_unref(output);
  return SIXEL_SUCCEEDED(status);
}

}  // namespace terminal
