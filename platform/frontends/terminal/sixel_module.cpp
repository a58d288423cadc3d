// The sixel module: libsixel writes our paletted frames out with our palette.
#include <sixel.h>

#include <vector>

#include "platform/frontends/terminal/sixel_module.h"

namespace {

struct Sink {
  void (*append)(const char*, int, void*);
  void* target;
};

int Write(char* data, int size, void* sink) {
  const Sink& s = *static_cast<Sink*>(sink);
  s.append(data, size, s.target);
  return size;
}

int Encode(const uint8_t* indices, int width, int height, const uint8_t* rgb, int colours,
           void (*append)(const char* data, int size, void* target), void* target) {
  Sink sink{append, target};
  sixel_output_t* output = nullptr;
  if (SIXEL_FAILED(sixel_output_new(&output, Write, &sink, nullptr))) return 0;
  sixel_dither_t* dither = nullptr;
  if (SIXEL_FAILED(sixel_dither_new(&dither, colours, nullptr))) {
    sixel_output_unref(output);
    return 0;
  }
  std::vector<unsigned char> palette(rgb, rgb + static_cast<ptrdiff_t>(colours) * 3);
  sixel_dither_set_palette(dither, palette.data());
  sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
  // libsixel takes the pixels as writable but does not change them here.
  std::vector<unsigned char> pixels(indices, indices + static_cast<ptrdiff_t>(width) * height);
  const SIXELSTATUS status = sixel_encode(pixels.data(), width, height, 8, dither, output);
  sixel_dither_unref(dither);
  sixel_output_unref(output);
  return SIXEL_SUCCEEDED(status) ? 1 : 0;
}

}  // namespace

// Nothing thrown here leaves the module: the program sees 0.
extern "C" int BruvexEncodeSixel(const uint8_t* indices, int width, int height, const uint8_t* rgb, int colours,
                                 void (*append)(const char* data, int size, void* target), void* target) {
  try {
    return Encode(indices, width, height, rgb, colours, append, target);
  } catch (...) {
    return 0;
  }
}
