// What the PNG module offers the program: one writer, found by name once the
// module is loaded (png_writer.cpp).
#pragma once

#include <cstdint>

// Writes width x height RGB pixels (three bytes each, row by row) as a PNG
// file; 0 when it could not, with errno saying why where the system did.
extern "C" int BruvexWritePng(const char* path, const uint8_t* rgb, int width, int height);

namespace snapshot {
inline constexpr char kPngModule[] = "bruvex-png.so";
inline constexpr char kPngWriterName[] = "BruvexWritePng";
}  // namespace snapshot
