// What the PNG module offers the program: one encoder, found by name once
// the module is loaded (png_writer.cpp). A plain C interface: only bytes,
// sizes and a function pointer cross it, and nothing thrown ever does.
#pragma once

#include <stddef.h>
#include <stdint.h>

// Encodes width x height RGB pixels (three bytes each, row by row) as a PNG
// file, handing the bytes to append(data, size, target) as they come; 0 when
// it could not, or when append returned 0.
extern "C" int BruvexEncodePng(const uint8_t* rgb, int width, int height,
                               int (*append)(const uint8_t* data, size_t size, void* target), void* target);

namespace snapshot {
inline constexpr char kPngModule[] = "bruvex-png.so";
inline constexpr char kPngEncoderName[] = "BruvexEncodePng";
}  // namespace snapshot
