// The PNG module: libpng (and zlib under it) writes the snapshots.
#include <png.h>

#include <cerrno>
#include <cstdio>

#include "platform/frontends/snapshot/png_module.h"

namespace {

// libpng reports errors by longjmp; the jump target must not share a frame
// with objects that have destructors, so the file handling stays outside.
bool WriteRows(FILE* file, const uint8_t* rgb, int width, int height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, rgb + static_cast<ptrdiff_t>(y) * width * 3);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

extern "C" int BruvexWritePng(const char* path, const uint8_t* rgb, int width, int height) {
  FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return 0;
  const bool written = WriteRows(file, rgb, width, height);
  const int savedErrno = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written) errno = savedErrno;
  return written && closed ? 1 : 0;
}
