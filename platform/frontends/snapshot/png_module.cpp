// The PNG module: libpng (and zlib under it) encodes the snapshots; the
// program writes the file.
#include <png.h>

#include "platform/frontends/snapshot/png_module.h"

namespace {

struct Sink {
  int (*append)(const uint8_t*, size_t, void*);
  void* target;
};

void WriteData(png_structp png, png_bytep data, png_size_t size) {
  const Sink& sink = *static_cast<const Sink*>(png_get_io_ptr(png));
  if (sink.append(data, size, sink.target) == 0) png_error(png, "the program could not keep the picture");
}

void Flush(png_structp) {}

// libpng reports errors by longjmp: nothing with a destructor lives here.
int Encode(const uint8_t* rgb, int width, int height, Sink& sink) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return 0;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return 0;
  }
  png_set_write_fn(png, &sink, WriteData, Flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    png_write_row(png, const_cast<png_bytep>(rgb + static_cast<ptrdiff_t>(y) * width * 3));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return 1;
}

}  // namespace

extern "C" int BruvexEncodePng(const uint8_t* rgb, int width, int height,
                               int (*append)(const uint8_t* data, size_t size, void* target), void* target) {
  if (rgb == nullptr || append == nullptr || width <= 0 || height <= 0) return 0;
  Sink sink{append, target};
  return Encode(rgb, width, height, sink);
}
