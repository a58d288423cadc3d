#include <png.h>

#include <cstdio>

#include "platform/frontends/snapshot/png_snapshot.h"

namespace snapshot {

namespace {

// libpng reports errors by longjmp; the jump target must not share a frame
// with objects that have destructors, so the file handling stays outside.
bool WriteRows(FILE* file, const Image& image) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  static_assert(sizeof(pc::Rgb) == 3);
  for (int y = 0; y < image.height; ++y) {
    const pc::Rgb* row = &image.pixels[static_cast<size_t>(y) * image.width];
    png_write_row(png, reinterpret_cast<png_const_bytep>(row));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePngSnapshot(const std::string& path) {
  const Image image = RenderScreen();
  if (image.width <= 0 || image.height <= 0) return false;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = WriteRows(file, image);
  return std::fclose(file) == 0 && written;
}

}  // namespace snapshot
